#include "CommandCatcher.h"
#include "DlgPrompt.h"
#include "TQGroup.h"
#include "TQSortDefinition.h"
#include "foundation/TQResources.h"
#include "scripting/TQScriptManager.h"
#include "thumbs/ThumbWindowShellFixture.h"

#include <QCursor>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Two scripts, when the test lets them load.
class TwoScriptManager : public CTQScriptManager {
public:
    // With 10002 the menu gets no script entries; a test sets 10001 to have them added.
    int32_t loadResult = 10002;
    int32_t LoadScripts(bool) override { return loadResult; }
    // The two entries get the ids firstId and firstId + 1. Only a fresh menu is handed out;
    // otherwise the answer is null.
    QMenu* GetScriptMenu(uint32_t firstId, bool fresh) override {
        if (!fresh)
            return nullptr;
        auto menu = std::make_unique<QMenu>();
        for (uint32_t i = 0; i < 2; ++i)
            menu->addAction(u"Script %1"_qs.arg(i))->setProperty("TQCtrlId", firstId + i);
        // A fresh menu is the caller's.
        return menu.release();
    }
    QString GetScriptPath(uint32_t) const override { return QString(); }
    bool IsFolderChanged() const override { return false; }
    void ShowManagerDialog() override {}
};

// The main frame makes its script manager when it is made, before the fixture's members.
struct ScriptSlot {
    ScriptSlot() {
        // The caller owns the manager. The raw pointer kept here is only for changing loadResult,
        // and is good for as long as that owner keeps the manager.
        CTQScriptManager::Creator::Set([this] {
            auto manager = std::make_unique<TwoScriptManager>();
            scripts = manager.get();
            return manager;
        });
    }
    // The creator function holds this object's address and must not outlive it.
    ~ScriptSlot() { CTQScriptManager::Creator::Set(nullptr); }
    TwoScriptManager* scripts = nullptr;
};

// Base classes are built in the order they are listed, so ScriptSlot has to come first: its
// creator must be set when the other base makes the main frame. They are destroyed in reverse, so
// the slot also outlives that frame.
class ThumbWindowContextMenuTest : protected ScriptSlot, public ThumbWindowShellTest {
protected:
    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        // Qt drops an event filter when the filter object is destroyed, so TearDown need not
        // remove it.
        m_mainFrame.installEventFilter(&m_catcher);
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt&) {
            ++prompts;
            return IDOK;
        });
        // What this returns counts as the user's choice. Position and texts are copied because the
        // menu itself may be gone when the test looks at them.
        m_window.trackMenu = [this](QMenu& popup, const QPoint& at) {
            shownAt.push_back(at);
            shown.push_back(Texts(popup));
            return chosen;
        };
    }
    void TearDown() override {
        CDlgPrompt::SetRunner(m_previousPrompt);
        ThumbWindowShellTest::TearDown();
    }

    // Only the top level is listed, and a pop-up appears under its menu's title.
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->menu() ? action->menu()->title() : action->text());
        return texts;
    }
    // The search goes down into the pop-ups. The action that opens a pop-up is not compared
    // itself, only the entries inside it.
    static bool Holds(const QMenu& menu, uint32_t id) {
        for (const QAction* action : menu.actions())
            if (action->menu() ? Holds(*action->menu(), id) : CTQResources::CommandOf(action) == id)
                return true;
        return false;
    }
    // The first match in menu order is returned. It belongs to the menu, so it must not be used
    // after the next call of Image.
    static QAction* Find(const QMenu& menu, uint32_t id) {
        for (QAction* action : menu.actions()) {
            if (QMenu* inner = action->menu()) {
                if (QAction* found = Find(*inner, id))
                    return found;
            } else if (CTQResources::CommandOf(action) == id) {
                return action;
            }
        }
        return nullptr;
    }
    // The prepared pop-up "&Image", kept with its menu.
    QMenu& Image() {
        // Assigning the new menu destroys the old one, and with it the references and actions
        // taken from it. The pop-up wanted here must be the first entry.
        m_menu = m_window.PrepareContextMenu();
        EXPECT_NE(m_menu, nullptr);
        EXPECT_EQ(m_menu->actions().front()->menu()->title(), u"&Image"_qs);
        return *m_menu->actions().front()->menu();
    }
    // The pop-up of the quick copy (0) or move (1) entries.
    QMenu& Quick(int which) {
        // This prepares a new menu, so the result of Quick(0) is no longer valid after Quick(1).
        // Copy and move are the first two pop-ups inside the image menu, and at() throws if one is
        // absent.
        QMenu& image = Image();
        std::vector<QMenu*> popups;
        for (const QAction* action : image.actions())
            if (action->menu())
                popups.push_back(action->menu());
        return *popups.at(size_t(which));
    }
    // The entries are returned as copies, so they stay usable after the menu is replaced.
    std::vector<std::pair<uint32_t, QString>> Entries(const QMenu& popup) {
        std::vector<std::pair<uint32_t, QString>> entries;
        for (const QAction* action : popup.actions())
            entries.emplace_back(CTQResources::CommandOf(action), action->text());
        return entries;
    }
    QString ShownPath() {
        CTQFolder folder;
        EXPECT_EQ(m_engine.GetFolder(m_folder, folder), TQErr::Ok);
        // The trailing separator is cut off, so that a test can add one itself and check that it
        // makes no difference.
        return CTQURI::StripTrailer(folder.URI().WindowsPath());
    }
    QString LightTablePreset() {
        for (const CTQSortDefinition& definition : m_engine.SortDefinitions())
            if (definition.IsLightTableSort())
                return definition.Name();
        // With no such definition the name is null, which the calling test stops at.
        return QString();
    }
    uint32_t AddFormulaCategory() {
        CTQGroup formula(m_engine.Catalog().GenerateGroupOID());
        formula.Name() = u"Loose"_qs;
        // The expression is what makes this a formula category, and it is set before the group is
        // added so that the stored group has it.
        EXPECT_EQ(formula.SetExpression(&m_engine.Catalog(), u"\"@Unassigned\""_qs).Code, TQErr::Ok);
        EXPECT_EQ(m_engine.AddGroup(formula), TQErr::Ok);
        return formula.Oid();
    }
    void Select(const std::vector<uint32_t>& files) {
        m_window.ShowFiles(files, m_folder, 1.0);
        m_window.SelectFiles(files);
    }
    void UseViewerForJpegs() {
        WriteRecorderEntry(u"Viewer"_qs, u"image/jpeg;"_qs);
        SetDefault(u"image/jpeg"_qs, u"Viewer"_qs);
    }
    QString OpenText() {
        // The menu is prepared anew for the current selection. A null text means that the entry is
        // not there.
        const QAction* open = Find(Image(), 32830);
        return open ? open->text() : QString();
    }

    CommandCatcher m_catcher;
    std::unique_ptr<QMenu> m_menu;
    std::vector<QPoint> shownAt;
    std::vector<QStringList> shown;
    uint32_t chosen = 0;
    int prompts = 0;
    CDlgPrompt::Runner m_previousPrompt;
};

struct SKindCase {
    const char* name;
    int32_t kind;
    bool formula;
    bool lightTable;
    std::vector<uint32_t> present;
    std::vector<uint32_t> absent;
};

TEST_F(ThumbWindowContextMenuTest, TheMenuLeavesOutWhatMakesNoSenseForTheShownContent) {
    const uint32_t formula = AddFormulaCategory();
    const QString light = LightTablePreset();
    ASSERT_FALSE(light.isEmpty());
    // The lists name only the entries that matter to a case. Id 34149, for example, is there for a
    // plain category and gone for one with a formula, while 34295 goes when the light-table order
    // is set.
    const SKindCase cases[] = {
        {"folder", ContentFolder, false, false, {32829, 32830, 34295}, {32884, 32941, 34114, 34149, 34213}},
        {"plain category", ContentCategory, false, false, {32884, 34149, 34213}, {32941, 34114}},
        {"formula category", ContentCategory, true, false, {32884, 34213}, {34149, 32941, 34114}},
        {"bookmarks", ContentBookmarks, false, false, {32884}, {32941, 34114, 34149, 34213}},
        {"result set", ContentResultSet, false, false, {32884, 32941, 34114, 34295}, {34149, 34213}},
        {"light-table order", ContentCategory, false, true, {34149}, {34295}},
    };
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.SetContentKind(c.kind);
        // Folders and categories are shown with their own oid; bookmarks and result sets have none
        // and pass 0.
        const uint32_t content = c.kind == ContentFolder ? m_folder
                                 : c.kind == ContentCategory ? (c.formula ? formula : m_category)
                                                             : 0;
        m_window.ShowFiles({m_here[0], m_here[1]}, content, 1.0);
        // A null preset is set too, so a case never runs with the order of an earlier one.
        m_window.SetSortPreset(c.lightTable ? light : QString());
        QMenu& image = Image();
        for (const uint32_t id : c.present)
            EXPECT_TRUE(Holds(image, id)) << id;
        for (const uint32_t id : c.absent)
            EXPECT_FALSE(Holds(image, id)) << id;
        EXPECT_FALSE(Holds(image, 34301)) << "the file manager's own menu has no entry";
    }
}

TEST_F(ThumbWindowContextMenuTest, TheQuickPopupsShowTheFirstTwentyHistoryFolders) {
    QStringList history;
    for (int i = 0; i < 30; ++i)
        history << u"/copies/%1"_qs.arg(i);
    Settings().CopyHistory = history;
    Settings().MoveHistory = {u"/moves/a"_qs};
    ShowCategory();
    const auto copies = Entries(Quick(0));
    // Copy entries count up from 32853 and move entries from 32833. Twenty entries take the move
    // ids up to 32852, so a twenty-first would get the id of the first copy entry.
    ASSERT_EQ(copies.size(), 20u);
    for (uint32_t k = 0; k < 20; ++k)
        EXPECT_EQ(copies[k], std::make_pair(32853 + k, history[k]));
    EXPECT_EQ(Entries(Quick(1)), (std::vector<std::pair<uint32_t, QString>>{{32833, u"/moves/a"_qs}}));
}

TEST_F(ThumbWindowContextMenuTest, TheShownFolderLeavesAGapOnlyWhereItsAddressMatches) {
    ShowHere();
    const QString shown = ShownPath();
    QString otherCase = shown;
    // Only the case of the last character is changed, so the folder's path has to end in a letter
    // for the two to differ.
    otherCase.back() = otherCase.back().isUpper() ? otherCase.back().toLower() : otherCase.back().toUpper();
    struct SCase {
        const char* name;
        QStringList history;
        std::vector<uint32_t> commands;
    } cases[] = {
        {"newest target", {shown, u"/copies/b"_qs}, {32854}},
        {"with a trailing separator", {u"/copies/a"_qs, shown + u'/'}, {32853}},
        {"another case is another folder", {otherCase, u"/copies/b"_qs}, {32853, 32854}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().CopyHistory = c.history;
        std::vector<uint32_t> commands;
        for (const auto& [command, text] : Entries(Quick(0)))
            commands.push_back(command);
        EXPECT_EQ(commands, c.commands);
    }
    Settings().CopyHistory = {shown, u"/copies/b"_qs};
    // The loop compared ids only; this checks that 32854 also carries the text of the second
    // folder.
    EXPECT_EQ(Entries(Quick(0)), (std::vector<std::pair<uint32_t, QString>>{{32854, u"/copies/b"_qs}}));
}

TEST_F(ThumbWindowContextMenuTest, AStoredWindowsAddressMatchesWithoutCase) {
    const uint32_t file = CatalogueAddress(u"C:\\Photos\\Trip"_qs, u"a.jpg"_qs);
    CTQCatFile record;
    ASSERT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
    // The helper returns just the file, so the folder's oid is taken from the file's record.
    m_window.ShowFiles({file}, record.Properties().FolderOid, 1.0);
    Settings().MoveHistory = {u"c:\\photos\\trip"_qs, u"/moves/b"_qs};
    std::vector<uint32_t> commands;
    for (const auto& [command, text] : Entries(Quick(1)))
        commands.push_back(command);
    // The first folder differs from the shown one only in case and is left out, so the second
    // keeps its id, 32833 + 1.
    EXPECT_EQ(commands, std::vector<uint32_t>{32834});
}

TEST_F(ThumbWindowContextMenuTest, HistoryFoldersShowAsTextWhateverTheyHold) {
    const QString longPath = u'/' + QString(4000, u'x');
    Settings().CopyHistory = {u"/copies/Tom & Jerry"_qs, longPath};
    ShowCategory();
    QMenu& copies = Quick(0);
    ASSERT_EQ(copies.actions().size(), 2);
    // Qt reads a single ampersand in an action's text as the mark of a shortcut key, so it has to
    // be doubled to appear as itself.
    EXPECT_EQ(copies.actions()[0]->text(), u"/copies/Tom && Jerry"_qs);
    // The path has 4001 characters and is not shortened.
    EXPECT_EQ(copies.actions()[1]->text(), longPath);
}

TEST_F(ThumbWindowContextMenuTest, OpenNamesTheProgramOfASmallSelectionOfOneType) {
    UseViewerForJpegs();
    const uint32_t tiff = Catalogue(m_pictures.Folder(), m_folder, u"scan.tif"_qs, QSize(40, 30), qRgb(1, 2, 3), 0x7000);
    const std::vector<uint32_t> nine(m_here.begin(), m_here.begin() + 9);
    const std::vector<uint32_t> ten(m_here.begin(), m_here.begin() + 10);
    std::vector<uint32_t> mixed = nine;
    mixed.push_back(tiff);
    const QString named = u"&Open with Viewer...\tCtrl+Shift+O"_qs;
    const QString plain = u"&Open...\tCtrl+Shift+O"_qs;
    // Nine JPEGs still name the program, ten do not. A single TIFF gives the plain text, as the
    // viewer is set up for JPEGs only.
    const std::pair<std::vector<uint32_t>, QString> cases[] = {
        {nine, named}, {{m_here[3]}, named}, {mixed, plain}, {ten, plain}, {{tiff}, plain}};
    for (const auto& [files, text] : cases) {
        Select(files);
        EXPECT_EQ(OpenText(), text) << files.size();
    }
}

TEST_F(ThumbWindowContextMenuTest, AFileWhoseRecordCannotBeReadIsLeftOutOfOpenWith) {
    UseViewerForJpegs();
    const uint32_t tiff = Catalogue(m_pictures.Folder(), m_folder, u"scan.tif"_qs, QSize(40, 30), qRgb(1, 2, 3), 0x7000);
    Select({m_here[0], tiff, m_here[1]});
    // Through this reference the call is looked up in CTQEngine, not in the class of the fixture's
    // engine.
    CTQEngine& core = m_engine;
    // The file is removed after the selection was made, so the window still holds an oid that has
    // no record. The two JPEGs around it then decide the text.
    ASSERT_EQ(core.RemoveFile(tiff), TQErr::Ok);
    EXPECT_EQ(OpenText(), u"&Open with Viewer...\tCtrl+Shift+O"_qs);
}

TEST_F(ThumbWindowContextMenuTest, ContextScriptsStandRightBeforeEdit) {
    ShowHere();
    EXPECT_FALSE(Texts(Image()).contains(u"Conte&xt Scripts"_qs)) << "scripts that do not load add nothing";
    // The scripts are asked for when the menu is prepared, so the change shows at the next call of
    // Image without a new window.
    scripts->loadResult = 10001;
    const QStringList texts = Texts(Image());
    const qsizetype at = texts.indexOf(u"Conte&xt Scripts"_qs);
    ASSERT_GE(at, 0);
    EXPECT_EQ(texts[at + 1], u"&Edit...\tCtrl+E"_qs);
}

TEST_F(ThumbWindowContextMenuTest, AFolderRecordThatCannotBeReadStillGivesTheMenu) {
    Settings().CopyHistory = {u"/copies/a"_qs};
    // No folder has this oid, so there is no address to compare the history with, and the entry
    // stays. The failed read is found in the log.
    m_window.ShowFiles({m_here[0]}, 0xFFFFFF00u, 1.0);
    EXPECT_EQ(Entries(Quick(0)), (std::vector<std::pair<uint32_t, QString>>{{32853, u"/copies/a"_qs}}));
    EXPECT_TRUE(LogText().contains(u"ThumbWindow"_qs));
}

TEST_F(ThumbWindowContextMenuTest, ARightClickOnAThumbnailOpensTheMenuAtTheCursorAndSendsTheChoice) {
    ShowHere();
    // The choice has to be set before the click, because the menu is tracked while the mouse
    // events are being handled.
    chosen = 32829;
    CThumbControlEx& grid = Control();
    const QPoint at = grid.GetItemRect(2).ToQRect().center();
    QTest::mousePress(grid.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(shownAt.size(), 1u);
    EXPECT_EQ(shownAt[0], grid.viewport()->mapToGlobal(at));
    EXPECT_TRUE(shown[0].contains(u"&Edit...\tCtrl+E"_qs));
    EXPECT_TRUE(m_window.IsSendToMenuOwn());
    // The chosen command is posted, not sent at once, so the catcher has it only after the posted
    // events are delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_catcher.commands, std::vector<uint32_t>{32829});
}

TEST_F(ThumbWindowContextMenuTest, AKeyboardRequestWithTheCursorElsewhereShowsNothing) {
    ShowHere();
    // The point lies outside the window, so the call returns false before any menu is tracked and
    // the flag for the send-to menu stays unset.
    EXPECT_FALSE(m_window.ShowContextMenu(m_window.mapToGlobal(QPoint(-50, -50))));
    EXPECT_TRUE(shownAt.empty());
    EXPECT_FALSE(m_window.IsSendToMenuOwn());
    EXPECT_TRUE(m_window.ShowContextMenu(m_window.mapToGlobal(QPoint(40, 40))));
    // One menu after two calls confirms that the first call showed none.
    EXPECT_EQ(shownAt.size(), 1u);
}

} // namespace
