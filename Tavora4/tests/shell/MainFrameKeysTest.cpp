/*
 * Presses keys at a shown main frame and records which commands arrive, to prove that each key has
 * one owner and fires once. The expected accelerator table is written out here and compared with
 * the frame's actions and with the keys named in menu texts. ShownFrame must come first, because
 * shortcuts need an active window and the catcher has to sit on the frame as an event filter.
 * Press then sends one key and returns what the catcher collected.
 */
#include "MainFrameFixture.h"

#include "CommandCatcher.h"
#include "FakeDatabaseDocument.h"
#include "KSWindowMessageEvent.h"
#include "RecordingView.h"
#include "TQGUIMessages.h"
#include "foundation/TQResources.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <vector>

namespace {

// The frame's accelerator table, key and command.
const std::vector<std::pair<const char*, uint32_t>> AcceleratorTable = {
    {"Ctrl+Alt+1", 32798}, {"Ctrl+Alt+2", 32799},    {"Ctrl+Alt+3", 32883},     {"Ctrl+Alt+4", 32801},
    {"Ctrl+Alt+5", 35575}, {"Ctrl+Alt+6", 34170},    {"Ctrl+Alt+7", 32936},     {"Ctrl+Alt+8", 32977},
    {"Ctrl+A", 34175},     {"Ctrl+C", 57634},        {"Ctrl+Alt+C", 34239},     {"Ctrl+M", 32828},
    {"Ctrl+O", 33073},     {"Ctrl+Shift+R", 32803},  {"Ctrl+S", 32978},         {"Ctrl+Shift+T", 32827},
    {"Ctrl+V", 57637},     {"Ctrl+Alt+V", 34185},    {"Alt+Backspace", 57643},  {"Shift+Del", 57635},
    {"F1", 57670},         {"Shift+F1", 57669},      {"Ctrl+F12", 32969},       {"Ctrl+Shift+F12", 35409},
    {"F3", 34331},         {"Shift+F3", 34332},      {"F5", 982},               {"F6", 57680},
    {"Shift+F6", 57681},   {"Ctrl+Ins", 57634},      {"Shift+Ins", 57637},      {"Ctrl+W", 32795},
    {"Ctrl+X", 57635},     {"Ctrl+Z", 57643},
};

// Every entry of the menu and its pop-ups.
void Entries(const QMenu* menu, std::vector<QAction*>& out) {
    // Pop-ups are entered recursively and left out themselves, as are separators, so the list
    // holds just entries that can carry a command.
    for (QAction* action : menu->actions()) {
        if (const QMenu* popup = action->menu())
            Entries(popup, out);
        else if (!action->isSeparator())
            out.push_back(action);
    }
}

std::vector<QAction*> MenuEntries(CMainFrame& frame) {
    std::vector<QAction*> entries;
    for (const QAction* top : frame.menuBar()->actions())
        if (const QMenu* popup = top->menu())
            Entries(popup, entries);
    return entries;
}

class MainFrameKeysTest : public MainFrameFixture {
protected:
    CMainFrame& ShownFrame() {
        CMainFrame& frame = Frame();
        frame.show();
        // Qt matches shortcuts against the active window, so the test waits for activation before
        // any key is sent.
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.installEventFilter(&m_catcher);
        return frame;
    }
    // The commands that one press of the key brings to the frame.
    std::vector<uint32_t> Press(CMainFrame& frame, const QKeySequence& key) {
        // Emptied for each press, so the returned list belongs to this key alone: a key handled
        // twice gives two entries, a dead key none.
        m_catcher.commands.clear();
        // Just the first combination of the sequence is sent, which is enough for the single-step
        // keys used here.
        const QKeyCombination combination = key[0];
        QTest::keyClick(&frame, combination.key(), combination.keyboardModifiers());
        // The command may still be waiting in the queue after the click, so pending events are
        // delivered before the result is read.
        QCoreApplication::processEvents();
        return m_catcher.commands;
    }

    CommandCatcher m_catcher;
};

TEST_F(MainFrameKeysTest, EveryAcceleratorAndMenuKeyReachesItsCommandOnce) {
    CMainFrame& frame = ShownFrame();
    std::vector<std::pair<QKeySequence, uint32_t>> cases;
    for (const auto& [key, command] : AcceleratorTable)
        cases.emplace_back(QKeySequence(QString::fromLatin1(key)), command);
    // A menu names its key after a tab; the key must bring the entry's command.
    int menuKeys = 0;
    for (const QAction* entry : MenuEntries(frame)) {
        // In "Name\tCtrl+O" the text after the tab is parsed as the key. Entries without a tab
        // name no key and are passed over.
        const qsizetype tab = entry->text().indexOf(u'\t');
        if (tab < 0)
            continue;
        ++menuKeys;
        cases.emplace_back(QKeySequence(entry->text().mid(tab + 1)), CTQResources::CommandOf(entry));
    }
    // Guards the loop above: if the menu texts lost their tabs, no menu key would be tested and
    // the rest would still pass.
    EXPECT_EQ(menuKeys, 2);
    // Comparing with a list of one checks the command and the count together. Two keys may share a
    // command, as Ctrl+C and Ctrl+Ins do, but one key may not bring two.
    for (const auto& [key, command] : cases)
        EXPECT_EQ(Press(frame, key), std::vector<uint32_t>{command}) << key.toString().toStdString();
    frame.removeEventFilter(&m_catcher);
}

TEST_F(MainFrameKeysTest, NoKeyIsHeldTwiceInTheFrameAndMenuEntriesHoldNone) {
    CMainFrame& frame = ShownFrame();
    std::vector<QAction*> actions = MenuEntries(frame);
    // The search through the children can find menu entries again, so the combined list may hold
    // an action more than once.
    for (QAction* own : frame.findChildren<QAction*>())
        actions.push_back(own);
    std::map<QString, int> holders;
    std::map<QAction*, bool> seen;
    for (QAction* action : actions) {
        // Without this check an action listed twice would count its own key twice and look like a
        // conflict.
        if (seen[action])
            continue;
        seen[action] = true;
        for (const QKeySequence& key : action->shortcuts())
            ++holders[key.toString()];
    }
    for (const auto& [key, count] : holders)
        EXPECT_EQ(count, 1) << key.toStdString();
    // With each count at 1, equal sizes mean that the frame holds as many different keys as the
    // table lists, so an extra or a lost one shows.
    EXPECT_EQ(holders.size(), AcceleratorTable.size());
    for (const QAction* entry : MenuEntries(frame))
        EXPECT_TRUE(entry->shortcuts().isEmpty()) << entry->text().toStdString();
    frame.removeEventFilter(&m_catcher);
}

// A window's menu whose entry holds a key of its own shows the key, and the frame's table
// stays the key's one owner.
TEST_F(MainFrameKeysTest, AnEntryWithAShortcutOfItsOwnOnlyShowsItInTheFrame) {
    CMainFrame& frame = ShownFrame();
    QMenu shared;
    QMenu* database = shared.addMenu(u"&Database"_qs);
    QAction* open = database->addAction(u"Open I&mage..."_qs);
    // The property carries the command id that ties this entry to the frame's accelerator for the
    // same command.
    open->setProperty("TQCtrlId", 33073u);
    // Left in place, this shortcut would compete with the frame's own Ctrl+O; Qt treats such a key
    // as ambiguous and triggers neither action.
    open->setShortcut(QKeySequence(u"Ctrl+O"_qs));
    auto made = std::make_unique<TQMultiDocTemplate>(
        129, u"Database"_qs, [] { return std::make_unique<FakeDatabaseDocument>(); },
        [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
    made->SetMdiArea(frame.GetMdiArea());
    // The template gets the address of a local menu, so the document's window has to be closed
    // before the test returns.
    made->SetSharedMenu(&shared);
    TQMultiDocTemplate* databases = made.get();
    m_app->AddDocTemplate(std::move(made));
    ASSERT_NE(databases->OpenDocumentFile(QString(), true), nullptr);
    // Opening the document brings the shared menu into the frame; pending events are handled
    // before the menu bar is inspected.
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.menuBar()->actions().size(), 1);
    EXPECT_TRUE(open->shortcut().isEmpty());
    // The key moves from the action into the text behind a tab, in the platform's own spelling, so
    // it can still be read but is no longer active there.
    EXPECT_EQ(open->text(), u"Open I&mage...\t"_qs + QKeySequence(u"Ctrl+O"_qs).toString(QKeySequence::NativeText));
    EXPECT_EQ(Press(frame, QKeySequence(u"Ctrl+O"_qs)), std::vector<uint32_t>{33073});
    frame.removeEventFilter(&m_catcher);
    frame.GetMdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
}

} // namespace
