// The rotate, shear and colour-resolution commands: what their dialogs are given, the step
// each leaves, and what a cancel or a failure of the dialog's change leaves.
#include "ImageEditFixture.h"
#include "LBitmapPalette.h"
#include "LBitmapShear.h"
#include "imageeditor/ITQImgCommandDialogs.h"

#include <functional>

namespace {

using C = CTQImgContainer;

// The three dialogs: the rotate values answered, the change the other two make on OK,
// or Cancel; what they were asked is kept.
class FakeTransformDialogs : public ITQImgCommandDialogs {
public:
    // The dialogs these tests do not drive answer false.
    bool RunMultiValue(QWidget*, const LBitmap&, MultiValueRecord&) override { return false; }
    bool RunBrightnessContrast(QWidget*, const LBitmap&, SBrightnessContrast&) override { return false; }
    bool RunHsl(QWidget*, const LBitmap&, SHsl&) override { return false; }
    bool RunColorCombine(QWidget*, int, LBitmap::Planes&, int&) override { return false; }
    bool RunCombine(QWidget*, LBitmap&) override { return false; }
    // Notes the values the command opened the dialog with before looking at cancel, so they are
    // kept either way. On OK the caller's values are overwritten with the prepared answer; the
    // rotation itself is left to the command.
    int RunRotate(QWidget*, const LBitmap&, SRotate& values) override {
        asked.push_back(values);
        if (cancel)
            return C::KitCancelled;
        values = rotate;
        return LBase::Success;
    }
    // Runs the prepared change on the bitmap it is handed and returns that change's own code,
    // which is how a failure reaches the command. A test that does not cancel must set the change
    // first, since calling an empty std::function throws.
    int RunShear(QWidget*, LBitmap& bitmap) override { return cancel ? C::KitCancelled : change(bitmap); }
    int RunColorRes(QWidget*, LBitmap& bitmap) override { return cancel ? C::KitCancelled : change(bitmap); }

    bool cancel = false;
    // Angle in hundredths, whether the picture grows to fit, and the fill colour of the corners.
    SRotate rotate{0, false, 0};
    std::function<int(LBitmap&)> change;
    std::vector<SRotate> asked;
};

} // namespace

class TQImgTransformCommandsTest : public ImageEditFixture {
protected:
    void SetUp() override {
        ImageEditFixture::SetUp();
        // The container works with this very object, not a copy, so a test can still alter the
        // answers afterwards.
        container.SetCommandDialogs(&dialogs);
        Show(PictureAt(24));
    }
    // Puts an elliptical selection on the shown picture. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void Select() {
        LBitmapRgn ellipse;
        ASSERT_EQ(ellipse.SetEllipse(Shown().size(), QRect(10, 8, 40, 30)), LBase::Success);
        ASSERT_EQ(Vova().SetRgn(ellipse), LBase::Success);
    }
    FakeTransformDialogs dialogs;
};

TEST_F(TQImgTransformCommandsTest, EachDialogsChangeIsOneNamedStep) {
    // One command with the dialog's answer and the result it must have. Rotate rows fill in the
    // values and leave the change empty; the shear and colour rows do the reverse.
    struct SRow {
        uint32_t id;
        const char16_t* label;
        ITQImgCommandDialogs::SRotate rotate;
        std::function<int(LBitmap&)> change;
        // Makes the wanted picture by calling the bitmap library directly on a second copy of the
        // start picture.
        std::function<int(LBitmap&)> expected;
    };
    // Serves as both the dialog's change and the expected result, so the command must show exactly
    // what the dialog made, with nothing added.
    const auto shear = [](LBitmap& b) { return LBitmapShear::Shear(b, -2000, false, 0x0000FF); };
    const auto colours = [](LBitmap& b) {
        return LBitmapPalette::ColorRes(b, 4, LBitmapBase::OrderBGR, LBitmapPalette::OptimizedPalette);
    };
    // The two rotations differ in the growing flag: it adds RotateResize to the call, while
    // RotateResample is expected in both.
    const SRow rows[] = {
        {C::CmdRotate, u"Rotate", {3050, true, 0xFF0000}, {},
         [](LBitmap& b) { return b.Rotate(3050, LBitmap::RotateResize | LBitmap::RotateResample, 0xFF0000); }},
        {C::CmdRotate, u"Rotate", {-1000, false, 0x00FF00}, {},
         [](LBitmap& b) { return b.Rotate(-1000, LBitmap::RotateResample, 0x00FF00); }},
        {C::CmdShear, u"Shear", {}, shear, shear},
        {C::CmdColorResDialog, u"Color Resolution", {}, colours, colours},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.id);
        // A fresh picture for every row, so the expected copy and the command start from the same
        // pixels.
        Show(PictureAt(24));
        EXPECT_TRUE(Update(row.id).IsEnabled());
        LBitmap expected = PictureAt(24);
        ASSERT_EQ(row.expected(expected), LBase::Success);
        dialogs.rotate = row.rotate;
        dialogs.change = row.change;
        // Cleared so that the flag checked below can only have been set by this row's command.
        host.modified = false;
        // The check is relative to this count, so it does not depend on what the undo list held
        // before the row.
        const int steps = container.GetUndoManager().GetCount();
        Command(row.id);
        EXPECT_EQ(Shown(), expected.Image());
        EXPECT_EQ(container.GetUndoManager().GetCount(), steps + 1);
        EXPECT_EQ(UndoItem().Text(), u"&Undo %1\tCtrl+Z"_qs.arg(QString::fromUtf16(row.label)));
        EXPECT_TRUE(host.modified);
        Command(CTQImgUndoManager::CmdEditUndo);
        EXPECT_EQ(Shown(), PictureAt(24).Image());
    }
    // The rotate dialog opens at no angle, no growing and white corners.
    ASSERT_FALSE(dialogs.asked.empty());
    // The first entry was recorded before any answer had been given, so it shows the command's own
    // opening values.
    EXPECT_EQ(dialogs.asked[0].hundredths, 0);
    EXPECT_FALSE(dialogs.asked[0].resize);
    EXPECT_EQ(dialogs.asked[0].fill, 0xFFFFFFu);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TQImgTransformCommandsTest, ACancelledDialogLeavesNoStepNoMessageAndNoSelection) {
    dialogs.cancel = true;
    for (const uint32_t id : {uint32_t(C::CmdRotate), uint32_t(C::CmdShear), uint32_t(C::CmdColorResDialog)}) {
        SCOPED_TRACE(id);
        // Both start states are needed: a cancel that simply cleared the flag would pass with
        // false alone.
        for (const bool modified : {false, true}) {
            host.modified = modified;
            // Set anew each round, because a cancelled command drops the selection as well, as
            // checked below.
            Select();
            const QImage start = Shown();
            Command(id);
            EXPECT_EQ(Shown(), start);
            EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
            EXPECT_EQ(container.PendingSteps(), 0);
            EXPECT_FALSE(Vova().HasRgn());
            EXPECT_EQ(host.modified, modified);
            // A 24-bit picture's undo copy is held in a temporary file, so a step given up without
            // cleaning would leave one here.
            EXPECT_TRUE(TempCopies().isEmpty());
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TQImgTransformCommandsTest, AFailedChangeIsShownOnceAndLeavesTheImage) {
    const QImage start = Shown();
    // A change that wrote pixels and then failed.
    dialogs.change = [](LBitmap& b) {
        // The pixels are really altered before the error code, so an unchanged picture afterwards
        // means that the command discarded or restored them.
        EXPECT_EQ(b.Invert(), LBase::Success);
        return int(LBase::ErrorNoMemory);
    };
    // Rotate is left out because its fake dialog never runs the change.
    for (const uint32_t id : {uint32_t(C::CmdShear), uint32_t(C::CmdColorResDialog)}) {
        // Emptied for each command, so that the count of one means one message per failure.
        boxes.clear();
        Command(id);
        EXPECT_EQ(Shown(), start) << id;
        EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
        EXPECT_FALSE(host.modified);
        EXPECT_EQ(boxes.size(), 1u) << id;
    }
}

TEST_F(TQImgTransformCommandsTest, WithoutTheDialogsTheCommandsHaveNoHandler) {
    // Takes away the fake that SetUp installed; the false below then means that the container left
    // the command unhandled.
    container.SetCommandDialogs(nullptr);
    for (const uint32_t id : {uint32_t(C::CmdRotate), uint32_t(C::CmdShear), uint32_t(C::CmdColorResDialog)}) {
        CCmdUI probe;
        EXPECT_FALSE(container.OnCmdMsg(id, CN_COMMAND, &probe)) << id;
    }
}
