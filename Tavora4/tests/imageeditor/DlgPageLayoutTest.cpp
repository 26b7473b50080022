/*
 * Tests the page layout dialog from the stored profile through its controls to the painted sketch
 * of the sheet. Two tests reach the dialog through the document's command, where a runner
 * installed by the test operates it in place of the modal loop, and then read the profile back.
 * The others build the dialog directly, call OnInitDialog themselves and inspect controls,
 * settings or sketch pixels. The fixture's printer writes to a PDF file, which gives the sketch
 * known paper and margins without a device. The runner is static state of the dialog class, so the
 * fixture replaces it for each test and puts it back afterwards.
 */
#include "ImageViewFixture.h"

#include "foundation/TQPrintProcessor.h"
#include "imageeditor/DlgPageLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// Delivers a timer event with the timer's own id directly, so the timeout handlers have run when
// this returns and no test waits out the real delay. A timer that is not running is a failure,
// since it would mean that nothing was scheduled.
void Fire(QTimer& timer) {
    ASSERT_TRUE(timer.isActive());
    QTimerEvent tick(timer.timerId());
    QCoreApplication::sendEvent(&timer, &tick);
}

// Searches all descendants of the class for the one whose TQCtrlId property holds the id. A
// control of another class with the same id is not found. A missing one is recorded as a failure
// and gives null.
template <class Control> Control* Item(QWidget& dialog, int32_t id) {
    for (Control* control : dialog.findChildren<Control*>())
        if (control->property("TQCtrlId").toUInt() == uint32_t(id))
            return control;
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

// A red image of 1200 x 800.
LBitmap Red() {
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    LBitmap bitmap;
    // EXPECT is used because ASSERT returns without a value, which a function returning a bitmap
    // cannot do.
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

class DlgPageLayoutTest : public ImageViewFixture {
protected:
    void SetUp() override {
        ImageViewFixture::SetUp();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // At 600 dots per inch the 5 mm are about 118 dots, so the printable area is smaller than
        // the sheet and the two can be told apart in the sketch.
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        printer.setOutputFileName(m_files.Folder() + u"/sketch.pdf"_qs);
    }
    void TearDown() override {
        // The runners capture locals of their test by reference, so none may stay installed once
        // the test has ended.
        CDlgPageLayout::SetRunner(m_previousRunner);
        ImageViewFixture::TearDown();
    }
    // Reads the layout through a new processor, so the values come from the profile and not from
    // an object the dialog worked with.
    static SPageLayout Stored() {
        CTQPrintProcessor processor;
        processor.SerializeProfile(false, CTQImageView::PageLayoutSection);
        return processor.PageLayout();
    }
    // Where a point of the printable area lands in the sketch.
    static QPoint InSketch(const QWidget& sketch, const SPrinterMetrics& metrics, QPointF dots) {
        const QSize area = metrics.Paint.size();
        const double scale = std::min(sketch.width() / (area.width() * 1.13), sketch.height() / (area.height() * 1.13));
        return QPoint(int(sketch.width() / 2.0 + (dots.x() - area.width() / 2) * scale),
                      int(sketch.height() / 2.0 + (dots.y() - area.height() / 2) * scale));
    }

    QPrinter printer{QPrinter::HighResolution};
    // Installing an empty runner returns the one in place before, so this initialiser both clears
    // the state for the test and keeps what TearDown restores.
    CDlgPageLayout::Runner m_previousRunner = CDlgPageLayout::SetRunner(nullptr);
};

TEST_F(DlgPageLayoutTest, ANewProfileOpensFittedAndATypedMarginIsStoredAsTyped) {
    CTQImgDoc* document = Open(Picture(u"layout.jpg"_qs, {120, 80}));
    ASSERT_NE(document, nullptr);
    // Filled while the dialog exists and checked after the command returns, when the dialog may be
    // gone.
    struct SShown {
        bool fit, centre, scaleEnabled, marginsEnabled;
        int scale;
        double margin;
        int units;
    } shown{};
    CDlgPageLayout::SetRunner([&](CDlgPageLayout& dialog) {
        shown = {Item<QCheckBox>(dialog, CDlgPageLayout::IdFitToPage)->isChecked(),
                 Item<QCheckBox>(dialog, CDlgPageLayout::IdCenter)->isChecked(),
                 Item<QSpinBox>(dialog, CDlgPageLayout::IdScale)->isEnabled(),
                 Item<QDoubleSpinBox>(dialog, CDlgPageLayout::IdMarginTop)->isEnabled(),
                 Item<QSpinBox>(dialog, CDlgPageLayout::IdScale)->value(),
                 Item<QDoubleSpinBox>(dialog, CDlgPageLayout::IdMarginLeft)->value(),
                 Item<QComboBox>(dialog, CDlgPageLayout::IdUnits)->currentIndex()};
        QDoubleSpinBox* left = Item<QDoubleSpinBox>(dialog, CDlgPageLayout::IdMarginLeft);
        // Selecting the text first makes the typed characters replace the 20 instead of being
        // added to it.
        left->selectAll();
        // The decimal sign comes from the box's own locale. A fixed point would not be read as
        // 12.5 where a comma is in use.
        QTest::keyClicks(left, u"12"_qs + left->locale().decimalPoint() + u"5"_qs);
        Item<QPushButton>(dialog, CDlgPageLayout::IdOk)->click();
        // The answer follows the dialog's own result, so an OK that the dialog refused would count
        // as a cancel and nothing would be stored.
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_TRUE(document->OnCmdMsg(CTQImgDoc::IdPageLayout, CN_COMMAND, nullptr));
    EXPECT_TRUE(shown.fit);
    EXPECT_FALSE(shown.centre);
    EXPECT_FALSE(shown.scaleEnabled);
    EXPECT_TRUE(shown.marginsEnabled);
    EXPECT_EQ(shown.scale, 100);
    EXPECT_DOUBLE_EQ(shown.margin, 20.0);
    EXPECT_EQ(shown.units, SPageLayout::Millimeters);
    const SPageLayout stored = Stored();
    EXPECT_DOUBLE_EQ(stored.MarginLeft, 12.5);
    // Only the left margin was typed, so the top one must come back with the value it was shown
    // with.
    EXPECT_DOUBLE_EQ(stored.MarginTop, 20.0);
    EXPECT_TRUE(stored.FitToPage);
    EXPECT_FALSE(stored.Center);
}

TEST_F(DlgPageLayoutTest, CancelLeavesTheProfileAsItWas) {
    CTQImgDoc* document = Open(Picture(u"cancel.jpg"_qs, {120, 80}));
    ASSERT_NE(document, nullptr);
    CDlgPageLayout::SetRunner([](CDlgPageLayout& dialog) {
        QCheckBox* centre = Item<QCheckBox>(dialog, CDlgPageLayout::IdCenter);
    centre->setChecked(!centre->isChecked());
        // setValue also works on a disabled box, so this changes the scale even while fitting to
        // the page keeps the user from editing it.
        Item<QSpinBox>(dialog, CDlgPageLayout::IdScale)->setValue(40);
        return IDCANCEL;
    });
    document->OnCmdMsg(CTQImgDoc::IdPageLayout, CN_COMMAND, nullptr);
    EXPECT_FALSE(Stored().Center);
    EXPECT_EQ(Stored().Scale, 100);
}

TEST_F(DlgPageLayoutTest, TheSpinsHoldTheAcceptedRangesAndAccelerate) {
    const LBitmap bitmap = Red();
    CDlgPageLayout dialog(SPageLayout(), &bitmap);
    dialog.OnInitDialog();
    auto* scale = Item<QSpinBox>(dialog, CDlgPageLayout::IdScale);
    EXPECT_EQ(scale->minimum(), 1);
    EXPECT_EQ(scale->maximum(), 9999);
    EXPECT_TRUE(scale->isAccelerated());
    for (const int32_t id : {CDlgPageLayout::IdMarginLeft, CDlgPageLayout::IdMarginTop, CDlgPageLayout::IdMarginRight,
                             CDlgPageLayout::IdMarginBottom}) {
        auto* margin = Item<QDoubleSpinBox>(dialog, id);
        EXPECT_EQ(margin->minimum(), 0.0);
        EXPECT_EQ(margin->maximum(), 32767.0);
        EXPECT_TRUE(margin->isAccelerated());
    }
    // Below the minimum of 1, so the box holds the value at 1, and that is what reaches the
    // settings.
    scale->setValue(0);
    EXPECT_EQ(dialog.GetSettings().Scale, 1);
}

TEST_F(DlgPageLayoutTest, FitAndCentreDecideWhatCanBeEdited) {
    const struct {
        bool fit, centre;
    } rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& row : rows) {
        SPageLayout layout;
        layout.FitToPage = row.fit;
        layout.Center = row.centre;
        // The dialog also works without a bitmap, which is enough here because only the controls
        // are looked at.
        CDlgPageLayout dialog(layout, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(Item<QSpinBox>(dialog, CDlgPageLayout::IdScale)->isEnabled(), !row.fit);
        for (const int32_t id : {CDlgPageLayout::IdMarginLeft, CDlgPageLayout::IdMarginBottom})
            EXPECT_EQ(Item<QDoubleSpinBox>(dialog, id)->isEnabled(), !row.centre);
        EXPECT_EQ(Item<QComboBox>(dialog, CDlgPageLayout::IdUnits)->isEnabled(), !row.centre);
        // Flipping the box after the dialog is set up checks the handler as well as the initial
        // state. With fit on, the scale starts disabled and must become editable now.
        Item<QCheckBox>(dialog, CDlgPageLayout::IdFitToPage)->setChecked(!row.fit);
        EXPECT_EQ(Item<QSpinBox>(dialog, CDlgPageLayout::IdScale)->isEnabled(), row.fit);
        EXPECT_EQ(dialog.GetSettings().FitToPage, !row.fit);
    }
}

TEST_F(DlgPageLayoutTest, TheSketchShowsTheSheetTheMarginsAndTheImageWherePrintingPutsIt) {
    const LBitmap bitmap = Red();
    SPageLayout layout;
    // With fitting and centring both off, the image's place follows from scale and margins, and it
    // leaves part of the sheet empty for the white check below.
    layout.FitToPage = false;
    layout.Center = false;
    CDlgPageLayout dialog(layout, &bitmap);
    dialog.SetPrinter(&printer);
    dialog.OnInitDialog();
    dialog.show();
    QApplication::processEvents();
    CPageLayoutPreviewWnd& sketch = dialog.GetSketch();
    EXPECT_EQ(sketch.windowTitle(), u"Preview"_qs);
    EXPECT_EQ(sketch.property("TQCtrlId").toUInt(), 1000u);
    const QImage shown = sketch.grab().toImage();
    const SPrinterMetrics metrics = PrinterMetricsOf(printer);
    // The expected place is computed from the printer's metrics instead of being written down as
    // pixels, so it follows the paper, the resolution and the margins.
    const QRect placed = PlaceImageOnPage(metrics, layout, {1200, 800});
    // A corner pixel lies outside the sheet and shows the background.
    EXPECT_EQ(shown.pixel(1, 1), sketch.palette().dark().color().rgb());
    EXPECT_EQ(shown.pixel(InSketch(sketch, metrics, QRectF(placed).center())), qRgb(255, 0, 0));
    // Half-way across and 70 percent down the printable area is below the image, so bare paper is
    // expected.
    EXPECT_EQ(shown.pixel(InSketch(sketch, metrics, {metrics.Paint.width() * 0.5, metrics.Paint.height() * 0.7})),
              qRgb(255, 255, 255));
    // The grey outline of the margins' rectangle at its left edge, half-way down.
    const QRect printable = PrintableRectOnPage(metrics, layout);
    // The braces build a QPointF, and a plain int there would be a narrowing conversion. That is
    // why both coordinates are turned into doubles.
    const QPoint edge = InSketch(sketch, metrics, {double(printable.left()), printable.center().y() * 1.0});
    bool grey = false;
    // InSketch cuts fractions off, so the painted line may be one pixel to either side of the
    // computed one.
    for (int dx = -1; dx <= 1; ++dx)
        grey = grey || shown.pixel(edge + QPoint(dx, 0)) == qRgb(128, 128, 128);
    EXPECT_TRUE(grey);
}

TEST_F(DlgPageLayoutTest, WithoutAPrinterTheSketchShowsOnlyItsBackground) {
    const LBitmap bitmap = Red();
    // Declared before the dialog that receives its address, so it is destroyed after it.
    QPrinter missing;
    missing.setPrinterName(u"no printer of this name"_qs);
    CDlgPageLayout dialog(SPageLayout(), &bitmap);
    dialog.SetPrinter(&missing);
    dialog.OnInitDialog();
    dialog.show();
    QApplication::processEvents();
    const QImage shown = dialog.GetSketch().grab().toImage();
    const QRgb background = dialog.GetSketch().palette().dark().color().rgb();
    // Every seventh pixel in both directions is enough to hit a sheet or an image. ASSERT stops at
    // the first wrong one instead of reporting thousands.
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            ASSERT_EQ(shown.pixel(x, y), background) << x << ',' << y;
}

TEST_F(DlgPageLayoutTest, ABurstOfEditsRepaintsTheSketchOnceAfterTheDelay) {
    const LBitmap bitmap = Red();
    CDlgPageLayout dialog(SPageLayout(), &bitmap);
    dialog.SetPrinter(&printer);
    dialog.OnInitDialog();
    dialog.show();
    QApplication::processEvents();
    QTimer* timer = dialog.findChild<QTimer*>(u"LayoutTimer892"_qs);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    // Showing the dialog has already painted the sketch, so repaints are counted from here.
    const int before = dialog.GetSketch().PaintCount();
    auto* scale = Item<QSpinBox>(dialog, CDlgPageLayout::IdScale);
    // While fitting is on the scale box is disabled. Enabling it by hand allows the edit without
    // touching the check box, which would repaint at once.
    scale->setEnabled(true);
    for (int value : {60, 70, 80})
        scale->setValue(value);
    Item<QDoubleSpinBox>(dialog, CDlgPageLayout::IdMarginTop)->setValue(15);
    Item<QComboBox>(dialog, CDlgPageLayout::IdColors)->setCurrentIndex(1);
    // Gives a premature repaint the chance to happen. The 500 ms have not been waited for, so the
    // paint count must not move.
    QApplication::processEvents();
    EXPECT_EQ(dialog.GetSketch().PaintCount(), before);
    // The settings follow each edit immediately and hold the last value, 80; only the painting is
    // put off.
    EXPECT_EQ(dialog.GetSettings().Scale, 80);
    EXPECT_EQ(dialog.GetSettings().ColorMode, SPageLayout::Grayscale);
    Fire(*timer);
    QApplication::processEvents();
    // Three scale values, a margin and a colour choice lead to a single repaint.
    EXPECT_EQ(dialog.GetSketch().PaintCount(), before + 1);
    // The check boxes repaint at once.
    QCheckBox* centre = Item<QCheckBox>(dialog, CDlgPageLayout::IdCenter);
    centre->setChecked(!centre->isChecked());
    QApplication::processEvents();
    EXPECT_EQ(dialog.GetSketch().PaintCount(), before + 2);
}

} // namespace
