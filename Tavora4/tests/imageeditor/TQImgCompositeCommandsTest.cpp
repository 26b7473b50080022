// The editing commands of several operations: each row's pixels, undo entries, settings
// and messages, the selection's part in edge enhancement and red eye removal, and what a
// cancel or a failure leaves.
#include "DlgPrompt.h"
#include "GreyRamp.h"
#include "ImageEditFixture.h"
#include "foundation/FrameOptions.h"
#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/TQImgLevels.h"
#include "imageeditor/TQImgMultiFilter.h"
#include "imageeditor/TQImgToneOps.h"

#include <functional>

namespace {

using C = CTQImgContainer;

// Dialogs that answer with set values, or Cancel.
class CompositeDialogs : public ITQImgCommandDialogs {
public:
    // Fills slots 1 to 3 of the record and leaves slot 0 as the caller passed it.
    bool RunMultiValue(QWidget*, const LBitmap&, MultiValueRecord& record) override {
        for (size_t i = 0; i < 3; ++i)
            record[i + 1] = multi[i];
        return !cancel;
    }
    // These four refuse without touching the values they are given, which to a command is the same
    // as Cancel.
    bool RunBrightnessContrast(QWidget*, const LBitmap&, SBrightnessContrast&) override { return false; }
    bool RunHsl(QWidget*, const LBitmap&, SHsl&) override { return false; }
    bool RunColorCombine(QWidget*, int, LBitmap::Planes&, int&) override { return false; }
    bool RunCombine(QWidget*, LBitmap&) override { return false; }
    bool RunLevels(QWidget*, const LBitmap&, SLevels& values) override {
        // Written before the cancel check on purpose: a command that used the values of a
        // cancelled dialog would then change the picture and fail its row.
        values = levels;
        return !cancel;
    }
    // Notes the size offered by the command first, then lets the row's callback type in its
    // entries. With no callback the settings go back as they came, which is enough for a cancelled
    // resize.
    bool RunResize(QWidget*, CTQImgSettings& settings) override {
        askedSize = {settings.Width, settings.Height};
        if (resize)
            resize(settings);
        return !cancel;
    }
    // Unlike the dialogs above, this one changes the picture itself: the caller's bitmap is
    // replaced by the framed one. The depth is noted before the cancel check, so it tells what the
    // command handed over in both cases.
    bool RunFramer(QWidget*, LBitmap& bitmap, CTQImgContainer&, CTQImgSettings& settings) override {
        framedDepth = bitmap.GetBitsPerPixel();
        if (cancel)
            return false;
        // A frame of 10 pixels in blue.
        LBitmap framed;
        EXPECT_EQ(framed.Create(bitmap.GetWidth() + 20, bitmap.GetHeight() + 20, 24), LBase::Success);
        // Colours here have blue in the high byte and red in the low one, so 0xFF0000 is blue; the
        // framer test finds qRgb(0, 0, 255) at the corner.
        EXPECT_EQ(framed.Fill(0xFF0000), LBase::Success);
        // Placing the picture at (10, 10) in a bitmap 20 pixels larger each way leaves 10 pixels
        // of blue on all four sides: 800 x 600 becomes 820 x 620.
        EXPECT_EQ(framed.Combine(bitmap, 10, 10, LBitmap::CombineSourceCopy), LBase::Success);
        bitmap = framed;
        settings.FramerType = 3;
        return true;
    }
    bool RunMaskFrame(QWidget*, const LBitmap&, CTQImgContainer&, SFrameOptions& options) override {
        options = mask;
        return !cancel;
    }
    bool RunRedEye(QWidget*, const LBitmap& copy, CTQImgContainer&, SRedEye& values) override {
        // The size of the copy is the only trace that this dialog ran. A default QSize is invalid,
        // so a test can also tell that it was never opened.
        floaterSize = QSize(copy.GetWidth(), copy.GetHeight());
        values = redEye;
        return !cancel;
    }

    bool cancel = false;
    std::array<int32_t, 3> multi{};
    // White 100, mid 50, black 0 and no auto levels: the neutral setting, with which the command
    // must leave no undo step.
    SLevels levels{100, 50, 0, false};
    std::function<void(CTQImgSettings&)> resize;
    QSize askedSize;
    int framedDepth = 0;
    SFrameOptions mask;
    SRedEye redEye{0, 0, 0, 0};
    QSize floaterSize;
};

// The bitmap's own tone operations, with the contrast change failing when asked to.
class FailingContrast : public CTQImgToneOps {
public:
    // Stands in for one operation only; the others run as inherited, so a command made of several
    // operations gets some way before it fails here.
    int ChangeContrast(LBitmap& bitmap, int change) override {
        return fail ? LBase::ErrorInvalidParameter : CTQImgToneOps::ChangeContrast(bitmap, change);
    }
    bool fail = false;
};

// Red rings on skin: a 40 x 40 picture whose every pixel differs in red from green and blue.
LBitmap Eye() {
    QImage image(40, 40, QImage::Format_RGB32);
    // Red runs from 200 to 249, green from 90 to 129 and blue from 40 to 118. Pixel (39, 39), for
    // example, is 200 + 78 % 50 = 228, 129, 118. As the red never meets the other two, a red
    // replaced by green or blue is a visible change at each pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(200 + (x + y) % 50, 90 + x, 40 + y));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    EXPECT_EQ(bitmap.ColorRes(24, LBitmapBase::OrderBGR), LBase::Success);
    return bitmap;
}

} // namespace

// Gives the container this fixture's dialogs and tone operations by address, so a test sets an
// answer in a member and then runs the command. The runner for coach messages is a static setting
// outside the fixture, which is why it is swapped in SetUp and put back in TearDown.
class TQImgCompositeCommandsTest : public ImageEditFixture {
protected:
    void SetUp() override {
        ImageEditFixture::SetUp();
        container.SetCommandDialogs(&dialogs);
        container.SetToneOps(&tone);
        // Takes the place of showing the prompt: the dialog is initialised by hand, its text is
        // kept for the test, and OK is returned at once so nothing waits for a user.
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            dialog.OnInitDialog();
            coaches.push_back(dialog.GetText());
            return IDOK;
        });
    }
    void TearDown() override {
        // The runner set above captures this fixture; left in place, it would point to a destroyed
        // object when a later prompt is run.
        CDlgPrompt::SetRunner(m_previousPrompt);
        ImageEditFixture::TearDown();
    }
    QString UndoText() { return UndoItem().Text(); }
    // Builds the full menu text of the Undo item, so "Resize" is expected as "&Undo Resize", a tab
    // and "Ctrl+Z".
    static QString UndoOf(const char16_t* label) { return u"&Undo %1\tCtrl+Z"_qs.arg(QString::fromUtf16(label)); }
    // A failing ASSERT in these helpers leaves the helper only. The test goes on, already marked
    // as failed.
    void Select(const QRect& rect) { ASSERT_EQ(Vova().XorRgnRect(rect), LBase::Success); }
    void SelectCircle(const QRect& bounds) {
        LBitmapRgn circle;
        // The region is made for the size of the whole image, with the bounds in image pixels, so
        // it can be set on the picture without moving it.
        ASSERT_EQ(circle.SetEllipse(QSize(Vova().Bitmap().GetWidth(), Vova().Bitmap().GetHeight()), bounds),
                  LBase::Success);
        ASSERT_EQ(Vova().SetRgn(circle), LBase::Success);
    }

    CompositeDialogs dialogs;
    FailingContrast tone;
    std::vector<QString> coaches;

private:
    CDlgPrompt::Runner m_previousPrompt;
};

// Runs one command per row on a fresh picture and checks what all of them share: one more undo
// entry with the right label, the modified flag, no pending step and no message. The pixels and
// the stored settings are judged by the row's own functions.
TEST_F(TQImgCompositeCommandsTest, EachCommandMakesItsPixelsInOneNamedStep) {
    struct SRow {
        const char* what;
        uint32_t id;
        std::function<void()> prepare;          // the picture, selection and dialog answers
        std::function<bool(const LBitmap&)> fits; // the image after the command
        const char16_t* label;
        // Left null where the row has no setting to check.
        std::function<void(const CTQImgSettings&)> stored; // the settings read back
    };
    const SRow rows[] = {
        {"resize type 4 sets the resolution alone", C::CmdResize,
         [this] {
             dialogs.resize = [](CTQImgSettings& s) {
                 s.Type = 4;
                 s.DPIRes = 300;
                 s.ResUnits = 0;
             };
         },
         [](const LBitmap& b) {
             return b.Image() == Picture().Image() && b.GetXResolution() == 300 && b.GetYResolution() == 300;
         },
         u"Resize", [](const CTQImgSettings& s) { EXPECT_EQ(s.Type, 4); }},
        {"resize to 400 x 300 bicubic", C::CmdResize,
         [this] {
             dialogs.resize = [](CTQImgSettings& s) {
                 s.Type = 0;
                 s.Width = 400;
                 s.Height = 300;
                 // Method 0 has to lead to SizeBicubic, the method the check below uses for its
                 // own copy.
                 s.Method = 0;
             };
         },
         [](const LBitmap& b) {
             // The expected picture comes from the same scaler, so this row proves that size and
             // method reach it, not how well it scales.
             LBitmap expected = Picture();
             EXPECT_EQ(expected.Size(400, 300, LBitmap::SizeBicubic), LBase::Success);
             return b.Image() == expected.Image();
         },
         u"Resize", [](const CTQImgSettings& s) { EXPECT_EQ(s.Width, 400); }},
        {"crop to the selection", C::CmdCrop, [this] { Select(QRect(100, 100, 50, 50)); },
         [](const LBitmap& b) { return b.Image() == Picture().Image().copy(100, 100, 50, 50) && !b.HasRgn(); },
         u"Crop", nullptr},
        {"colorize raises the red alone", C::CmdColorize, [this] { dialogs.multi = {20, 0, 0}; },
         [](const LBitmap& b) {
             // The pixel at the centre speaks for the picture. Its red must be below 255 to start
             // with, or it could not rise.
             const QRgb before = Picture().Image().pixel(400, 300);
             const QRgb after = b.Image().pixel(400, 300);
             return qRed(after) > qRed(before) && qGreen(after) == qGreen(before) && qBlue(after) == qBlue(before);
         },
         u"Change Colors", [](const CTQImgSettings& s) { EXPECT_EQ(s.RemapRed, 20); }},
        {"the shadow point maps every lightness below it to black", C::CmdBlackWhitePoint,
         [this] {
             // Replaces the picture shown by the loop with 246 columns of grey, level 5 at the
             // left and 250 at the right, 8 rows high.
             Show(GreyRamp(5, 250, 8));
             dialogs.levels = {100, 50, 10, false};
         },
         [](const LBitmap& b) {
             // Level 25 is the new black itself; the levels above it keep a lightness.
             for (int x = 0; x < 246; ++x) {
                 // The column gives the level before the command. Ten hundredths of 255 are 25.5,
                 // so level 26 may round either way and is left open: column 20 (level 25) must be
                 // black, column 22 (level 27) must not be.
                 const int level = x + 5;
                 const int now = qRed(b.Image().pixel(x, 4));
                 if ((level <= 25 && now != 0) || (level > 26 && now == 0))
                     return false;
             }
             return true;
         },
         u"Black Point and White Point", [](const CTQImgSettings& s) { EXPECT_EQ(s.HMSShadow, 10); }},
        {"aging gives a sepia picture", C::CmdAging, nullptr,
         [](const LBitmap& b) {
             // Sepia is taken as red above green above blue, strictly; a plain grey result has
             // three equal channels and fails.
             const QRgb pixel = b.Image().pixel(400, 300);
             return b.GetBitsPerPixel() == 24 && qRed(pixel) > qGreen(pixel) && qGreen(pixel) > qBlue(pixel);
         },
         u"Aging", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        Show(Picture());
        // Resets the answers by assignment, since the container was given the address of this very
        // object. It has to come before prepare, which sets the row's own answers.
        dialogs = CompositeDialogs();
        if (row.prepare)
            row.prepare();
        // Cleared after prepare, so that the flag found below was set by the command and not by
        // showing or selecting.
        host.modified = false;
        // Counted here so that only the command's own entry makes the difference.
        const int steps = container.GetUndoManager().GetCount();
        ASSERT_TRUE(Update(row.id).IsEnabled());
        Command(row.id);
        EXPECT_TRUE(row.fits(Vova().Bitmap()));
        EXPECT_EQ(container.GetUndoManager().GetCount(), steps + 1);
        EXPECT_EQ(UndoText(), UndoOf(row.label));
        EXPECT_TRUE(host.modified);
        // A command made of several operations must have closed its step by the time it returns.
        EXPECT_EQ(container.PendingSteps(), 0);
        if (row.stored) {
            // Loaded afresh from the store, which shows that the command saved its values and did
            // not only keep them in memory.
            CTQImgSettings stored;
            stored.Load();
            row.stored(stored);
        }
        // Neither list is cleared between rows, so a stray message fails its own row and those
        // after it.
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(coaches.empty());
    }
}

TEST_F(TQImgCompositeCommandsTest, CommandsThatChangeNothingLeaveNoStep) {
    const struct {
        const char* what;
        uint32_t id;
        std::function<void()> prepare;
    } rows[] = {
        {"white, mid and black at 100, 50 and 0 without auto levels", C::CmdBlackWhitePoint, nullptr},
        {"a cancelled resize", C::CmdResize, [this] { dialogs.cancel = true; }},
        {"a cancelled black and white point", C::CmdBlackWhitePoint,
         [this] {
             dialogs.cancel = true;
             // These levels would change the picture, and the dialog hands them over despite the
             // cancel, so the row fails if the command applies them.
             dialogs.levels = {90, 40, 20, true};
         }},
        {"a cancelled framer", C::CmdFramer, [this] { dialogs.cancel = true; }},
        {"a cancelled red eye removal", C::CmdRedEye,
         [this] {
             // Without a selection the command stops at its coach message and the dialog, and with
             // it the cancel, would never be reached.
             Select(QRect(10, 10, 20, 20));
             dialogs.cancel = true;
         }},
    };
    // A true-colour picture: a framer on another depth first converts it, as its own step.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Show(PictureAt(24));
        dialogs = CompositeDialogs();
        if (row.prepare)
            row.prepare();
        Command(row.id);
        EXPECT_EQ(Shown(), PictureAt(24).Image());
        EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
        EXPECT_EQ(container.PendingSteps(), 0);
        EXPECT_FALSE(host.modified);
        EXPECT_TRUE(boxes.empty());
    }
    // Crop needs a selection.
    Show(Picture());
    // The item's state is asked anew each time, so it must follow the selection at once.
    EXPECT_FALSE(Update(C::CmdCrop).IsEnabled());
    Select(QRect(0, 0, 10, 10));
    EXPECT_TRUE(Update(C::CmdCrop).IsEnabled());
}

// Aging is built from several operations. When the contrast change among them fails, what was done
// before must be taken back, and the user gets one message.
TEST_F(TQImgCompositeCommandsTest, AgingThatFailsAtItsContrastLeavesTheImageAsItWas) {
    tone.fail = true;
    Command(C::CmdAging);
    EXPECT_EQ(Shown(), Picture().Image());
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_EQ(container.PendingSteps(), 0);
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(boxes.size(), 1u);
}

// The command converts the 8-bit picture before it opens the dialog, so the dialog sees 24 bits
// and the undo list holds two entries: Color Resolution, then Framer on top.
TEST_F(TQImgCompositeCommandsTest, FramerOnAGreyPictureFirstMakesItTrueColour) {
    Show(PictureAt(8));
    Command(C::CmdFramer);
    EXPECT_EQ(dialogs.framedDepth, 24);
    EXPECT_EQ(Vova().Bitmap().GetWidth(), 820);
    EXPECT_EQ(Vova().Bitmap().Image().pixel(0, 0), qRgb(0, 0, 255));
    ASSERT_EQ(container.GetUndoManager().GetCount(), 2);
    EXPECT_EQ(UndoText(), UndoOf(u"Framer"));
    CTQImgSettings stored;
    stored.Load();
    EXPECT_EQ(stored.FramerType, 3);
    // The frame makes the picture larger, and the host records that it was asked to fit it again.
    EXPECT_TRUE(std::find(host.calls.begin(), host.calls.end(), "fit centred") != host.calls.end());
    // One undo takes back the frame alone; the conversion is then the next entry to undo.
    Command(CTQImgUndoManager::CmdEditUndo);
    EXPECT_EQ(UndoText(), UndoOf(u"Color Resolution"));
}

TEST_F(TQImgCompositeCommandsTest, ABorderMaskWithoutItsMaskFileShowsTheCodesTextAndLeavesTheImage) {
    Show(PictureAt(24));
    // The file is never created. The dialog itself succeeds, so the failure comes from applying
    // the mask.
    dialogs.mask.MaskImagePath = m_tmp.Path(u"missing-mask.png");
    dialogs.mask.HorizontalSpace = 10;
    ASSERT_TRUE(Update(C::CmdBorderMask).IsEnabled());
    Command(C::CmdBorderMask);
    EXPECT_EQ(Shown(), PictureAt(24).Image());
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_FALSE(host.modified);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].text.isEmpty());
    // The style also carries the button flags, so only its icon bits are compared.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, uint32_t(MB_ICONERROR));
    EXPECT_EQ(boxes[0].help, 19u);
    // Below 24 bits the command is off.
    Show(PictureAt(8));
    EXPECT_FALSE(Update(C::CmdBorderMask).IsEnabled());
}

TEST_F(TQImgCompositeCommandsTest, RedEyeRemovalWithoutASelectionShowsItsCoachMessageOnly) {
    dialogs.redEye = {0, 0, 0, 1};
    Command(C::CmdRedEye);
    ASSERT_EQ(coaches.size(), 1u);
    EXPECT_TRUE(coaches[0].startsWith(u"The red eye removal function requires a selection."_qs)) << coaches[0].toStdString();
    // Still the default size: the dialog was not opened, and the coach message was all the user
    // saw.
    EXPECT_FALSE(dialogs.floaterSize.isValid());
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_EQ(Shown(), Picture().Image());
}

// Enhances the whole picture first and keeps it as the reference, then repeats the command with a
// selection. Selected pixels must match the reference and the others the untouched picture.
TEST_F(TQImgCompositeCommandsTest, EdgeEnhanceWithASelectionChangesOnlyTheSelectedPixels) {
    const QRect selection(50, 50, 100, 100);
    for (const uint32_t id : {C::CmdEdgeEnhance, C::CmdEdgeEnhanceMore}) {
        SCOPED_TRACE(id);
        // The whole picture enhanced, as the reference for the selected pixels.
        Show(Picture());
        Command(id);
        EXPECT_EQ(UndoText(), UndoOf(u"Edge Enhance"));
        // A real copy is needed, because Shown gives a reference to the picture in the window and
        // the next Show replaces it.
        const QImage whole = Shown().copy();
        EXPECT_NE(whole, Picture().Image());
        Show(Picture());
        Select(selection);
        Command(id);
        const QImage original = Picture().Image();
        const QImage& shown = Shown();
        int changed = 0;
        // Looks at every third pixel each way, about 53,000 points instead of 480,000, which still
        // puts 33 x 33 of them in the selection.
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 800; x += 3) {
                if (!selection.contains(x, y)) {
                    ASSERT_EQ(shown.pixel(x, y), original.pixel(x, y)) << x << "," << y;
                    continue;
                }
                // ASSERT rather than EXPECT, so that a wrong picture stops at its first pixel and
                // does not print thousands of lines.
                ASSERT_EQ(shown.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
                changed += shown.pixel(x, y) != original.pixel(x, y);
            }
        // The red square at (100, 100) lies inside: its edges are enhanced.
        EXPECT_GT(changed, 0);
    }
}

// Mode 0 copies the green into the red and mode 1 the blue, inside the circle only.
TEST_F(TQImgCompositeCommandsTest, RedEyeModesGiveTheRedOfTheCircleItsGreenOrBlue) {
    const QRect bounds(5, 5, 30, 30);
    const struct {
        int mode;
        std::function<int(QRgb)> channel;
    } rows[] = {{0, [](QRgb c) { return qGreen(c); }}, {1, [](QRgb c) { return qBlue(c); }}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        Show(Eye());
        SelectCircle(bounds);
        // Kept as a copy before the command runs, since the command removes the selection and the
        // region is still needed to judge the pixels.
        const LBitmapRgn region = Vova().GetRgn();
        dialogs.redEye = {0x0000FF, 50, 10, row.mode};
        Command(C::CmdRedEye);
        // The dialog gets just the selection's bounding box, not the whole picture.
        EXPECT_EQ(dialogs.floaterSize, region.GetRgnBounds().size());
        EXPECT_EQ(UndoText(), UndoOf(u"Red Eye Removal"));
        EXPECT_FALSE(Vova().HasRgn());
        const QImage original = Eye().Image();
        const QImage& shown = Shown();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb now = shown.pixel(x, y);
                if (region.IsPtInRgn(x, y)) {
                    // Compares the red with the pixel's own new green or blue; the next check
                    // shows that those two did not change. Pixel (20, 20) starts as 240, 110, 60
                    // and ends with red 110 in mode 0 and 60 in mode 1.
                    ASSERT_EQ(qRed(now), row.channel(now)) << x << "," << y;
                    // The mask keeps green and blue and drops red and alpha.
                    ASSERT_EQ(now & 0x00FFFF, original.pixel(x, y) & 0x00FFFF) << x << "," << y;
                } else {
                    // The corners of the bounding square among them.
                    ASSERT_EQ(now, original.pixel(x, y)) << x << "," << y;
                }
            }
        CTQImgSettings stored;
        stored.Load();
        EXPECT_EQ(stored.RedEyeMode, row.mode);
        EXPECT_EQ(stored.RedEyeThreshold, 50);
    }
}
