/*
 * Runs the dialog that shows two image files side by side on real JPEG files written to a
 * temporary folder. A subclass records the loads and the error codes while the real loading still
 * runs, so a test can tell which files were tried and in what order. The tests write their
 * pictures, call OnInitDialog directly and then read the records, the preview's place in the
 * dialog and the pixels shown.
 */
#include "ImgFixtures.h"
#include "PaneTestApp.h"
#include "TempFolder.h"
#include "match/DlgDualImageView.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The dialog with its loads counted and its message boxes recorded.
class CountingDlgDualImageView : public CDlgDualImageView {
public:
    using CDlgDualImageView::CDlgDualImageView;
    std::vector<QString> loaded;
    std::vector<uint32_t> errors;

protected:
    // The path is noted before the base class loads it, so a load that fails is counted too.
    uint32_t LoadFile(const QString& path, LBitmap& bitmap) override {
        loaded.push_back(path);
        return CDlgDualImageView::LoadFile(path, bitmap);
    }
    // The base class is not called, so the test runs on without waiting for someone to close a
    // box.
    void ShowError(uint32_t code) override { errors.push_back(code); }
};

class DlgDualImageViewTest : public PaneAppFixture {
protected:
    QString Picture(const QString& name, QRgb colour, int width, int height) {
        const QString path = m_folder.Folder() + u'/' + name;
        WriteFile(path, fixtures::MakeJpeg(Solid(width, height, colour)));
        return path;
    }
    TempFolder m_folder;
};

TEST_F(DlgDualImageViewTest, UnreadableFirstFileShowsItsMessageAndNeverLoadsTheSecond) {
    const QString broken = m_folder.Folder() + u"/broken.jpg"_qs;
    WriteFile(broken, QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
    const QString second = Picture(u"second.jpg"_qs, qRgb(20, 20, 220), 50, 40);
    const QString missing = m_folder.Folder() + u"/missing.jpg"_qs;
    // The broken file exists but holds no picture, and the missing one is not written at all, so
    // the loop covers both a failed decode and a failed open.
    for (const QString& first : {broken, missing}) {
        CountingDlgDualImageView dialog(first, second, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.loaded, std::vector<QString>{first});
        ASSERT_EQ(dialog.errors.size(), 1u);
        EXPECT_NE(dialog.errors[0], 10001u);
        EXPECT_EQ(dialog.LoadResult(), dialog.errors[0]);
        // The preview can be asked for even after a failed load; having no parent shows that it
        // was not put into the dialog.
        EXPECT_EQ(dialog.GetPreview().parentWidget(), nullptr);
    }
}

TEST_F(DlgDualImageViewTest, BothFilesShowSideBySideAtTheirOwnSizes) {
    // The sizes differ between the files, so swapped panes would be noticed: 300 must turn up in
    // the source pane and 320 in the result pane.
    const QString first = Picture(u"first.jpg"_qs, qRgb(220, 20, 20), 300, 350);
    const QString second = Picture(u"second.jpg"_qs, qRgb(20, 20, 220), 320, 360);
    CountingDlgDualImageView dialog(first, second, nullptr);
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_TRUE(dialog.errors.empty());
    CTQPreview& preview = dialog.GetPreview();
    ASSERT_EQ(preview.parentWidget(), &dialog);
    EXPECT_EQ(preview.objectName(), u"Preview"_qs);
    EXPECT_EQ(preview.GetSourcePane().GetZoom(), 100);
    EXPECT_EQ(preview.GetResultPane().GetZoom(), 100);
    EXPECT_EQ(preview.GetSourcePane().Bitmap().GetWidth(), 300);
    EXPECT_EQ(preview.GetResultPane().Bitmap().GetWidth(), 320);
    dialog.resize(520, 320);
    // A margin of 4 on each side leaves 520 - 8 = 512 by 320 - 8 = 312.
    EXPECT_EQ(preview.geometry(), QRect(4, 4, 512, 312));
    const QImage shown = Shown(dialog);
    // JPEG is lossy, so the colours are compared with a tolerance. Red and blue differ by 200
    // between the two pictures, far more than the 40 allowed, so one cannot pass for the other.
    const auto near = [](QRgb a, QRgb b) { return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40; };
    const QPoint source = preview.mapTo(&dialog, preview.GetSourcePane().geometry().center());
    const QPoint result = preview.mapTo(&dialog, preview.GetResultPane().geometry().center());
    EXPECT_LT(source.x(), result.x());
    EXPECT_TRUE(near(shown.pixel(source), qRgb(220, 20, 20)));
    EXPECT_TRUE(near(shown.pixel(result), qRgb(20, 20, 220)));
}

} // namespace
