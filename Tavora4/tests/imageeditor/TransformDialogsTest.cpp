// The rotate, shear and colour-resolution dialogs, shown without their modal loops: the
// values their controls show and give back, the shear preview's pixels, and the change
// OK makes (or Cancel does not) to the bitmap.
#include "AdjustDialogFixture.h"
#include "LBitmapPalette.h"
#include "LBitmapShear.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgTQImgColorRes.h"
#include "imageeditor/DlgTQImgRotate.h"
#include "imageeditor/DlgTQImgShear.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <cmath>

namespace {

// Each test shows a dialog without blocking, sets its controls from code, and then ends it by
// accept, reject or a click on OK. What counts is the state left in the dialog's values or in the
// bitmap it was given.
class TransformDialogsTest : public AdjustDialogFixture {
protected:
    // For the dialogs tested without a preview. Handling the pending events lets the dialog finish
    // showing before its controls are read.
    static void ShowPlain(QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
    }
    // 24 bits, blue first.
    LBitmap source = [] {
        // Red rises from 0 to 255 across and green from 0 to 255 down, while blue stays at 90. No
        // source pixel is white, so white in a sheared result can only be fill.
        LBitmap made = Generated([](int x, int y) { return qRgb(x * 255 / 319, y * 255 / 239, 90); });
        EXPECT_EQ(made.ColorRes(24, LBitmapBase::OrderBGR), LBase::Success);
        return made;
    }();
};

// The alpha byte is included because QImage::pixel returns it; the fill passed to the shear is the
// same colour without it.
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

TEST_F(TransformDialogsTest, RotateShowsAndGivesBackItsValues) {
    CDlgTQImgRotate dialog;
    // The angle is held in hundredths of a degree, so 1234 shows as 12.34. The colour has red in
    // its lowest byte.
    dialog.m_values = {1234, true, 0x332211};
    ShowPlain(dialog);
    EXPECT_DOUBLE_EQ(dialog.Angle().value(), 12.34);
    EXPECT_TRUE(dialog.Resize().isChecked());
    EXPECT_EQ(dialog.Fill().m_clrColor, 0x332211u);
    // The swatch shows the colour: red 0x11, green 0x22, blue 0x33.
    const QImage face = dialog.Fill().grab().toImage();
    bool swatch = false;
    // Searches the button's picture for any pixel of the colour and stops at the first hit, so the
    // test does not depend on where the swatch is drawn. The mask drops the alpha byte.
    for (int y = 0; y < face.height() && !swatch; ++y)
        for (int x = 0; x < face.width() && !swatch; ++x)
            swatch = (face.pixel(x, y) & 0xFFFFFF) == 0x112233;
    EXPECT_TRUE(swatch);
    dialog.Angle().setValue(-45.5);
    dialog.Resize().setChecked(false);
    dialog.Fill().m_clrColor = 0x0000FF;
    // Accepting copies the controls back into m_values; -45.5 degrees must return as -4550, with
    // its sign.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_values.hundredths, -4550);
    EXPECT_FALSE(dialog.m_values.resize);
    EXPECT_EQ(dialog.m_values.fill, 0x0000FFu);
}

TEST_F(TransformDialogsTest, ShearPreviewsTheSlantAndOkShearsTheBitmap) {
    struct SCase {
        int angle;
        bool vertical;
        bool topLeftEmpty;  // else the top-right corner is
    };
    // The two cases cover both directions and both signs: a positive horizontal slant empties the
    // top-right corner, a negative vertical one the top-left.
    for (const SCase c : {SCase{20, false, false}, SCase{-30, true, true}}) {
        SCOPED_TRACE(c.angle);
        LBitmap bitmap = source;
        CDlgTQImgShear dialog(bitmap);
        Show(dialog);
        EXPECT_EQ(Box(dialog, CDlgTQImgShear::IdAngleEdit).text(), u"0"_qs);
        SliderOf(dialog, CDlgTQImgShear::IdAngle).setValue(c.angle);
        dialog.Vertical().setChecked(c.vertical);
        Preview(dialog);
        const QImage& shown = Result(dialog);
        const QSize scaled = dialog.GetPreview().GetPreviewSize();
        // The slant moves the last row or column by its distance from the first times the tangent
        // of the angle. A preview 101 rows high at 20 degrees grows by round(100 * 0.364) = 36
        // columns.
        const int grow = int(std::lround((c.vertical ? scaled.width() - 1 : scaled.height() - 1) *
                                         std::fabs(std::tan(c.angle * M_PI / 180.0))));
        EXPECT_EQ(shown.size(), c.vertical ? scaled + QSize(0, grow) : scaled + QSize(grow, 0));
        // A corner the slant left empty takes the white fill.
        EXPECT_EQ(shown.pixel(c.topLeftEmpty ? 0 : shown.width() - 1, 0), kWhite);
        EXPECT_NE(shown.pixel(c.topLeftEmpty ? shown.width() - 1 : 0, 0), kWhite);
        LBitmap expected = source;
        // The direct call takes hundredths of a degree and a flag for horizontal, hence the factor
        // 100 and the negation.
        ASSERT_EQ(LBitmapShear::Shear(expected, c.angle * 100, !c.vertical, 0xFFFFFF), LBase::Success);
        dialog.GetOkButton().click();
        EXPECT_EQ(dialog.Result(), LBase::Success);
        // OK has to shear the full-size bitmap, not hand back the scaled preview.
        EXPECT_EQ(bitmap.Image(), expected.Image());
    }
}

TEST_F(TransformDialogsTest, ShearCancelLeavesTheBitmap) {
    LBitmap bitmap = source;
    CDlgTQImgShear dialog(bitmap);
    Show(dialog);
    SliderOf(dialog, CDlgTQImgShear::IdAngle).setValue(40);
    dialog.reject();
    EXPECT_EQ(dialog.Result(), 101);
    EXPECT_EQ(bitmap.Image(), source.Image());
}

TEST_F(TransformDialogsTest, ColorResOffersPaletteChoicesForPaletteDepthsOnly) {
    struct SCase {
        // The position is tied to the depth in bits: entries 0, 2, 3 and 4 stand for 1, 4, 8 and
        // 16 bits.
        int index;  // in the depth list
        uint32_t palette;
        uint32_t dither;
        int bits;
        int flags;
    };
    const SCase cases[] = {
        {2, CDlgTQImgColorRes::IdFixed, CDlgTQImgColorRes::IdNoDither, 4, LBitmapPalette::FixedPalette},
        {0, CDlgTQImgColorRes::IdOptimized, CDlgTQImgColorRes::IdFloydSteinberg, 1,
         LBitmapPalette::OptimizedPalette | LBitmapPalette::FloydSteinberg},
        {3, CDlgTQImgColorRes::IdWeb, CDlgTQImgColorRes::IdFloydSteinberg, 8,
         LBitmapPalette::WebPalette | LBitmapPalette::FloydSteinberg},
        {4, CDlgTQImgColorRes::IdOptimized, CDlgTQImgColorRes::IdNoDither, 16, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bits);
        LBitmap bitmap = source;
        CDlgTQImgColorRes dialog(bitmap);
        ShowPlain(dialog);
        // The dialog opens on the bitmap's own depth, which is 24 bits for this source, so the
        // palette choices start disabled.
        EXPECT_EQ(dialog.Depth().currentText(), u"True Color (24 Bit)"_qs);
        EXPECT_FALSE(dialog.Choice(CDlgTQImgColorRes::IdWeb).isEnabled());
        dialog.Depth().setCurrentIndex(c.index);
        EXPECT_EQ(dialog.Choice(CDlgTQImgColorRes::IdWeb).isEnabled(), c.bits <= 8);
        // The 16-bit row sets a palette choice as well, yet its expected flags are 0: above 8 bits
        // the choice must have no effect.
        dialog.Choice(c.palette).setChecked(true);
        dialog.Choice(c.dither).setChecked(true);
        dialog.accept();
        LBitmap expected = source;
        ASSERT_EQ(LBitmapPalette::ColorRes(expected, c.bits, LBitmapBase::OrderBGR, c.flags), LBase::Success);
        EXPECT_EQ(dialog.Result(), LBase::Success);
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(bitmap.Image(), expected.Image());
    }
    LBitmap bitmap = source;
    CDlgTQImgColorRes dialog(bitmap);
    ShowPlain(dialog);
    // Picks the 1-bit entry before cancelling, so a depth still at 24 shows that the choice was
    // dropped.
    dialog.Depth().setCurrentIndex(0);
    dialog.reject();
    EXPECT_EQ(dialog.Result(), 101);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
}
