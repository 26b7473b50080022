// The database view's active thumbnail window follows the content it shows.
#include "DBViewFixture.h"
#include "TQWnd.h"

namespace {

TEST_F(DBViewTest, TheActiveThumbWindowIsTheOneOfTheShownContent) {
    const struct {
        int32_t content;
        CThumbWindow* window;
    } cases[] = {
        {ITavoraDBView::FolderContent, &View().FolderWindow()},
        {ITavoraDBView::CategoryContent, &View().CategoryWindow()},
        {ITavoraDBView::BookmarkContent, &View().BookmarksWindow()},
        {ITavoraDBView::NoContent, nullptr},
        {CDBView::InfoContent, nullptr},
        {CDBView::TemplateContent, nullptr},
    };
    // One view goes through all the contents in order, so the last three cases also prove that
    // leaving a thumbnail content resets the answer: NoContent comes right after BookmarkContent
    // and must give null, not the bookmarks window.
    for (const auto& c : cases) {
        View().ActivateContent(c.content);
        // The content number goes into the message because the cases carry no name.
        EXPECT_EQ(View().GetActiveThumbWindow(), c.window) << c.content;
    }
    // The three windows carry their child ids.
    EXPECT_EQ(CTQWnd::GetDlgItem(&View(), 1700), &View().FolderWindow());
    EXPECT_EQ(CTQWnd::GetDlgItem(&View(), 1701), &View().CategoryWindow());
    EXPECT_EQ(CTQWnd::GetDlgItem(&View(), 1704), &View().BookmarksWindow());
}

} // namespace
