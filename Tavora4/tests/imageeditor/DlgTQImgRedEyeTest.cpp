// The red eye dialog over a generated eye: each mode's preview, a change of the mode alone
// reaching the preview, no preview without a change, the slider labels, the colour chooser,
// the values given back on OK, out-of-range values and a bitmap without an image.
#include "AdjustDialogFixture.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgTQImgRedEye.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

using Dlg = CDlgTQImgRedEye;

// qRgb sets the alpha byte to 0xFF, which is why the comparisons below mask with 0xFFFFFF and look
// at the colour channels alone.
constexpr QRgb White = qRgb(255, 255, 255);
// Red whose channel sum is 300, so that a colour of the same sum replaces it exactly.
constexpr QRgb DiscRed = qRgb(220, 30, 50);
// The channels add up to 50 + 100 + 150 = 300, the same sum as DiscRed, so the manual mode can be
// checked for this exact colour without a tolerance.
constexpr QRgb Chosen = qRgb(50, 100, 150);

// The eye is built by a member initializer, so each test starts with its own. The disc test is on
// squared distances: (52, 32) gives 400 and is red, (53, 32) gives 441 and is white.
class DlgTQImgRedEyeTest : public AdjustDialogFixture {
protected:
    // A 64 x 64 eye: a red disc of radius 20 on white.
    LBitmap eye = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 400 ? DiscRed : White);
        LBitmap bitmap;
        EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
        return bitmap;
    }();

    // Mode and colour go into the dialog's fields before it is shown, because showing is what
    // carries the fields into the controls. The mode is passed on unchecked, and without a bitmap
    // the generated eye is used.
    std::unique_ptr<Dlg> Open(int mode, COLORREF color = 0, const LBitmap* bitmap = nullptr) {
        auto dialog = std::make_unique<Dlg>(bitmap ? *bitmap : eye);
        dialog->m_mode = mode;
        dialog->m_color = color;
        Show(*dialog);
        return dialog;
    }
    // The cast is not checked at run time, so T has to be the real class of the control behind the
    // id, or a base of it.
    template <class T> static T& Item(Dlg& dialog, uint32_t id) { return *static_cast<T*>(CTQWnd::GetDlgItem(&dialog, id)); }
    // Reads the middle of the result, which lies inside the red disc, so it tells what became of
    // the red. Call it after Preview, when there is a result to read.
    static QRgb Centre(Dlg& dialog) {
        const QImage& image = Result(dialog);
        return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }
    // At (1, 1) the squared distance from the centre is 31 * 31 * 2 = 1922, far beyond 400, so
    // this reads the white around the disc.
    static QRgb Corner(Dlg& dialog) { return Result(dialog).pixel(1, 1) & 0xFFFFFF; }
};

TEST_F(DlgTQImgRedEyeTest, EachModeGivesItsPreview) {
    // DiscRed is (220, 30, 50). Mode 0 is expected to bring red down to the green value, giving
    // (30, 30, 50), and mode 1 down to the blue value, giving (50, 30, 50). White meets both
    // conditions too, since its channels are equal. Mode 2 has no condition, as the three channels
    // of Chosen differ.
    const struct {
        int mode;
        std::function<bool(QRgb)> everyPixel; // of the result
        QRgb centre;
    } rows[] = {
        {0, [](QRgb c) { return qRed(c) == qGreen(c); }, qRgb(30, 30, 50)},
        {1, [](QRgb c) { return qRed(c) == qBlue(c); }, qRgb(50, 30, 50)},
        {2, {}, Chosen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
        // handed over one by one: Chosen is 0xFF326496 as QRgb and 0x00966432 as COLORREF.
        auto dialog = Open(row.mode, RGB(qRed(Chosen), qGreen(Chosen), qBlue(Chosen)));
        EXPECT_EQ(dialog->windowTitle(), u"Red Eye Removal"_qs);
        EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdMode).currentText(),
                  (QStringList{u"Auto 1"_qs, u"Auto 2"_qs, u"Manual"_qs}[row.mode]));
        Preview(*dialog);
        const QImage& result = Result(*dialog);
        // Stops the test here, because the loops and pixel reads below need an image.
        ASSERT_FALSE(result.isNull());
        // An empty std::function counts as false, which skips the check for the manual mode.
        if (row.everyPixel) {
            for (int y = 0; y < result.height(); ++y)
                for (int x = 0; x < result.width(); ++x)
                    ASSERT_TRUE(row.everyPixel(result.pixel(x, y))) << x << "," << y;
        }
        EXPECT_EQ(Centre(*dialog), row.centre & 0xFFFFFF);
        // The white of the eye keeps its colour, and the unchanged pane its red.
        EXPECT_EQ(Corner(*dialog), White & 0xFFFFFF);
        const QImage& unchanged = Unchanged(*dialog);
        EXPECT_EQ(unchanged.pixel(unchanged.width() / 2, unchanged.height() / 2) & 0xFFFFFF, DiscRed & 0xFFFFFF);
        EXPECT_EQ(dialog->GetPreview().GetLayout(), Dlg::Layout);
    }
}

TEST_F(DlgTQImgRedEyeTest, AChangeOfTheModeAloneReachesThePreviewAndNothingElseAsksForOne) {
    // The colour is in place from the start though mode 0 makes no use of it in its expected
    // result, so the later step to mode 2 differs by the mode alone.
    auto dialog = Open(0, RGB(qRed(Chosen), qGreen(Chosen), qBlue(Chosen)));
    Preview(*dialog);
    EXPECT_EQ(Centre(*dialog), qRgb(30, 30, 50) & 0xFFFFFF);
    // The preview does not ask for itself again.
    EXPECT_FALSE(dialog->GetPreview().GetUpdateTimer().isActive());
    // If the mode change did not ask for a preview, the centre would keep its (30, 30, 50) and the
    // comparison with Chosen below would fail.
    Item<QComboBox>(*dialog, Dlg::IdMode).setCurrentIndex(2);
    Preview(*dialog);
    EXPECT_EQ(Centre(*dialog), Chosen & 0xFFFFFF);
    EXPECT_FALSE(dialog->GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgTQImgRedEyeTest, SlidersShowTheirValuesInTheirLabels) {
    // Built without Open, since the two slider fields have to be set before the dialog is shown.
    auto dialog = std::make_unique<Dlg>(eye);
    dialog->m_threshold = 75;
    dialog->m_lightness = -40;
    Show(*dialog);
    auto& threshold = Item<QSlider>(*dialog, Dlg::IdThreshold);
    auto& lightness = Item<QSlider>(*dialog, Dlg::IdLightness);
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IdThresholdValue).text(), u"75"_qs);
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IdLightnessValue).text(), u"-40"_qs);
    const struct {
        QSlider& slider;
        int minimum, maximum, tick;
    } ranges[] = {{threshold, 0, 255, 25}, {lightness, -100, 100, 20}};
    for (const auto& r : ranges) {
        EXPECT_EQ(r.slider.minimum(), r.minimum);
        EXPECT_EQ(r.slider.maximum(), r.maximum);
        EXPECT_EQ(r.slider.tickInterval(), r.tick);
    }
    // Gets the first preview over with, so that an active timer further down comes from the moved
    // slider and not from the opening.
    Preview(*dialog);
    // While the slider is held down, setValue also emits sliderMoved, as a drag with the mouse
    // does. The label and the preview request have to follow during the drag, not just after the
    // release.
    threshold.setSliderDown(true);
    threshold.setValue(128);
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IdThresholdValue).text(), u"128"_qs);
    EXPECT_TRUE(dialog->GetPreview().GetUpdateTimer().isActive());
    threshold.setSliderDown(false);
    // The second slider is changed without being held, which covers the plain value change as
    // well.
    lightness.setValue(55);
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IdLightnessValue).text(), u"55"_qs);
}

TEST_F(DlgTQImgRedEyeTest, TheChosenColourIsShownOnTheButtonAndInTheManualPreview) {
    auto dialog = Open(2);
    QColor offered;
    // Stands in for a colour dialog, so the click below returns without anyone answering. It notes
    // the colour it was offered, and the captured variable has to live as long as the button may
    // be clicked.
    dialog->SetColorChooser([&offered](const QColor& current, QWidget*) {
        offered = current;
        return QColor(Chosen);
    });
    Preview(*dialog);
    // With black as the colour the disc is expected to turn grey: its channel sum of 300 spread
    // evenly is 100 for each channel.
    EXPECT_EQ(Centre(*dialog), qRgb(100, 100, 100) & 0xFFFFFF);
    auto& button = Item<CColorButton>(*dialog, Dlg::IdColor);
    EXPECT_EQ(button.text(), u"Choose C&olor..."_qs);
    button.click();
    // The chooser has to start from the dialog's current colour, which is still the black that
    // Open set.
    EXPECT_EQ(offered, QColor(0, 0, 0));
    EXPECT_EQ(dialog->m_color, RGB(qRed(Chosen), qGreen(Chosen), qBlue(Chosen)));
    // The colour is held in two places, the dialog's field and the button's, and one click has to
    // bring both to the same value.
    EXPECT_EQ(button.m_clrColor, dialog->m_color);
    Preview(*dialog);
    // What the dialog shows: the chosen colour in the result pane, none in the unchanged one.
    const QImage shown = dialog->grab().toImage();
    // Counts the pixels of one pane that have exactly the chosen colour. The pane's corner is
    // mapped into the dialog, because the grabbed picture starts at the dialog's corner; this
    // takes one picture pixel per widget unit. QRect's bottom and right are inclusive, hence the
    // <= in the loops.
    const auto count = [&shown, &dialog](QWidget& pane) {
        const QRect area(pane.mapTo(dialog.get(), QPoint(0, 0)), pane.size());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == (Chosen & 0xFFFFFF) ? 1 : 0;
        return n;
    };
    // The disc has about 3.14 * 400 = 1257 pixels in the image, so a lower bound of 100 leaves
    // room for the scale at which the pane draws it.
    EXPECT_GT(count(dialog->GetPreview().GetResultPane()), 100);
    EXPECT_EQ(count(dialog->GetPreview().GetSourcePane()), 0);
    // A cancelled chooser changes nothing.
    dialog->SetColorChooser([](const QColor&, QWidget*) { return QColor(); });
    // The chooser now returns an invalid QColor, which stands for a cancelled choice, so the
    // colour from the first click has to survive.
    button.click();
    EXPECT_EQ(dialog->m_color, RGB(qRed(Chosen), qGreen(Chosen), qBlue(Chosen)));
}

// On show the three values are brought to the nearest allowed one: mode 7 to 2, threshold 999 to
// 255 and lightness -500 to -100.
TEST_F(DlgTQImgRedEyeTest, OkGivesTheControlsValuesAndOutOfRangeValuesAreHeldOnShow) {
    auto dialog = std::make_unique<Dlg>(eye);
    dialog->m_mode = 7;
    dialog->m_threshold = 999;
    dialog->m_lightness = -500;
    Show(*dialog);
    EXPECT_EQ(Item<QComboBox>(*dialog, Dlg::IdMode).currentIndex(), 2);
    EXPECT_EQ(Item<QSlider>(*dialog, Dlg::IdThreshold).value(), 255);
    EXPECT_EQ(Item<QLabel>(*dialog, Dlg::IdThresholdValue).text(), u"255"_qs);
    EXPECT_EQ(Item<QSlider>(*dialog, Dlg::IdLightness).value(), -100);
    // The new values differ both from the fields set at the start and from the held ones, so a
    // field that OK failed to write would be noticed.
    Item<QComboBox>(*dialog, Dlg::IdMode).setCurrentIndex(1);
    Item<QSlider>(*dialog, Dlg::IdThreshold).setValue(100);
    Item<QSlider>(*dialog, Dlg::IdLightness).setValue(-20);
    // Reset has no action: the values stay.
    dialog->GetResetButton().click();
    EXPECT_EQ(Item<QSlider>(*dialog, Dlg::IdThreshold).value(), 100);
    dialog->GetOkButton().click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_mode, 1);
    EXPECT_EQ(dialog->m_threshold, 100);
    EXPECT_EQ(dialog->m_lightness, -20);
}

TEST_F(DlgTQImgRedEyeTest, ABitmapWithoutAnImageEndsAsCancelledWithNothingPreviewed) {
    const LBitmap empty;
    // Passing the address makes Open use this bitmap without an image in place of the eye.
    auto dialog = Open(2, 0, &empty);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->GetPreview().GetResultPane().Bitmap().IsAllocated());
}

} // namespace
