/*
 * Sends keys to a category tree inside a child frame, checks which commands come back, then routes
 * one of them through the frame and looks in the engine for the category it made. The tree is
 * loaded, given a selection and given the focus before the first key is pressed.
 */
#include "FrameKeysFixture.h"

#include "TQCmdUI.h"
#include "TQGroup.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupWindow.h"

namespace {

class GroupTreeKeysTest : public FrameKeysFixture {
protected:
    // Gives 0 when nothing matches, which the caller takes as not found. The parent check keeps a
    // category of the same name deeper in the tree from counting.
    static uint32_t TopLevelNamed(CTQWinEngine& engine, const QString& name) {
        std::vector<uint32_t> oids;
        engine.GetGroups(oids);
        CTQGroup group;
        for (uint32_t oid : oids)
            if (engine.GetGroup(oid, group) == TQErr::Ok && group.Parent() == 0 && group.Name() == name)
                return oid;
        return 0;
    }
};

using Commands = std::vector<uint32_t>;

TEST_F(GroupTreeKeysTest, InTheTreeItsTableTakesTheKeysAndTheirCommandsReachTheTree) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    CGroupWindow* window = ShowCategoryTab(document);
    ASSERT_NE(window, nullptr);
    CGroupTree* tree = window->GetTree();
    ASSERT_NE(tree, nullptr);
    // The recording window of the fixture keeps its layout to itself; the tree's own loads.
    window->CGroupWindow::LoadState(document->m_Workspace, document);
    ASSERT_NE(tree->RootItem(), nullptr);
    tree->SelectCategory(CGroupTree::AllImages);
    tree->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tree);
    // Ctrl+F is also a key of the main frame's table; in the tree it finds a category.
    EXPECT_EQ(Press(tree, QKeyCombination(Qt::CTRL, Qt::Key_F)), Commands{CGroupTree::IdFind});
    EXPECT_EQ(Press(tree, QKeyCombination(Qt::Key_Insert)), Commands{CGroupTree::IdAddChild});
    CCmdUI ui;
    ui.m_nID = CGroupTree::IdAddChild;
    // The state starts out disabled, so an enabled one after routing shows that a handler for the
    // command was reached and set it.
    ui.Enable(false);
    EXPECT_TRUE(frame->RouteCmdMsg(CGroupTree::IdAddChild, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_TRUE(frame->RouteCmdMsg(CGroupTree::IdAddChild, CN_COMMAND, nullptr));
    EXPECT_NE(TopLevelNamed(document->m_WinEngine, u"New Category"_qs), 0u);
}

} // namespace
