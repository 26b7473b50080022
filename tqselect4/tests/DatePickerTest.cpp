#include "KSCharConvert.h"
#include "TestApplication.h"
#include "controls/DatePicker.h"

#include <QTest>
#include <gtest/gtest.h>

// The picker of a date or time that may be empty: its box decides, and an empty picker's
// edit stays closed whatever enables the controls around it.
class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        KSCharConvert::SetUserLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { KSCharConvert::SetUserLocale(QLocale::system()); }
};

TEST_F(DatePickerTest, TheBoxSaysWhetherThePickerHoldsAValue) {
    QWidget host;
    CDatePicker picker(CDatePicker::EKind::Date, true, &host);
    host.show();
    picker.SetDate(QDate(2024, 2, 29));
    EXPECT_TRUE(picker.HasValue());
    EXPECT_TRUE(picker.Edit().isEnabled());
    EXPECT_EQ(picker.Edit().text(), QLocale(QLocale::German, QLocale::Germany).toString(QDate(2024, 2, 29), QLocale::LongFormat));
    QTest::mouseClick(picker.Box(), Qt::LeftButton, {}, QPoint(4, picker.Box()->height() / 2));
    EXPECT_FALSE(picker.HasValue());
    EXPECT_FALSE(picker.Date().isValid());
    EXPECT_FALSE(picker.Edit().isEnabled());
    // The page enables every descendant; the empty picker's edit stays closed.
    picker.Edit().setEnabled(true);
    EXPECT_FALSE(picker.Edit().isEnabled());
    picker.Box()->setChecked(true);
    EXPECT_TRUE(picker.Edit().isEnabled());
    EXPECT_EQ(picker.Date(), QDate(2024, 2, 29));
    picker.SetDate(QDate());
    EXPECT_FALSE(picker.Box()->isChecked());
}

TEST_F(DatePickerTest, APickerWithoutBoxAlwaysHoldsItsTime) {
    QWidget host;
    CDatePicker picker(CDatePicker::EKind::Time, false, &host);
    host.show();
    EXPECT_EQ(picker.Box(), nullptr);
    picker.SetTime(QTime(23, 59, 58));
    picker.SetTime(QTime());
    EXPECT_TRUE(picker.HasValue());
    EXPECT_EQ(picker.Time(), QTime(23, 59, 58));
    EXPECT_EQ(picker.Edit().text(), u"23:59:58"_qs);
    EXPECT_TRUE(picker.Edit().isEnabled());
}
