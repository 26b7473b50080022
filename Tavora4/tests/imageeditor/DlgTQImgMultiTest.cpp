// The multi-value filter dialog: each kind's title, rows, ranges, defaults and preview,
// and the values it hands back.
#include "AdjustDialogFixture.h"
#include "KSWindowMessageEvent.h"
#include "imageeditor/DlgTQImgMulti.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace {

using Dlg = CDlgTQImgMulti;

// Red lies above the middle level of 128, green and blue below it, so a filter working by level
// treats the channels differently.
constexpr QRgb SquareColour = qRgb(200, 60, 30);

class DlgTQImgMultiTest : public AdjustDialogFixture {
protected:
    // A gradient with a solid square; the square's centre is uniform at every scale.
    LBitmap source = Generated([](int x, int y) {
        // The square covers 40 to 119 both ways. Around it red grows with x and green with y,
        // reaching 255 at column 319 and row 239.
        return x >= 40 && x < 120 && y >= 40 && y < 120 ? SquareColour : qRgb(x * 255 / 319, y * 255 / 239, 128);
    });

    // The array holds the kind followed by the three values. The parameters are set before the
    // dialog is shown, so that the set-up of its rows finds them; without a bitmap the gradient is
    // used.
    std::unique_ptr<Dlg> Open(std::array<int32_t, 4> start, const LBitmap* bitmap = nullptr) {
        auto dialog = std::make_unique<Dlg>(bitmap ? *bitmap : source);
        STQImgMultiParams params;
        params.kind = start[0];
        params.value1 = start[1];
        params.value2 = start[2];
        params.value3 = start[3];
        dialog->SetParams(params);
        Show(*dialog);
        return dialog;
    }
    static QRgb SquareCentre(Dlg& dialog) {
        const QImage& image = Result(dialog);
        // Scales the centre (80, 80) of the 320 by 240 source to the result's size: in a result
        // 160 wide it is column 40.
        return image.pixel(80 * image.width() / 320, 80 * image.height() / 240);
    }
    static QWidget& Item(Dlg& dialog, uint32_t id) { return *CTQWnd::GetDlgItem(&dialog, id); }
};

// What one row should look like. The initial field is the value Reset goes back to, not the one
// the dialog starts with.
struct SRowCase {
    const char* label;
    int minimum, maximum, initial, tick;
};

TEST_F(DlgTQImgMultiTest, EachKindShowsItsRowsRangesDefaultsAndPreview) {
    const struct {
        int32_t kind;
        int32_t start;
        const char* title;
        std::vector<SRowCase> rows;
        bool resultOnly;
        // The start is clamped into the row's range: 400 in 0 to 360 shows 360, and 0 in 2 to 100
        // shows 2.
        int startShown; // row 1's slider after set-up
        // Judges the square's centre after the preview; an empty function skips the check.
        // Solarize from level 0 inverts (200, 60, 30) to (55, 195, 225), and two posterize levels
        // push it to (255, 0, 0). Kinds 0, 14 and 19 have no rows and leave the colour as it was.
        std::function<bool(QRgb)> centre;
    } kinds[] = {
        {1, 5, "Sharpen", {{"Value: ", 0, 100, 0, 10}}, false, 5, {}},
        {2, 5, "Soften", {{"Value: ", 0, 100, 0, 10}}, false, 5, {}},
        {3, 1000, "Add Noise", {{"Value: ", 1, 1000, 0, 50}}, true, 1000, [](QRgb p) { return p != SquareColour; }},
        {4, 50, "Blur", {{"Value: ", 0, 100, 0, 10}}, true, 50, {}},
        {5, 400, "Gaussian Blur", {{"Value: ", 0, 360, 20, 36}}, true, 360, {}},
        {6, 30, "Motion Blur", {{"Speed:", 0, 1000, 20, 100}, {"Angle:", -360, 360, 0, 72}}, true, 30, {}},
        {7, 500, "Emboss", {{"Value: ", 0, 1000, 0, 20}}, true, 500,
         [](QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }},
        // A start of 0..0 keeps only black: the square's level lies above it.
        {8, 0, "Intensity Detect", {{"Value: ", 0, 255, 0, 25}, {"Value: ", 0, 255, 255, 25}}, true, 0,
         [](QRgb p) { return p == qRgb(0, 0, 0); }},
        {9, 3, "Remove Noise", {{"Value: ", 0, 20, 0, 1}}, true, 3, {}},
        {10, 0, "Mosaic", {{"Value: ", 2, 100, 0, 9}}, true, 2, {}},
        {11, 0, "Oil Painting Effect", {{"Value: ", 2, 100, 0, 9}}, true, 2, {}},
        {12, 2, "Posterize", {{"Value: ", 2, 64, 2, 4}}, true, 2, [](QRgb p) { return p == qRgb(255, 0, 0); }},
        {13, 0, "Solarize", {{"Value: ", 0, 255, 0, 20}}, true, 0, [](QRgb p) { return p == qRgb(55, 195, 225); }},
        {15, 0, "Spacial Filters", {}, false, 0, [](QRgb p) { return p == SquareColour; }},
        {16, 10, "Auto Trim Edges", {{"Value: ", 0, 244, 0, 24}}, true, 10, {}},
        {17, -100, "Change Colors",
         {{"Red: ", -100, 100, 0, 10}, {"Green: ", -100, 100, 0, 10}, {"Blue: ", -100, 100, 0, 10}}, false, -100,
         [](QRgb p) { return qRed(p) == 0 && std::abs(qGreen(p) - 60) <= 2 && std::abs(qBlue(p) - 30) <= 2; }},
        {18, 250, "Unsharp Masking",
         {{"Strength:", 0, 500, 250, 25}, {"Radius:", 0, 100, 50, 5}, {"Threshold:", 0, 255, 128, 12}}, false, 250,
         {}},
        {0, 0, "", {}, false, 0, [](QRgb p) { return p == SquareColour; }},
        {14, 0, "", {}, false, 0, [](QRgb p) { return p == SquareColour; }},
        {19, 0, "", {}, false, 0, [](QRgb p) { return p == SquareColour; }},
    };
    // The three arrays run in parallel: the same index gives the label, slider and edit box of one
    // row.
    const uint32_t labels[] = {Dlg::IdLabel1, Dlg::IdLabel2, Dlg::IdLabel3};
    const uint32_t sliders[] = {Dlg::IdValue1, Dlg::IdValue2, Dlg::IdValue3};
    const uint32_t edits[] = {Dlg::IdEdit1, Dlg::IdEdit2, Dlg::IdEdit3};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        auto dialog = Open({k.kind, k.start, 0, 0});
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(k.title));
        EXPECT_EQ((dialog->GetPreview().GetLayout() & CTQPreview::LayoutResultOnly) != 0, k.resultOnly);
        // Read as arrays from here on, so the parameter structure must keep its three defaults
        // next to each other, and its ranges as minimum and maximum in turn, row by row.
        const int32_t* defaults = &dialog->Params().default1;
        const int32_t* ranges = &dialog->Params().min1;
        for (size_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            // Rows beyond those the kind lists must be hidden, and their sliders disabled as well.
            const bool used = row < k.rows.size();
            auto& slider = static_cast<QSlider&>(Item(*dialog, sliders[row]));
            EXPECT_EQ(slider.isVisible(), used);
            EXPECT_EQ(slider.isEnabled(), used);
            EXPECT_EQ(Item(*dialog, edits[row]).isVisible(), used);
            if (!used)
                continue;
            const SRowCase& r = k.rows[row];
            EXPECT_EQ(static_cast<QLabel&>(Item(*dialog, labels[row])).text(), QString::fromLatin1(r.label));
            EXPECT_EQ(slider.minimum(), r.minimum);
            EXPECT_EQ(slider.maximum(), r.maximum);
            EXPECT_EQ(slider.tickInterval(), r.tick);
            // Defaults are compared unclamped, since some lie outside their range: Add Noise has 0
            // with a minimum of 1.
            EXPECT_EQ(defaults[row], r.initial);
            EXPECT_EQ(ranges[2 * row], r.minimum);
            EXPECT_EQ(ranges[2 * row + 1], r.maximum);
        }
        if (!k.rows.empty()) {
            EXPECT_EQ(static_cast<QSlider&>(Item(*dialog, Dlg::IdValue1)).value(), k.startShown);
            EXPECT_EQ(Box(*dialog, Dlg::IdEdit1).text(), QString::number(k.startShown));
        }
        // The channel list belongs to Add Noise and the direction list to Motion Blur; every other
        // kind must hide both.
        EXPECT_EQ(Item(*dialog, Dlg::IdNoiseChannel).isVisible(), k.kind == 3);
        EXPECT_EQ(Item(*dialog, Dlg::IdNoiseLabel).isVisible(), k.kind == 3);
        EXPECT_EQ(Item(*dialog, Dlg::IdDirection).isVisible(), k.kind == 6);
        // Has to run before the centre is read, as that looks at the preview's result.
        Preview(*dialog);
        if (k.centre) {
            const QRgb shown = SquareCentre(*dialog);
            EXPECT_TRUE(k.centre(shown)) << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown);
        }
    }
}

TEST_F(DlgTQImgMultiTest, TheMotionBlurAngleStartsClampedIntoItsRange) {
    // The angle is the second value, remembered from before: one below the range, one above and
    // one inside it, which must come through unchanged.
    for (const auto& [remembered, shown] : {std::pair{-500, -360}, {400, 360}, {45, 45}}) {
        auto dialog = Open({6, 20, remembered, 0});
        EXPECT_EQ(static_cast<QSlider&>(Item(*dialog, Dlg::IdValue2)).value(), shown) << remembered;
    }
}

TEST_F(DlgTQImgMultiTest, TheChoiceBoxesGiveTheirIndexAsAValue) {
    // The second value of 2 selects the list's entry at index 2, and choosing index 3 must hand
    // back 3 in the same value.
    auto noise = Open({3, 100, 2, 0});
    auto& channel = static_cast<QComboBox&>(Item(*noise, Dlg::IdNoiseChannel));
    EXPECT_EQ(channel.currentText(), u"Green Channel"_qs);
    channel.setCurrentIndex(3);
    noise->GetOkButton().click();
    STQImgMultiParams values;
    noise->GetValues(values);
    EXPECT_EQ(values.value1, 100);
    EXPECT_EQ(values.value2, 3);

    // Here the second value is the angle, so the direction travels in the third: 0 shows
    // "Bi-Directional" and 1 stands for the other entry.
    auto motion = Open({6, 20, 10, 0});
    auto& direction = static_cast<QComboBox&>(Item(*motion, Dlg::IdDirection));
    EXPECT_EQ(direction.currentText(), u"Bi-Directional"_qs);
    direction.setCurrentText(u"Uni-Directional"_qs);
    motion->GetOkButton().click();
    motion->GetValues(values);
    EXPECT_EQ(values.value2, 10);
    EXPECT_EQ(values.value3, 1);
}

TEST_F(DlgTQImgMultiTest, ResetGivesTheKindsDefaults) {
    // Starts at 40, away from the Posterize default of 2, so going back to 2 cannot be mistaken
    // for a return to the start value.
    auto dialog = Open({12, 40, 0, 0});
    EXPECT_EQ(static_cast<QSlider&>(Item(*dialog, Dlg::IdValue1)).value(), 40);
    dialog->GetResetButton().click();
    EXPECT_EQ(static_cast<QSlider&>(Item(*dialog, Dlg::IdValue1)).value(), 2);
    EXPECT_EQ(Box(*dialog, Dlg::IdEdit1).text(), u"2"_qs);
    dialog->GetOkButton().click();
    STQImgMultiParams values;
    dialog->GetValues(values);
    EXPECT_EQ(values.value1, 2);
}

TEST_F(DlgTQImgMultiTest, TypedTextIsHeldToTheRangeAndTheBoxKeepsIt) {
    auto dialog = Open({13, 10, 0, 0});
    // The slider takes the clamped value while the text stays as typed. Rewriting the box at each
    // change would disturb someone halfway through a number.
    for (const auto& [typed, position] : {std::pair{"999", 255}, {"-4", 0}, {"77", 77}}) {
        Box(*dialog, Dlg::IdEdit1).setText(QString::fromLatin1(typed));
        EXPECT_EQ(static_cast<QSlider&>(Item(*dialog, Dlg::IdValue1)).value(), position) << typed;
        EXPECT_EQ(Box(*dialog, Dlg::IdEdit1).text(), QString::fromLatin1(typed));
    }
    // In the other direction the box does follow: moving the slider replaces the text.
    static_cast<QSlider&>(Item(*dialog, Dlg::IdValue1)).setValue(128);
    EXPECT_EQ(Box(*dialog, Dlg::IdEdit1).text(), u"128"_qs);
    Preview(*dialog);
    // Levels of 128 and above are inverted.
    EXPECT_EQ(SquareCentre(*dialog), qRgb(55, 60, 30));
}

TEST_F(DlgTQImgMultiTest, ProgressIsShownBelowAHundredAndResetAtAHundred) {
    auto dialog = Open({1, 0, 0, 0});
    auto& bar = static_cast<QProgressBar&>(Item(*dialog, Dlg::IdProgress));
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    // Each report that should clear the bar comes after one that left it above zero, so the 0 must
    // come from the report itself. A value beyond a hundred counts as finished too.
    for (const auto& [report, shown] : {std::pair{40, 40}, {100, 0}, {99, 99}, {250, 0}}) {
        // The progress message is sent to the dialog by hand, so the bar is checked without
        // depending on how a filter reports.
        KSWindowMessageEvent::Send(dialog.get(), CTQPreview::PreviewMessage(), CTQPreview::Progress, report);
        EXPECT_EQ(bar.value(), shown) << report;
    }
}

TEST_F(DlgTQImgMultiTest, ABitmapWithoutAnImageEndsAsCancelledWithNothingPreviewed) {
    const LBitmap empty;
    // The kind and its start of 20 are valid for Mosaic, so the bitmap without an image is the one
    // unusual input.
    auto dialog = Open({10, 20, 0, 0}, &empty);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The result pane must still be without a bitmap, which shows that no filter result was put
    // there.
    EXPECT_FALSE(dialog->GetPreview().GetResultPane().Bitmap().IsAllocated());
}

} // namespace
