/*
 * Drives the CRW options dialog through its real controls and checks what it shows, what OK stores
 * and what Cancel leaves alone. A test fills the parameters first and then calls Open, which
 * builds the dialog on a pointer to them. Results are read back from that same object and from the
 * settings file, which lies in a temporary folder for the length of each test.
 */
#include "imageeditor/DlgCRWOptions.h"

#include "GuiTestApplication.h"
#include "RAWParameters.h"
#include "TQProfile.h"
#include "TQWnd.h"
#include "TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialog = CDlgCRWOptions;

class DlgCRWOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    void Open() {
        GuiTestApplication();
        dialog = std::make_unique<Dialog>(&parameters);
        dialog->show();
        QApplication::processEvents();
    }
    // The cast is unchecked, so T must be the control's real class.
    template <typename T>
    T* Item(int32_t id) const { return static_cast<T*>(CTQWnd::GetDlgItem(dialog.get(), uint32_t(id))); }

    TempFolder m_folder;
    CRAWParameters parameters{u"/data"_qs};
    // Declared after the parameters it points to, so it is destroyed before them.
    std::unique_ptr<Dialog> dialog;
};

} // namespace

TEST_F(DlgCRWOptionsTest, ShowsTheParametersInItsControls) {
    parameters.WhiteBalance = CRAWParameters::WhiteBalanceFlash;
    parameters.Contrast = CRAWParameters::High;
    parameters.NoiseRemoval = 4;
    parameters.AutoLevels = 1;
    Open();
    EXPECT_EQ(dialog->windowTitle(), u"Canon CRW"_qs);
    EXPECT_EQ(Item<QComboBox>(Dialog::IdWhiteBalance)->currentText(), u"Flash"_qs);
    EXPECT_EQ(Item<QComboBox>(Dialog::IdContrast)->currentText(), u"High"_qs);
    EXPECT_EQ(Item<QComboBox>(Dialog::IdSaturation)->currentText(), u"As shot"_qs);
    EXPECT_EQ(Item<QComboBox>(Dialog::IdNoiseRemoval)->currentText(), u"Extra High"_qs);
    EXPECT_TRUE(Item<QCheckBox>(Dialog::IdAutoLevels)->isChecked());
    EXPECT_FALSE(Item<QCheckBox>(Dialog::IdLinear)->isChecked());
    EXPECT_EQ(Item<QCheckBox>(Dialog::IdLinear)->text(), u"&Linear (Disables all processing) "_qs);
}

TEST_F(DlgCRWOptionsTest, OkStoresTheValuesAndClearsTheFieldAfterLinear) {
    // Starts at 1 so that the 0 expected after OK proves a write.
    parameters.Reserved = 1;
    Open();
    Item<QCheckBox>(Dialog::IdLinear)->setChecked(true);
    Item<QComboBox>(Dialog::IdSharpness)->setCurrentIndex(2);
    Item<QComboBox>(Dialog::IdWhiteBalance)->setCurrentIndex(4);
    Item<QPushButton>(Dialog::IdOk)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(parameters.Linear, 1);
    EXPECT_EQ(parameters.Reserved, 0);
    EXPECT_EQ(parameters.Sharpness, 2);
    // A fresh object loaded from the profile shows that OK saved the values as well as changing
    // them in memory.
    CRAWParameters read;
    read.LoadSettings();
    EXPECT_EQ(read.Linear, 1);
    EXPECT_EQ(read.Reserved, 0);
    EXPECT_EQ(read.Sharpness, 2);
    EXPECT_EQ(read.WhiteBalance, 4);
}

TEST_F(DlgCRWOptionsTest, CancelStoresNothing) {
    Open();
    Item<QCheckBox>(Dialog::IdLinear)->setChecked(true);
    Item<QPushButton>(Dialog::IdCancel)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(parameters.Linear, 0);
    // Looks for keys instead of values, so even defaults written on Cancel would fail here.
    EXPECT_TRUE(CTQProfile::ChildKeys(u"TqImg4\\RAWParameters"_qs).isEmpty());
}
