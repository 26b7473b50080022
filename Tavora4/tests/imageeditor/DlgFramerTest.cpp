// The framer dialog: the frame it adds or removes on OK, what its preview shows, and its
// refusals of a frame that leaves no picture or cannot be allocated.
#include "AdjustDialogFixture.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgFramer.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The frame colour expected wherever a test leaves the dialog's colour as it starts.
constexpr QRgb kYellow = qRgb(255, 255, 0);

// A 100 x 100 picture whose every pixel differs from its neighbours and from the frame.
LBitmap Picture(int width = 100, int height = 100) {
    QImage image(width, height, QImage::Format_RGB32);
    // qRgb keeps the low byte of each component, so in wider pictures red starts again at 0 from
    // column 128. Blue stays at 100, which keeps every pixel apart from a yellow frame (blue 0)
    // and a blue one (blue 255).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 2, 100));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    // Brings the 32-bit image to 24 bits, the depth the framed document is expected to keep.
    EXPECT_EQ(bitmap.ColorRes(24, LBitmapBase::OrderBGR), LBase::Success);
    return bitmap;
}

class DlgFramerTest : public AdjustDialogFixture {
protected:
    void SetUp() override {
        // Answers each message box at once and keeps its text, so a refusal can be checked without
        // a window waiting for the user.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            boxes << text;
            return IDOK;
        });
    }
    // The handler is shared and captures this object, so it must be replaced before the test
    // object goes away.
    void TearDown() override { TQMessageBox::SetHandler(m_previousBox); }

    static QSpinBox& Spin(CDlgFramer& dialog, uint32_t id) {
        return *static_cast<QSpinBox*>(CTQWnd::GetDlgItem(&dialog, id));
    }
    // Needs symmetric widths switched off; otherwise each value set here is copied to the other
    // three sides and the last one, left, wins.
    static void SetWidths(CDlgFramer& dialog, int top, int right, int bottom, int left) {
        Spin(dialog, CDlgFramer::IdTop).setValue(top);
        Spin(dialog, CDlgFramer::IdRight).setValue(right);
        Spin(dialog, CDlgFramer::IdBottom).setValue(bottom);
        Spin(dialog, CDlgFramer::IdLeft).setValue(left);
    }
    static void Choose(CDlgFramer& dialog, uint32_t id) {
        static_cast<QRadioButton*>(CTQWnd::GetDlgItem(&dialog, id))->click();
    }

    QStringList boxes;

private:
    TQMessageBox::Handler m_previousBox;
};

TEST_F(DlgFramerTest, OkFramesOrCropsTheDocumentsBitmap) {
    const struct {
        const char* what;
        int type;
        int top, right, bottom, left;
        QSize size;
        // For an added frame this is (left, top), for a removed one (-left, -top). Adding 10, 20,
        // 30, 40 gives 100 + 40 + 20 = 160 by 100 + 10 + 30 = 140, with the picture at (40, 10).
        QPoint picture; // where the picture's (0, 0) pixel lands, or where it came from
    } rows[] = {
        {"add 10, 20, 30, 40", CDlgFramer::TypeAdd, 10, 20, 30, 40, {160, 140}, {40, 10}},
        {"add nothing", CDlgFramer::TypeAdd, 0, 0, 0, 0, {100, 100}, {0, 0}},
        {"remove 5 a side", CDlgFramer::TypeRemove, 5, 5, 5, 5, {90, 90}, {-5, -5}},
        {"remove 1, 2, 3, 4", CDlgFramer::TypeRemove, 1, 2, 3, 4, {94, 96}, {-4, -1}},
    };
    const QImage original = Picture().Image();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LBitmap document = Picture();
        CDlgFramer dialog(document);
        // Set before the dialog is shown, so that its controls start from these values.
        dialog.m_symmetric = 0;
        dialog.m_type = row.type;
        Show(dialog);
        SetWidths(dialog, row.top, row.right, row.bottom, row.left);
        dialog.GetOkButton().click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QImage& framed = document.Image();
        ASSERT_EQ(framed.size(), row.size);
        EXPECT_EQ(document.GetBitsPerPixel(), 24);
        // OK also writes the four widths back to the dialog's members.
        EXPECT_EQ((std::array{dialog.m_top, dialog.m_right, dialog.m_bottom, dialog.m_left}),
                  (std::array{row.top, row.right, row.bottom, row.left}));
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                // Turns a result position into one in the original. In the first row (40, 10)
                // becomes (0, 0), while (39, 10) becomes (-1, 0), which lies outside and must be
                // yellow. After removing 1, 2, 3, 4, (0, 0) becomes (4, 1).
                const QPoint at = QPoint(x, y) - row.picture;
                const QRgb expected = original.rect().contains(at) ? original.pixel(at) : kYellow;
                ASSERT_EQ(framed.pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(DlgFramerTest, AFrameThatLeavesNoPictureOrNoMemoryKeepsTheDialogOpen) {
    const struct {
        const char* what;
        int type;
        int side;
        // Adding 100 on every side makes 300 x 300 = 90000 pixels, above the limit of 20000, while
        // the 100 x 100 picture itself stays below it.
        int64_t maxPixels;
        bool message;
    } rows[] = {
        {"remove 60 and 60 from 100", CDlgFramer::TypeRemove, 60, 0, false},
        {"remove 50 and 50 from 100", CDlgFramer::TypeRemove, 50, 0, false},
        {"add beyond the pixel limit", CDlgFramer::TypeAdd, 100, 20000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.clear();
        LBitmap document = Picture();
        const QImage before = document.Image();
        LBitmap::SetMaxPixels(row.maxPixels);
        CDlgFramer dialog(document);
        dialog.m_type = row.type;
        Show(dialog);
        // Symmetric widths are on from the start, so this one value reaches all four sides.
        // Removing 50 from each side of 100 leaves exactly nothing and is refused just as 60 is.
        Spin(dialog, CDlgFramer::IdLeft).setValue(row.side);
        dialog.GetOkButton().click();
        // The limit is static and would outlast the dialog, so it is put back before the next row
        // builds its picture.
        LBitmap::SetMaxPixels(0);
        EXPECT_TRUE(dialog.isVisible());
        // Rejected is also the result of a dialog that has not finished; together with the visible
        // window it means that OK closed nothing.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(document.Image(), before);
        EXPECT_EQ(boxes, row.message ? QStringList{CTQWinEngine::GetErrorMessage(CDlgFramer::NoRoomCode)}
                                     : QStringList{});
    }
}

TEST_F(DlgFramerTest, SymmetricWidthsAndTheColourButtonFollowTheControls) {
    LBitmap document = Picture();
    CDlgFramer dialog(document);
    Show(dialog);
    Spin(dialog, CDlgFramer::IdRight).setValue(15);
    for (const uint32_t id : {CDlgFramer::IdTop, CDlgFramer::IdRight, CDlgFramer::IdBottom, CDlgFramer::IdLeft})
        EXPECT_EQ(Spin(dialog, id).value(), 15) << id;
    // Once unchecked, the sides part: top goes to 3 while left keeps the 15 it was given before.
    static_cast<QCheckBox*>(CTQWnd::GetDlgItem(&dialog, CDlgFramer::IdSymmetric))->setChecked(false);
    Spin(dialog, CDlgFramer::IdTop).setValue(3);
    EXPECT_EQ(Spin(dialog, CDlgFramer::IdLeft).value(), 15);
    QWidget* colour = CTQWnd::GetDlgItem(&dialog, CDlgFramer::IdColor);
    EXPECT_TRUE(colour->isEnabled());
    Choose(dialog, CDlgFramer::IdRemove);
    // A removal paints nothing, so the colour can be chosen only while a frame is being added.
    EXPECT_FALSE(colour->isEnabled());
    Choose(dialog, CDlgFramer::IdAdd);
    EXPECT_TRUE(colour->isEnabled());
    EXPECT_EQ(Spin(dialog, CDlgFramer::IdTop).maximum(), CDlgFramer::MaxWidth);
}

TEST_F(DlgFramerTest, ThePreviewShowsTheFrameUnlessTheButtonIsHeldOverIt) {
    LBitmap document = Picture(320, 240);
    CDlgFramer dialog(document);
    // The dialog's colour has blue in its third byte, where qRgb has red, so this value is
    // compared with qRgb(0, 0, 255).
    dialog.m_color = 0x00FF0000; // blue
    Show(dialog);
    Spin(dialog, CDlgFramer::IdTop).setValue(40);
    Preview(dialog);
    CTQPreviewWnd& pane = dialog.GetPreview().GetResultPane();
    const QImage& framed = Result(dialog);
    const double scale = dialog.GetPreview().GetScale();
    // Width of the frame in the scaled preview. At a scale of 0.5 it is 20 and the test looks at
    // column 10; the check below keeps band / 2 inside the frame and off the outermost column.
    const int band = int(40 * scale);
    ASSERT_GT(band, 2);
    EXPECT_EQ(framed.pixel(band / 2, framed.height() / 2), qRgb(0, 0, 255));
    EXPECT_EQ(framed.pixel(framed.width() - 1, 0), qRgb(0, 0, 255));
    EXPECT_NE(framed.pixel(framed.width() / 2, framed.height() / 2), qRgb(0, 0, 255));
    // What the pane shows: blue at its top-left corner, the picture in the middle.
    const QImage shown = Shown(pane);
    // Steps one pixel in from the corner of the displayed image, then goes from the viewport's
    // coordinates to those of the pane.
    const QPoint corner = pane.viewport()->mapTo(&pane, pane.DisplayRect().topLeft() + QPoint(1, 1));
    EXPECT_EQ(shown.pixel(corner), qRgb(0, 0, 255));

    // While the button is down the preview shows the picture without its frame; releasing it
    // brings the frame back. A new preview has to be made after each change.
    QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    Preview(dialog);
    EXPECT_NE(Result(dialog).pixel(band / 2, Result(dialog).height() / 2), qRgb(0, 0, 255));
    EXPECT_EQ(Result(dialog).size(), framed.size());
    QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    Preview(dialog);
    EXPECT_EQ(Result(dialog).pixel(band / 2, Result(dialog).height() / 2), qRgb(0, 0, 255));
}

TEST_F(DlgFramerTest, ThePreviewOfARemovalIsTheCroppedPicture) {
    LBitmap document = Picture(320, 240);
    CDlgFramer dialog(document);
    dialog.m_type = CDlgFramer::TypeRemove;
    Show(dialog);
    Preview(dialog);
    const QSize whole = Result(dialog).size();
    Spin(dialog, CDlgFramer::IdTop).setValue(80);
    Preview(dialog);
    // Each side is scaled and cut to a whole number before doubling. At a scale of 0.51, 80 gives
    // 40 a side and 80 in all, where scaling 160 at once would give 81.
    const int cut = 2 * int(80 * dialog.GetPreview().GetScale());
    EXPECT_EQ(Result(dialog).size(), whole - QSize(cut, cut));
    // Widths that leave nothing show the picture whole.
    Spin(dialog, CDlgFramer::IdTop).setValue(200);
    Preview(dialog);
    EXPECT_EQ(Result(dialog).size(), whole);
}

} // namespace
