#include "DBViewFixture.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQFilter.h"
#include "TQFilterStore.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQToolBar.h"
#include "TQToolBarDefs.h"
#include "TQSortDefinition.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "shell/Settings.h"
#include "thumbs/DlgThumbLens.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// The result has a single sort item. A caller wanting a tie-breaker appends further items, as the
// date test does for its second preset.
CTQSortDefinition Preset(const QString& name, int32_t attribute, STQSortItemDefinition::ESortOrder order) {
    CTQSortDefinition definition;
    definition.Name() = name;
    STQSortItemDefinition item;
    item.Attribute = attribute;
    item.Order = order;
    definition.Items().push_back(item);
    return definition;
}

class DBViewToolBarTest : public DBViewTest {
protected:
    void SetUp() override {
        CatalogPictures();
        m_folder = FolderOf(m_trip);
        ASSERT_NE(m_folder, 0u);
        // The presets go to the engine before the box is filled, since the box takes its entries
        // from there. Their order matters to later tests: "By name" becomes entry 0, the fallback,
        // and "Backwards" entry 1.
        SetPresets({u"By name"_qs, u"Backwards"_qs});
        View().FillSortPresets();
    }
    // "By name" orders by name upwards, every other preset downwards.
    void SetPresets(const std::vector<QString>& names) {
        // The engine's list is replaced as a whole. The comparison with "By name" is exact, so a
        // name differing just in case gets the downward order.
        std::vector<CTQSortDefinition> presets;
        for (const QString& name : names)
            presets.push_back(Preset(name, STQSortItemDefinition::FileName,
                                     name == u"By name"_qs ? STQSortItemDefinition::Ascending
                                                           : STQSortItemDefinition::Descending));
        ASSERT_EQ(Engine().SetSortDefinitions(presets), TQErr::Ok);
    }
    void Choose(const QString& name) {
        QComboBox& box = View().SortBox();
        // MatchFixedString ignores case in Qt, so "Backwards" would also find an entry spelled
        // "backwards". A missing entry gives -1 and ends the helper before the box is touched.
        const int index = box.findText(name, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << name.toStdString();
        box.setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand; without it the box would change and the view would hear nothing of a
        // choice.
        emit box.activated(index);
    }
    std::vector<QString> ShownNames(CThumbWindow& window) {
        std::vector<uint32_t> files;
        window.GetShownFiles(files);
        std::vector<QString> names;
        for (const uint32_t file : files)
            names.push_back(NameOf(file));
        return names;
    }
    std::vector<QString> TripNames(bool upwards) {
        std::vector<QString> names;
        for (const uint32_t file : FilesOf(m_folder))
            names.push_back(NameOf(file));
        // The expected order is worked out here from the names, independently of the engine's
        // sorting, so that the two can be compared.
        std::sort(names.begin(), names.end());
        if (!upwards)
            std::reverse(names.begin(), names.end());
        return names;
    }
    void Run(uint32_t id) { View().OnCmdMsg(id, CN_COMMAND, nullptr); }
    struct SState {
        bool handled;
        bool enabled;
        int check;
    };
    // A fresh CCmdUI goes through the same route as a real command. If nobody handles the id,
    // enabled and check merely show what that object started with, so handled has to be looked at
    // before the other two mean anything.
    SState Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        const bool handled = View().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return {handled, ui.IsEnabled(), ui.Check()};
    }

    uint32_t m_folder = 0;
};

TEST_F(DBViewToolBarTest, TheToolBarShowsTheButtonsInOrderWithTheirStyles) {
    CTQToolBar& bar = View().ToolBar();
    const std::vector<uint32_t> expected = {32779, 32897, 32785, 32814, 32816, 35580, 32936, 0, 32884, 32794,
                                            32960, 35351, 0, 32901, 32828, 0, 34124, 34122, 34170, 0,
                                            32826, 0, 32969, 35575, 0, 34165, 34173, 34333};
    // Separators are written down as 0 whatever id they report. The expected list thus describes
    // 28 positions: 22 buttons and 6 separators.
    std::vector<uint32_t> shown;
    for (int i = 0; i < bar.GetCount(); ++i)
        shown.push_back((bar.GetButtonStyle(i) & TBBS_SEPARATOR) ? 0 : bar.GetItemID(i));
    EXPECT_EQ(shown, expected);
    const struct {
        uint32_t id;
        uint32_t style;
    } styles[] = {{32897, TBBS_CHECKGROUP}, {32785, TBBS_CHECKBOX}, {32814, TBBS_CHECKBOX}, {35580, TBBS_CHECKBOX},
                  {32936, TBBS_CHECKBOX},   {35351, TBBS_CHECKBOX | TBBS_DROPDOWN},          {34170, TBBS_CHECKBOX},
                  {34124, TBBS_DROPDOWN},   {34122, TBBS_DROPDOWN}, {32960, TBBS_DROPDOWN},  {32779, 0},
                  {32816, 0}};
    // The mask keeps the lower sixteen bits of the style, so anything held in the upper half does
    // not disturb the comparison.
    for (const auto& c : styles)
        EXPECT_EQ(bar.GetButtonStyle(bar.CommandToIndex(c.id)) & 0xFFFF, c.style) << c.id;
    EXPECT_EQ(View().ReBar().GetBandCount(), 2);
    EXPECT_TRUE(View().SortBox().isVisible());
    EXPECT_GE(View().SortBox().width(), CDBView::SortBoxWidth);
    EXPECT_GT(View().ReBar().GetBandLeft(1), bar.x());
    const QImage picture = View().ReBar().grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 0);
}

TEST_F(DBViewToolBarTest, ChoosingAPresetReordersTheFolderAndBecomesTheDefault) {
    m_document->ShowFolderInView(m_folder);
    CThumbWindow& window = View().FolderWindow();
    Choose(u"By name"_qs);
    EXPECT_EQ(ShownNames(window), TripNames(true));
    Choose(u"Backwards"_qs);
    EXPECT_EQ(ShownNames(window), TripNames(false));
    // The choice must reach two places: the engine's default and the preset the window itself
    // remembers.
    EXPECT_EQ(Engine().DefaulSortDefinition(), u"Backwards"_qs);
    EXPECT_EQ(window.GetSortPreset(), u"Backwards"_qs);
}

TEST_F(DBViewToolBarTest, ADatePresetShowsEqualDatesInTheFoldersOrderAndFilesWithoutADateFirst) {
    // Twelve files: four without a date, the others on three dates, out of the folder's order.
    const std::vector<uint32_t> files = FilesOf(m_folder);
    ASSERT_EQ(files.size(), 12u);
    // The position in this list is the position in FilesOf, and 0 stands for no date. The dates
    // are mixed so that the folder's own order cannot pass for a sorted one.
    const int32_t dates[] = {1'700'000'000, 0, 86'400, 1'700'000'000, 0, 86'400, 1'600'000'000, 0, 86'400, 1'700'000'000, 0, 86'400};
    for (size_t i = 0; i < files.size(); ++i) {
        // The record is read, changed in one field and written back, which leaves the file's other
        // properties as they were.
        CTQCatFile file;
        ASSERT_EQ(Engine().GetFile(files[i], file), TQErr::Ok);
        file.Properties().Modified = dates[i];
        ASSERT_EQ(Engine().SetFile(file), TQErr::Ok);
    }
    std::vector<CTQSortDefinition> presets = {Preset(u"By date"_qs, STQSortItemDefinition::FileDateTime, STQSortItemDefinition::Ascending),
                                              Preset(u"Best, then date"_qs, STQSortItemDefinition::Similarity, STQSortItemDefinition::Ascending)};
    // The date item is appended behind the similarity item. Since the same order is expected from
    // both presets, the twelve files must tie on similarity and let the date decide.
    presets[1].Items().push_back(presets[0].Items().front());
    ASSERT_EQ(Engine().SetSortDefinitions(presets), TQErr::Ok);
    // The new presets were stored without a hint, so the box is filled by hand; otherwise Choose
    // would not find them.
    View().FillSortPresets();
    m_document->ShowFolderInView(m_folder);
    CThumbWindow& window = View().FolderWindow();
    // Going through the dates upwards and through the files in folder order gives the indexes 1,
    // 4, 7, 10 for no date, then 2, 5, 8, 11, then 6, and last 0, 3, 9. Equal dates therefore keep
    // the folder's order.
    std::vector<uint32_t> byDate;
    for (const int32_t date : {0, 86'400, 1'600'000'000, 1'700'000'000})
        for (size_t i = 0; i < files.size(); ++i)
            if (dates[i] == date)
                byDate.push_back(files[i]);
    for (const QString& preset : {u"By date"_qs, u"Best, then date"_qs}) {
        SCOPED_TRACE(preset.toStdString());
        Choose(preset);
        std::vector<uint32_t> shown;
        window.GetShownFiles(shown);
        EXPECT_EQ(shown, byDate);
        // The direction button turns the whole order round, the equal dates with it.
        Run(CDBView::SortDirectionCommand);
        window.GetShownFiles(shown);
        EXPECT_EQ(shown, std::vector<uint32_t>(byDate.rbegin(), byDate.rend()));
        // The second press puts the direction back, so the next preset starts from the same state
        // as this one.
        Run(CDBView::SortDirectionCommand);
    }
}

TEST_F(DBViewToolBarTest, TheDirectionButtonTurnsTheOrderRound) {
    m_document->ShowFolderInView(m_folder);
    CThumbWindow& window = View().FolderWindow();
    Choose(u"By name"_qs);
    // The button is checked while the names run upwards and unchecked once they are turned round.
    // Two presses lead back to the starting order and to none of the presets being changed by
    // name.
    EXPECT_EQ(Update(CDBView::SortDirectionCommand).check, 1);
    Run(CDBView::SortDirectionCommand);
    EXPECT_EQ(ShownNames(window), TripNames(false));
    EXPECT_EQ(Update(CDBView::SortDirectionCommand).check, 0);
    Run(CDBView::SortDirectionCommand);
    EXPECT_EQ(ShownNames(window), TripNames(true));
}

TEST_F(DBViewToolBarTest, APresetWhoseCaseAloneChangedInTheEngineChangesNothingWhenChosen) {
    m_document->ShowFolderInView(m_folder);
    Choose(u"By name"_qs);
    SetPresets({u"By name"_qs, u"backwards"_qs});
    // The box as it was filled before the engine's change reached it.
    View().SortBox().setItemText(1, u"Backwards"_qs);
    // Choosing "By name" above may have filled the window. With that forgotten, an empty fills
    // list says that the last choice alone caused no reload.
    View().Forget();
    Choose(u"Backwards"_qs);
    EXPECT_EQ(Engine().DefaulSortDefinition(), u"By name"_qs);
    EXPECT_TRUE(View().fills.empty());
    EXPECT_EQ(ShownNames(View().FolderWindow()), TripNames(true));
}

TEST_F(DBViewToolBarTest, TheBoxSelectsTheWindowsPresetIgnoringCaseElseTheFirstEntry) {
    m_document->ShowFolderInView(m_folder);
    CThumbWindow& window = View().FolderWindow();
    // A name differing in case selects the entry, yet the window keeps its own spelling:
    // "BACKWARDS" stays as it is. A name not in the box selects entry 0, and the window then takes
    // over that entry's name, so "Gone" becomes "By name".
    const struct {
        const char* preset;
        QString selected;
        QString windowAfter;
    } cases[] = {
        {"Backwards", u"Backwards"_qs, u"Backwards"_qs},
        {"BACKWARDS", u"Backwards"_qs, u"BACKWARDS"_qs},
        {"Gone", u"By name"_qs, u"By name"_qs},
    };
    for (const auto& c : cases) {
        window.SetSortPreset(QString::fromLatin1(c.preset));
        View().FillSortPresets();
        EXPECT_EQ(View().SortBox().currentText(), c.selected) << c.preset;
        EXPECT_EQ(window.GetSortPreset(), c.windowAfter) << c.preset;
    }
    EXPECT_EQ(View().SortBox().count(), 2);
}

TEST_F(DBViewToolBarTest, ChangedPresetsOfTheEngineRefillTheBox) {
    m_document->ShowFolderInView(m_folder);
    SetPresets({u"By name"_qs, u"Backwards"_qs, u"Third"_qs});
    // Storing presets does not refill the box in this test's setup; the hint does, and
    // FillSortPresets is deliberately not called here.
    EngineHint(CTQWinEngine::CBSortDefinitionsChanged, 0);
    EXPECT_EQ(View().SortBox().count(), 3);
    EXPECT_EQ(View().SortBox().itemText(2), u"Third"_qs);
}

TEST_F(DBViewToolBarTest, HugePresetListsAndNamesFillTheBox) {
    const struct {
        int count;
        int length;
    } cases[] = {{10000, 8}, {3, 4096}};
    for (const auto& c : cases) {
        // Each name is padded with "n" and ends in a six-digit number, so that names are distinct
        // and have exactly the wanted length: length 8 gives "nn000000" to "nn009999", length 4096
        // gives 4090 letters and the number. A length below 6 would not work.
        std::vector<QString> names;
        for (int i = 0; i < c.count; ++i)
            names.push_back(QString(c.length - 6, u'n') + u"%1"_qs.arg(i, 6, 10, QChar(u'0')));
        SetPresets(names);
        View().FillSortPresets();
        EXPECT_EQ(View().SortBox().count(), c.count);
        EXPECT_EQ(View().SortBox().currentIndex(), 0);
    }
}

TEST_F(DBViewToolBarTest, TheLevelsOfDetailCheckInTurnOnTheToolBar) {
    m_document->ShowFolderInView(m_folder);
    CTQToolBar& bar = View().ToolBar();
    // The order is that of the display mode values: compact is 0, detailed 1 and minimal 2. The
    // loop uses the index both to pick the command and as the expected mode.
    const uint32_t modes[] = {CDBView::CompactModeCommand, CDBView::DetailedModeCommand, CDBView::MinimalModeCommand};
    for (int mode = 0; mode < 3; ++mode) {
        Run(modes[mode]);
        EXPECT_EQ(View().FolderWindow().GetDisplayMode(), mode);
        // Update asks the view directly, but the button's own checked bit changes when the bar
        // polls its command states. That poll normally happens when idle, so it is run by hand
        // before the bits are read.
        bar.OnIdleUpdateCmdUI(&View(), false);
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(Update(modes[other]).check, other == mode ? 1 : 0) << mode << " " << other;
            const bool checked = bar.GetButtonStyle(bar.CommandToIndex(modes[other])) & TBBS_CHECKED;
            EXPECT_EQ(checked, other == mode) << mode << " " << other;
        }
    }
}

TEST_F(DBViewToolBarTest, TheUpdateHandlersFollowTheViewsState) {
    const uint32_t modeCommands[] = {CDBView::CompactModeCommand, CDBView::DetailedModeCommand,
                                     CDBView::MinimalModeCommand};
    // Each row brings the view into a state and lists the expected button states. In the hidden
    // window row the folder is still the content, so the sort button stays checked while modes and
    // maximise go off. The template allows maximising but has no modes. The reset is enabled in
    // all seven rows; its disabled state needs a read-only database.
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool modes;
        bool sortChecked;
        bool resetEnabled;
        bool panelChecked;
        bool maximizeEnabled;
        bool maximizeChecked;
    } cases[] = {
        {"no content", [this] { View().ActivateContent(ITavoraDBView::NoContent); }, false, false, true, false, false,
         false},
        {"information", [this] { View().ActivateContent(CDBView::InfoContent); }, false, false, true, false, false,
         false},
        {"template", [this] { View().ActivateContent(CDBView::TemplateContent); }, false, false, true, false, true,
         false},
        {"hidden window",
         [this] {
             m_document->ShowFolderInView(m_folder);
             View().FolderWindow().hide();
         },
         false, true, true, false, false, false},
        {"folder", [this] { m_document->ShowFolderInView(m_folder); }, true, true, true, false, true, false},
        {"panel shown",
         [this] {
             m_document->ShowFolderInView(m_folder);
             Run(CDBView::PanelCommand);
         },
         true, true, true, true, true, false},
        {"maximised",
         [this] {
             m_document->ShowFolderInView(m_folder);
             Run(CDBView::MaximizeCommand);
         },
         true, true, true, false, true, true},
    };
    for (const auto& c : cases) {
        c.arrange();
        for (const uint32_t id : modeCommands) {
            const SState state = Update(id);
            EXPECT_TRUE(state.handled) << c.what;
            EXPECT_EQ(state.enabled, c.modes) << c.what << " " << id;
        }
        EXPECT_EQ(Update(CDBView::SortDirectionCommand).check == 1, c.sortChecked) << c.what;
        EXPECT_TRUE(Update(CDBView::SortDirectionCommand).enabled) << c.what;
        EXPECT_EQ(Update(CDBView::LightTableResetCommand).enabled, c.resetEnabled) << c.what;
        EXPECT_EQ(Update(CDBView::PanelCommand).check == 1, c.panelChecked) << c.what;
        EXPECT_EQ(Update(CDBView::MaximizeCommand).enabled, c.maximizeEnabled) << c.what;
        EXPECT_EQ(Update(CDBView::MaximizeCommand).check == 1, c.maximizeChecked) << c.what;
        // Back to the start for the next case.
        if (View().IsPanelVisible())
            Run(CDBView::PanelCommand);
        if (Update(CDBView::MaximizeCommand).check == 1)
            Run(CDBView::MaximizeCommand);
        View().FolderWindow().show();
    }
}

TEST_F(DBViewToolBarTest, TheLightTableResetStoresTheShownOrderOnlyOnYes) {
    m_document->ShowFolderInView(m_folder);
    Choose(u"Backwards"_qs);
    std::vector<uint32_t> shown;
    View().FolderWindow().GetShownFiles(shown);
    ASSERT_FALSE(shown.empty());
    // The "no" row has to come first. Once "yes" has stored the shown order, the database would
    // hold exactly that list and a later "no" would look as if it had stored it.
    const struct {
        const char* what;
        int answer;
        bool stored;
    } cases[] = {{"no", IDNO, false}, {"yes", IDYES, true}};
    for (const auto& c : cases) {
        std::vector<QString> questions;
        // The handler answers in place of a message box and keeps the question's text. The guard
        // puts the previous handler back at the end of each pass, also when an assertion leaves
        // the test early, because the lambda refers to locals of this loop.
        const auto previous = TQMessageBox::SetHandler([&](const QString& text, uint32_t, uint32_t) {
            questions.push_back(text);
            return c.answer;
        });
        const auto restore = qScopeGuard([&] { TQMessageBox::SetHandler(previous); });
        Run(CDBView::LightTableResetCommand);
        ASSERT_EQ(questions.size(), 1u) << c.what;
        EXPECT_EQ(questions[0],
                  u"Do you want to reset your light table sort order to the sequence currently displayed?"_qs);
        std::vector<uint32_t> stored;
        // Not stored means either that there is no sort array to read or that it differs from the
        // shown order; "yes" needs both a successful read and an equal list.
        const uint32_t code = Engine().GetSortArray(CTQEngine::StoreSort1, m_folder, stored);
        EXPECT_EQ(code == TQErr::Ok && stored == shown, c.stored) << c.what;
    }
}

// The light table's order is stored in the database: a database opened read-only offers
// no reset, while the writable one beside it still does.
TEST_F(DBViewToolBarTest, TheLightTableResetIsOffForADatabaseOpenedReadOnly) {
    const QString path = m_env.Home() + u"/Archive.tqd4"_qs;
    MakeDatabase(path);
    // The flag is set just around this one Open. The database is made before it, while writing is
    // still possible, and m_document was opened earlier, so it stays mutable and serves as the
    // comparison.
    m_app->m_bOpenReadOnly = true;
    NotifiedDoc* archive = Open(path);
    m_app->m_bOpenReadOnly = false;
    ASSERT_NE(archive, nullptr);
    ASSERT_FALSE(archive->m_WinEngine.IsMutable());
    // The question goes to the view belonging to the given document, so the two answers come from
    // two views and not from whichever is active.
    const auto enabled = [](TQDocument* document) {
        CCmdUI ui;
        ui.m_nID = CDBView::LightTableResetCommand;
        EXPECT_TRUE(RightOf(document)->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui));
        return ui.IsEnabled();
    };
    EXPECT_FALSE(enabled(archive));
    EXPECT_TRUE(enabled(m_document));
}

// An empty folder's window has no list to give: Yes stores nothing.
TEST_F(DBViewToolBarTest, TheLightTableResetOfAnEmptyWindowStoresNothing) {
    const QString path = m_env.Home() + u"/Photos/Empty/"_qs;
    ASSERT_TRUE(QDir().mkpath(path));
    // The folder is added to the catalogue directly and has no files, so the window shows a folder
    // with nothing in it.
    CTQFolder empty;
    ASSERT_EQ(Engine().AddFolder(CTQURI(path, true), empty), TQErr::Ok);
    m_document->ShowFolderInView(empty.Oid());
    int questions = 0;
    const auto previous = TQMessageBox::SetHandler([&](const QString&, uint32_t, uint32_t) {
        ++questions;
        return IDYES;
    });
    const auto restore = qScopeGuard([&] { TQMessageBox::SetHandler(previous); });
    Run(CDBView::LightTableResetCommand);
    // The question is still asked once for an empty window; it is the storing after Yes that is
    // left out, so reading the sort array must fail.
    EXPECT_EQ(questions, 1);
    std::vector<uint32_t> stored;
    EXPECT_NE(Engine().GetSortArray(CTQEngine::StoreSort1, empty.Oid(), stored), TQErr::Ok);
}

} // namespace

namespace {

using MenuItems = std::vector<std::pair<QString, uint32_t>>;

class DBViewMenuTest : public DBViewToolBarTest {
protected:
    // The answer to the tool bar's drop-down notification of the button.
    intptr_t DropDown(uint32_t button) {
        NMTOOLBAR record;
        record.hdr.hwndFrom = &View().ToolBar();
        record.hdr.code = TBN_DROPDOWN;
        record.iItem = int32_t(button);
        // The record lives on this stack frame, which works because Send delivers the message and
        // returns its answer before the frame ends. A message nobody answers gives -1, which
        // differs from both 0 and 1, the answers the tests expect.
        return KSWindowMessageEvent::Send(&View(), WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&record)).value_or(-1);
    }
    void StoreFilters(int count) {
        for (int i = 0; i < count; ++i) {
            CTQFilter filter;
            // The number is padded to two digits, so sorting by name and counting upwards give the
            // same order for up to a hundred filters.
            filter.Name() = u"Filter %1"_qs.arg(i, 2, 10, QChar(u'0'));
            ASSERT_EQ(Engine().Filters()->SetFilter(filter), TQErr::Ok);
        }
    }
    // Pairs numbered texts with consecutive command ids: "Filter %1", 20 and 35352 give "Filter
    // 00" with 35352 up to "Filter 19" with 35371.
    static MenuItems Numbered(const QString& text, int count, uint32_t first) {
        MenuItems items;
        for (int i = 0; i < count; ++i)
            items.emplace_back(text.arg(i, 2, 10, QChar(u'0')), first + uint32_t(i));
        return items;
    }
};

TEST_F(DBViewMenuTest, TheDropDownMenusShowWhatTheEngineAndTheHistoriesHold) {
    m_document->ShowFolderInView(m_folder);
    CSettings& settings = *m_app->GetSettings();
    const QString trip = m_trip;
    QString tripOtherCase = trip;
    tripOtherCase.replace(u"Trip"_qs, u"TRIP"_qs);
    const MenuItems moreCopy = {{u"More..."_qs, 32820}};
    // An omitted history entry still uses up its command id. In the copy row the four entries
    // stand for 32853 to 32856; the shown folder and the same path with a closing slash drop out,
    // leaving "/elsewhere" at 32853 and the other spelling at 32855. The id thus keeps telling the
    // position in the history.
    const struct {
        const char* what;
        std::function<void()> arrange;
        uint32_t button;
        MenuItems expected;
    } cases[] = {
        {"twenty-five filters give twenty", [this] { StoreFilters(25); }, CDBView::EditFiltersCommand,
         [] {
             MenuItems items = {{u"&Edit Filters...\tCtrl+F"_qs, 35351}, {QString(), 0}};
             const MenuItems filters = Numbered(u"Filter %1"_qs, 20, 35352);
             items.insert(items.end(), filters.begin(), filters.end());
             return items;
         }()},
        {"no copy targets", [&settings] { settings.Data.CopyHistory.clear(); }, CDBView::RedoCopyCommand, moreCopy},
        {"the shown local folder is left out only when equal",
         [&] { settings.Data.CopyHistory = {u"/elsewhere"_qs, trip, tripOtherCase, trip + u"/"_qs}; },
         CDBView::RedoCopyCommand,
         {{u"More..."_qs, 32820}, {u"/elsewhere"_qs, 32853}, {tripOtherCase, 32855}}},
        {"a Windows address is left out whatever its case",
         [&] {
             // This sets the address the view takes as shown. Both spellings of it are dropped,
             // with and without the closing backslash, and "D:\Other" keeps 32834, the id of the
             // second entry.
             View().shownLocation = u"C:\\Photos"_qs;
             settings.Data.MoveHistory = {u"c:\\photos"_qs, u"D:\\Other"_qs, u"C:\\PHOTOS\\"_qs};
         },
         CDBView::RedoMoveCommand,
         {{u"More..."_qs, 32822}, {u"D:\\Other"_qs, 32834}}},
        {"splashers by name",
         [this] {
             // The splashers appear in the order they were given, Holiday before Family, and not
             // sorted by name.
             CTQWinEngine::SGroupSplasher first;
             first.Name = u"Holiday"_qs;
             CTQWinEngine::SGroupSplasher second;
             second.Name = u"Family"_qs;
             ASSERT_EQ(Engine().SetGroupSplashers({first, second}), TQErr::Ok);
         },
         CDBView::SplashersCommand, {{u"Holiday"_qs, 34129}, {u"Family"_qs, 34130}}},
    };
    for (const auto& c : cases) {
        View().menus.clear();
        // A location set by one row would change what later rows leave out, so it is cleared
        // before arrange, which may set a new one.
        View().shownLocation.reset();
        c.arrange();
        EXPECT_EQ(DropDown(c.button), 0) << c.what;
        ASSERT_EQ(View().menus.size(), 1u) << c.what;
        EXPECT_EQ(View().menus[0], c.expected) << c.what;
    }
}

// A button whose menu resource cannot be made shows no menu and says so in the log.
TEST_F(DBViewMenuTest, AButtonWhoseMenuIsMissingShowsNothingAndLogsIt) {
    // The regular menus are registered first so that the replacement below hands back a real
    // maker. The guard later restores that one, and the assertion confirms it is not empty.
    Tavora4Menus::Register();
    CTQResources::MenuMaker previous =
        CTQResources::RegisterMenu(Tavora4Menus::SplasherMenu, [] { return std::unique_ptr<QMenu>(); });
    const auto restore = qScopeGuard([&previous] { CTQResources::RegisterMenu(Tavora4Menus::SplasherMenu, previous); });
    ASSERT_TRUE(bool(previous));
    View().menus.clear();
    // The notification counts as answered even though no menu could be made, hence 0 and not 1.
    EXPECT_EQ(DropDown(CDBView::SplashersCommand), 0);
    EXPECT_TRUE(View().menus.empty());
    EXPECT_EQ(m_env.CountInLog(u"The menu of tool bar button 32960 is missing"_qs), 1);
}

TEST_F(DBViewMenuTest, OnlyTheViewsButtonsAreAnsweredAndTheSizeButtonShowsNoMenu) {
    // An answer of 0 means that the view took the notification, 1 that it left it to others, as
    // for 32884, which is on the bar without a menu of the view's. The size button is taken and
    // yet opens no menu.
    const struct {
        uint32_t button;
        intptr_t answer;
        size_t menus;
    } cases[] = {{CDBView::ThumbSizeCommand, 0, 0}, {32884, 1, 0}, {CDBView::RedoCopyCommand, 0, 1}};
    for (const auto& c : cases) {
        View().menus.clear();
        EXPECT_EQ(DropDown(c.button), c.answer) << c.button;
        EXPECT_EQ(View().menus.size(), c.menus) << c.button;
    }
}

TEST_F(DBViewMenuTest, TheFilterCommandOpensTheFilterMenu) {
    StoreFilters(2);
    View().OnCmdMsg(CDBView::FilterMenuCommand, CN_COMMAND, nullptr);
    ASSERT_EQ(View().menus.size(), 1u);
    // Four entries are the edit command, a separator and the two stored filters, so index 3 is the
    // second filter, "Filter 01".
    EXPECT_EQ(View().menus[0].size(), 4u);
    EXPECT_EQ(View().menus[0][3].first, u"Filter 01"_qs);
}

} // namespace

namespace {

TEST_F(DBViewToolBarTest, ContextHelpOpensTheContentsHelpAndIsAlwaysAnswered) {
    const QString helpFile = m_env.Home() + u"/help.html"_qs;
    WriteFile(helpFile, QByteArray("<html></html>"));
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, helpFile);
    // The opener receives a whole URL, but just the part behind "#" is kept, which names the help
    // topic. Returning true reports the help as opened, and no browser is started.
    std::vector<QString> opened;
    m_app->SetHelpOpener([&opened](const QString& url) {
        opened.push_back(QUrl(url).fragment());
        return true;
    });
    // With a context of 0 the content decides on the topic; a folder and no content share 59649. A
    // context in the request wins over the content: 4711 is opened although the information page
    // by itself would give 1.
    const struct {
        const char* what;
        int32_t content;
        intptr_t context;
        QString expected;
    } cases[] = {
        {"information page", CDBView::InfoContent, 0, u"1"_qs},
        {"selection template", CDBView::TemplateContent, 0, u"145072"_qs},
        {"folder", ITavoraDBView::FolderContent, 0, u"59649"_qs},
        {"no content", ITavoraDBView::NoContent, 0, u"59649"_qs},
        {"a context of the request", CDBView::InfoContent, 4711, u"4711"_qs},
    };
    for (const auto& c : cases) {
        opened.clear();
        View().ActivateContent(c.content);
        View().setFocus();
        EXPECT_EQ(KSWindowMessageEvent::Send(&View(), CDBView::CommandHelpMessage, 0, c.context).value_or(0), 1)
            << c.what;
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0], c.expected) << c.what;
    }
}

} // namespace

namespace {

TEST_F(DBViewToolBarTest, TheSizePopupShowsTheStoredScaleAndStoresTheChosenOne) {
    m_document->ShowFolderInView(m_folder);
    EXPECT_FALSE(Update(CDBView::ThumbSizeCommand).enabled);
    const int32_t mode = View().FolderWindow().GetDisplayMode();
    // This is a reference into the document's workspace, so the loop sets the starting value
    // through it and sees what the command stores.
    double& stored = m_document->m_Workspace.m_ThumbSizes[0][size_t(mode)];
    // One number holds both kinds of size: a negative value is a fixed size in pixels, a positive
    // one a zoom factor. So -160 reaches the popup as 160 pixels with zoom 1, 2.0 as zoom 2
    // without a fixed size, and a chosen size of 120 is stored as -120. Zero and not-a-number are
    // both shown as zoom 1.
    const struct {
        const char* what;
        double stored;
        int fixedSize;
        double zoom;
        CDBView::SThumbLens chosen;
        double storedAfter;
    } cases[] = {
        {"a fixed 160 pixels, a zoom chosen", -160.0, 160, 1.0, {0, 1.5, 0, 0}, 1.5},
        {"a zoom, a fixed size chosen", 2.0, 0, 2.0, {120, 1.0, 0, 0}, -120.0},
        {"zero", 0.0, 0, 1.0, {0, 1.25, 0, 0}, 1.25},
        {"not a number", std::nan(""), 0, 1.0, {0, 0.75, 0, 0}, 0.75},
    };
    for (const auto& c : cases) {
        stored = c.stored;
        View().lenses.clear();
        View().lensResult = c.chosen;
        // Forgetting earlier fills makes the count of 1 below the reload caused by the new size.
        View().Forget();
        EXPECT_TRUE(Update(CDBView::ThumbSizeCommand).enabled) << c.what;
        Run(CDBView::ThumbSizeCommand);
        ASSERT_EQ(View().lenses.size(), 1u) << c.what;
        EXPECT_EQ(View().lenses[0].FixedSize, c.fixedSize) << c.what;
        EXPECT_DOUBLE_EQ(View().lenses[0].Zoom, c.zoom) << c.what;
        EXPECT_DOUBLE_EQ(stored, c.storedAfter) << c.what;
        EXPECT_EQ(View().Fills(View().FolderWindow()), 1) << c.what;
    }
}

// The program's popup opens at the button's corner in the stored mode; a step of its
// slider gives the new size back, Escape gives nothing.
TEST_F(DBViewToolBarTest, TheProgramsSizePopupGivesBackTheChosenSize) {
    // A step on a fixed size is 10 pixels, 160 to 150, and on a zoom 0.02, 0.5 to 0.52. A fixed
    // size of 0 puts the popup into percentage mode. Escape returns false and must leave the
    // passed lens as it was.
    const struct {
        const char* what;
        CDBView::SThumbLens shown;
        Qt::Key key;
        bool percentage;
        bool chosen;
        CDBView::SThumbLens after;
    } cases[] = {
        {"a fixed size, one step down", {160, 1.0, 0, 0}, Qt::Key_Left, false, true, {150, 1.0, 0, 0}},
        {"a zoom, one step up", {0, 0.5, 0, 0}, Qt::Key_Right, true, true, {0, 0.52, 0, 0}},
        {"Escape", {0, 0.5, 0, 0}, Qt::Key_Escape, true, false, {0, 0.5, 0, 0}},
    };
    const QPoint at(30, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        // RunProgramsThumbLens blocks until the popup is closed, so the key press is queued
        // beforehand and runs inside the popup's own event loop. The captured locals are still
        // alive then, since the blocking call has not returned.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* popup = dynamic_cast<CDlgThumbLens*>(modal);
            shown = popup && popup->pos() == at && popup->IsPercentage() == c.percentage;
            // Should another modal window be in front, it is closed so that the blocking call can
            // end; shown stays false and the test fails without hanging.
            if (!popup) {
                if (modal)
                    modal->close();
                return;
            }
            popup->Slider()->setFocus();
            // Escape goes to the popup itself, the arrow keys to the slider that turns them into a
            // step.
            QTest::keyClick(c.key == Qt::Key_Escape ? static_cast<QWidget*>(popup) : popup->Slider(), c.key);
        });
        CDBView::SThumbLens lens = c.shown;
        EXPECT_EQ(View().RunProgramsThumbLens(lens, at), c.chosen);
        EXPECT_TRUE(shown);
        EXPECT_EQ(lens.FixedSize, c.after.FixedSize);
        EXPECT_DOUBLE_EQ(lens.Zoom, c.after.Zoom);
    }
}

TEST_F(DBViewToolBarTest, TheSizePopupOfAContentWithoutThumbnailsStoresNothing) {
    View().ActivateContent(CDBView::InfoContent);
    // The spy would hand back a fixed size of 3, so there is a choice that could be stored; the
    // comparison of the whole size table with the copy taken below shows that it went nowhere.
    View().lensResult = CDBView::SThumbLens{3, 1.0, 0, 0};
    const CTQWorkspace::ThumbSizes before = m_document->m_Workspace.m_ThumbSizes;
    Run(CDBView::ThumbSizeCommand);
    ASSERT_EQ(View().lenses.size(), 1u);
    EXPECT_DOUBLE_EQ(View().lenses[0].Zoom, 1.0);
    EXPECT_EQ(m_document->m_Workspace.m_ThumbSizes, before);
}

TEST_F(DBViewToolBarTest, AHeightChangeNarrowsTheSortBandToItsWidthWithTheBoxShown) {
    CDBReBar& bar = View().ReBar();
    const int added = bar.GetBandWidth(1);
    // Moving the band's left edge 40 pixels to the left widens it. The assertion makes sure of
    // that, as otherwise the width would equal the original one at the end even if nothing had
    // been narrowed.
    bar.MoveBandEdge(1, bar.GetBandLeft(1) - 40);
    ASSERT_GT(bar.GetBandWidth(1), added);
    bar.MinimizeBand(0, true);
    EXPECT_EQ(bar.GetBandWidth(1), added);
    EXPECT_TRUE(View().SortBox().isVisible());
    EXPECT_FALSE(bar.IsBandMinimized(1));
}

} // namespace

namespace {

// What the view did with its side-by-side window, kept beyond the window's end.
struct SSideBySideLog {
    int made = 0;
    int ended = 0;
    std::vector<std::vector<uint32_t>> loads;
    int stores = 0;
    int applies = 0;
    QWidget* parent = nullptr;
    QWidget* window = nullptr;
};

// Stands in for the compare window and writes what happens to it into a log it does not own. The
// log must outlive the window, because even the destructor writes to it; that is how a test can
// count windows that have ended.
class FakeSideBySide : public CSideBySideWindow {
public:
    explicit FakeSideBySide(SSideBySideLog& log) : m_log(log) { ++m_log.made; }
    ~FakeSideBySide() override { ++m_log.ended; }
    bool CreateWnd(QWidget* parent, QWidget*) override {
        m_log.parent = parent;
        m_log.window = this;
        setWindowFlag(Qt::Tool);
        return true;
    }
    void Load(const std::vector<uint32_t>& files) override { m_log.loads.push_back(files); }
    void StoreConfiguration() override { ++m_log.stores; }
    void ApplyConfiguration(bool) override { ++m_log.applies; }

private:
    SSideBySideLog& m_log;
};

class DBViewSideBySideTest : public DBViewToolBarTest {
protected:
    void SetUp() override {
        DBViewToolBarTest::SetUp();
        m_document->ShowFolderInView(m_folder);
    }
    void TearDown() override {
        // Both hooks are static and their lambdas hold this fixture's pointer, so they are emptied
        // before the fixture goes away; a later test would otherwise call into a destroyed object.
        CSideBySideWindow::SetMaker({});
        CSideBySideWindow::SetConfigDialog({});
    }
    void Register(bool answer) {
        // Every window made here writes to the same log member, so counts add up over several
        // windows until a test resets the log.
        CSideBySideWindow::SetMaker([this](CTavoraDoc&) { return std::make_unique<FakeSideBySide>(log); });
        CSideBySideWindow::SetConfigDialog([this, answer](CTQWinEngine* engine, uint32_t focused, QWidget*) {
            dialogs.emplace_back(engine, focused);
            return answer;
        });
    }
    std::vector<uint32_t> FirstSelected(size_t count) {
        std::vector<uint32_t> files;
        m_document->GetSelectedFiles(files, true, false);
        // The minimum keeps resize from lengthening a short list with zeros: seven selected files
        // cut to 100 stay seven, cut to 4 they become the first four.
        files.resize(std::min(files.size(), count));
        return files;
    }

    SSideBySideLog log;
    std::vector<std::pair<CTQWinEngine*, uint32_t>> dialogs;
};

} // namespace

TEST_F(DBViewSideBySideTest, TheCommandsAreOffUntilTheCompareWindowIsThere) {
    for (const uint32_t id : {CDBView::SideBySideCommand, CDBView::SideBySideConfigCommand,
                              CDBView::SideBySideResetCommand}) {
        const SState state = Update(id);
        EXPECT_TRUE(state.handled) << id;
        EXPECT_FALSE(state.enabled) << id;
    }
    // Running the commands while they are off must not create a window, which shows that the
    // disabled state is not the only barrier.
    Run(CDBView::SideBySideCommand);
    Run(CDBView::SideBySideConfigCommand);
    EXPECT_EQ(log.made, 0);
    Register(true);
    EXPECT_TRUE(Update(CDBView::SideBySideCommand).enabled);
    EXPECT_TRUE(Update(CDBView::SideBySideConfigCommand).enabled);
    // Reset only moves a window that is open.
    EXPECT_FALSE(Update(CDBView::SideBySideResetCommand).enabled);
}

TEST_F(DBViewSideBySideTest, SevenSelectedFilesSendFourToOneWindowUntilItCloses) {
    Register(true);
    CThumbWindow& window = View().FolderWindow();
    // The plain click sets the anchor and the one with Shift extends to cell 6, which selects
    // cells 0 to 6, seven files. The compare window gets just the first four of them.
    Click(window, 0);
    Click(window, 6, Qt::ShiftModifier);
    ASSERT_EQ(FirstSelected(100).size(), 7u);
    Run(CDBView::SideBySideCommand);
    ASSERT_EQ(log.made, 1);
    EXPECT_EQ(log.parent, &View());
    ASSERT_EQ(log.loads.size(), 1u);
    EXPECT_EQ(log.loads[0], FirstSelected(4));
    EXPECT_TRUE(Update(CDBView::SideBySideResetCommand).enabled);
    // Open: the same window takes the next files.
    Click(window, 9);
    Run(CDBView::SideBySideCommand);
    EXPECT_EQ(log.made, 1);
    ASSERT_EQ(log.loads.size(), 2u);
    EXPECT_EQ(log.loads[1], FirstSelected(4));
    // The window closing itself ends it; a nonzero wParam does not.
    KSWindowMessageEvent::Send(&View(), CDBView::SideBySideMessage(), 1, 0);
    EXPECT_EQ(log.ended, 0);
    // The same message with wParam 0 ends the window, and the log sees its destructor run. The
    // next command then has to make a second one, so made goes from 1 to 2.
    KSWindowMessageEvent::Send(&View(), CDBView::SideBySideMessage(), 0, 0);
    EXPECT_EQ(log.ended, 1);
    EXPECT_FALSE(Update(CDBView::SideBySideResetCommand).enabled);
    Run(CDBView::SideBySideCommand);
    EXPECT_EQ(log.made, 2);
}

TEST_F(DBViewSideBySideTest, ResetPutsTheWindowAtItsDefaultPlace) {
    Register(true);
    Click(View().FolderWindow(), 0);
    Run(CDBView::SideBySideCommand);
    ASSERT_EQ(log.made, 1);
    QWidget* shown = log.window;
    ASSERT_NE(shown, nullptr);
    // The window is first moved and resized away from its default, so that the position 50, 50 and
    // size 500 by 320 can come from the reset alone.
    shown->setGeometry(300, 200, 200, 100);
    Run(CDBView::SideBySideResetCommand);
    EXPECT_EQ(shown->pos(), QPoint(50, 50));
    EXPECT_EQ(shown->size(), QSize(500, 320));
}

TEST_F(DBViewSideBySideTest, TheConfigurationIsStoredFirstAndAppliedOnlyOnOK) {
    // The dialog opens in all three rows, with or without a compare window. With none open there
    // is nothing to store or apply; with one open, the configuration is stored once even when the
    // dialog is declined and applied just after a yes.
    const struct {
        bool open;
        bool answer;
        int stores;
        int applies;
    } cases[] = {
        {false, true, 0, 0},
        {true, false, 1, 0},
        {true, true, 1, 1},
    };
    CThumbWindow& window = View().FolderWindow();
    Click(window, 2);
    for (const auto& c : cases) {
        // Emptying the log is possible here because the window of the previous pass has been ended
        // by the message at the loop's end, and because the assignment keeps the same log object
        // that the fakes refer to.
        log = {};
        dialogs.clear();
        Register(c.answer);
        if (c.open)
            Run(CDBView::SideBySideCommand);
        Run(CDBView::SideBySideConfigCommand);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].first, &Engine());
        EXPECT_EQ(dialogs[0].second, window.GetFocusedFile());
        EXPECT_EQ(log.stores, c.stores) << c.open << c.answer;
        EXPECT_EQ(log.applies, c.applies) << c.open << c.answer;
        // Ends the window if this pass opened one, so that the next pass builds its own and starts
        // counting from nothing.
        KSWindowMessageEvent::Send(&View(), CDBView::SideBySideMessage(), 0, 0);
    }
}
