#include "match/RSOrgCommandsFixture.h"

#include "match/RSOrgControlMenu.h"

namespace {

class RSOrgControlMenuTest : public RSOrgCommandsFixture {
protected:
    // The texts of the entries at one depth below the first pop-up of that title.
    std::vector<QString> PopupTexts(const QString& title) const {
        std::vector<QString> texts;
        for (size_t i = 0; i < m_menu.size(); ++i) {
            if (m_menu[i].text != title)
                continue;
            for (size_t j = i + 1; j < m_menu.size() && m_menu[j].depth > m_menu[i].depth; ++j)
                texts.push_back(m_menu[j].text);
        }
        return texts;
    }
    std::vector<QString> TopTexts() const {
        std::vector<QString> texts;
        for (const SMenuEntry& entry : m_menu)
            if (entry.depth == 0)
                texts.push_back(entry.text);
        return texts;
    }
    const SMenuEntry* Entry(uint32_t command) const {
        for (const SMenuEntry& entry : m_menu)
            if (entry.command == command)
                return &entry;
        return nullptr;
    }
};

} // namespace

// What the user sees on a card: "&Image" with its entries in order, the history folders
// as the quick entries' texts, the context scripts before Edit, and the states of the
// selected original.
TEST_F(RSOrgControlMenuTest, TheCardsMenuShowsTheImageEntriesAndTheHistories) {
    Settings().Data.CopyHistory = {u"/photos/Best & Worst"_qs, u"/photos/b"_qs, u"/photos/c"_qs};
    Settings().Data.MoveHistory = {u"/archive"_qs};
    RightClick(Wide);
    ASSERT_EQ(m_menusShown, 1);
    EXPECT_EQ(m_menuTitle, u"&Image"_qs);
    const std::vector<QString> top = {
        u"Run &Selection...\tCtrl+M"_qs, u"C&ategories...\tCtrl+A"_qs, u"Category Splas&her...\tCtrl+S"_qs,
        u"&Goto Folder...\tCtrl+G"_qs, u"Toggle &Bookmark\tCtrl+B"_qs, u"&Replace selected Match..."_qs,
        u"&Quick Copy"_qs, u"Quic&k Move"_qs, u"Conte&xt Scripts"_qs, u"&Edit...\tCtrl+E"_qs,
        u"&Copy...\tCtrl+Shift+C"_qs, u"Mo&ve...\tCtrl+Shift+M"_qs, u"Re&name\tCtrl+R"_qs,
        u"&Delete\tDel (Ctrl+Del)"_qs, u"&Read-Only toggle"_qs, u"S&lide Show"_qs, u"Copy to Clipboard"_qs,
        u"&Paste Attributes...\tCtrl+Alt+V"_qs, u"S&hell"_qs};
    EXPECT_EQ(TopTexts(), top);
    EXPECT_EQ(PopupTexts(u"&Quick Copy"_qs),
              (std::vector<QString>{u"/photos/Best && Worst"_qs, u"/photos/b"_qs, u"/photos/c"_qs}));
    EXPECT_EQ(PopupTexts(u"Quic&k Move"_qs), std::vector<QString>{u"/archive"_qs});
    EXPECT_EQ(PopupTexts(u"Conte&xt Scripts"_qs), (std::vector<QString>{u"Script 0"_qs, u"Script 1"_qs}));
    EXPECT_EQ(PopupTexts(u"Copy to Clipboard"_qs),
              (std::vector<QString>{u"Copy All\tCtrl+C"_qs, u"Copy &Attributes only\tCtrl+Alt+C"_qs,
                                    u"Cop&y Name\tCtrl+Shift+N"_qs}));
    EXPECT_EQ(PopupTexts(u"S&hell"_qs), (std::vector<QString>{u"&Open...\tCtrl+Shift+O"_qs, u"Open &With..."_qs,
                                                              u"File &Properties...\tAlt+Return"_qs}));
    ASSERT_NE(Entry(CRSOrgControlCommands::CopyName), nullptr);
    EXPECT_TRUE(Entry(CRSOrgControlCommands::CopyName)->enabled);
    EXPECT_FALSE(Entry(CRSOrgControlCommands::ReplaceMatch)->enabled);
    EXPECT_FALSE(Entry(CRSOrgControlCommands::PasteAttributes)->enabled);
    EXPECT_EQ(scripts->forced, std::vector<bool>{false});
}

// The quick pop-ups hold one entry per history folder, at most twenty, none when the
// history is empty; the move pop-up follows its own history.
TEST_F(RSOrgControlMenuTest, TheQuickPopupsHoldOneEntryPerHistoryFolder) {
    for (const int copies : {0, 3, 20, 25}) {
        SCOPED_TRACE(copies);
        QStringList history;
        for (int i = 0; i < copies; ++i)
            history << u"/copies/%1"_qs.arg(i);
        Settings().Data.CopyHistory = history;
        Settings().Data.MoveHistory = history.mid(0, 1);
        RightClick(Same);
        const std::vector<QString> shown = PopupTexts(u"&Quick Copy"_qs);
        ASSERT_EQ(shown.size(), size_t(std::min(copies, 20)));
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], history[qsizetype(i)]);
        EXPECT_EQ(PopupTexts(u"Quic&k Move"_qs).size(), copies > 0 ? 1u : 0u);
        EXPECT_NE(std::find(TopTexts().begin(), TopTexts().end(), u"&Quick Copy"_qs), TopTexts().end());
    }
}

// The context scripts come only when the manager loads its scripts and offers a menu.
TEST_F(RSOrgControlMenuTest, ContextScriptsNeedALoadedManagerWithAMenu) {
    struct Case {
        int32_t load;
        bool noMenu;
        int scripts;
        bool shown;
    };
    const Case cases[] = {{CTQScriptManager::Loaded, false, 2, true},
                          {10000, false, 2, false},
                          {CTQScriptManager::Loaded, true, 2, false},
                          {CTQScriptManager::Loaded, false, 0, false}};
    ASSERT_NE(scripts, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        scripts->loadResult = c.load;
        scripts->noMenu = c.noMenu;
        scripts->scripts = c.scripts;
        RightClick(Same);
        const std::vector<QString> top = TopTexts();
        const auto at = std::find(top.begin(), top.end(), u"Conte&xt Scripts"_qs);
        EXPECT_EQ(at != top.end(), c.shown);
        if (at != top.end()) {
            EXPECT_EQ(*(at + 1), u"&Edit...\tCtrl+E"_qs);
        }
    }
}

// Right-clicking an unselected line selects it without telling the result window: the
// menu acts on it while the matches pane keeps the previous original.
TEST_F(RSOrgControlMenuTest, RightClickSelectsTheLineButTheMatchesPaneKeepsItsOriginal) {
    Select(Same);
    const std::vector<QString> shownBefore = m_log.container;
    m_choose = CRSOrgControlCommands::CopyName;
    RightClick(Own4);
    EXPECT_EQ(m_org->GetCurSel(), Own4);
    EXPECT_EQ(m_log.container, shownBefore);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Path(u"own-4.jpg"_qs));
}

// A script chosen from the menu goes to the main window, which carries out script commands.
TEST_F(RSOrgControlMenuTest, AChosenScriptGoesToTheMainWindow) {
    m_choose = CRSOrgControlMenu::FirstScriptCommand + 1;
    RightClick(Same);
    ASSERT_EQ(m_menusShown, 1);
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(m_processors.runs.empty());
}

// No menu while the program is busy, nor off the lines.
TEST_F(RSOrgControlMenuTest, NoMenuWhileBusyOrOffTheLines) {
    {
        const CIdleLock busy;
        RightClick(Same);
    }
    EXPECT_EQ(m_menusShown, 0);
    CTQResultSet one;
    AddRecord(one, 1, Original(u"wide.jpg"_qs), {u"wide-half.jpg"});
    ASSERT_NE(OpenWith(one, Selector(true, false)), nullptr);
    QWidget* viewport = m_org->GetListView().viewport();
    const QPoint below(10, viewport->height() - 2);
    ASSERT_LT(m_org->RowAtPoint(below), 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
    QCoreApplication::sendEvent(viewport, &event);
    EXPECT_EQ(m_menusShown, 0);
}

// The menu key asks for the menu of the selected line.
TEST_F(RSOrgControlMenuTest, TheMenuKeyShowsTheSelectedLinesMenu) {
    Select(Wide);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(&m_org->GetListView(), &event);
    EXPECT_EQ(m_menusShown, 1);
    EXPECT_EQ(m_org->GetCurSel(), Wide);
}
