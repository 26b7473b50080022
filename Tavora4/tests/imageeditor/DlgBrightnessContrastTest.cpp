/*
 * Tests the dialog for brightness, contrast and gamma through its own controls, while a recorder
 * notes the tone operations each preview asks for. Values enter through the dialog's members
 * before it is shown, appear in sliders and boxes, and return to the members on OK. A change to a
 * control starts the preview timer; a test either fires it at once or stops it first, to see
 * whether the next change starts it again.
 */
#include "AdjustDialogFixture.h"
#include "imageeditor/DlgBrightnessContrast.h"

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

namespace {

using SCall = RecordingToneOps::SCall;
using Dlg = CDlgBrightnessContrast;

class DlgBrightnessContrastTest : public AdjustDialogFixture {
protected:
    // Red runs from 0 at the left edge to 255 at x = 319 and green rises with y, so the image has
    // many tones for an adjustment to change.
    LBitmap source = Generated([](int x, int y) { return qRgb(x * 255 / 319, y, 128); });
    QCheckBox& Check(Dlg& dialog) {
        return *static_cast<QCheckBox*>(CTQWnd::GetDlgItem(&dialog, Dlg::IdHistogramBased));
    }
};

} // namespace

TEST_F(DlgBrightnessContrastTest, NeutralValuesLeaveThePreviewAsTheUnchangedPane) {
    Dlg dialog(source, operations);
    Show(dialog);
    // Drops whatever showing the dialog has recorded, so only the calls of this preview are
    // compared.
    operations.calls.clear();
    Preview(dialog);
    EXPECT_EQ(operations.calls, (std::vector<SCall>{{"contrast", 0}, {"intensity", 0}, {"gamma", 100}}));
    EXPECT_EQ(Result(dialog), Unchanged(dialog));
    EXPECT_EQ(Box(dialog, Dlg::IdGammaEdit).text(), u"1.00"_qs);
    EXPECT_TRUE(dialog.GetHistogram()->HasHistogram());
}

TEST_F(DlgBrightnessContrastTest, ThePreviewTakesTheControlsTimesTen) {
    Dlg dialog(source, operations);
    dialog.m_brightness = -30;
    dialog.m_contrast = 45;
    dialog.m_gamma = 180;
    Show(dialog);
    operations.calls.clear();
    Preview(dialog);
    // Contrast 45 becomes 450 and brightness -30 becomes -300, while gamma is passed on as it
    // stands.
    EXPECT_EQ(operations.calls, (std::vector<SCall>{{"contrast", 450}, {"intensity", -300}, {"gamma", 180}}));
    EXPECT_NE(Result(dialog), Unchanged(dialog));
    Check(dialog).click();
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive()) << "the check box asks for a preview";
    operations.calls.clear();
    Preview(dialog);
    // The check box swaps the kind of contrast operation and leaves its amount alone.
    EXPECT_EQ(operations.calls.front(), (SCall{"histogram contrast", 450}));
}

TEST_F(DlgBrightnessContrastTest, GammaIsTypedInTheUsersLocaleOrWithAPoint) {
    // Holds the default locale as it was, to be put back at the end for the tests that follow.
    const QLocale previous;
    // The slider holds gamma times 100 within 1 to 1000, so 0 becomes 1 and 99 becomes 1000. The
    // product has to be rounded: 0.29 * 100 is slightly below 29 as a double, and cutting it off
    // would give 28. Text that is no number leaves the slider at its 250.
    const struct {
        QLocale::Language language;
        const char* typed;
        int slider;
    } rows[] = {{QLocale::English, "2.5", 250},  {QLocale::German, "2,5", 250}, {QLocale::German, "2.5", 250},
                {QLocale::English, "0.29", 29},  {QLocale::English, "0", 1},    {QLocale::English, "99", 1000},
                {QLocale::English, "nan", 250}, {QLocale::English, "0.011", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        QLocale::setDefault(QLocale(row.language));
        Dlg dialog(source, operations);
        dialog.m_gamma = 250;
        Show(dialog);
        Box(dialog, Dlg::IdGammaEdit).setText(QString::fromLatin1(row.typed));
        EXPECT_EQ(SliderOf(dialog, Dlg::IdGamma).value(), row.slider);
        // The box keeps what was typed, even where the slider was held to its range, so the text
        // does not change under the user's hands.
        EXPECT_EQ(Box(dialog, Dlg::IdGammaEdit).text(), QString::fromLatin1(row.typed));
    }
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(Dlg::FormatGamma(250), u"2,50"_qs);
    QLocale::setDefault(previous);
}

TEST_F(DlgBrightnessContrastTest, ResetRestoresTheDefaultsAndUnchecks) {
    Dlg dialog(source, operations);
    dialog.m_brightness = 20;
    dialog.m_contrast = -20;
    dialog.m_gamma = 300;
    dialog.m_histogramContrast = 1;
    Show(dialog);
    EXPECT_TRUE(Check(dialog).isChecked());
    // Showing the dialog may have started the timer; once stopped, it can be active at the end
    // only through the reset.
    dialog.GetPreview().GetUpdateTimer().stop();
    dialog.GetResetButton().click();
    EXPECT_EQ(SliderOf(dialog, Dlg::IdBrightness).value(), 0);
    EXPECT_EQ(SliderOf(dialog, Dlg::IdContrast).value(), 0);
    EXPECT_EQ(SliderOf(dialog, Dlg::IdGamma).value(), 100);
    EXPECT_FALSE(Check(dialog).isChecked());
    EXPECT_EQ(Box(dialog, Dlg::IdBrightnessEdit).text(), u"0"_qs);
    EXPECT_EQ(Box(dialog, Dlg::IdGammaEdit).text(), u"1.00"_qs);
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgBrightnessContrastTest, OkHandsBackTheSliderValues) {
    Dlg dialog(source, operations);
    dialog.m_brightness = 20;
    Show(dialog);
    // Beyond the range: OK hands back 100, the limit, and not the 250 in the box.
    Box(dialog, Dlg::IdBrightnessEdit).setText(u"250"_qs);
    SliderOf(dialog, Dlg::IdContrast).setValue(-40);
    Check(dialog).click();
    dialog.GetOkButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_brightness, 100);
    EXPECT_EQ(dialog.m_contrast, -40);
    EXPECT_EQ(dialog.m_gamma, 100);
    EXPECT_EQ(dialog.m_histogramContrast, 1);
}

TEST_F(DlgBrightnessContrastTest, MovingTheSliderBackAfterTypingStillCounts) {
    Dlg dialog(source, operations);
    Show(dialog);
    Box(dialog, Dlg::IdContrastEdit).setText(u"50"_qs);
    dialog.GetPreview().GetUpdateTimer().stop();
    // A QSlider signals nothing when set to the value it already has. Had typing 50 not moved it
    // off 0, this step would neither update the box nor start the timer.
    SliderOf(dialog, Dlg::IdContrast).setValue(0);
    EXPECT_EQ(Box(dialog, Dlg::IdContrastEdit).text(), u"0"_qs);
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive());
}
