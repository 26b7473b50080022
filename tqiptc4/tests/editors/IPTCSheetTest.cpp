// The IPTC sheet: its commands' states, stepping through the files, its registry values,
// and its caption.
#include "IPTCSheetFixture.h"

#include "TQProfile.h"
#include "TQToolBar.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t Caption = 120;
const QString kSection = u"Settings\\IPTCEdit"_qs;

QAction* Button(CPSIPTC& sheet, uint32_t id) {
    return sheet.ToolBar()->actions().value(sheet.ToolBar()->CommandToIndex(id));
}

struct SCommandCase {
    int count;
    int index;
    bool allMode;
    bool modified;
    bool readOnly;
};

} // namespace

// Every command's enabled and ticked state over the list's size, the current file's place,
// the mode, unsaved edits and a read-only current file.
TEST_F(IPTCSheetTest, CommandStatesFollowListModeAndEdits) {
    std::vector<SCommandCase> cases;
    for (int count : {1, 3})
        for (int index = 0; index < count; ++index)
            for (bool allMode : {false, true})
                for (bool modified : {false, true})
                    for (bool readOnly : {false, true})
                        cases.push_back({count, index, allMode, modified, readOnly});
    std::vector<uint32_t> files = AddImages(4);
    MakeReadOnly(FilePath(3));
    // A record an earlier copy in this process left would enable Paste All.
    QApplication::clipboard()->clear();
    for (const SCommandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " index " << c.index << " all "
                                        << c.allMode << " modified " << c.modified << " ro " << c.readOnly);
        std::vector<uint32_t> list(files.begin(), files.begin() + c.count);
        if (c.readOnly)
            list[size_t(c.index)] = files[3];
        CTQProfile::WriteInt(kSection, u"AllMode"_qs, c.allMode);
        CTestSheet sheet(&m_record, &m_engine, list, list[size_t(c.index)], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            sheet.SetModified(c.modified);
            sheet.UpdateCommandStates();
            const bool several = c.count > 1;
            const bool back = !c.allMode && c.index > 0;
            const bool forward = !c.allMode && c.index < c.count - 1;
            const bool convert = !c.allMode || (c.count == 1 && !c.readOnly);
            const std::vector<std::tuple<uint32_t, bool, bool>> expected = {
                {CPSIPTC::IdAllMode, several, c.allMode},
                {CPSIPTC::IdFirst, back, false},
                {CPSIPTC::IdPrevious, back, false},
                {CPSIPTC::IdNext, forward, false},
                {CPSIPTC::IdLast, forward, false},
                {CPSIPTC::IdCopyAll, true, false},
                {CPSIPTC::IdPasteAll, false, false},
                {CPSIPTC::IdUndo, c.modified, false},
                {CPSIPTC::IdSave, c.modified && (c.allMode || !c.readOnly), false},
                {CPSIPTC::IdMacToWindows, convert, false},
                {CPSIPTC::IdWindowsToMac, convert, false},
                {CPSIPTC::IdReplace, several, false},
                {CPSIPTC::IdUpdateModified, several, true},
                {CPSIPTC::IdKeepExisting, several, false},
            };
            for (const auto& [id, enabled, ticked] : expected) {
                QAction* action = Button(sheet, id);
                ASSERT_NE(action, nullptr) << id;
                EXPECT_EQ(action->isEnabled(), enabled) << id;
                EXPECT_EQ(action->isChecked(), ticked) << id;
            }
        });
    }
}

// A move with unsaved edits asks first: Yes saves, then moves; No moves and drops the
// edits; Cancel keeps everything. Every move tells the owner the new file.
TEST_F(IPTCSheetTest, MovingWithEditsAsksWhetherToSave) {
    struct SCase {
        int answer;
        int index;
        QStringList saved;
        bool modified;
    };
    const SCase cases[] = {{IDYES, 1, {u"edited"_qs}, false},
                           {IDNO, 1, {u"own"_qs}, false},
                           {IDCANCEL, 0, {u"own"_qs}, true}};
    int round = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<uint32_t> files;
        for (int i = 0; i < 3; ++i)
            files.push_back(AddImage(round * 3 + i, {{Caption, {u"own"_qs}}}));
        const QString first = FilePath(round * 3);
        ++round;
        CRecordingOwner owner;
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, &owner);
        m_boxes.clear();
        Run(sheet, [&] {
            sheet.SetFieldText(Caption, u"edited"_qs);
            sheet.SetModified(true);
            m_answers = {c.answer};
            sheet.RunCommand(CPSIPTC::IdNext);
            QCoreApplication::processEvents();
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, u"You have modified the contents of the IPTC record!\n\nDo you want to save these changes?"_qs);
            EXPECT_EQ(m_boxes[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
            EXPECT_EQ(sheet.CurrentIndex(), c.index);
            EXPECT_EQ(sheet.IsModified(), c.modified);
            EXPECT_EQ(sheet.windowTitle().endsWith(u" - modified"_qs), c.modified);
        });
        EXPECT_EQ(FileTexts(first, Caption), c.saved);
        std::vector<intptr_t> expected = {intptr_t(files[0])};
        if (c.index == 1)
            expected.push_back(intptr_t(files[1]));
        EXPECT_EQ(owner.oids, expected);
    }
}

// First on the first file changes nothing, even with edits; undo reloads the file without
// a question and the caption loses its mark.
TEST_F(IPTCSheetTest, FirstOnTheFirstFileAndUndo) {
    const std::vector<uint32_t> files = AddImages(2, {{Caption, {u"own"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        sheet.SetFieldText(Caption, u"edited"_qs);
        sheet.SetModified(true);
        EXPECT_EQ(sheet.windowTitle(), u"Tavora IPTC Editor - [img0.jpg]   1 of 2 - modified"_qs);
        sheet.Navigate(CPSIPTC::NavFirst);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(iptcfixtures::Texts(m_record, Caption), QStringList{u"edited"_qs});
        EXPECT_TRUE(sheet.IsModified());
        sheet.RunCommand(CPSIPTC::IdUndo);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(iptcfixtures::Texts(m_record, Caption), QStringList{u"own"_qs});
        EXPECT_FALSE(sheet.IsModified());
        EXPECT_EQ(sheet.windowTitle(), u"Tavora IPTC Editor - [img0.jpg]   1 of 2"_qs);
    });
}

// The caption names the file and its place, and says when the file is read-only; the
// sheet offers Close and no OK or Apply.
TEST_F(IPTCSheetTest, CaptionAndButtonsShowTheCurrentFile) {
    const std::vector<uint32_t> files = AddImages(3);
    MakeReadOnly(FilePath(2));
    CTestSheet sheet(&m_record, &m_engine, files, files[2], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        EXPECT_EQ(sheet.windowTitle(), u"Tavora IPTC Editor - [img2.jpg]   3 of 3  [Read Only]"_qs);
        EXPECT_EQ(sheet.GetButton(CPSIPTC::IdCancel)->text(), u"Close"_qs);
        EXPECT_FALSE(sheet.GetButton(CPSIPTC::IdOK)->isVisible());
        EXPECT_FALSE(sheet.GetButton(CPSIPTC::IdApplyNow)->isVisible());
        EXPECT_EQ(sheet.GetPageCount(), 3);
        EXPECT_TRUE(sheet.Rebar()->isVisible());
        EXPECT_GE(sheet.Rebar()->geometry().top(), sheet.GetButton(CPSIPTC::IdCancel)->geometry().top() - 8);
        sheet.RunCommand(CPSIPTC::IdPrevious);
        EXPECT_EQ(sheet.windowTitle(), u"Tavora IPTC Editor - [img1.jpg]   2 of 3"_qs);
        const QImage shown = sheet.grab().toImage();
        EXPECT_FALSE(shown.isNull());
    });
}

// Stored write modes outside their range give way to the defaults, and only a placement
// stored by this version is put back.
TEST_F(IPTCSheetTest, RegistryValuesAreCheckedBeforeUse) {
    const std::vector<uint32_t> files = AddImages(2);
    CTQProfile::WriteInt(kSection, u"WriteMode"_qs, 7);
    CTQProfile::WriteInt(kSection, u"KWMerge"_qs, -1);
    {
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            EXPECT_EQ(sheet.WriteMode(), CPSIPTC::WriteReplace);
            EXPECT_EQ(sheet.CombineMode(), CPSIPTC::CombineReplace);
            sheet.resize(640, 480);
            sheet.move(40, 50);
        });
    }
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"WriteMode"_qs, -5), 0);
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"KWMerge"_qs, -5), 1);
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"Version"_qs, 0), 4);
    // Each run stores its own placement as it closes: the restoring run comes first.
    for (int version : {4, 3}) {
        SCOPED_TRACE(version);
        CTQProfile::WriteInt(kSection, u"Version"_qs, version);
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] { EXPECT_EQ(sheet.size() == QSize(640, 480), version == 4); });
    }
}

// The multi-image toggle persists and shows its coach message.
TEST_F(IPTCSheetTest, MultiImageTogglePersists) {
    const std::vector<uint32_t> files = AddImages(2);
    {
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            sheet.RunCommand(CPSIPTC::IdAllMode);
            EXPECT_TRUE(sheet.IsAllMode());
            EXPECT_TRUE(Button(sheet, CPSIPTC::IdAllMode)->isChecked());
            EXPECT_FALSE(Button(sheet, CPSIPTC::IdNext)->isEnabled());
        });
    }
    ASSERT_EQ(m_coach.size(), 1);
    EXPECT_TRUE(m_coach[0].startsWith(u"Single Image Mode and Multi-Image Mode<br><br>If you enable"_qs));
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"AllMode"_qs, 0), 1);
}

// The accelerators carry out their commands only while the commands are enabled; the tips
// are the second half of each command's string.
TEST_F(IPTCSheetTest, AcceleratorsAndTips) {
    const std::vector<uint32_t> files = AddImages(3, {{Caption, {u"own"_qs}}});
    const QByteArray first = ReadFile(FilePath(0));
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        QApplication::setActiveWindow(&sheet);
        QTest::keyClick(&sheet, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(sheet.CurrentIndex(), 1);
        QTest::keyClick(&sheet, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(sheet.CurrentIndex(), 2);
        QTest::keyClick(&sheet, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(sheet.CurrentIndex(), 0);
        // Nothing is modified: the save command is disabled and writes nothing.
        QTest::keyClick(&sheet, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Button(sheet, CPSIPTC::IdSave)->toolTip(), u"Save current or all (Ctrl+S)"_qs);
        EXPECT_EQ(Button(sheet, CPSIPTC::IdUndo)->toolTip(), u"Reload original IPTC data to undo changes"_qs);
    });
    EXPECT_EQ(ReadFile(FilePath(0)), first);
    EXPECT_FALSE(sheet.WrittenFiles().Test(files[0]));
}

// A write-mode command refreshes the options page when it is the active one; loading a
// file refreshes whichever page is active.
TEST_F(IPTCSheetTest, WriteModeCommandRefreshesTheOptionsPage) {
    const std::vector<uint32_t> files = AddImages(2);
    CRecordingPage description(129, u"Description"_qs), information(130, u"Image Information"_qs),
        extended(131, u"Other Fields and Options"_qs);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    sheet.SetPages(&description, &information, &extended);
    Run(sheet, [&] {
        // The page's initialisation loads it, and so does the sheet's loading of the file.
        EXPECT_EQ(description.loads, 2);
        sheet.RunCommand(CPSIPTC::IdKeepExisting);
        EXPECT_EQ(extended.loads, 0);
        ASSERT_TRUE(sheet.SetActivePage(2));
        EXPECT_EQ(extended.loads, 1);
        sheet.RunCommand(CPSIPTC::IdReplace);
        EXPECT_EQ(sheet.WriteMode(), CPSIPTC::WriteReplace);
        EXPECT_EQ(extended.loads, 2);
        EXPECT_TRUE(Button(sheet, CPSIPTC::IdReplace)->isChecked());
        EXPECT_FALSE(Button(sheet, CPSIPTC::IdKeepExisting)->isChecked());
        sheet.RunCommand(CPSIPTC::IdNext);
        EXPECT_EQ(extended.loads, 3);
    });
}

namespace {

// A dialog opened from the editor, as the editor's own dialogs behave: its Help button and
// a Help command handed up by a dialog opened over it both go on to its parent.
class CNestedDialog : public QDialog {
public:
    explicit CNestedDialog(QWidget* parent) : QDialog(parent), help(u"&Help"_qs, this) {
        connect(&help, &QPushButton::clicked, this, [this] { tqeditors::CEditorHelp::PassToParent(this); });
    }
    QPushButton help;

protected:
    bool event(QEvent* event) override {
        if (tqeditors::CEditorHelp::IsHelpCommand(event))
            return tqeditors::CEditorHelp::PassToParent(this);
        return QDialog::event(event);
    }
};

} // namespace

// Help asked in a dialog opened over the sheet, over one of its pages, or two dialogs deep
// reaches the window that opened the editor while the dialogs are still open, as the IPTC
// topic; without an owner nothing is sent and nothing breaks.
TEST_F(IPTCSheetTest, HelpFromNestedDialogsReachesTheOwner) {
    const std::vector<uint32_t> files = AddImages(1);
    CRecordingOwner owner;
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, &owner);
    Run(sheet, [&] {
        CNestedDialog overSheet(&sheet);
        CNestedDialog overPage(sheet.GetPage(1));
        CNestedDialog deeper(&overPage);
        for (CNestedDialog* dialog : {&overSheet, &overPage, &deeper}) {
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->help.click();
                dialog->reject();
            });
            dialog->exec();
        }
        EXPECT_TRUE(tqeditors::CEditorHelp::Request(&owner, tqeditors::CEditorHelp::TopicEXIF));
    });
    EXPECT_EQ(owner.helpTopics, (std::vector<intptr_t>{166008, 166008, 166008, 166009}));

    CTestSheet orphan(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(orphan, [&] {
        CNestedDialog overSheet(&orphan);
        overSheet.help.click();
        EXPECT_FALSE(tqeditors::CEditorHelp::Request(nullptr, tqeditors::CEditorHelp::TopicIPTC));
    });
    EXPECT_FALSE(tqeditors::CEditorHelp::PassToParent(nullptr));
}
