/*
 * Checks how the hue, saturation and lightness dialog turns its percent values into tone
 * operations, and how boxes, sliders, Reset and OK keep in step. The dialog is given a recording
 * set of operations, so a test reads the calls a preview made instead of judging pixels. A preview
 * is run by hand after each change.
 */
#include "AdjustDialogFixture.h"
#include "imageeditor/DlgHSL.h"

#include <QPushButton>
#include <QSlider>

namespace {

using Dlg = CDlgHSL;
using SCall = RecordingToneOps::SCall;

class DlgHSLTest : public AdjustDialogFixture {
protected:
    LBitmap source = Generated([](int x, int) { return x < 160 ? qRgb(255, 0, 0) : qRgb(0, 80, 200); });
};

} // namespace

TEST_F(DlgHSLTest, TheTypedValuesBecomeDegreesAndTenths) {
    // Hue percent is scaled by 3.6 and cut to a whole number: -50 gives -180, and 33 gives 118.8,
    // so 118. The typed -150 is first held at -100, hence -360. Saturation and lightness are
    // multiplied by 10.
    const struct {
        uint32_t edit;
        const char* typed;
        SCall call;
    } rows[] = {{Dlg::IdHueEdit, "-50", {"hue", -180}},       {Dlg::IdHueEdit, "33", {"hue", 118}},
                {Dlg::IdHueEdit, "-150", {"hue", -360}},      {Dlg::IdSaturationEdit, "-100", {"saturation", -1000}},
                {Dlg::IdLightnessEdit, "25", {"intensity", 250}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Dlg dialog(source, operations);
        Show(dialog);
        Box(dialog, row.edit).setText(QString::fromLatin1(row.typed));
        // Drops whatever was recorded earlier, so the three calls counted below belong to this one
        // preview.
        operations.calls.clear();
        Preview(dialog);
        ASSERT_EQ(operations.calls.size(), 3u);
        EXPECT_NE(std::find(operations.calls.begin(), operations.calls.end(), row.call), operations.calls.end());
    }
}

TEST_F(DlgHSLTest, TheHistogramShowsTheColourCurvesOverTheArea) {
    Dlg dialog(source, operations);
    Show(dialog);
    EXPECT_EQ(dialog.GetHistogram()->GetMode(), CHistoWnd::ModeMaster | CHistoWnd::ModeColours);
    Preview(dialog);
    // The source's pure red part must be counted at red level 255.
    EXPECT_GT(dialog.GetHistogram()->GetCounts()[LBitmap::ChannelRed][255], 0u);
}

TEST_F(DlgHSLTest, ResetAndOk) {
    Dlg dialog(source, operations);
    dialog.m_hue = 10;
    dialog.m_saturation = -20;
    dialog.m_lightness = 30;
    Show(dialog);
    EXPECT_EQ(Box(dialog, Dlg::IdLightnessEdit).text(), u"30"_qs);
    SliderOf(dialog, Dlg::IdHue).setValue(40);
    EXPECT_EQ(Box(dialog, Dlg::IdHueEdit).text(), u"40"_qs);
    // Reset goes to zero, not to the 10, -20 and 30 the dialog was opened with.
    dialog.GetResetButton().click();
    for (uint32_t id : {Dlg::IdHue, Dlg::IdSaturation, Dlg::IdLightness})
        EXPECT_EQ(SliderOf(dialog, id).value(), 0);
    EXPECT_EQ(Box(dialog, Dlg::IdSaturationEdit).text(), u"0"_qs);
    SliderOf(dialog, Dlg::IdSaturation).setValue(-70);
    dialog.GetOkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_hue, 0);
    EXPECT_EQ(dialog.m_saturation, -70);
    EXPECT_EQ(dialog.m_lightness, 0);
}
