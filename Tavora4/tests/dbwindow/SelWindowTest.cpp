// The selection window: its tool bar over the tree, what it shows, its command route, and
// the main road through a real document, where a selection run appears in the history.
#include "GuiTestApplication.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQToolBar.h"
#include "dbwindow/SelTree.h"
#include "dbwindow/SelWindow.h"
#include "document/SelectionRunFixture.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/ResultHistory.h"
#include "shell/TQWorkspace.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Sends the same update request a menu or tool bar would send. The expectation on the return value
// makes an id that nobody answers fail the test, so a false result means the command was handled
// and found disabled.
bool Enabled(CSelWindow& window, uint32_t id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(window.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
    return ui.IsEnabled();
}

// Whether the area of the picture holds a pixel of the colour.
bool Shows(const QImage& picture, const QRect& area, QColor colour) {
    // QRect's right and bottom are the last pixels inside it, hence the inclusive loops: a height
    // of 30 from 0 ends at 29. Positions outside the picture are skipped, so an area may reach
    // past its edge.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.rect().contains(x, y) && QColor(picture.pixel(x, y)) == colour)
                return true;
    return false;
}

class SelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        RegisterTavora4Strings();
        m_parent.resize(300, 400);
        ASSERT_TRUE(m_window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &m_parent, 1204));
        m_parent.show();
        // A default workspace and a null document put the window into its state without a
        // database, which the tests of this fixture rely on.
        m_window.LoadState(CTQWorkspace(), nullptr);
    }

    QWidget m_parent;
    CSelWindow m_window;
};

TEST_F(SelWindowTest, TheToolBarSitsOverTheTreeWithItsFourCommands) {
    CTQToolBar* bar = m_window.GetToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<uint32_t> commands;
    for (int i = 0; i < bar->GetCount(); ++i)
        commands.push_back(bar->GetItemID(i));
    // The order counts as well as the content. The id 0 stands between the template commands and
    // the run command and is no command itself.
    EXPECT_EQ(commands, (std::vector<uint32_t>{CSelTree::IdNewTemplate, CSelTree::IdRenameTemplate,
                                               CSelTree::IdDeleteTemplate, 0, CSelTree::IdRun}));
    CSelTree* tree = m_window.GetTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(tree), CSelTree::TreeId);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(&m_window.ReBar()), uint32_t(CSelWindow::IdReBar));
    const int barHeight = m_window.ReBar().GetBarHeight();
    EXPECT_GT(barHeight, 0);
    // The tree gets what the bar leaves of the 400 pixels: under a bar 30 high it would start at y
    // 30 and be 370 high.
    EXPECT_EQ(tree->geometry(), QRect(0, barHeight, 300, 400 - barHeight));
    EXPECT_EQ(m_window.ReBar().width(), 301);
    // Without a database the tree holds its four items: the bookmarks' picture is drawn
    // on the first row.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const QImage shot = m_window.grab().toImage();
    // The item's rectangle is relative to the tree's viewport, while the picture is of the whole
    // window, so it is moved by the viewport's offset before pixels are compared.
    QRect row = tree->visualItemRect(tree->BookmarksItem()).translated(tree->viewport()->mapTo(&m_window, QPoint()));
    EXPECT_TRUE(Shows(shot, row, QColor(240, 200, 80)));
    // The same colour must be absent from the bar, which shows that the match above comes from the
    // tree's row.
    EXPECT_FALSE(Shows(shot, QRect(0, 0, 300, barHeight), QColor(240, 200, 80)));
}

TEST_F(SelWindowTest, WithoutADatabaseOnlyTheWindowsOwnCommandAnswers) {
    // Without a selection builder to run, the builder command shows disabled.
    EXPECT_TRUE(Enabled(m_window, CSelWindow::IdNewSelection));
    EXPECT_FALSE(Enabled(m_window, CSelWindow::IdSelectionBuilder));
    // The tree's commands come first: without a database none may run.
    EXPECT_FALSE(Enabled(m_window, CSelTree::IdNewTemplate));
    CCmdUI ui;
    // An id that neither the tree nor the window knows must come back unanswered, so that a caller
    // can offer it elsewhere.
    EXPECT_FALSE(m_window.OnCmdMsg(32000, CN_UPDATE_COMMAND_UI, &ui));
    m_window.GetTree()->setCurrentItem(m_window.GetTree()->BookmarksItem());
    EXPECT_TRUE(m_window.IsBookmarksSelected());
    EXPECT_EQ(m_window.GetSelectedHistoryEntry(), 0);
}

// A view of the document that hands every hint to the selection window, as the left pane does.
class HintRelayView : public TQView {
public:
    // Keeps a reference, so the window must outlive the view.
    explicit HintRelayView(CSelWindow& window) : m_window(window) {}
    void OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override {
        m_window.OnDocumentUpdate(sender, hint, object);
    }

private:
    CSelWindow& m_window;
};

class SelWindowRoadTest : public SelectionRunFixture {
protected:
    void SetUp() override {
        SelectionRunFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function; without this check the code
        // below would go on with a document that may not be there.
        if (HasFatalFailure())
            return;
        RegisterTavora4Strings();
        ASSERT_TRUE(m_window.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &m_parent, 1204));
        m_parent.show();
        m_window.LoadState(m_document->Workspace(), m_document);
        // The relay joins after the window has loaded its state, so hints reach a window that
        // already knows its document.
        m_document->AddView(&m_relay);
    }
    void TearDown() override {
        // The relay leaves the document before the base fixture takes its own things down.
        m_document->RemoveView(&m_relay);
        SelectionRunFixture::TearDown();
    }
    // Finds the history row by the entry's id, kept as the item's data; the text would not do,
    // since names need not be unique.
    QTreeWidgetItem* HistoryChild(int32_t entry) {
        return m_window.GetTree()->FindChildByData(m_window.GetTree()->HistoryItem(), uint32_t(entry));
    }

    QWidget m_parent;
    CSelWindow m_window;
    // Declared after the window it refers to, and therefore destroyed before it.
    HintRelayView m_relay{m_window};
};

TEST_F(SelWindowRoadTest, ARunOfThreeImagesStaysInTheHistoryAndOpensAgain) {
    MakePhotos();
    SSelectionRequest request;
    request.Files = {FileId(u"same-1.jpg"_qs), FileId(u"wide.jpg"_qs), FileId(u"own-3.jpg"_qs)};
    request.Flags = 2;
    request.Selector = CTavoraDoc::BuildSearchSelector(34218);
    m_document->HandleSelectionForFiles(request);
    ASSERT_EQ(m_windows.size(), 1u);
    const int32_t entry = m_windows[0]->EntryId();
    const SResultEntry* record = m_document->FindResultEntry(entry);
    ASSERT_NE(record, nullptr);
    QTreeWidgetItem* item = HistoryChild(entry);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), record->Name);
    EXPECT_EQ(item->data(0, CSelTree::ImageRole).toInt(), CSelTree::ImageHistoryOpen);
    EXPECT_TRUE(item->font(0).bold());

    m_windows[0]->Close();
    QCoreApplication::processEvents();
    // The row is looked up afresh, because the update on closing may have rebuilt the items and
    // left the earlier pointer dangling.
    item = HistoryChild(entry);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data(0, CSelTree::ImageRole).toInt(), CSelTree::ImageHistory);
    EXPECT_FALSE(item->font(0).bold());

    m_window.GetTree()->setCurrentItem(item);
    m_window.GetTree()->OnDoubleClick();
    ASSERT_EQ(m_windows.size(), 2u);
    ASSERT_FALSE(m_windows[1].isNull());
    // The second window must carry the id of the first: a double click reopens the recorded entry
    // and does not record a new run.
    EXPECT_EQ(m_windows[1]->EntryId(), entry);
    EXPECT_TRUE(HistoryChild(entry)->font(0).bold());
    ActivateDatabaseWindow();
}

TEST_F(SelWindowRoadTest, TheWindowsOwnCommandsWaitForTheIdleLockAndTheBuilderGetsAnEmptySelector) {
    EXPECT_TRUE(Enabled(m_window, CSelWindow::IdNewSelection));
    ASSERT_TRUE(Enabled(m_window, CSelWindow::IdSelectionBuilder));
    m_window.OnCmdMsg(CSelWindow::IdSelectionBuilder, CN_COMMAND, nullptr);
    ASSERT_EQ(m_builderGot.size(), 1u);
    EXPECT_TRUE(m_builderGot[0].Properties().Name.isEmpty());
    EXPECT_TRUE(m_builderGot[0].Properties().Features.empty());
    EXPECT_TRUE(m_builderNames[0].isEmpty());
    // The lock holds for as long as this object lives. Both commands were enabled above, and under
    // the lock they must still answer, but as disabled.
    const CIdleLock lock;
    EXPECT_FALSE(Enabled(m_window, CSelWindow::IdNewSelection));
    EXPECT_FALSE(Enabled(m_window, CSelWindow::IdSelectionBuilder));
}

} // namespace
