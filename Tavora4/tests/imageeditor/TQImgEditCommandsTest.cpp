// The editing commands: each row's enabled rule, undo label and operation with the values
// its dialog gave, the settings it remembers, and what a cancel or a failure leaves.
#include "ImageEditFixture.h"
#include "LBitmapPalette.h"
#include "UserLocaleGuard.h"
#include "imageeditor/ITQImgCommandDialogs.h"

#include <functional>
#include <optional>

namespace {

using C = CTQImgContainer;

// Dialogs that answer with fixed values, or Cancel, and remember what they were asked.
class FakeDialogs : public ITQImgCommandDialogs {
public:
    // The question is recorded before the cancel check, so a test can cancel a command and still
    // read what the dialog was asked. Slot 0 stays as the container filled it, because the answers
    // go into slots 1 to 3.
    bool RunMultiValue(QWidget*, const LBitmap&, MultiValueRecord& record) override {
        asked.push_back(record);
        if (cancel)
            return false;
        // All three slots are overwritten even for a command with one value. The unused ones get
        // the zeros that a short assignment such as values = {8} leaves in the array.
        for (size_t i = 0; i < 3; ++i)
            record[i + 1] = values[i];
        return true;
    }
    // The answers are written into v even on Cancel, so the container must go by the returned
    // bool. A container that stored v first would be caught by the cancel test.
    bool RunBrightnessContrast(QWidget*, const LBitmap&, SBrightnessContrast& v) override {
        v = {values[0], values[1], values[2], values[3]};
        return !cancel;
    }
    bool RunHsl(QWidget*, const LBitmap&, SHsl& v) override {
        v = {values[0], values[1], values[2]};
        return !cancel;
    }
    // Both refuse without touching their arguments, which the caller sees as a Cancel. A test that
    // needs one of these commands to go through has to give it a real answer here first.
    bool RunColorCombine(QWidget*, int, LBitmap::Planes&, int&) override { return false; }
    bool RunCombine(QWidget*, LBitmap&) override { return false; }

    std::array<int32_t, 4> values{};
    bool cancel = false;
    std::vector<MultiValueRecord> asked;
};

// A 64 x 48 picture with a frame of 6 pixels in one colour, so that every filter and the
// trim have something to change.
LBitmap Framed(int bits) {
    // The inner picture covers x 6 to 57 and y 6 to 41, which is 52 x 36 pixels. Its green is y *
    // 5, at most 205, so each inner pixel differs from the frame's 250 by at least 45. That margin
    // keeps a trim with a tolerance of 10 from eating into the picture; keep it if the formula
    // changes.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(250, 250, 250));
    for (int y = 6; y < 42; ++y)
        for (int x = 6; x < 58; ++x)
            image.setPixel(x, y, qRgb(x * x % 256, y * 5, (x * y) % 256));
    LBitmap bitmap;
    // EXPECT is used because ASSERT macros return without a value and so compile only in void
    // functions.
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    // Depth 8 means a grey picture here, not one with a colour palette. The enabled rules in the
    // command table count on this for Grayscale.
    if (bits == 8)
        EXPECT_EQ(bitmap.GrayScale(8), LBase::Success);
    else
        EXPECT_EQ(bitmap.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
    return bitmap;
}

// The two-colour command is expected to use the fixed palette, while 4, 16 and 256 colours use an
// optimized one.
constexpr int kFixedDithered = LBitmapPalette::FixedPalette | LBitmapPalette::FloydSteinberg;
constexpr int kOptimizedDithered = LBitmapPalette::OptimizedPalette | LBitmapPalette::FloydSteinberg;

} // namespace

class TQImgEditCommandsTest : public ImageEditFixture {
protected:
    void SetUp() override {
        ImageEditFixture::SetUp();
        // The container gets a pointer to the fake, so a test can change the answers or the cancel
        // flag at any time before it sends the next command.
        container.SetCommandDialogs(&dialogs);
    }
    FakeDialogs dialogs;
};

// Each row carries a reference operation that is run directly on a second copy of the same
// picture. The command passes if the container shows the same pixels, so the rows also pin how
// dialog values are scaled before they reach the bitmap.
TEST_F(TQImgEditCommandsTest, EveryCommandRunsItsOperationAsOneNamedStep) {
    struct SRow {
        uint32_t id;
        std::array<int32_t, 4> values;   // what the dialog answers
        const char16_t* label;           // the Undo item's step name after the command
        std::array<bool, 3> enabled;     // on 24-bit, grey and 32-bit pictures
        std::function<int(LBitmap&)> expected;
        // Paired with values by index, so the order is that of the dialog and not of the bitmap
        // call. Emboss answers {300, 2} for depth and direction, while the operation is called as
        // Emboss(2, 300).
        std::vector<int32_t CTQImgSettings::*> fields;  // the settings the values went into
    };
    using S = CTQImgSettings;
    const std::array<bool, 3> always{true, true, true};
    // Several dialog values are scaled on the way to the operation: Sharpen 40 becomes 400, Soften
    // 30 becomes -300, and the motion blur angle 45 becomes 4500. Others, such as Posterize and
    // Mosaic, go through unchanged.
    const SRow rows[] = {
        {C::CmdMirror, {}, u"Mirror", always, [](LBitmap& b) { return b.Reverse(); }, {}},
        {C::CmdFlip, {}, u"Flip", always, [](LBitmap& b) { return b.Flip(); }, {}},
        {C::CmdRotateLeft, {}, u"Rotate", always, [](LBitmap& b) { return b.Rotate(-9000, 5, 0); }, {}},
        {C::CmdRotateRight, {}, u"Rotate", always, [](LBitmap& b) { return b.Rotate(9000, 5, 0); }, {}},
        {C::CmdGrayScale, {}, u"Grayscale", {true, false, true}, [](LBitmap& b) { return b.GrayScale(8); }, {}},
        {C::CmdTrueColor24, {}, u"Color Resolution", {false, true, true},
         [](LBitmap& b) { return b.ColorRes(24, LBitmapBase::OrderBGR); }, {}},
        {C::CmdTrueColor32, {}, u"Color Resolution", {true, true, false},
         [](LBitmap& b) { return b.ColorRes(32, LBitmapBase::OrderBGR); }, {}},
        {C::CmdTwoColors, {}, u"Color Resolution", always,
         [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 1, LBitmapBase::OrderBGR, kFixedDithered); }, {}},
        {C::CmdFourColors, {}, u"Color Resolution", always,
         [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 2, LBitmapBase::OrderBGR, kOptimizedDithered); }, {}},
        {C::CmdSixteenColors, {}, u"Color Resolution", always,
         [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 4, LBitmapBase::OrderBGR, kOptimizedDithered); }, {}},
        {C::CmdPalette256, {}, u"Color Resolution", {true, false, true},
         [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, kOptimizedDithered); }, {}},
        {C::CmdHighColor, {}, u"Color Resolution", always,
         [](LBitmap& b) { return b.ColorRes(16, LBitmapBase::OrderBGR); }, {}},
        {C::CmdWebPalette, {}, u"Color Resolution", always,
         [](LBitmap& b) {
             // The result is 8 bits deep like that of the 256-colour command, yet this command
             // stays enabled on the 8-bit picture.
             return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::WebPalette | LBitmapPalette::FloydSteinberg);
         },
         {}},
        {C::CmdInvert, {}, u"Invert", always, [](LBitmap& b) { return b.Invert(); }, {}},
        {C::CmdEqualize, {}, u"Histogram Equalize", always, [](LBitmap& b) { return b.HistoEqualize(1); }, {}},
        {C::CmdStretch, {}, u"Histogram Stretch", always, [](LBitmap& b) { return b.StretchIntensity(); }, {}},
        {C::CmdAddNoise, {217, 3}, u"Add Noise", always, [](LBitmap& b) { return b.AddNoise(217, 3); },
         {&S::Noise, &S::NoiseChannel}},
        {C::CmdPosterize, {8}, u"Posterize", always, [](LBitmap& b) { return b.Posterize(8); }, {&S::Posterize}},
        {C::CmdSolarize, {100}, u"Solarize", always, [](LBitmap& b) { return b.Solarize(100); }, {&S::Solarize}},
        {C::CmdMosaic, {5}, u"Mosaic", always, [](LBitmap& b) { return b.Mosaic(5); }, {&S::Mosaic}},
        {C::CmdOilify, {3}, u"Oil Paiting Effect", always, [](LBitmap& b) { return b.Oilify(3); }, {&S::Oilify}},
        {C::CmdSharpen, {40}, u"Sharpen", always, [](LBitmap& b) { return b.Sharpen(400); }, {&S::Sharpen}},
        {C::CmdSoften, {30}, u"Soften", always, [](LBitmap& b) { return b.Sharpen(-300); }, {&S::Soften}},
        {C::CmdUnsharpMask, {150, 2, 4}, u"Unsharp Masking", always,
         [](LBitmap& b) { return b.UnsharpMask(150, 2, 4, LBitmap::ColorSpaceRGB); },
         {&S::UnsharpAmount, &S::UnsharpRadius, &S::UnsharpThreshold}},
        {C::CmdBlur, {14}, u"Blur", always, [](LBitmap& b) { return b.AverageFilter(2); }, {&S::Blur}},
        {C::CmdGaussianBlur, {3}, u"Gaussian Blur", always, [](LBitmap& b) { return b.GaussianFilter(3); },
         {&S::GaussianBlur}},
        {C::CmdMotionBlur, {5, 45, 1}, u"Motion Blur", always, [](LBitmap& b) { return b.MotionBlur(5, 4500, true); },
         {&S::MotionBlurVal, &S::MotionBlurRadius, &S::MotionBlurMode}},
        {C::CmdRemoveNoise, {3}, u"Remove Noise", always, [](LBitmap& b) { return b.RemoveNoise(3); },
         {&S::RemoveNoise}},
        {C::CmdIntensityDetect, {50, 200}, u"Intensity Detect", always,
         [](LBitmap& b) { return b.IntensityDetect(50, 200); }, {&S::IntensityDetectLow, &S::IntensityDetectHi}},
        {C::CmdEmboss, {300, 2}, u"Emboss", always, [](LBitmap& b) { return b.Emboss(2, 300); },
         {&S::EmbossDepth, &S::EmbossDirection}},
        {C::CmdAutoTrim, {10}, u"Auto Trim", always, [](LBitmap& b) { return b.AutoTrim(10); }, {&S::AutoTrim}},
        {C::CmdBrightnessContrast, {10, 20, 120, 0}, u"Brightness, Contrast, Gamma", always,
         [](LBitmap& b) {
             // The stages run on each other's results, so their order is part of the expectation.
             // Brightness 10 and contrast 20 are multiplied by ten, gamma 120 is passed as it is,
             // and the fourth value of 0 adds no stage.
             EXPECT_EQ(b.ChangeIntensity(100), LBase::Success);
             EXPECT_EQ(b.ChangeContrast(200), LBase::Success);
             return b.GammaCorrect(120);
         },
         {&S::Brightness, &S::Contrast, &S::Gamma, &S::HistoContrast}},
        {C::CmdHueSaturation, {25, 10, -10}, u"Hue, Saturation, Lightness", always,
         [](LBitmap& b) {
             // Hue is scaled by 3.6, so 25 becomes 90. Saturation 10 and lightness -10 are
             // multiplied by ten, and lightness is applied last through the intensity change.
             EXPECT_EQ(b.ChangeHue(90), LBase::Success);
             EXPECT_EQ(b.ChangeSaturation(100), LBase::Success);
             return b.ChangeIntensity(-100);
         },
         {&S::Hue, &S::Saturation, &S::Lightness}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.id);
        // The order must match the three flags in enabled: 24-bit, grey, 32-bit.
        const int depths[] = {24, 8, 32};
        for (size_t d = 0; d < 3; ++d) {
            Show(Framed(depths[d]));
            EXPECT_EQ(Update(row.id).IsEnabled(), row.enabled[d]) << depths[d];
        }
        // The command always runs on the 24-bit picture, even where the row says it is disabled
        // there. True Color 24 is such a row, and it must still add a step and mark the document
        // as modified.
        Show(Framed(24));
        // The operation works in place, so the expectation needs a picture of its own, built the
        // same way as the one shown.
        LBitmap expected = Framed(24);
        ASSERT_EQ(row.expected(expected), LBase::Success);
        dialogs.values = row.values;
        host.modified = false;
        // The count is taken after the picture is shown and compared as a difference, so the check
        // doesn't depend on what earlier rows left in the undo list.
        const int steps = container.GetUndoManager().GetCount();
        Command(row.id);
        EXPECT_EQ(Shown(), expected.Image());
        EXPECT_EQ(Shown().format(), expected.Image().format());
        EXPECT_EQ(container.GetUndoManager().GetCount(), steps + 1);
        EXPECT_EQ(UndoItem().Text(), u"&Undo %1\tCtrl+Z"_qs.arg(QString::fromUtf16(row.label)));
        EXPECT_TRUE(host.modified);
        // A fresh object is loaded from the store, apart from the container's live settings. The
        // loop below checks both: the live value must match at once, and the stored one must match
        // for every command except Add Noise, where it must still differ.
        CTQImgSettings stored;
        stored.Load();
        for (size_t i = 0; i < row.fields.size(); ++i) {
            EXPECT_EQ(container.GetSettings().*row.fields[i], row.values[i]) << i;
            // Add Noise keeps its values until the window closes.
            EXPECT_EQ(stored.*row.fields[i] == row.values[i], row.id != C::CmdAddNoise) << i;
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(TQImgEditCommandsTest, TheMultiValueDialogGetsTheKindTheValuesAndTheRanges) {
    container.GetSettings().MotionBlurVal = 7;
    container.GetSettings().MotionBlurRadius = 30;
    container.GetSettings().MotionBlurMode = 1;
    // Cancelling keeps the motion blur itself from running; the fake has already kept the record
    // by then.
    dialogs.cancel = true;
    Command(C::CmdMotionBlur);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // Slot 0 is the kind, slots 1 to 3 are the values 7, 30 and 1 just put into the settings, and
    // the record ends with three pairs of 0 and 100.
    EXPECT_EQ(dialogs.asked[0], (ITQImgCommandDialogs::MultiValueRecord{6, 7, 30, 1, 0, 0, 0, 0, 100, 0, 100, 0, 100}));
}

TEST_F(TQImgEditCommandsTest, ACancelledDialogChangesNothing) {
    const QImage start = Shown();
    const CTQImgSettings before = container.GetSettings();
    dialogs.cancel = true;
    // The brightness and hue fakes hand these nines back even though they report Cancel, so a
    // container that ignored the result would change its settings or the picture.
    dialogs.values = {9, 9, 9, 9};
    for (const uint32_t id : {C::CmdPosterize, C::CmdBrightnessContrast, C::CmdHueSaturation, C::CmdAutoTrim})
        Command(id);
    EXPECT_EQ(Shown(), start);
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_EQ(container.GetSettings().Posterize, before.Posterize);
    EXPECT_EQ(container.GetSettings().Brightness, before.Brightness);
    EXPECT_FALSE(host.modified);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TQImgEditCommandsTest, AFailureInTheLastStageLeavesTheImageAsItWas) {
    Show(PictureAt(24));
    const QImage start = Shown();
    // Both starting states are tried because a failed command must neither set the modified flag
    // nor clear one that was already set.
    for (const bool modified : {false, true}) {
        host.modified = modified;
        boxes.clear();
        // Brightness and contrast succeed, the gamma of 0 is refused.
        dialogs.values = {20, 30, 0, 0};
        // Two stages have changed pixels by the time the gamma is refused, so the container has to
        // bring the old image back and also withdraw the step it began, with no temporary copy
        // left behind.
        Command(C::CmdBrightnessContrast);
        EXPECT_EQ(Shown(), start);
        EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
        EXPECT_EQ(container.PendingSteps(), 0);
        EXPECT_EQ(host.modified, modified);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(TempCopies().isEmpty());
    }
}

TEST_F(TQImgEditCommandsTest, ResultsMapToTheEnginesCodes) {
    struct SCase {
        int kit;
        uint32_t code;
        bool shown;
    };
    // Success and a cancel by the user have fixed codes and stay silent. Another error gets its
    // code from the engine's mapping and shows a box.
    const SCase cases[] = {
        {LBase::Success, 10001, false},
        {C::KitCancelled, 10010, false},
        {LBase::ErrorNoMemory, CTQImgEngine::MapVOVAErrorCode(LBase::ErrorNoMemory), true},
    };
    for (const SCase& c : cases) {
        boxes.clear();
        EXPECT_EQ(container.CheckResult(c.kit, true), c.code) << c.kit;
        ASSERT_EQ(boxes.size(), c.shown ? 1u : 0u) << c.kit;
        if (c.shown) {
            EXPECT_EQ(boxes[0].help, 19u);
            EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONERROR);
        }
        // With false as the second argument no box may appear, not even for the memory error.
        boxes.clear();
        container.CheckResult(c.kit, false);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(TQImgEditCommandsTest, AutoTrimFitsTheTrimmedImageAndItsUndoFitsTheFrameAgain) {
    Show(Framed(24));
    dialogs.values = {10};
    Command(C::CmdAutoTrim);
    // The frame of 6 pixels goes on both sides: 64 - 12 = 52, and 48 - 12 = 36 for the height.
    EXPECT_EQ(Vova().Bitmap().GetWidth(), 52);
    EXPECT_EQ(Vova().Bitmap().GetHeight(), 36);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "fit centred"), host.calls.end());
    // Cleared so that the exact comparison below sees only what the undo calls: a single plain
    // fit, not the centred one of the trim.
    host.calls.clear();
    Command(CTQImgUndoManager::CmdEditUndo);
    EXPECT_EQ(Vova().Bitmap().GetWidth(), 64);
    EXPECT_EQ(host.calls, std::vector<std::string>{"fit"});
}

TEST_F(TQImgEditCommandsTest, OperationsOnASelectionChangeOnlyItsPixels) {
    for (const uint32_t id : {uint32_t(C::CmdInvert), uint32_t(C::CmdSharpen), uint32_t(C::CmdPosterize)}) {
        Show(Framed(24));
        LBitmapRgn ellipse;
        // The mask has the size of the whole picture, and the ellipse fills a 40 x 30 box in it,
        // roughly 940 pixels.
        ASSERT_EQ(ellipse.SetEllipse(QSize(64, 48), QRect(10, 8, 40, 30)), LBase::Success);
        ASSERT_EQ(Vova().SetRgn(ellipse), LBase::Success);
        const QImage before = Shown();
        // Posterize gets 2 levels and Sharpen 80, strong enough to change many pixels. Invert asks
        // no dialog and ignores the value.
        dialogs.values = {id == C::CmdPosterize ? 2 : 80};
        Command(id);
        int inside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool same = Shown().pixel(x, y) == before.pixel(x, y);
                if (!ellipse.IsPtInRgn(x, y)) {
                    ASSERT_TRUE(same) << id << " at " << x << "," << y;
                }
                // Counts changed pixels. Those outside the ellipse have just been asserted
                // unchanged, so whatever is counted lies inside. Not every inner pixel has to
                // change, which is why the test asks only for more than 100.
                inside += same ? 0 : 1;
            }
        EXPECT_GT(inside, 100) << id;
    }
    // A turn works on the whole image and ends the selection.
    ASSERT_TRUE(Vova().HasRgn());
    // Runs on the state the last round left, with its selection still set; the assertion before it
    // makes sure there is a selection to end.
    Command(C::CmdRotateRight);
    EXPECT_FALSE(Vova().HasRgn());
}

TEST_F(TQImgEditCommandsTest, CountColorsSaysTheCountInTheUsersGrouping) {
    struct SCase {
        const char16_t* locale;
        int width;
        int height;
        const char16_t* text;
    };
    // 9721 x 127 pixels, each of its own colour, are 1,234,567 colours.
    const SCase cases[] = {
        {u"en_US", 4, 1, u"This image contains 4 unique colors."},
        {u"en_US", 9721, 127, u"This image contains 1,234,567 unique colors."},
        {u"de_DE", 9721, 127, u"This image contains 1.234.567 unique colors."},
    };
    for (const SCase& c : cases) {
        // Made before the command runs, since the grouping marks are chosen when the message text
        // is formed.
        const UserLocaleGuard locale{QLocale(QString::fromUtf16(c.locale))};
        QImage image(c.width, c.height, QImage::Format_BGR888);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int n = y * c.width + x;
                // The running number is spread over the three channels, so colours stay unique
                // while n is below 16,777,216. The last pixel of the large picture has n =
                // 1,234,566 and gets red 134, green 214 and blue 18.
                image.setPixel(x, y, qRgb(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF));
            }
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
        Show(bitmap);
        boxes.clear();
        Command(C::CmdCountColors);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf16(c.text));
        // Counting only reads the picture, so it must not leave an undo step.
        EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    }
}

TEST_F(TQImgEditCommandsTest, WithoutItsDialogsACommandHasNoHandler) {
    container.SetCommandDialogs(nullptr);
    for (const uint32_t id : {C::CmdPosterize, C::CmdBrightnessContrast, C::CmdArithmetic}) {
        CCmdUI probe;
        // False means the command was not handled. Invert below needs no dialog and is still
        // answered with the dialogs gone.
        EXPECT_FALSE(container.OnCmdMsg(id, CN_COMMAND, &probe)) << id;
    }
    CCmdUI probe;
    EXPECT_TRUE(container.OnCmdMsg(C::CmdInvert, CN_COMMAND, &probe));
}

TEST_F(TQImgEditCommandsTest, AddNoiseIsStoredWhenTheWindowCloses) {
    {
        // Declared before the editor, so the parent widget outlives it: locals are destroyed in
        // reverse order. The end of this block closes the editor, which is the moment under test.
        QWidget top;
        CTQImgContainer editor;
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &top, 1));
        editor.SetCommandDialogs(&dialogs);
        editor.GetVovaWnd().Load(Framed(24));
        dialogs.values = {321, 2};
        EXPECT_TRUE(editor.OnCmdMsg(C::CmdAddNoise, CN_COMMAND, nullptr));
        CTQImgSettings stored;
        stored.Load();
        // While the editor is open the new noise value must not have reached the store.
        EXPECT_NE(stored.Noise, 321);
    }
    // Loaded again after the editor is gone; the object inside the block held the earlier state.
    CTQImgSettings stored;
    stored.Load();
    EXPECT_EQ(stored.Noise, 321);
    EXPECT_EQ(stored.NoiseChannel, 2);
}

TEST_F(TQImgEditCommandsTest, DepthCommandsFollowThePaletteDepthsAndUndoRestoresThePalette) {
    struct SRow {
        uint32_t id;
        int bits;  // the depth the command makes, 0 for the web palette
    };
    const SRow rows[] = {{C::CmdTwoColors, 1},     {C::CmdFourColors, 2}, {C::CmdSixteenColors, 4},
                         {C::CmdPalette256, 8},    {C::CmdHighColor, 16}, {C::CmdTrueColor24, 24},
                         {C::CmdTrueColor32, 32},  {C::CmdWebPalette, 0}};
    for (const int from : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(from);
        LBitmap start = Framed(24);
        ASSERT_EQ(LBitmapPalette::ColorRes(start, from, LBitmapBase::OrderBGR, kOptimizedDithered), LBase::Success);
        ASSERT_EQ(start.GetBitsPerPixel(), from);
        for (const SRow& row : rows) {
            Show(start);
            // A depth command is disabled only at its own depth, while the web palette needs at
            // least 8 bits. From 4 bits, Sixteen Colors and the web palette are off; from 16 bits,
            // High Color is off and the web palette is on.
            EXPECT_EQ(Update(row.id).IsEnabled(), row.bits == 0 ? from >= 8 : row.bits != from) << row.bits;
        }
        // The copy of a palette picture waits in memory and comes back with its table.
        Show(start);
        Command(C::CmdTrueColor24);
        EXPECT_EQ(Vova().Bitmap().GetBitsPerPixel(), 24);
        // Going up to 24 bits loses no colour, so the result must equal Qt's own conversion of the
        // start picture exactly.
        EXPECT_EQ(Shown(), start.Image().convertToFormat(QImage::Format_BGR888));
        EXPECT_TRUE(TempCopies().isEmpty());
        Command(CTQImgUndoManager::CmdEditUndo);
        EXPECT_EQ(Vova().Bitmap().GetBitsPerPixel(), from);
        EXPECT_EQ(Shown(), start.Image());
        // QImage compares palette pictures by the colour of each pixel, so a reordered table could
        // pass the check above. Comparing the tables makes sure the undo restores the palette
        // itself; at 16 bits there is no table.
        EXPECT_EQ(Shown().colorTable(), start.Image().colorTable());
    }
    EXPECT_TRUE(boxes.empty());
}
