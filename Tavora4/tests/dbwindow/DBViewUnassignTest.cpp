/*
 * Takes two of five files out of a category through the thumbnail window's command, then compares
 * both the grid and the engine's record with the three that remain.
 */
#include "DBViewFixture.h"

#include "TQCmdUI.h"

#include <algorithm>

// What the user sees after Un-assign in the category window: the engine's change reaches the
// view, which shows the category again without the two files; the catalog agrees.
TEST_F(DBViewTest, UnassignInTheCategoryWindowDropsTheFilesFromItsGridAndFromTheCategory) {
    CatalogPictures();
    const std::vector<uint32_t> trip = FilesOf(FolderOf(m_trip));
    ASSERT_GE(trip.size(), 5u);
    const std::vector<uint32_t> members(trip.begin(), trip.begin() + 5);
    const uint32_t category = AddCategory(u"Five"_qs, members);
    SpyDBView& view = View();
    view.ShowCategory(category, true);
    CThumbWindow& window = view.CategoryWindow();
    std::vector<uint32_t> shown;
    window.GetShownFiles(shown);
    ASSERT_TRUE(std::is_permutation(shown.begin(), shown.end(), members.begin(), members.end()));
    window.FocusFile(members[1], true);
    window.SelectFiles({members[1], members[3]});
    // The set-up has already filled the grid, so the view's record is dropped here and the single
    // fill expected below is the command's own.
    view.Forget();
    ASSERT_TRUE(window.OnCmdMsg(CThumbWindow::UnassignCommand, CN_COMMAND, nullptr));
    QApplication::processEvents();
    const std::vector<uint32_t> kept{members[0], members[2], members[4]};
    EXPECT_EQ(view.Fills(window), 1);
    window.GetShownFiles(shown);
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), kept.begin(), kept.end()));
    EXPECT_EQ(window.GetItemCount(), 3);
    CTQGroup group;
    ASSERT_EQ(Engine().GetGroup(category, group), TQErr::Ok);
    std::vector<uint32_t> assigned;
    group.Images().ForEachSet([&assigned](uint32_t file) { assigned.push_back(file); });
    // The grid is compared as a permutation, but this comparison is ordered: it needs ForEachSet
    // to visit the files in the same order as FilesOf listed them.
    EXPECT_EQ(assigned, kept);
    EXPECT_TRUE(m_boxes.empty());
}
