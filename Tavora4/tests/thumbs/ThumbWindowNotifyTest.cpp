#include "ThumbWindowToolsFixture.h"

#include "KSWindowMessage.h"
#include "document/TavoraDoc.h"
#include "shell/IdleLock.h"

namespace {

constexpr int32_t NoAction = 9;

// What one report of the control is: its code and lParam, the keys held, and which of the
// three settings it reads.
struct SClickReport {
    const char* name;
    uintptr_t code;
    intptr_t lParam;
    Qt::KeyboardModifiers keys;
    int32_t SSettingsData::*setting;
};

} // namespace

class ThumbWindowNotifyTest : public ThumbWindowToolsTest {
protected:
    void SetUp() override {
        ThumbWindowToolsTest::SetUp();
        if (HasFatalFailure())
            return;
        Settings().EditorSingleWindow = 0;
    }
    intptr_t Report(uintptr_t code, intptr_t lParam) {
        return m_window.Proc(CThumbControlWnd::Message(), code, lParam);
    }
    intptr_t Panel(uintptr_t code, intptr_t lParam) { return m_window.Proc(CThumbPropWnd::Message(), code, lParam); }
    // The commands of the document, the fakes' journal and the off-line handler's runs.
    QStringList Observed() const {
        QStringList lines = Commands() + journal;
        if (!m_media.processed.empty())
            lines << u"file handler %1"_qs.arg(m_media.processed.size());
        return lines;
    }
    int ClickCoaches() const {
        int count = 0;
        for (const QString& text : coaches)
            count += text.startsWith(u"You can configure which actions are triggered"_qs) ? 1 : 0;
        return count;
    }
    void ShowPanel() {
        if (!m_window.IsPanelShown()) {
            ASSERT_TRUE(Run(CThumbWindow::PropertyWindowCommand));
        }
    }
};

TEST_F(ThumbWindowNotifyTest, EachReportRunsTheActionOfItsSettingOrBeepsWhenItsPreconditionFails) {
    ShowHere();
    const uint32_t focused = m_here[2];
    const SClickReport reports[] = {
        {"Return", CThumbControlWnd::TCN_KEYDOWN, 13, Qt::NoModifier, &SSettingsData::ThumbDblClickAction},
        {"Ctrl+Return", CThumbControlWnd::TCN_KEYDOWN, 13, Qt::ControlModifier, &SSettingsData::ThumbCtrlDblClickAction},
        {"double click", CThumbControlWnd::TCN_DBLCLK, 0, Qt::NoModifier, &SSettingsData::ThumbDblClickAction},
        {"Ctrl+double click", CThumbControlWnd::TCN_DBLCLK_CTRL, 0, Qt::NoModifier,
         &SSettingsData::ThumbCtrlDblClickAction},
        {"Shift+double click", CThumbControlWnd::TCN_DBLCLK_SHIFT, 0, Qt::NoModifier, &SSettingsData::ThumbAction3},
    };
    const QString ran[] = {
        u"RunSelection 1 1"_qs,
        u"file handler 1"_qs,
        u"file handler 1"_qs,
        u"ShowCategoryAssignment 1"_qs,
        u"apply splasher dialog 1"_qs,
        u"slide show %1 focused %2 mode 1"_qs.arg(m_here.size()).arg(focused),
        u"reviewer 1 order 1"_qs,
        u"editor %1"_qs.arg(int(CThumbMetadataEditor::EKind::IPTC)),
        u"FireDoubleClickedFile %1"_qs.arg(focused),
        QString(),
    };
    int scope = 0;
    for (const SClickReport& report : reports) {
        for (int32_t action = 0; action <= NoAction; ++action) {
            for (const bool held : {true, false}) {
                SCOPED_TRACE(u"%1, action %2, %3"_qs.arg(QString::fromUtf8(report.name)).arg(action)
                                 .arg(held ? u"precondition held"_qs : u"busy"_qs)
                                 .toStdString());
                const TQStringTable::ModuleScope fresh(u"click-case-"_qs + QString::number(++scope));
                for (int32_t SSettingsData::*setting : {&SSettingsData::ThumbDblClickAction,
                                                        &SSettingsData::ThumbCtrlDblClickAction,
                                                        &SSettingsData::ThumbAction3})
                    Settings().*setting = NoAction;
                Settings().*report.setting = action;
                modifiers = report.keys;
                m_window.FocusFile(focused, true);
                ClearRecords();
                {
                    std::optional<CIdleLock> busy;
                    if (!held)
                        busy.emplace();
                    EXPECT_EQ(Report(report.code, report.lParam), 0);
                }
                EXPECT_EQ(ClickCoaches(), 1);
                const bool runs = held && action != NoAction;
                EXPECT_EQ(Observed(), runs ? QStringList{ran[action]} : QStringList());
                EXPECT_EQ(beeps, !held && action != NoAction ? 1 : 0);
                if (runs && action == ClickCategories) {
                    EXPECT_EQ(m_tools.handovers.back(), std::vector<uint32_t>{focused});
                }
            }
        }
    }
    modifiers = Qt::NoModifier;
}

TEST_F(ThumbWindowNotifyTest, OpeningAnOffLineFileByDoubleClickBeeps) {
    m_window.ShowFiles({m_here[0], m_away[0]}, m_folder, 1.0);
    Unplug();
    Advance(std::chrono::minutes(2));
    Settings().ThumbDblClickAction = ClickOpen;
    m_window.FocusFile(m_away[0], true);
    ClearRecords();
    Report(CThumbControlWnd::TCN_DBLCLK, 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(Observed().isEmpty());
}

TEST_F(ThumbWindowNotifyTest, TheDeleteKeyDeletesOnlyWhatCanBeChangedAndIsOnLine) {
    m_window.ShowFiles({m_here[0], m_away[0]}, m_folder, 1.0);
    struct Case {
        const char* name;
        uint32_t file;
        bool busy;
        bool unplug;
        bool deletes;
    };
    const Case cases[] = {
        {"on line", m_here[0], false, false, true},
        {"busy", m_here[0], true, false, false},
        {"off line", m_away[0], false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unplug) {
            Unplug();
            Advance(std::chrono::minutes(2));
        }
        m_window.FocusFile(c.file, true);
        ClearRecords();
        answers = {IDNO};
        {
            std::optional<CIdleLock> busy;
            if (c.busy)
                busy.emplace();
            Report(CThumbControlWnd::TCN_KEYDOWN, CThumbWindow::DeleteKey);
        }
        const bool asked = !boxes.empty() && boxes[0].Help == 4000;
        EXPECT_EQ(asked, c.deletes) << "the delete confirmation shows when Delete runs";
        EXPECT_EQ(beeps, 0);
        answers.clear();
    }
}

TEST_F(ThumbWindowNotifyTest, ThePanelsCodesAnswerAndActAsTheyShould) {
    ShowHere();
    ShowPanel();
    const int last = int(m_here.size()) - 1;

    CRect tracked{0, 0, 800, 180};
    EXPECT_EQ(Panel(CThumbPropWnd::CodeTracked, reinterpret_cast<intptr_t>(&tracked)), 0);
    EXPECT_EQ(m_window.GetPropertyPanel()->geometry(), QRect(0, kHeight - 180, kWidth, 180));
    EXPECT_EQ(Control().geometry(), QRect(0, 0, kWidth, kHeight - 180));

    EXPECT_EQ(Panel(CThumbPropWnd::CodePageSelected, 1), 0);
    int32_t height = 0;
    bool shown = false;
    int32_t value = 0;
    uint32_t flags = 0;
    m_window.GetPanelOptions(height, shown, value, flags);
    EXPECT_EQ(height, 180);
    EXPECT_EQ(value, 1);

    struct Step {
        const char* name;
        std::optional<int> from;
        uintptr_t code;
        int to;
    };
    const Step steps[] = {
        {"next from the last wraps", last, CThumbPropWnd::CodeNextImage, 0},
        {"previous from the first wraps", 0, CThumbPropWnd::CodePreviousImage, last},
        {"next in the middle", 4, CThumbPropWnd::CodeNextImage, 5},
        {"previous in the middle", 4, CThumbPropWnd::CodePreviousImage, 3},
        {"next without focus", std::nullopt, CThumbPropWnd::CodeNextImage, 0},
        {"previous without focus", std::nullopt, CThumbPropWnd::CodePreviousImage, last},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.from)
            m_window.SelectIndex(*s.from);
        else {
            Control().ClearItemStates();
            Control().SetFocusItem(Control().GetFocusIndex(), false);
        }
        m_parent.messages.clear();
        EXPECT_EQ(Panel(s.code, 0), 0);
        EXPECT_EQ(m_window.GetFocusIndex(), s.to);
        std::vector<uint32_t> selected;
        m_window.GetSelectedFiles(selected);
        EXPECT_EQ(selected, std::vector<uint32_t>{m_here[size_t(s.to)]});
        ASSERT_FALSE(m_parent.FocusReports().empty());
        EXPECT_EQ(m_parent.FocusReports().back(), m_here[size_t(s.to)]);
        EXPECT_TRUE(SelectionTimerActive());
    }

    EXPECT_EQ(Panel(CThumbPropWnd::CodeCanPrevious, 0), 1);
    EXPECT_EQ(Panel(CThumbPropWnd::CodeCanNext, 0), 1);
    EXPECT_EQ(Panel(7, 0), 1) << "Delete would run";
    EXPECT_EQ(Panel(CThumbPropWnd::CodeGotoCategory, intptr_t(m_category)), 0);
    EXPECT_EQ(Commands(), QStringList{u"GotoCategory %1"_qs.arg(m_category)});
    for (const uintptr_t code : {10u, 11u, 400u})
        EXPECT_EQ(Panel(code, 1), 0) << code;

    m_window.SelectIndex(0);
    ClearRecords();
    answers = {IDNO};
    EXPECT_EQ(Panel(8, 0), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].Help, 4000u) << "Delete asked for confirmation";
    answers.clear();

    m_window.ShowFiles({}, m_folder, 1.0);
    EXPECT_EQ(Panel(CThumbPropWnd::CodeCanPrevious, 0), 0);
    EXPECT_EQ(Panel(CThumbPropWnd::CodeCanNext, 0), 0);
    EXPECT_EQ(Panel(CThumbPropWnd::CodeNextImage, 0), 0);
    EXPECT_EQ(m_window.GetFocusIndex(), -1);
}

TEST_F(ThumbWindowNotifyTest, RemovingFromACategoryThroughThePanelLeavesProtectedAndUnknownCategoriesAlone) {
    m_window.SetContentKind(ContentCategory);
    m_window.ShowFiles({m_here[0], m_here[1], m_away[0]}, m_category, 1.0);
    Select({m_here[0], m_here[1]});
    struct Case {
        const char* name;
        uint32_t category;
        bool beeps;
    };
    const Case cases[] = {
        {"system", m_system, true},
        {"sealed", m_sealed, true},
        {"no category", 0, false},
        {"a category that is gone", m_removed, false},
        {"all images", CTavoraDoc::AllImagesCategory, false},
    };
    const std::vector<uint32_t> system = Members(m_system);
    const std::vector<uint32_t> sealed = Members(m_sealed);
    const std::vector<uint32_t> both = Members(m_category);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        EXPECT_EQ(Panel(CThumbPropWnd::CodeUnassign, intptr_t(c.category)), 0);
        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(Members(m_system), system);
    EXPECT_EQ(Members(m_sealed), sealed);
    EXPECT_EQ(Members(m_category), both);

    ClearRecords();
    EXPECT_EQ(Panel(CThumbPropWnd::CodeUnassign, intptr_t(m_category)), 0);
    EXPECT_EQ(Members(m_category), std::vector<uint32_t>{m_away[0]});
    EXPECT_EQ(beeps, 0);
}

TEST_F(ThumbWindowNotifyTest, RemovingFromACategoryOfAReadOnlyDatabaseOnlyBeeps) {
    Reopen(true);
    m_window.SetContentKind(ContentCategory);
    m_window.ShowFiles({m_here[0], m_here[1], m_away[0]}, m_category, 1.0);
    Select({m_here[0]});
    const std::vector<uint32_t> both = Members(m_category);
    ClearRecords();
    EXPECT_EQ(Panel(CThumbPropWnd::CodeUnassign, intptr_t(m_category)), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Members(m_category), both);
    EXPECT_EQ(Panel(7, 0), 0) << "Delete is not offered either";
}

TEST_F(ThumbWindowNotifyTest, WhileAPanelUpdateIsPendingSelectionChangesReachNeitherThePanelNorTheParent) {
    ShowHere();
    ShowPanel();
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending);
        m_window.SelectIndex(1);
        m_window.SetPanelUpdatePending(pending);
        m_parent.messages.clear();
        EXPECT_EQ(Panel(CThumbPropWnd::CodeNextImage, 0), 0);
        Control().SetItemSelected(7, true);
        // A cleared selection is still reported, as no file.
        const std::vector<uint32_t> reports = m_parent.FocusReports();
        const bool fileReported = std::any_of(reports.begin(), reports.end(), [](uint32_t file) { return file != 0; });
        EXPECT_EQ(fileReported, !pending);
        EXPECT_TRUE(SelectionTimerActive());
    }
    m_window.SetPanelUpdatePending(false);
}

TEST_F(ThumbWindowNotifyTest, TheIPTCEditorMovesTheFocusAndTheSlideShowSelectsItsFile) {
    ShowHere();
    const uint32_t editor = KSWindowMessage::Register(u"TQIPTCEditorMsg"_qs);
    const uint32_t show = KSWindowMessage::Register(u"TavoraSlideShowWnd"_qs);
    EXPECT_EQ(editor, CThumbWindow::IPTCEditorMessage());
    EXPECT_EQ(show, CThumbWindow::SlideShowMessage());

    m_window.FocusFile(m_here[0], true);
    m_parent.messages.clear();
    EXPECT_EQ(m_window.Proc(editor, 0, intptr_t(m_here[6])), 0);
    EXPECT_EQ(m_window.GetFocusedFile(), m_here[6]);
    ASSERT_FALSE(m_parent.FocusReports().empty());
    EXPECT_EQ(m_parent.FocusReports().back(), m_here[6]);
    EXPECT_TRUE(SelectionTimerActive());
    EXPECT_TRUE(m_mainFrame.GetStatusText().contains(u"pic06"_qs)) << m_mainFrame.GetStatusText().toStdString();

    m_parent.messages.clear();
    EXPECT_EQ(m_window.Proc(editor, 0, intptr_t(m_away[0])), 0) << "a file the window does not show";
    EXPECT_EQ(m_window.GetFocusedFile(), m_here[6]);
    EXPECT_TRUE(m_parent.FocusReports().empty());

    struct Case {
        const char* name;
        uintptr_t wParam;
        uint32_t file;
        std::vector<uint32_t> selected;
    };
    const Case cases[] = {
        {"chosen", 1, m_here[9], {m_here[9]}},
        {"other code", 2, m_here[3], {m_here[9]}},
        {"no file", 1, 0, {m_here[9]}},
    };
    m_window.SelectFiles({m_here[1], m_here[2]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_window.Proc(show, c.wParam, intptr_t(c.file)), 0);
        std::vector<uint32_t> selected;
        Control().GetSelectedFiles(selected);
        EXPECT_EQ(selected, c.selected);
    }
}
