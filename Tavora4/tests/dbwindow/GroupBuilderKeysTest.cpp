#include "FrameKeysFixture.h"

#include "TQGUIWinDefs.h"
#include "dbwindow/GroupBuilder.h"
#include "dbwindow/GroupBuilderGrid.h"
#include "dbwindow/GroupBuilderHost.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupWindow.h"

namespace {

// Loads the builder's table into the database frame, as the category window does.
class FrameBuilderHost : public IGroupBuilderHost {
public:
    explicit FrameBuilderHost(CDBChildFrame* frame) : m_frame(frame) {}
    void OnBuilderMessage(uintptr_t, intptr_t) override {}
    void SetAccelTable(uint32_t id) override { m_frame->SetAccelTable(id); }
    void ClearAccelTable() override { m_frame->ClearAccelTable(); }
    void ShowCoachMessage(uint32_t) override {}

private:
    CDBChildFrame* m_frame;
};

using Commands = std::vector<uint32_t>;

class GroupBuilderKeysTest : public FrameKeysFixture {};

// While the builder's grid has the focus its table wins over the main frame's (Ctrl+S there
// saves); once the focus left, the main frame's keys hold again.
TEST_F(GroupBuilderKeysTest, BuilderTableTakesTheKeysWhileItHasTheFocus) {
    NotifiedDoc* document = New();
    ASSERT_NE(document, nullptr);
    CGroupWindow* window = ShowCategoryTab(document);
    ASSERT_NE(window, nullptr);
    CDBChildFrame* frame = FrameOf(document);
    FrameBuilderHost host(frame);
    CGroupBuilder builder(window->GetTree(), &document->m_WinEngine, host);
    ASSERT_TRUE(builder.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, window->width(), 250}, window,
                               CGroupBuilder::ControlId));
    builder.setFocus();
    QCoreApplication::processEvents();
    QWidget* grid = builder.Grid().View();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(Press(grid, QKeyCombination(Qt::CTRL, Qt::Key_G)), Commands{CGroupBuilder::IdGotoInteractive});
    EXPECT_EQ(Press(grid, QKeyCombination(Qt::CTRL, Qt::Key_S)), Commands{CGroupBuilder::IdSetCategory});
    EXPECT_EQ(Press(grid, QKeyCombination(Qt::CTRL, Qt::Key_Delete)), Commands{CGroupBuilderGrid::IdClear});
    EXPECT_EQ(Press(grid, QKeyCombination(Qt::Key_Delete)), Commands{CGroupBuilderGrid::IdRemoveRow});
    window->GetTree()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Press(window->GetTree(), QKeyCombination(Qt::CTRL, Qt::Key_S)), Commands{32978});
}

} // namespace
