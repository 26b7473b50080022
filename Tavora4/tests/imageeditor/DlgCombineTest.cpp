// "Combine Images" joins a first and a second open image with one of twelve operations:
// the lists by title, their first choices, the second's size, the operations' codes.
#include "OpenImagesFixture.h"
#include "imageeditor/DlgCombine.h"

#include <QProgressBar>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// Every pixel has the same colour, so a joined result can be checked at a single pixel, whichever
// one it is.
LBitmap Solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

using DlgCombineTest = OpenImagesFixture;

// Where a colour shows on a grab: how often inside the rectangle and outside it, and the
// mean column of its pixels inside.
struct SSeen {
    int inside = 0;
    int outside = 0;
    double column = 0;
};

// Compares colours exactly but without alpha. The rectangle must be in the coordinates of the
// grabbed image. Columns are summed first and divided at the end: hits at columns 10 and 20 give
// 15. With no hit inside, the column stays 0 and nothing is divided by zero.
SSeen Seen(const QImage& shown, const QRect& area, QRgb colour) {
    SSeen seen;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if ((shown.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                continue;
            if (!area.contains(x, y)) {
                ++seen.outside;
                continue;
            }
            ++seen.inside;
            seen.column += x;
        }
    if (seen.inside > 0)
        seen.column /= seen.inside;
    return seen;
}

TEST_F(DlgCombineTest, OneOpenImageIsCombinedWithItself) {
    OpenTitled(u"Only"_qs, Solid({6, 4}, qRgb(100, 30, 200)));
    CDlgCombine dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.First().currentText(), u"Only"_qs);
    EXPECT_EQ(dialog.Second().currentText(), u"Only"_qs);
    EXPECT_EQ(dialog.Operation().currentIndex(), 0);
    EXPECT_EQ(dialog.Progress().maximum(), 100);
    // Index 3 is Add. Each component is doubled and held at 255: 100 gives 200, 30 gives 60, and
    // 200 gives 255 instead of 400.
    dialog.Operation().setCurrentIndex(3);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const LBitmap& result = dialog.GetResultBitmap();
    ASSERT_EQ(QSize(result.GetWidth(), result.GetHeight()), QSize(6, 4));
    EXPECT_EQ(result.GetBitsPerPixel(), 24);
    EXPECT_EQ(result.Image().pixel(5, 3) & 0xFFFFFF, qRgb(200, 60, 255) & 0xFFFFFF);
}

TEST_F(DlgCombineTest, TheListsAreByTitleAndTheResultHasTheSecondsSize) {
    OpenTitled(u"TQImg2"_qs, Solid({8, 8}, qRgb(10, 10, 10)));
    OpenTitled(u"TQImg10"_qs, Solid({4, 2}, qRgb(200, 0, 0)));
    OpenTitled(u"TQImg1"_qs, Solid({3, 3}, qRgb(0, 0, 0)));
    CDlgCombine dialog;
    dialog.OnInitDialog();
    // Titles are compared as text, not by their numbers, so "TQImg10" comes before "TQImg2". The
    // order of opening, 2, 10, 1, plays no part.
    const QStringList expected{u"TQImg1"_qs, u"TQImg10"_qs, u"TQImg2"_qs};
    for (QComboBox* list : {&dialog.First(), &dialog.Second()}) {
        QStringList titles;
        for (int i = 0; i < list->count(); ++i)
            titles << list->itemText(i);
        EXPECT_EQ(titles, expected);
    }
    EXPECT_EQ(dialog.First().currentIndex(), 0);
    // The second list starts on its second entry when there is one; with a single image both lists
    // name the same one.
    EXPECT_EQ(dialog.Second().currentIndex(), 1);
    // The result starts at the size of the second list's first image.
    EXPECT_EQ(dialog.GetResultBitmap().GetWidth(), 3);
    // "TQImg2" (8 x 8) over "TQImg10" (4 x 2) with Maximum.
    dialog.First().setCurrentIndex(2);
    // Index 11 is Maximum, taken for each component: 10 against 200, 0 and 0 gives (200, 10, 10).
    // The second list still stands on "TQImg10", hence the 4 x 2 result.
    dialog.Operation().setCurrentIndex(11);
    dialog.accept();
    const LBitmap& result = dialog.GetResultBitmap();
    ASSERT_EQ(QSize(result.GetWidth(), result.GetHeight()), QSize(4, 2));
    EXPECT_EQ(result.Image().pixel(3, 1) & 0xFFFFFF, qRgb(200, 10, 10) & 0xFFFFFF);
}

TEST_F(DlgCombineTest, TheOperationsCarryTheirCodes) {
    OpenTitled(u"A"_qs, Solid({2, 2}, qRgb(1, 2, 3)));
    CDlgCombine dialog;
    dialog.OnInitDialog();
    const QStringList texts{u"And"_qs,          u"Or"_qs,           u"XOr"_qs,     u"Add"_qs,
                            u"Substract First"_qs, u"Substract Second"_qs, u"Multiply"_qs, u"Divide First"_qs,
                            u"Divide Second"_qs,   u"Average"_qs,      u"Minimum"_qs, u"Maximum"_qs};
    ASSERT_EQ(dialog.Operation().count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dialog.Operation().itemText(i), texts[i]);
        // The code is the list index shifted into the second byte: Or is 256 and Maximum is 11 *
        // 256 = 2816. Reordering the list would therefore change the codes.
        EXPECT_EQ(dialog.Operation().itemData(i).toInt(), i * 256);
    }
}

// What the dialog shows: its result pane holds the chosen images joined pixel by pixel,
// each half where it is in the first image, and shows the join of the operation chosen
// next.
TEST_F(DlgCombineTest, ThePreviewShowsTheJoinedPixels) {
    QImage halves(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < halves.height(); ++y)
        for (int x = 0; x < halves.width(); ++x)
            halves.setPixel(x, y, x < 20 ? qRgb(255, 100, 0) : qRgb(0, 100, 255));
    LBitmap first;
    ASSERT_EQ(first.SetImage(halves), LBase::Success);
    OpenTitled(u"A"_qs, first);
    // These components make each operation give its own pair of colours. For green, 100 And 97 is
    // 96, 100 Or 97 is 101, and 100 + 97 is 197.
    OpenTitled(u"B"_qs, Solid({40, 20}, qRgb(201, 97, 60)));
    CDlgCombine dialog;
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(dialog.First().currentText(), u"A"_qs);
    ASSERT_EQ(dialog.Second().currentText(), u"B"_qs);
    const CTQPreviewWnd& pane = dialog.GetPreview().GetResultPane();
    ASSERT_TRUE(pane.isVisible());
    // The whole dialog is grabbed, so the pane's rectangle is moved into the dialog's coordinates.
    const QRect area(pane.mapTo(&dialog, QPoint(0, 0)), pane.size());
    const struct {
        const char* name;
        // Key presses counted from the previous case, since one dialog serves all cases: 0, then
        // 1, then 2 more, ending at index 3, Add.
        int downs;
        QRgb left;
        QRgb right;
    } cases[] = {
        {"And, the first choice", 0, qRgb(201, 96, 0), qRgb(0, 96, 60)},
        {"Or, one down", 1, qRgb(255, 101, 60), qRgb(201, 101, 255)},
        {"Add, two more down", 2, qRgb(255, 197, 60), qRgb(201, 197, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(&dialog.Operation(), Qt::Key_Down);
        QTimer& timer = dialog.GetPreview().GetUpdateTimer();
        if (c.downs > 0) {
            ASSERT_TRUE(timer.isActive());
            // A timer event carrying the timer's own id makes it fire at once, without waiting for
            // its interval. QTimer ignores other ids, so the timer has to be active first.
            QTimerEvent tick(timer.timerId());
            QCoreApplication::sendEvent(&timer, &tick);
        }
        const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const SSeen left = Seen(shown, area, c.left);
        const SSeen right = Seen(shown, area, c.right);
        // Each half is 20 x 20; the join's edge may be softened by the preview's sharpening.
        EXPECT_GE(left.inside, 300);
        EXPECT_LE(left.inside, 400);
        EXPECT_GE(right.inside, 300);
        EXPECT_LE(right.inside, 400);
        // The joined colours may show nowhere else in the dialog, so a match cannot come from
        // another control or from the unjoined images.
        EXPECT_EQ(left.outside, 0);
        EXPECT_EQ(right.outside, 0);
        // Whole halves have their mean columns 20 apart, so a gap of more than 10 proves the order
        // of left and right with room for lost edge pixels.
        EXPECT_LT(left.column + 10, right.column);
    }
}

TEST_F(DlgCombineTest, WithoutTheEditorsTemplateTheDialogCancels) {
    m_app->SetImgDocTemplate(nullptr);
    CDlgCombine dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(DlgCombineTest, AnImageClosedBeforeOkShowsTheCodeAndKeepsTheDialog) {
    OpenTitled(u"Gone"_qs, Solid({2, 2}, qRgb(1, 2, 3)));
    CDlgCombine dialog;
    dialog.OnInitDialog();
    for (const QPointer<TQDocument>& document : m_template.GetDocuments())
        document->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Boxes are counted from here, so the check asks for exactly one more, raised by accept.
    const int shown = int(boxes.size());
    dialog.accept();
    EXPECT_EQ(int(boxes.size()), shown + 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
