/*
 * Tests three small dialogs that edit one value: a yes/no choice, a date or time, and the name and
 * type of a property. A test typically sets the dialog's public members, shows it, acts on the
 * controls, and after OK or cancel reads result() and the members again. Presets have to be set
 * before show(), as the controls are checked against them right after it. The fixture replaces the
 * message box handler and the date picker's clock through static setters, so its destructor must
 * put both back.
 */
#include "GuiTestApplication.h"
#include "TQMessageBox.h"
#include "UserLocaleGuard.h"
#include "propui/DlgAddProperty.h"
#include "propui/DlgPropDBBoolPicker.h"
#include "propui/DlgPropDBDateTimePicker.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Message boxes recorded, the date pickers' clock fixed, the English (United States) locale.
class SmallPickersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestApplication(); }
    SmallPickersTest() {
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t help) {
            m_boxes.push_back(text);
            m_helpIds.push_back(help);
            return IDOK;
        });
        // FixedNow is a day count with the time of day as its fraction: 0.4375 of 24 hours is 10.5
        // hours, so 10:30.
        m_previousClock = CDlgPropDBDateTimePicker::SetClock([] { return FixedNow; });
    }
    ~SmallPickersTest() override {
        CDlgPropDBDateTimePicker::SetClock(m_previousClock);
        TQMessageBox::SetHandler(m_previousBox);
    }

    // 19 December 2026, 10:30.
    static constexpr double FixedNow = 46375.4375;
    const UserLocaleGuard m_english{QLocale(u"en_US"_qs)};
    TQMessageBox::Handler m_previousBox;
    CDlgPropDBDateTimePicker::Clock m_previousClock;
    std::vector<QString> m_boxes;
    std::vector<uint32_t> m_helpIds;
};

TEST_F(SmallPickersTest, TheYesNoPickerTicksThePresetChoiceAndReturnsTheTickedOne) {
    struct Case {
        int32_t preset;
        bool clickFalse;
        bool trueShown;
        int32_t chosen;
    };
    // m_nChoice is the position of the button, not a truth value: 0 is True and 1 is False. In the
    // last case True starts ticked, the click moves the tick to False, and OK gives 1.
    const Case cases[] = {{0, false, true, 0}, {1, false, false, 1}, {0, true, true, 1}};
    for (const Case& c : cases) {
        CDlgPropDBBoolPicker dialog;
        dialog.m_nChoice = c.preset;
        dialog.show();
        EXPECT_EQ(dialog.TrueButton().isChecked(), c.trueShown) << c.preset;
        EXPECT_EQ(dialog.FalseButton().isChecked(), !c.trueShown) << c.preset;
        EXPECT_EQ(dialog.TrueButton().text(), u"&True (Yes, 1)"_qs);
        EXPECT_EQ(dialog.FalseButton().text(), u"&False (No, 0)"_qs);
        if (c.clickFalse)
            QTest::mouseClick(&dialog.FalseButton(), Qt::LeftButton);
        dialog.OkButton().click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nChoice, c.chosen) << c.preset;
    }
    // Cancel keeps the preset and says so.
    CDlgPropDBBoolPicker dialog;
    dialog.m_nChoice = 1;
    dialog.show();
    // The tick moves to True, but Escape does not carry it into m_nChoice, which is still 1
    // afterwards.
    QTest::mouseClick(&dialog.TrueButton(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(dialog.m_nChoice, 1);
}

TEST_F(SmallPickersTest, TheDateTimePickerShowsTheFieldOfItsMode) {
    for (const bool dateMode : {true, false}) {
        CDlgPropDBDateTimePicker dialog(dateMode);
        // Both values start at the clock's time whatever the mode, and there is no value until OK
        // is pressed.
        EXPECT_EQ(dialog.m_dtDateValue, FixedNow);
        EXPECT_EQ(dialog.m_dtTimeValue, FixedNow);
        EXPECT_FALSE(dialog.m_bHasValue);
        dialog.show();
        EXPECT_EQ(dialog.DateControl().isVisible(), dateMode);
        EXPECT_EQ(dialog.TimeControl().isVisible(), !dateMode);
        EXPECT_EQ(dialog.DateControl().isEnabled(), dateMode);
        EXPECT_EQ(dialog.TimeControl().isEnabled(), !dateMode);
    }
}

TEST_F(SmallPickersTest, AZeroDateBecomesNowButAZeroTimeIsMidnight) {
    CDlgPropDBDateTimePicker date(true);
    // A zero date is replaced as the dialog is shown. OK then returns 46375.0 and not 46375.4375,
    // because the time of day is lost on the way through the field.
    date.m_dtDateValue = 0.0;
    date.show();
    EXPECT_EQ(date.m_dtDateValue, FixedNow);
    EXPECT_EQ(date.DateControl().Field().date(), QDate(2026, 12, 19));
    date.OkButton().click();
    EXPECT_EQ(date.result(), IDOK);
    EXPECT_TRUE(date.m_bHasValue);
    // The long date form holds the day.
    EXPECT_EQ(date.m_dtDateValue, 46375.0);

    CDlgPropDBDateTimePicker time(false);
    // Zero is a real time here and must survive, so m_bHasValue and not the number tells a value
    // from none.
    time.m_dtTimeValue = 0.0;
    time.show();
    EXPECT_EQ(time.TimeControl().Field().time(), QTime(0, 0));
    time.OkButton().click();
    EXPECT_EQ(time.result(), IDOK);
    EXPECT_TRUE(time.m_bHasValue);
    EXPECT_EQ(time.m_dtTimeValue, 0.0);
}

TEST_F(SmallPickersTest, UntickingNoneAndOkGivesNoValue) {
    for (const bool dateMode : {true, false}) {
        CDlgPropDBDateTimePicker dialog(dateMode);
        dialog.show();
        CPropWndDateTime& field = dateMode ? dialog.DateControl() : dialog.TimeControl();
        // Despite its name, the box is ticked while there is a value. Unticking it still ends in
        // IDOK, so a caller has to look at m_bHasValue before using the number.
        ASSERT_TRUE(field.NoneBox().isChecked());
        field.NoneBox().click();
        ASSERT_FALSE(field.NoneBox().isChecked());
        dialog.OkButton().click();
        EXPECT_EQ(dialog.result(), IDOK) << dateMode;
        EXPECT_FALSE(dialog.m_bHasValue) << dateMode;
    }
}

TEST_F(SmallPickersTest, AddPropertyOkWaitsForTheUsersFirstChange) {
    struct Case {
        const char* what;
        std::function<void(CDlgAddProperty&)> act;
        bool enabled;
    };
    // The third case emits the combo box's signal directly, as Qt does when a user picks an entry,
    // even the current one; the selected index does not move, yet it counts as a change. The last
    // case shows that a change alone is not enough: with an empty name OK stays disabled.
    const Case cases[] = {
        {"nothing", [](CDlgAddProperty&) {}, false},
        {"typing", [](CDlgAddProperty& d) { QTest::keyClicks(&d.NameEdit(), u"x"_qs); }, true},
        {"confirming the type", [](CDlgAddProperty& d) { d.TypeList().activated(3); }, true},
        {"emptying the name",
         [](CDlgAddProperty& d) {
             d.NameEdit().selectAll();
             QTest::keyClick(&d.NameEdit(), Qt::Key_Delete);
         },
         false},
    };
    for (const Case& c : cases) {
        CDlgAddProperty dialog;
        dialog.m_strName = u"Title"_qs;
        dialog.m_nType = 11;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"Edit Property"_qs);
        EXPECT_EQ(dialog.NameEdit().text(), u"Title"_qs);
        EXPECT_EQ(dialog.TypeList().currentText(), u"Reference"_qs);
        c.act(dialog);
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.enabled) << c.what;
    }
}

TEST_F(SmallPickersTest, TheTypeListHoldsTheTypesInTheirOrder) {
    CDlgAddProperty dialog;
    dialog.show();
    // m_nType is the zero-based position in this list, so moving an entry would change which type
    // a number means.
    const QStringList expected{u"String"_qs, u"Signed Integer"_qs, u"Unsigned Integer"_qs,
                               u"Signed Long Integer"_qs, u"Unsigned Long Integer"_qs, u"Double"_qs,
                               u"Date"_qs, u"Time"_qs, u"Boolean"_qs, u"Currency"_qs,
                               u"Hyperlink (URL)"_qs, u"Reference"_qs};
    QStringList shown;
    for (int i = 0; i < dialog.TypeList().count(); ++i)
        shown << dialog.TypeList().itemText(i);
    EXPECT_EQ(shown, expected);
    // Setting the index from code does not emit activated(), so it is the typed name that enables
    // OK; click() on a disabled button does nothing.
    dialog.TypeList().setCurrentIndex(6);
    QTest::keyClicks(&dialog.NameEdit(), u"Shot"_qs);
    dialog.OkButton().click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nType, 6);
    EXPECT_EQ(dialog.m_strName, u"Shot"_qs);
}

TEST_F(SmallPickersTest, ANameOverTheLimitIsRefusedAndTheDialogStaysOpen) {
    struct Case {
        QString name;
        bool accepted;
    };
    // The limit is inclusive: 32 characters pass and 33 do not. Spaces, umlauts and punctuation
    // are accepted.
    const Case cases[] = {{QString(33, u'n'), false}, {QString(32, u'n'), true}, {u"a b"_qs, true},
                          {u"ä-ö!"_qs, true}};
    for (const Case& c : cases) {
        m_boxes.clear();
        m_helpIds.clear();
        CDlgAddProperty dialog;
        dialog.show();
        // A widget has focus only in the active window. Focus is then moved to OK, so that
        // hasFocus() at the end shows that the refusal brought it back to the name.
        QApplication::setActiveWindow(&dialog);
        dialog.NameEdit().insert(c.name);
        dialog.OkButton().setFocus();
        dialog.OkButton().click();
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.name.toStdString();
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), IDOK);
            EXPECT_EQ(dialog.m_strName, c.name);
            EXPECT_TRUE(m_boxes.empty());
            continue;
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], u"A property name can have at most 32 characters."_qs);
        EXPECT_EQ(m_helpIds[0], CDlgAddProperty::NameTooLong);
        EXPECT_TRUE(dialog.m_strName.isEmpty());
        EXPECT_TRUE(dialog.NameEdit().hasFocus());
    }
}

TEST_F(SmallPickersTest, EscapeInTheFieldCancelsTheDateTimePicker) {
    for (const bool dateMode : {true, false}) {
        CDlgPropDBDateTimePicker dialog(dateMode);
        dialog.show();
        CPropWndDateTime& field = dateMode ? dialog.DateControl() : dialog.TimeControl();
        // The key goes to the inner field and not to the dialog, so the field must not swallow
        // Escape.
        QTest::keyClick(&field.Field(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << dateMode;
        EXPECT_EQ(dialog.result(), IDCANCEL) << dateMode;
    }
}

TEST_F(SmallPickersTest, HelpAsksForTheEditPropertyTopic) {
    std::vector<uint32_t> requests;
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t) { requests.push_back(data); });
    CDlgAddProperty dialog;
    dialog.show();
    QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
    // The hook is shared and its lambda refers to a local vector, so it is put back before the
    // test returns.
    CDialogBase::SetHelpHook(previous);
    EXPECT_EQ(requests, std::vector<uint32_t>{CDialogBase::HelpIdBase + CDlgAddProperty::TemplateId});
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
