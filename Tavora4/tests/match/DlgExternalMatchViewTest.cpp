/*
 * Checks the pictures beside the entries by looking at the pixels of the painted list. A colour
 * that occurs in just one of the three entry images serves as its mark, and a row is known by
 * which marks its band contains. The dialog must be shown and its events handled before the list
 * is grabbed.
 */
#include "ExternalMatchFixture.h"

#include "res/Tavora4Bitmaps.h"

#include <QImage>

namespace {

class DlgExternalMatchViewTest : public ExternalMatchFixture {
protected:
    // How many pixels of the row's band in the grabbed list have the colour.
    static int CountInRow(const QImage& shot, const QRect& row, QRgb colour) {
        int count = 0;
        // The band is cut off at the edges of the grabbed image, because a row's rectangle may
        // reach beyond it.
        for (int y = row.top(); y <= row.bottom() && y < shot.height(); ++y)
            for (int x = row.left(); x <= row.right() && x < shot.width(); ++x)
                count += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return count;
    }
    // The colours only the entry image at index has among the three.
    static QRgb OwnColour(int index) {
        // The strip holds three images of 16 by 16 side by side, so image 2 starts at x = 32.
        // Pixels that are not fully opaque are passed over, as they would blend with the
        // background.
        const QImage strip = LoadTavora4Bitmap(749).convertToFormat(QImage::Format_ARGB32);
        // Maps a colour to the images that contain it. A colour found in images 0 and 1 gives the
        // set {0, 1} and so marks neither.
        std::map<QRgb, std::set<int>> seen;
        for (int image = 0; image < 3; ++image)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (const QRgb pixel = strip.pixel(image * 16 + x, y); qAlpha(pixel) == 255)
                        seen[pixel & 0xFFFFFF].insert(image);
        for (const auto& [colour, images] : seen)
            if (images == std::set<int>{index})
                return colour;
        // Zero tells the caller that no such colour exists.
        return 0;
    }
};

TEST_F(DlgExternalMatchViewTest, TheListShowsFoldersAndGroupsWithTheirImages) {
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside, false);
    AddFiles(*dialog, {Outside(u"a.jpg"_qs), Outside(u"b.jpg"_qs), Outside(u"inner/c.jpg"_qs)});
    dialog->show();
    QCoreApplication::processEvents();
    QListWidget& list = dialog->Entries();
    ASSERT_EQ(list.count(), 2);
    const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb filesColour = OwnColour(CDlgExternalMatch::ImageFiles);
    ASSERT_NE(filesColour, 0u);
    // The folder and the folder-tree images share the folder's yellow.
    const QRgb folderColour = qRgb(240, 200, 80);
    const struct {
        QString text;
        bool files;
    } expected[] = {{u"Group of 3 files"_qs, true}, {m_outside, false}};
    for (const auto& row : expected) {
        SCOPED_TRACE(row.text.toStdString());
        // The row is found by its exact text, so the test does not depend on how the list is
        // sorted.
        const QList<QListWidgetItem*> found = list.findItems(row.text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // The rectangle is in the viewport's coordinates, and so is the image, since the viewport
        // itself was grabbed.
        const QRect band = list.visualItemRect(found.front());
        // Both directions are checked: a group's row must have the files colour and lack the
        // folder's yellow, and the folder's row the reverse.
        EXPECT_EQ(CountInRow(shot, band, filesColour) > 0, row.files);
        EXPECT_EQ(CountInRow(shot, band, folderColour) > 0, !row.files);
        // Without its sub-folders the folder shows the plain folder.
        EXPECT_EQ(CountInRow(shot, band, OwnColour(CDlgExternalMatch::ImageFolderTree)), 0);
    }
    dialog->hide();
}

TEST_F(DlgExternalMatchViewTest, AFolderWithItsSubFoldersShowsTheTreeImage) {
    // The tree image's own colour is needed here, since the yellow it shares with the plain folder
    // could not tell the two apart.
    const QRgb treeColour = OwnColour(CDlgExternalMatch::ImageFolderTree);
    ASSERT_NE(treeColour, 0u);
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside, true);
    dialog->show();
    QCoreApplication::processEvents();
    QListWidget& list = dialog->Entries();
    ASSERT_EQ(list.count(), 1);
    const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect band = list.visualItemRect(list.item(0));
    EXPECT_GT(CountInRow(shot, band, treeColour), 0);
    EXPECT_EQ(CountInRow(shot, band, OwnColour(CDlgExternalMatch::ImageFiles)), 0);
    dialog->hide();
}

} // namespace
