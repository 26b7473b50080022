/*
 * Checks that one callback of DDX calls can carry values between variables and Qt controls in both
 * directions. A test fills an ExchangePage or its own variables and hands CDataExchange::Run a
 * lambda: with false the variables are loaded into the controls, with true the controls are saved
 * into the variables. The lambda captures the variables by reference, so the results are read
 * straight from them after the run. Run returns false when a number does not parse or the lambda
 * calls Fail.
 */
#include "DataExchange.h"
#include "TQWnd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <gtest/gtest.h>

namespace {

// A page of every kind of control the exchange knows, by control id.
class ExchangePage : public QWidget {
public:
    ExchangePage() {
        CTQWnd::SetDlgCtrlID(&check, 10);
        CTQWnd::SetDlgCtrlID(&edit, 11);
        CTQWnd::SetDlgCtrlID(&number, 12);
        CTQWnd::SetDlgCtrlID(&combo, 13);
        combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The ids 20 to 22 follow the array order, but DDX_Radio is given the group, not an id.
        // Buttons added without an id get negative ones from Qt, starting at -2, so the radio
        // index in these tests is the place within the group and not QButtonGroup::id().
        for (size_t i = 0; i < radios.size(); ++i) {
            CTQWnd::SetDlgCtrlID(&radios[i], uint32_t(20 + i));
            group.addButton(&radios[i]);
        }
    }
    QCheckBox check{this};
    QLineEdit edit{this};
    QLineEdit number{this};
    QComboBox combo{this};
    // These have no parent, unlike the controls above: they are not children of the page and are
    // reached through the group.
    std::array<QRadioButton, 3> radios;
    QButtonGroup group;
};

} // namespace

TEST(DataExchangeTest, LoadingAndSavingCarryEveryControlKind) {
    ExchangePage page;
    int checked = 1;
    QString text = QStringLiteral("hello");
    int32_t value = -42;
    int index = 2;
    int radio = 1;
    const auto exchange = [&](CDataExchange& dx) {
        DDX_Check(dx, 10, checked);
        DDX_Text(dx, 11, text);
        DDX_Text(dx, 12, value);
        DDX_CBIndex(dx, 13, index);
        DDX_Radio(dx, page.group, radio);
    };
    ASSERT_TRUE(CDataExchange::Run(&page, false, exchange));
    EXPECT_TRUE(page.check.isChecked());
    EXPECT_EQ(page.edit.text(), QStringLiteral("hello"));
    EXPECT_EQ(page.number.text(), QStringLiteral("-42"));
    EXPECT_EQ(page.combo.currentIndex(), 2);
    EXPECT_TRUE(page.radios[1].isChecked());

    // Each control is moved off its loaded value, so a control skipped by the save would show up
    // as an old value: the combo index goes from 2 to 0, the radio index from 1 to 2.
    page.check.setChecked(false);
    page.edit.setText(QStringLiteral("changed"));
    // Blanks around a number are accepted, so this saves as 17.
    page.number.setText(QStringLiteral(" 17 "));
    page.combo.setCurrentIndex(0);
    page.radios[2].setChecked(true);
    ASSERT_TRUE(CDataExchange::Run(&page, true, exchange));
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(text, QStringLiteral("changed"));
    EXPECT_EQ(value, 17);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(radio, 2);
}

// Qt refuses to uncheck the checked button of an exclusive group, so loading -1 has to get around
// that rule; the last check makes sure the group is exclusive again afterwards.
TEST(DataExchangeTest, RadioIndexMinusOneMeansNoneEitherWay) {
    ExchangePage page;
    page.radios[0].setChecked(true);
    int radio = -1;
    ASSERT_TRUE(CDataExchange::Run(&page, false, [&](CDataExchange& dx) { DDX_Radio(dx, page.group, radio); }));
    for (const QRadioButton& button : page.radios)
        EXPECT_FALSE(button.isChecked());
    // 5 is no valid index here, so the -1 expected below can only have been written by the save.
    radio = 5;
    ASSERT_TRUE(CDataExchange::Run(&page, true, [&](CDataExchange& dx) { DDX_Radio(dx, page.group, radio); }));
    EXPECT_EQ(radio, -1);
    EXPECT_TRUE(page.group.exclusive());
}

TEST(DataExchangeTest, AFailureEndsTheExchangeAndFocusesThePreparedControl) {
    struct SCase {
        const char* name;
        QString number;
        bool refuse;
    };
    // The first case fails inside DDX_Text, as "12x" is no number. In the second, 5 parses and the
    // callback itself rejects it.
    for (const SCase& c : {SCase{"not a number", QStringLiteral("12x"), false},
                           SCase{"refused by the page", QStringLiteral("5"), true}}) {
        SCOPED_TRACE(c.name);
        ExchangePage page;
        page.show();
        page.activateWindow();
        page.number.setText(c.number);
        QString text = QStringLiteral("untouched");
        int32_t value = 0;
        const bool ok = CDataExchange::Run(&page, true, [&](CDataExchange& dx) {
            DDX_Text(dx, 12, value);
            if (c.refuse) {
                // Names the control that the following Fail is to focus and select.
                dx.PrepareEditCtrl(12);
                dx.Fail();
            }
            // Comes after the failure in both cases, so text must keep its value although the edit
            // 11 is empty.
            DDX_Text(dx, 11, text);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, QStringLiteral("untouched"));
        // focusWidget() gives the page's own focus child, which does not depend on the page being
        // the active window.
        EXPECT_EQ(page.focusWidget(), &page.number);
        EXPECT_EQ(page.number.selectedText(), c.number);
    }
}

TEST(DataExchangeTest, ControlsHeldByTheDialogExchangeWithoutTheirIdsAndKeepAnEqualText) {
    ExchangePage page;
    int checked = 1;
    QString text = QStringLiteral("hello");
    const auto exchange = [&](CDataExchange& dx) {
        DDX_Check(dx, page.check, checked);
        DDX_Text(dx, page.edit, text);
        // The text exchange leaves its edit prepared in both directions, so a Fail right after it
        // would point at this control.
        EXPECT_EQ(dx.PreparedControl(), &page.edit);
    };
    ASSERT_TRUE(CDataExchange::Run(&page, false, exchange));
    EXPECT_TRUE(page.check.isChecked());
    EXPECT_EQ(page.edit.text(), QStringLiteral("hello"));
    // The user's cursor stays where it is when the edit shows the text already.
    page.edit.setCursorPosition(2);
    ASSERT_TRUE(CDataExchange::Run(&page, false, exchange));
    // QLineEdit::setText would put the cursor at the end, position 5 of "hello"; 2 shows that the
    // second load did not set the text again.
    EXPECT_EQ(page.edit.cursorPosition(), 2);
    page.edit.setText(QStringLiteral("typed"));
    page.check.setChecked(false);
    ASSERT_TRUE(CDataExchange::Run(&page, true, exchange));
    EXPECT_EQ(text, QStringLiteral("typed"));
    EXPECT_EQ(checked, 0);
}

TEST(DataExchangeTest, ANumberEditHeldByTheDialogKeepsAnEqualTextAndRefusesOneThatDoesNotParse) {
    ExchangePage page;
    int32_t value = 42;
    const auto exchange = [&](CDataExchange& dx) { DDX_Text(dx, page.number, value); };
    ASSERT_TRUE(CDataExchange::Run(&page, false, exchange));
    EXPECT_EQ(page.number.text(), QStringLiteral("42"));
    page.number.setCursorPosition(1);
    ASSERT_TRUE(CDataExchange::Run(&page, false, exchange));
    // Rewriting "42" would have moved the cursor to 2.
    EXPECT_EQ(page.number.cursorPosition(), 1);
    page.number.setText(QStringLiteral(" 17 "));
    ASSERT_TRUE(CDataExchange::Run(&page, true, exchange));
    EXPECT_EQ(value, 17);
    page.number.setText(QStringLiteral("x17"));
    EXPECT_FALSE(CDataExchange::Run(&page, true, exchange));
    // A refused text leaves the variable at the last number saved.
    EXPECT_EQ(value, 17);
}
