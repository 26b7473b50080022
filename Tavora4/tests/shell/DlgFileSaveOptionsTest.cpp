/*
 * Works the save options dialog through its controls and checks how the quality factor of a record
 * and the slider position turn into each other. Positions run from 0 to 100 and the tested factors
 * from 2 to 255, so a conversion there and back can lose precision. The record changes only
 * through OK.
 */
#include "shell/DlgFileSaveOptions.h"
#include "GuiTestApplication.h"
#include "TQWnd.h"
#include "foundation/TQSaveFormatChoice.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// A dialog opened on a record, with its controls found by their template ids.
struct SaveOptionsDialog {
    explicit SaveOptionsDialog(int32_t factor) {
        choice.Quality = factor;
        dialog.SetSaveOptions(&choice);
        dialog.show();
    }
    QSlider* Slider() const { return static_cast<QSlider*>(CTQWnd::GetDlgItem(&dialog, 8195)); }
    QString Value() const { return static_cast<QLabel*>(CTQWnd::GetDlgItem(&dialog, 8196))->text(); }
    void Click(uint32_t id) { static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, id))->click(); }

    QApplication& application = GuiTestApplication();
    // Declared before the dialog, which holds its address, so it outlives the dialog.
    SSaveFormatChoice choice;
    CDlgFileSaveOptions dialog;
};

TEST(DlgFileSaveOptionsTest, OpensAtTheFactorsPositionAndShowsItsComplement) {
    SaveOptionsDialog options(60);
    EXPECT_EQ(options.dialog.windowTitle(), "File Format Options");
    // Factor 60 is 23.5 percent of 255, cut to position 23; the label shows the complement, 100 -
    // 23 = 77.
    EXPECT_EQ(options.Slider()->value(), 23);
    EXPECT_EQ(options.Value(), "77");
    EXPECT_EQ(options.Slider()->tickInterval(), 5);
    options.Slider()->setValue(40);
    EXPECT_EQ(options.Value(), "60");
    for (uint32_t id : {3152u, 3153u})
        EXPECT_NE(CTQWnd::GetDlgItem(&options.dialog, id), nullptr) << id;
}

TEST(DlgFileSaveOptionsTest, OkWithoutMovingKeepsTheFactor) {
    // Converting back would damage a factor: 60 opens at position 23, and a slider moved to 23
    // stores 58. An untouched slider must therefore leave the record as it is.
    for (int32_t factor : {2, 60, 128, 255}) {
        SaveOptionsDialog options(factor);
        options.Click(1);
        EXPECT_EQ(options.choice.Quality, factor);
        EXPECT_EQ(options.dialog.result(), QDialog::Accepted);
    }
}

TEST(DlgFileSaveOptionsTest, OkStoresTheMovedPositionsFactor) {
    const struct {
        int position;
        int32_t factor;
    } cases[] = {{0, 2}, {50, 127}, {100, 255}, {23, 58}};
    for (const auto& c : cases) {
        // The dialog starts at the opposite end, because setting a slider to the value it already
        // has is no move.
        SaveOptionsDialog options(c.position == 100 ? 2 : 255);
        options.Slider()->setValue(c.position);
        options.Click(1);
        EXPECT_EQ(options.choice.Quality, c.factor) << c.position;
    }
}

TEST(DlgFileSaveOptionsTest, CancelKeepsTheFactor) {
    SaveOptionsDialog options(60);
    // The move may change the display but must not reach the record before OK.
    options.Slider()->setValue(90);
    options.Click(2);
    EXPECT_EQ(options.choice.Quality, 60);
    EXPECT_EQ(options.dialog.result(), QDialog::Rejected);
}

} // namespace
