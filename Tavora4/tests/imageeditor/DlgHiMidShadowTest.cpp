/*
 * Checks the dialog that sets black, middle and white points in percent: the levels its preview
 * produces, how sliders and boxes follow each other, the auto levels box, and which typed values
 * OK accepts. Most sources are a grey ramp, so one row of the preview shows many levels at once.
 * Point changes are judged by pixels, auto levels by the recorded operation.
 */
#include "AdjustDialogFixture.h"
#include "imageeditor/DlgHiMidShadow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

namespace {

using Dlg = CDlgHiMidShadow;

// Grey whose level runs 5..200 from left to right.
QRgb RampColour(int x, int) {
    // Whole-number division over columns 0..319: column 0 gives 5, column 160 gives 5 + 97 = 102,
    // column 319 gives 200. The ends stay off 0 and 255, so there is room to stretch.
    const int level = 5 + x * 195 / 319;
    return qRgb(level, level, level);
}

// Lowest and highest level are the same here, so there is no range to spread and the picture must
// come out unchanged.
QRgb OneLevel(int, int) { return qRgb(100, 100, 100); }

class DlgHiMidShadowTest : public AdjustDialogFixture {
protected:
    QCheckBox& Check(Dlg& dialog) { return *static_cast<QCheckBox*>(CTQWnd::GetDlgItem(&dialog, Dlg::IdAutoLevels)); }
};

} // namespace

TEST_F(DlgHiMidShadowTest, ThePreviewMapsTheLevelsOfTheSetting) {
    // expected: the level the unchanged level becomes, -1 for unchanged.
    const struct {
        const char* name;
        int black, mid, white;
        bool plain; // one level only
        // The formulas that change levels never give a negative result, which leaves -1 free to
        // mean unchanged. With black at 10, level 60 becomes 127 * 35 / 87 = 51; with mid at 100,
        // level 54 becomes 255 * 49 / 97 = 128.
        int (*expected)(int level);
    } rows[] = {
        {"neutral", 0, 50, 100, false, [](int) { return -1; }},
        {"white below black", 60, 50, 40, false, [](int) { return -1; }},
        // b = 25 = lo, hi = 200, half = 87.
        {"black 10", 10, 50, 100, false, [](int l) { return l < 25 ? 0 : std::min(255, 127 * (l - 25) / 87); }},
        {"one level", 10, 50, 100, true, [](int) { return -1; }},
        // m = 255: every level from 103 up is held at white.
        {"mid 100", 0, 100, 100, false, [](int l) { return std::clamp(255 * (l - 5) / 97, 0, 255); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LBitmap source = Generated(row.plain ? OneLevel : RampColour);
        Dlg dialog(source, operations);
        dialog.m_black = row.black;
        dialog.m_mid = row.mid;
        dialog.m_white = row.white;
        Show(dialog);
        Preview(dialog);
        const QImage& before = Unchanged(dialog);
        const QImage& after = Result(dialog);
        ASSERT_EQ(before.size(), after.size());
        // Every seventh column is compared. The input level is read from the unchanged preview,
        // not from the source, so scaling the picture down does not upset the expected value; a
        // difference of 1 is allowed for rounding.
        for (int x = 0; x < before.width(); x += 7) {
            const int level = qRed(before.pixel(x, 10));
            const int expected = row.expected(level);
            EXPECT_NEAR(qRed(after.pixel(x, 10)), expected < 0 ? level : expected, 1) << "level " << level;
        }
    }
}

TEST_F(DlgHiMidShadowTest, AnySliderRewritesAllThreeBoxes) {
    const LBitmap source = Generated(RampColour);
    Dlg dialog(source, operations);
    Show(dialog);
    EXPECT_EQ(Box(dialog, Dlg::IdWhiteEdit).text(), u"100"_qs);
    EXPECT_EQ(Box(dialog, Dlg::IdMidEdit).text(), u"50"_qs);
    // Typing 150 moves the slider to its end at 100 but leaves the typed text alone. The text
    // turns into 100 only when another slider is moved and all boxes are rewritten from the
    // sliders.
    Box(dialog, Dlg::IdBlackEdit).setText(u"150"_qs);
    EXPECT_EQ(SliderOf(dialog, Dlg::IdBlack).value(), 100);
    EXPECT_EQ(Box(dialog, Dlg::IdBlackEdit).text(), u"150"_qs);
    // Stopped first, so that finding it active at the end is due to the slider.
    dialog.GetPreview().GetUpdateTimer().stop();
    SliderOf(dialog, Dlg::IdMid).setValue(60);
    EXPECT_EQ(Box(dialog, Dlg::IdBlackEdit).text(), u"100"_qs);
    EXPECT_EQ(Box(dialog, Dlg::IdMidEdit).text(), u"60"_qs);
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgHiMidShadowTest, AutoLevelsSetsTheNeutralPointsAndStretches) {
    const LBitmap source = Generated(RampColour);
    Dlg dialog(source, operations);
    dialog.m_black = 20;
    dialog.m_white = 80;
    Show(dialog);
    dialog.GetPreview().GetUpdateTimer().stop();
    Check(dialog).click();
    EXPECT_EQ(SliderOf(dialog, Dlg::IdBlack).value(), 0);
    EXPECT_EQ(SliderOf(dialog, Dlg::IdMid).value(), 50);
    EXPECT_EQ(SliderOf(dialog, Dlg::IdWhite).value(), 100);
    EXPECT_EQ(Box(dialog, Dlg::IdBlackEdit).text(), u"0"_qs);
    operations.calls.clear();
    Preview(dialog);
    // The whole list is compared, so the preview must make this one call and no other.
    EXPECT_EQ(operations.calls, (std::vector<RecordingToneOps::SCall>{{"stretch", 0}}));
    // Reset keeps the check box.
    dialog.GetResetButton().click();
    EXPECT_TRUE(Check(dialog).isChecked());
    Check(dialog).click();
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive()) << "unchecking asks for a preview too";
}

TEST_F(DlgHiMidShadowTest, OkRefusesABoxOutsideThePercentRange) {
    const LBitmap source = Generated(RampColour);
    const struct {
        const char* typed;
        bool accepted;
    } rows[] = {{"101", false}, {"-1", false}, {"x", false}, {"70", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Dlg dialog(source, operations);
        Show(dialog);
        Box(dialog, Dlg::IdWhiteEdit).setText(QString::fromLatin1(row.typed));
        dialog.GetOkButton().click();
        // A refused value keeps the dialog open and m_white at its starting 100; only the 70 is
        // taken over.
        EXPECT_EQ(dialog.isVisible(), !row.accepted);
        EXPECT_EQ(dialog.m_white, row.accepted ? 70 : 100);
    }
}

TEST_F(DlgHiMidShadowTest, ThePreviewWorksOnItsOwnCopy) {
    LBitmap source = Generated(RampColour);
    // A deep copy, because a plain QImage copy would share its pixels with the source it is later
    // compared with.
    const QImage before = source.Image().copy();
    Dlg dialog(source, operations);
    dialog.m_black = 30;
    Show(dialog);
    Preview(dialog);
    dialog.reject();
    EXPECT_EQ(source.Image(), before);
}
