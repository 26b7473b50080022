/*
 * Follows one folder of twelve pictures from the catalogue to the screen. The document is asked to
 * show the folder, after which the test compares the view's caption, the colours painted in the
 * grid, and the number and byte sum of a selection of three with the catalogue and with the files
 * on disk. The steps build on each other: the clicks need the filled grid, and the focus, caption
 * and preview checks need the clicks.
 */
#include "DBViewFixture.h"

#include <cstdlib>

namespace {

// The colour a picture of the test shows, within what JPEG keeps of it.
bool NearColour(QRgb shown, QRgb wanted) {
    // The limit is inclusive and applies to each channel by itself: a wanted red of 200 accepts
    // 188 to 212, and a single channel that is 13 off is enough to fail.
    return std::abs(qRed(shown) - qRed(wanted)) <= 12 && std::abs(qGreen(shown) - qGreen(wanted)) <= 12 &&
           std::abs(qBlue(shown) - qBlue(wanted)) <= 12;
}

TEST_F(DBViewTest, AFolderOfTwelvePicturesShowsItsThumbnailsCaptionAndSelection) {
    CatalogPictures();
    const uint32_t trip = FolderOf(m_trip);
    ASSERT_NE(trip, 0u);
    EXPECT_EQ(m_document->m_pDBView, static_cast<ITavoraDBView*>(&View()));

    m_document->ShowFolderInView(trip);
    EXPECT_EQ(View().GetViewContent(), ITavoraDBView::FolderContent);
    CThumbWindow& window = View().FolderWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(View().InfoWindow().isVisible());
    ASSERT_EQ(window.GetItemCount(), 12);
    EXPECT_EQ(View().Caption().GetTitle(), m_trip);
    EXPECT_EQ(View().Caption().GetSubtitle(), u"12 images"_qs);
    EXPECT_EQ(View().Caption().GetKind(), int32_t(CDBCaption::KindFolder));

    CThumbControlEx& grid = Grid(window);
    for (int i = 0; i < 12; ++i) {
        // A grab of the viewport holds just what is scrolled into sight, so the cell is brought in
        // first, and its rectangle is read after the scrolling.
        grid.EnsureVisible(i);
        ASSERT_TRUE(grid.IsItemVisible(i)) << i;
        const QImage shot = grid.viewport()->grab().toImage();
        const uint32_t file = grid.GetIcon(i)->GetFile();
        // The colour is looked up by the two digits at positions 3 and 4 of the name, so
        // "abc07.jpg" would give 7. The grid's order therefore need not match the numbering.
        const int number = NameOf(file).mid(3, 2).toInt();
        const CRect cell = grid.GetItemRect(i);
        // The sample lies halfway across and a third of the way down, for example 40 pixels below
        // the top of a cell 120 high. It has to fall on the picture itself for the colour to
        // match.
        const QPoint centre((cell.left + cell.right) / 2, cell.top + RectHeight(cell) / 3);
        EXPECT_TRUE(NearColour(shot.pixel(centre), ColourOf(number)))
            << "cell " << i << " shows " << std::hex << shot.pixel(centre);
    }

    // The plain click starts the selection and the two with Control add to it, which leaves cells
    // 2, 5 and 7 selected and the focus on 7, the last one clicked.
    Click(window, 2);
    Click(window, 5, Qt::ControlModifier);
    Click(window, 7, Qt::ControlModifier);
    const uint32_t focused = grid.GetIcon(7)->GetFile();
    const uint32_t bytes = SizeOf(grid.GetIcon(2)->GetFile()) + SizeOf(grid.GetIcon(5)->GetFile()) + SizeOf(focused);
    EXPECT_EQ(View().Caption().SelectionCount(), 3u);
    EXPECT_EQ(View().Caption().SelectionSize(), int64_t(bytes));
    EXPECT_EQ(bytes, QFileInfo(m_trip + u"/"_qs + NameOf(grid.GetIcon(2)->GetFile())).size() +
                         QFileInfo(m_trip + u"/"_qs + NameOf(grid.GetIcon(5)->GetFile())).size() +
                         QFileInfo(m_trip + u"/"_qs + NameOf(focused)).size());
    EXPECT_GE(PreviewRequests(focused), 1);
    EXPECT_EQ(View().GetFocusedFile(), focused);
    EXPECT_TRUE(View().AnyFileSelected());
}

} // namespace
