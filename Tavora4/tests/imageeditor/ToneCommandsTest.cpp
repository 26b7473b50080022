// The tone and filter commands of the editor run their dialogs over the bitmap's own
// operations: the preview shows the change, OK makes it one undo step, Cancel changes
// nothing; resize and red eye removal run their own dialogs.
#include "AdjustDialogFixture.h"
#include "ImageViewFixture.h"
#include "ModalDialogAnswer.h"
#include "imageeditor/DlgBrightnessContrast.h"
#include "imageeditor/DlgHSL.h"
#include "imageeditor/DlgHiMidShadow.h"
#include "imageeditor/DlgTQImgMulti.h"
#include "imageeditor/DlgTQImgRedEye.h"
#include "imageeditor/DlgTqImgResize.h"
#include "imageeditor/TQImgToneOps.h"
#include "imageeditor/TQImgUndoManager.h"
#include "TQImgEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each channel may be off by up to 24, which leaves room for JPEG loss and for rounding in the
// colour conversions: for cyan (0, 255, 255) a pixel of (20, 240, 250) passes, and (30, 255, 255)
// fails on red alone.
bool Near(QRgb pixel, int r, int g, int b) {
    return std::abs(qRed(pixel) - r) <= 24 && std::abs(qGreen(pixel) - g) <= 24 && std::abs(qBlue(pixel) - b) <= 24;
}

// Each test builds its dialog on this one two-coloured bitmap and compares two panes of the
// preview: Result, which shows the change, and Unchanged, which has to keep the source's colours.
class ToneDialogPreviewTest : public AdjustDialogFixture {
protected:
    CTQImgToneOps tone;
    // Two flat halves split at x = 160, so a sample taken well away from the split has a known
    // colour even when the preview is scaled.
    LBitmap source = Generated([](int x, int) { return x < 160 ? qRgb(255, 0, 0) : qRgb(0, 80, 200); });
};

TEST_F(ToneDialogPreviewTest, TheEditorsOperationsChangeThePreviewsPixels) {
    // The hue slider counts 50 for half a turn, so 50 and -50 land on the same hue: red at 0
    // degrees becomes cyan at 180 either way.
    const struct {
        const char* what;
        uint32_t slider;
        int value;
        // A predicate rather than one expected colour, because the saturation row only fixes that
        // the three channels are equal and leaves the grey level open.
        std::function<bool(QRgb)> fits;
    } rows[] = {
        {"half a turn of the hue makes red cyan", CDlgHSL::IdHue, 50, [](QRgb c) { return Near(c, 0, 255, 255); }},
        {"no saturation leaves no colour", CDlgHSL::IdSaturation, -100,
         [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }},
        {"half a turn the other way makes red cyan too", CDlgHSL::IdHue, -50,
         [](QRgb c) { return Near(c, 0, 255, 255); }},
    };
    // Every row gets a new dialog on the same source, so one row's slider value never carries over
    // into the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CDlgHSL dialog(source, tone);
        Show(dialog);
        SliderOf(dialog, row.slider).setValue(row.value);
        Preview(dialog);
        // Read after Preview, since the slider value has to reach the preview image first; the
        // pixel at (10, 10) lies in the red half.
        const QRgb shown = Result(dialog).pixel(10, 10);
        EXPECT_TRUE(row.fits(shown)) << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown);
        // The other pane must still show the exact source red, which tells a change to the preview
        // apart from a change to the source.
        EXPECT_EQ(Unchanged(dialog).pixel(10, 10), qRgb(255, 0, 0));
    }
}

// The channels must match each other exactly, and only the common level has a margin: for level
// 128 the greys 126 to 130 pass, while (128, 128, 129) does not.
bool Grey(QRgb c, int level) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && std::abs(qRed(c) - level) <= 2;
}

// Compares channel by channel and lets equal values pass, because a channel already at 255 cannot
// rise. An unchanged pixel passes too, so the caller adds its own check that something grew.
bool NoDarker(QRgb before, QRgb after) {
    return qRed(after) >= qRed(before) && qGreen(after) >= qGreen(before) && qBlue(after) >= qBlue(before);
}

TEST_F(ToneDialogPreviewTest, BrightnessContrastGammaChangeThePreviewsPixels) {
    // The fixture's red and blue halves: (255, 0, 0) and (0, 80, 200), every sample's mean 89.
    const struct {
        const char* what;
        int brightness, contrast, gamma;
        // Chooses the level that contrast pulls towards: the fixed mid grey 128, or the picture's
        // own mean. Here that mean is (255 + 0 + 0 + 0 + 80 + 200) / 6 = 89, far enough from 128
        // for the two rows to tell the modes apart.
        bool histogramBased;
        std::function<bool(QRgb red, QRgb blue)> fits;
    } rows[] = {
        {"neutral values change no pixel", 0, 0, 100, false,
         [](QRgb red, QRgb blue) { return red == qRgb(255, 0, 0) && blue == qRgb(0, 80, 200); }},
        {"brightness adds white", 50, 0, 100, false,
         [](QRgb red, QRgb blue) {
             // Red's green channel and blue's red channel both start at 0, so a value above 60
             // there shows that light was added to all channels and not just scaled up.
             return NoDarker(qRgb(255, 0, 0), red) && qGreen(red) > 60 && NoDarker(qRgb(0, 80, 200), blue) &&
                    qRed(blue) > 60;
         }},
        {"no contrast flattens to mid grey", 0, -100, 100, false,
         [](QRgb red, QRgb blue) { return Grey(red, 128) && red == blue; }},
        {"no histogram-based contrast flattens to the mean", 0, -100, 100, true,
         [](QRgb red, QRgb blue) { return Grey(red, 89) && red == blue; }},
        {"a gamma above one lightens the middle levels only", 0, 0, 250, false,
         [](QRgb red, QRgb blue) {
             // A power curve keeps 0 and 255 where they are and lifts what lies between. At 2.5,
             // level 80 goes to about 160 and level 200 to about 231, so the limits 120 and 200
             // are passed with room to spare.
             return red == qRgb(255, 0, 0) && qRed(blue) == 0 && qGreen(blue) > 120 && qBlue(blue) > 200;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CDlgBrightnessContrast dialog(source, tone);
        // The values go in through the dialog's members before it is shown, so this covers the way
        // from the starting values to the pixels without moving a slider.
        dialog.m_brightness = row.brightness;
        dialog.m_contrast = row.contrast;
        dialog.m_gamma = row.gamma;
        dialog.m_histogramContrast = row.histogramBased ? 1 : 0;
        Show(dialog);
        Preview(dialog);
        const QRgb red = Result(dialog).pixel(10, 10);
        // Counted back from the result's own width, so the sample falls in the blue half whatever
        // size the preview has.
        const QRgb blue = Result(dialog).pixel(Result(dialog).width() - 10, 10);
        EXPECT_TRUE(row.fits(red, blue)) << qRed(red) << "," << qGreen(red) << "," << qBlue(red) << " / "
                                         << qRed(blue) << "," << qGreen(blue) << "," << qBlue(blue);
        EXPECT_EQ(Unchanged(dialog).pixel(10, 10), qRgb(255, 0, 0));
    }
}

TEST_F(ToneDialogPreviewTest, AutoLevelsStretchesTheLevelsOverTheFullRange) {
    // A grey ramp that leaves both ends of the range unused: x = 0 gives level 5 and x = 319 gives
    // 5 + 195 = 200. Auto levels has to move 5 to 0 and 200 to 255.
    const LBitmap ramp = Generated([](int x, int) {
        const int level = 5 + x * 195 / 319;
        return qRgb(level, level, level);
    });
    CDlgHiMidShadow dialog(ramp, tone);
    Show(dialog);
    // A click, unlike setChecked, also emits the button's clicked signal, so the dialog reacts as
    // it would to a user.
    static_cast<QCheckBox*>(CTQWnd::GetDlgItem(&dialog, CDlgHiMidShadow::IdAutoLevels))->click();
    Preview(dialog);
    const QImage& shown = Result(dialog);
    EXPECT_TRUE(Grey(shown.pixel(0, 10), 0)) << qRed(shown.pixel(0, 10));
    EXPECT_TRUE(Grey(shown.pixel(shown.width() - 1, 10), 255)) << qRed(shown.pixel(shown.width() - 1, 10));
    // The ramp's darkest level is still 5 in the other pane, so the stretch went to the result
    // only.
    EXPECT_EQ(qRed(Unchanged(dialog).pixel(0, 10)), 5);
}

// These tests send real commands to an opened document's view and then look at what the user would
// be left with: the bitmap, the undo list, the settings and the modified flag.
class ToneCommandsTest : public ImageViewFixture {
protected:
    // Runs the command while the test's answer handles its modal dialog.
    void RunWithDialog(CTQImageView* view, uint32_t id, const std::function<void(QDialog&)>& answer) {
        // The command does not return while its dialog is open, so the answer has to be handed
        // over beforehand. Each answer must end the dialog itself, by reject or by a click on OK.
        EXPECT_TRUE(AnswerModalDialog([&] { Command(view, id); }, answer)) << id;
    }
};

TEST_F(ToneCommandsTest, HueSaturationLightnessTurnsTheImageInOneUndoStep) {
    CTQImgDoc* document = Open(Picture(u"tone.jpg"_qs, {64, 48}));
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    EXPECT_TRUE(Enabled(view, CTQImgContainer::CmdBrightnessContrast));
    EXPECT_TRUE(Enabled(view, CTQImgContainer::CmdHueSaturation));
    // A deep copy, so that a later change to the bitmap's pixels cannot alter the image it is
    // compared with.
    const QImage before = view->GetImageWindow().Bitmap().Image().copy();
    // The cancelled run comes first: with the undo count proven to be 0 here, the count of 1 at
    // the end belongs to the confirmed command alone.
    RunWithDialog(view, CTQImgContainer::CmdBrightnessContrast, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(view->GetImageWindow().Bitmap().Image(), before);
    EXPECT_EQ(view->GetContainer().GetUndoManager().GetCount(), 0);
    RunWithDialog(view, CTQImgContainer::CmdHueSaturation, [](QDialog& dialog) {
        // The cast also checks that the command opened the right dialog. A failed ASSERT in here
        // leaves only this lambda, not the test around it.
        auto* hsl = dynamic_cast<CDlgHSL*>(&dialog);
        ASSERT_NE(hsl, nullptr);
        static_cast<QSlider*>(CTQWnd::GetDlgItem(hsl, CDlgHSL::IdHue))->setValue(50);
        hsl->GetOkButton().click();
    });
    const QImage after = view->GetImageWindow().Bitmap().Image();
    // The samples lie in the picture's red and blue areas, away from their edges, where JPEG blurs
    // colours. Half a turn of the hue gives each its complement: red becomes cyan and blue becomes
    // yellow.
    const QRgb red = after.pixel(5, 5);
    const QRgb blue = after.pixel(60, 40);
    EXPECT_TRUE(Near(red, 0, 255, 255)) << qRed(red) << "," << qGreen(red) << "," << qBlue(red);
    EXPECT_TRUE(Near(blue, 255, 255, 0)) << qRed(blue) << "," << qGreen(blue) << "," << qBlue(blue);
    EXPECT_EQ(view->GetContainer().GetUndoManager().GetCount(), 1);
}

TEST_F(ToneCommandsTest, ToneCommandsOpenWithTheirSettingsAndStoreWhatOkConfirms) {
    using S = CTQImgSettings;
    const struct {
        uint32_t id;
        const char16_t* label;
        // Pointers to members let one loop write and read different settings for each command. The
        // lists fields, remembered, controls and confirmed run in parallel by index, so a new row
        // needs the same number of entries in all four.
        std::vector<int32_t S::*> fields;
        std::vector<int32_t> remembered;
        // The sliders showing the fields in order; 0 for the check box.
        std::vector<uint32_t> controls;
        // The one slider the answer moves. In confirmed only its field differs from remembered;
        // the others must come through the dialog as they were.
        uint32_t moved;
        int value;
        std::vector<int32_t> confirmed;
        // Rebuilds the result by calling the bitmap's operations directly, and returns the status
        // of the last one; the earlier ones are checked inside.
        std::function<int(LBitmap&)> expected;
    } rows[] = {
        {CTQImgContainer::CmdBrightnessContrast, u"Brightness, Contrast, Gamma",
         {&S::Brightness, &S::Contrast, &S::Gamma, &S::HistoContrast}, {10, 20, 120, 1},
         {CDlgBrightnessContrast::IdBrightness, CDlgBrightnessContrast::IdContrast, CDlgBrightnessContrast::IdGamma,
          0},
         CDlgBrightnessContrast::IdBrightness, -20, {-20, 20, 120, 1},
         [](LBitmap& b) {
             // Slider values are passed on in tenths: brightness -20 becomes -200 and contrast 20
             // becomes 200, while gamma 120 goes in as it is. The remembered HistoContrast of 1 is
             // why HistoContrast is called here.
             EXPECT_EQ(b.ChangeIntensity(-200), LBase::Success);
             EXPECT_EQ(b.HistoContrast(200), LBase::Success);
             return b.GammaCorrect(120);
         }},
        {CTQImgContainer::CmdHueSaturation, u"Hue, Saturation, Lightness",
         {&S::Hue, &S::Saturation, &S::Lightness}, {0, -30, 10},
         {CDlgHSL::IdHue, CDlgHSL::IdSaturation, CDlgHSL::IdLightness}, CDlgHSL::IdHue, 25, {25, -30, 10},
         [](LBitmap& b) {
             // Hue is turned into degrees, 25 * 360 / 100 = 90, while saturation -30 and lightness
             // 10 are multiplied by ten. The calls stand in the order hue, saturation, lightness,
             // since another order can round and clip to other pixels.
             EXPECT_EQ(b.ChangeHue(90), LBase::Success);
             EXPECT_EQ(b.ChangeSaturation(-300), LBase::Success);
             return b.ChangeIntensity(100);
         }},
    };
    CTQImgDoc* document = Open(Picture(u"settings.jpg"_qs, {64, 48}));
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    CTQImgContainer& container = view->GetContainer();
    // Both rows work on the same document, so the undo list keeps growing: one step after the
    // first row, two after the second.
    int steps = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Written before the command runs, because the dialog is expected to open with these
        // values.
        for (size_t i = 0; i < row.fields.size(); ++i)
            container.GetSettings().*row.fields[i] = row.remembered[i];
        // Taken from the view before the dialog changes it. The second row therefore starts from
        // the first row's result, not from the opened file.
        LBitmap expected = view->GetImageWindow().Bitmap();
        ASSERT_EQ(row.expected(expected), LBase::Success);
        RunWithDialog(view, row.id, [&row](QDialog& dialog) {
            for (size_t i = 0; i < row.controls.size(); ++i) {
                QWidget* control = CTQWnd::GetDlgItem(&dialog, row.controls[i] ? row.controls[i]
                                                                               : CDlgBrightnessContrast::IdHistogramBased);
                // The control's real type decides how it is compared: a slider by its value, a
                // check box by whether the setting is non-zero. A missing control, or one of
                // another type, ends in the failure branch.
                if (auto* slider = qobject_cast<QSlider*>(control))
                    EXPECT_EQ(slider->value(), row.remembered[i]) << i;
                else if (auto* check = qobject_cast<QCheckBox*>(control))
                    EXPECT_EQ(check->isChecked(), row.remembered[i] != 0) << i;
                else
                    ADD_FAILURE() << "no control " << i;
            }
            static_cast<QSlider*>(CTQWnd::GetDlgItem(&dialog, row.moved))->setValue(row.value);
            // Both commands' dialogs share this base, so OK can be pressed without knowing which
            // of the two is open.
            static_cast<CDlgImgAdjustBase&>(dialog).GetOkButton().click();
        });
        // An exact comparison is possible because both sides apply the same operations to the same
        // pixels, so no tolerance for JPEG is needed.
        EXPECT_EQ(view->GetImageWindow().Bitmap().Image(), expected.Image());
        EXPECT_EQ(container.GetUndoManager().GetCount(), ++steps);
        ASSERT_NE(container.GetUndoManager().GetLast(), nullptr);
        EXPECT_EQ(container.GetUndoManager().GetLast()->GetLabel(), QString::fromUtf16(row.label));
        // A separate object loaded from the store shows that OK also saved the values, beyond
        // changing the container's settings in memory.
        CTQImgSettings stored;
        stored.Load();
        for (size_t i = 0; i < row.fields.size(); ++i) {
            EXPECT_EQ(container.GetSettings().*row.fields[i], row.confirmed[i]) << i;
            EXPECT_EQ(stored.*row.fields[i], row.confirmed[i]) << i;
        }
    }
}

TEST_F(ToneCommandsTest, FilterCommandsRunTheMultiValueDialogInOneUndoStep) {
    CTQImgDoc* document = Open(Picture(u"filters.jpg"_qs, {64, 48}));
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    CTQImgContainer& container = view->GetContainer();
    // Checks only that the commands can be chosen on this image; the rows further down run three
    // filters through their dialogs.
    for (const uint32_t id : {33016u, 33020u, 33024u, 33028u, 33033u, 34262u, 34263u, 34264u})
        EXPECT_TRUE(Enabled(view, id)) << id;
    const QImage before = view->GetImageWindow().Bitmap().Image().copy();
    RunWithDialog(view, CTQImgContainer::CmdSharpen, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(view->GetImageWindow().Bitmap().Image(), before);
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);

    const struct {
        uint32_t id;
        uint32_t slider;
        int value;
        const char16_t* label;
        // Reads the setting that the moved slider feeds. For Unsharp Masking that is the dialog's
        // third value, which ends up in UnsharpThreshold.
        std::function<int32_t(const CTQImgSettings&)> stored;
    } rows[] = {
        {CTQImgContainer::CmdSharpen, CDlgTQImgMulti::IdValue1, 60, u"Sharpen", [](auto& s) { return s.Sharpen; }},
        {CTQImgContainer::CmdMosaic, CDlgTQImgMulti::IdValue1, 8, u"Mosaic", [](auto& s) { return s.Mosaic; }},
        {CTQImgContainer::CmdUnsharpMask, CDlgTQImgMulti::IdValue3, 40, u"Unsharp Masking",
         [](auto& s) { return s.UnsharpThreshold; }},
    };
    int steps = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        RunWithDialog(view, row.id, [&row](QDialog& dialog) {
            // The three filters share one dialog class and differ in which value sliders they use,
            // so the slider's id comes from the row.
            auto* multi = dynamic_cast<CDlgTQImgMulti*>(&dialog);
            ASSERT_NE(multi, nullptr);
            static_cast<QSlider*>(CTQWnd::GetDlgItem(multi, row.slider))->setValue(row.value);
            multi->GetOkButton().click();
        });
        EXPECT_EQ(container.GetUndoManager().GetCount(), ++steps);
        ASSERT_NE(container.GetUndoManager().GetLast(), nullptr);
        EXPECT_EQ(container.GetUndoManager().GetLast()->GetLabel(), QString::fromUtf16(row.label));
        EXPECT_EQ(row.stored(container.GetSettings()), row.value);
    }
    // The rows build on one another's pixels, so this compares the sum of all three filters with
    // the opened picture.
    EXPECT_NE(view->GetImageWindow().Bitmap().Image(), before);
}

TEST_F(ToneCommandsTest, TheCompositeCommandsOfferTheirDialogsOnAColourImage) {
    CTQImgDoc* document = Open(Picture(u"none.jpg"_qs, {32, 32}));
    ASSERT_NE(document, nullptr);
    // Only the enabled state is asked for; no dialog opens here.
    for (const uint32_t id : {CTQImgContainer::CmdResize, CTQImgContainer::CmdRedEye, CTQImgContainer::CmdFramer,
                              CTQImgContainer::CmdBorderMask})
        EXPECT_TRUE(Enabled(ViewOf(document), id)) << id;
}

TEST_F(ToneCommandsTest, ResizeThroughItsDialogSizesTheImageOrSetsAResolutionThatIsSavedAndReadBack) {
    CTQImgDoc* document = Open(Picture(u"resize.jpg"_qs, {64, 48}));
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    CTQImgContainer& container = view->GetContainer();
    ASSERT_TRUE(Enabled(view, CTQImgContainer::CmdResize));
    const QImage before = view->GetImageWindow().Bitmap().Image().copy();
    RunWithDialog(view, CTQImgContainer::CmdResize, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_FALSE(document->IsModified());

    // Writes into the spin box's inner line edit, so the value takes the path of typed text
    // instead of setValue. The edit is looked up as a child because QSpinBox keeps its own
    // accessor protected.
    const auto spinText = [](QDialog& dialog, uint32_t id, const QString& text) {
        auto* spin = dynamic_cast<QSpinBox*>(CTQWnd::GetDlgItem(&dialog, id));
        ASSERT_NE(spin, nullptr) << id;
        spin->findChild<QLineEdit*>()->setText(text);
    };
    RunWithDialog(view, CTQImgContainer::CmdResize, [&spinText](QDialog& dialog) {
        ASSERT_NE(dynamic_cast<CDlgTqImgResize*>(&dialog), nullptr);
        // The mode is chosen before the number is entered, and OK then applies the field that
        // belongs to that mode.
        static_cast<QRadioButton*>(CTQWnd::GetDlgItem(&dialog, CDlgTqImgResize::IdDpiMode))->setChecked(true);
        spinText(dialog, CDlgTqImgResize::IdDpi, u"300"_qs);
        static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgTqImgResize::IdOk))->click();
    });
    const LBitmap& resolved = view->GetImageWindow().Bitmap();
    // Setting a resolution must not resample. QImage's comparison looks at size, format and pixels
    // but not at resolution, so the next check covers that on its own.
    EXPECT_EQ(resolved.Image(), before);
    EXPECT_EQ(std::pair(resolved.GetXResolution(), resolved.GetYResolution()), std::pair(300, 300));
    // A new resolution alone counts as a change: it takes an undo step and marks the document
    // modified although no pixel differs.
    EXPECT_EQ(container.GetUndoManager().GetCount(), 1);
    EXPECT_EQ(container.GetUndoManager().GetLast()->GetLabel(), u"Resize"_qs);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(container.GetSettings().Type, CDlgTqImgResize::ModeDpi);

    // The formats store resolution differently, so each needs its own round trip. PNG counts whole
    // pixels per metre: 300 dpi is written as 11811, which reads back as 299.9994 and must be
    // rounded, not cut, to give 300.
    for (const QString& name : {u"saved.jpg"_qs, u"saved.tif"_qs, u"saved.png"_qs}) {
        const QString saved = m_files.Folder() + u'/' + name;
        ASSERT_TRUE(document->OnSaveDocument(saved)) << name.toStdString();
        const CTQImgEngine engine;
        CTQImgBitmap read;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(saved, read, info, CTQImgEngine::SLoadFileInfo(), 0, 1, 0, 0), 10001u);
        EXPECT_EQ(std::pair(read.GetXResolution(), read.GetYResolution()), std::pair(300, 300)) << name.toStdString();
    }

    RunWithDialog(view, CTQImgContainer::CmdResize, [&spinText](QDialog& dialog) {
        static_cast<QRadioButton*>(CTQWnd::GetDlgItem(&dialog, CDlgTqImgResize::IdPixelMode))->setChecked(true);
        spinText(dialog, CDlgTqImgResize::IdPixelWidth, u"32"_qs);
        static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgTqImgResize::IdOk))->click();
    });
    const LBitmap& sized = view->GetImageWindow().Bitmap();
    // Only the width was entered. The height follows from the proportions: 48 * 32 / 64 = 24.
    EXPECT_EQ(QSize(sized.GetWidth(), sized.GetHeight()), QSize(32, 24));
    // The resolution stays with the pixels.
    EXPECT_EQ(sized.GetXResolution(), 300);
    EXPECT_EQ(container.GetUndoManager().GetCount(), 2);
}

TEST_F(ToneCommandsTest, RedEyeRemovalThroughItsDialogTurnsTheSelectedRedToTheChosenColour) {
    CTQImgDoc* document = Open(Picture(u"eye.jpg"_qs, {64, 48}));
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    CTQImgContainer& container = view->GetContainer();
    ASSERT_TRUE(Enabled(view, CTQImgContainer::CmdRedEye));
    // Both images are brought to the same format, so the samples before and after can be compared
    // as plain values.
    const QImage before = view->GetImageWindow().Bitmap().Image().convertToFormat(QImage::Format_RGB32);
    // Over the red quarter's lower right corner and the blue beside it.
    const QRect selected(16, 12, 32, 24);
    // The selection must stand before the command runs, since the removal is limited to it. It
    // covers x 16 to 47 and y 12 to 35.
    ASSERT_EQ(view->GetImageWindow().XorRgnRect(selected), LBase::Success);
    RunWithDialog(view, CTQImgContainer::CmdRedEye, [](QDialog& dialog) {
        auto* redEye = dynamic_cast<CDlgTQImgRedEye*>(&dialog);
        ASSERT_NE(redEye, nullptr);
        static_cast<QComboBox*>(CTQWnd::GetDlgItem(redEye, CDlgTQImgRedEye::IdMode))->setCurrentIndex(2);
        static_cast<QSlider*>(CTQWnd::GetDlgItem(redEye, CDlgTQImgRedEye::IdThreshold))->setValue(60);
        static_cast<QSlider*>(CTQWnd::GetDlgItem(redEye, CDlgTQImgRedEye::IdLightness))->setValue(0);
        // The colour is set straight on the dialog, before OK takes it over. Black has no hue of
        // its own, which is why the red is expected to turn grey.
        redEye->m_color = RGB(0, 0, 0);
        redEye->GetOkButton().click();
    });
    const QImage after = view->GetImageWindow().Bitmap().Image().convertToFormat(QImage::Format_RGB32);
    // Both points lie where the selection and the red quarter overlap, x 16 to 31 and y 12 to 23.
    // A difference of 1 between channels is allowed for rounding.
    for (const QPoint at : {QPoint(20, 16), QPoint(28, 20)}) {
        // Red inside the selection becomes grey of its own lightness.
        const QRgb p = after.pixel(at);
        EXPECT_TRUE(std::abs(qRed(p) - qGreen(p)) <= 1 && std::abs(qGreen(p) - qBlue(p)) <= 1)
            << qRed(p) << "," << qGreen(p) << "," << qBlue(p);
    }
    // Blue inside it, and red outside it, stay.
    EXPECT_EQ(after.pixel(40, 30), before.pixel(40, 30));
    // This point is as red as the changed ones but lies left of and above the selection's corner
    // at (16, 12), so only the selection can have kept it.
    EXPECT_EQ(after.pixel(5, 5), before.pixel(5, 5));
    EXPECT_EQ(container.GetUndoManager().GetCount(), 1);
    EXPECT_EQ(container.GetUndoManager().GetLast()->GetLabel(), u"Red Eye Removal"_qs);
    // OK also stores the dialog's choices: the list index 2 becomes the mode, and the slider's 60
    // the threshold.
    EXPECT_EQ(container.GetSettings().RedEyeMode, 2);
    EXPECT_EQ(container.GetSettings().RedEyeThreshold, 60);
    EXPECT_TRUE(document->IsModified());
}

} // namespace
