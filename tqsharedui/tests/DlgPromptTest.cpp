/*
 * Checks coach messages: when they appear, which answer they give and when a ticked box switches
 * them off. The fixture replaces the dialog runner, so a ShowCoachMessage call that needs a window
 * lands in a script that ticks the box, may send Escape, presses m_press and returns the dialog's
 * result. Message boxes are recorded instead of shown, and the choices go to a profile in a
 * temporary folder. A test sets the script's members before the call and then compares the answer,
 * the stored number and m_shown, which stays put when no window was needed.
 */
#include "DlgPrompt.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr uint32_t ShortId = 48300;
constexpr uint32_t LongId = 48301;

// A profile of its own, message boxes recorded, and coach messages answered by a script:
// tick the box or not, then press a button (or send a key first).
class DlgPromptTest : public testing::Test {
protected:
    DlgPromptTest() {
        static const TQStringTable::Registrar strings(u"dlgprompt-test"_qs, {
            {ShortId, u"A short hint."},
            {LongId, u"A long hint\nwith many lines\r\nof text that\nneeds room\nbelow\nthe "
                     u"template's\nplace\nfor\nit."},
        });
        // Each test gets its own profile file, so no stored choice reaches the next one.
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        // Answers OK at once, which keeps the hint about re-enabling messages from waiting for a
        // user.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t help) {
            m_boxes.push_back(text);
            m_helpIds.push_back(help);
            return IDOK;
        });
        m_previousRunner = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            ++m_shown;
            // Visibility is read only after show(), because a child of a hidden dialog counts as
            // not visible.
            dialog.show();
            m_checkBoxVisible = dialog.CheckBox()->isVisible();
            m_dialogHeight = dialog.height();
            // Runs while the dialog is open and before anything is pressed, so a test can measure
            // the laid-out controls.
            if (m_inspect)
                m_inspect(dialog);
            if (m_escapeFirst) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &escape);
                m_stillOpenAfterEscape = dialog.isVisible();
            }
            dialog.CheckBox()->setChecked(m_tick);
            // Skips the click when Escape has already closed the dialog; result() then holds the
            // answer Escape gave.
            if (auto* button = qobject_cast<QPushButton*>(dialog.Control(m_press)); button && dialog.isVisible())
                button->click();
            return dialog.result();
        });
    }
    // Both handlers capture this, so they must be replaced before the fixture is gone. The profile
    // also leaves its file in m_folder before that member is destroyed.
    ~DlgPromptTest() override {
        CDlgPrompt::SetRunner(m_previousRunner);
        TQMessageBox::SetHandler(m_previousBox);
        CTQProfile::SetFile(QString());
    }
    // Returns -1 when nothing was ever written, which keeps "no choice" apart from a stored 0. The
    // section is the full one here, while the message functions take it without the leading
    // "Settings\".
    static int Stored(uint32_t id, const QString& section = u"Settings\\DlgPrompt"_qs) {
        return CTQProfile::GetInt(section, u"ID"_qs + QString::number(id), -1);
    }

    TempFolder m_folder;
    TQMessageBox::Handler m_previousBox;
    CDlgPrompt::Runner m_previousRunner;
    std::vector<QString> m_boxes;
    std::vector<uint32_t> m_helpIds;
    std::function<void(CDlgPrompt&)> m_inspect;
    int m_shown = 0;
    bool m_tick = false;
    uint32_t m_press = CDlgPrompt::IdOk;
    bool m_escapeFirst = false;
    bool m_stillOpenAfterEscape = false;
    bool m_checkBoxVisible = false;
    int m_dialogHeight = 0;
};

TEST_F(DlgPromptTest, AMessageShowsOncePerRun) {
    EXPECT_EQ(ShowCoachMessage(ShortId), IDOK);
    // Answered without a window, as the message was already shown; m_shown stays at 1.
    EXPECT_EQ(ShowCoachMessage(ShortId), IDOK);
    EXPECT_EQ(m_shown, 1);
    // An unticked box writes nothing, not even a 0.
    EXPECT_EQ(Stored(ShortId), -1);
    // The plain kind shows every time, without the box.
    EXPECT_EQ(ShowCoachMessagePlain(ShortId), IDOK);
    EXPECT_EQ(ShowCoachMessagePlain(u"Plain text"_qs), IDOK);
    EXPECT_EQ(m_shown, 3);
    EXPECT_FALSE(m_checkBoxVisible);
}

TEST_F(DlgPromptTest, AllMessagesOffGiveTheDefaultAnswerWithoutAWindow) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"Disabled"_qs, 1);
    // The silent answer is Yes, although the No button is the default when such a question is
    // shown.
    EXPECT_EQ(ShowCoachMessageYesNo(ShortId, CDlgPrompt::IconQuestion, 0, QString()), IDYES);
    EXPECT_EQ(ShowCoachMessageYesNoCancel(LongId, CDlgPrompt::IconQuestion, 0, QString()), IDYES);
    EXPECT_EQ(ShowCoachMessageOkCancel(48302, CDlgPrompt::IconWarning, 0, QString()), IDOK);
    EXPECT_EQ(m_shown, 0);
}

TEST_F(DlgPromptTest, ATickedBoxSwitchesTheMessageOffAndHintsOnce) {
    m_tick = true;
    EXPECT_EQ(ShowCoachMessage(ShortId), IDOK);
    EXPECT_EQ(Stored(ShortId), 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], u"You can re-enable all coach messages via the Help menu in the main menu bar."_qs);
    EXPECT_EQ(m_helpIds[0], 12983u);
    // A registry id of its own and a section of its own store the choice there.
    m_press = CDlgPrompt::IdYes;
    // The text comes from LongId, but the choice is filed under 777 in the given section, so
    // LongId itself stays without an entry.
    EXPECT_EQ(ShowCoachMessageYesNo(LongId, CDlgPrompt::IconQuestion, 777, u"IPTCEdit\\DlgPrompt"_qs), IDYES);
    EXPECT_EQ(Stored(777, u"Settings\\IPTCEdit\\DlgPrompt"_qs), 1);
    EXPECT_EQ(Stored(LongId), -1);
    // The hint came with the first switch-off and is not repeated for the second.
    EXPECT_EQ(m_boxes.size(), 1u);
    // Enabling writes a 0 over the 1 instead of removing the entry.
    EnableCoachMessage(777, u"IPTCEdit\\DlgPrompt"_qs);
    EXPECT_EQ(Stored(777, u"Settings\\IPTCEdit\\DlgPrompt"_qs), 0);
    // Still shown in this run already.
    EXPECT_TRUE(IsCoachMessageSuppressed(777, u"IPTCEdit\\DlgPrompt"_qs));
}

// The first half ticks the box and cancels: no entry and no hint may follow. The second half sends
// Escape to a message that has only an OK button; it must stay open until the script presses OK.
TEST_F(DlgPromptTest, CancelStoresNothingAndEscapeNeedsACancelButton) {
    m_tick = true;
    m_press = CDlgPrompt::IdCancel;
    EXPECT_EQ(ShowCoachMessageOkCancel(ShortId, CDlgPrompt::IconWarning, 0, QString()), IDCANCEL);
    EXPECT_EQ(Stored(ShortId), -1);
    EXPECT_TRUE(m_boxes.empty());

    m_tick = false;
    m_escapeFirst = true;
    m_press = CDlgPrompt::IdOk;
    // Uses the other id, since a message already shown in this run would open no dialog and Escape
    // would go untested.
    EXPECT_EQ(ShowCoachMessage(LongId), IDOK);
    EXPECT_TRUE(m_stillOpenAfterEscape);
}

TEST_F(DlgPromptTest, ButtonsFollowTheMode) {
    struct Case {
        int mode;
        std::vector<uint32_t> shown;
        uint32_t byDefault;
    };
    // The shown lists are in the order in which the loop below asks for the buttons (OK, Cancel,
    // Yes, No), because the vectors are compared element by element.
    const Case cases[] = {
        {CDlgPrompt::ButtonsOk, {CDlgPrompt::IdOk}, CDlgPrompt::IdOk},
        {CDlgPrompt::ButtonsOkCancel, {CDlgPrompt::IdOk, CDlgPrompt::IdCancel}, CDlgPrompt::IdOk},
        {CDlgPrompt::ButtonsYesNoCancel, {CDlgPrompt::IdCancel, CDlgPrompt::IdYes, CDlgPrompt::IdNo}, CDlgPrompt::IdNo},
        {CDlgPrompt::ButtonsYesNo, {CDlgPrompt::IdYes, CDlgPrompt::IdNo}, CDlgPrompt::IdNo},
    };
    for (const Case& c : cases) {
        // Built directly and not through ShowCoachMessage, so neither the once-per-run rule nor
        // the profile plays a part and one id serves all modes.
        CDlgPrompt dialog(ShortId, c.mode, CDlgPrompt::IconInformation, 0, QString(), QString(), nullptr);
        dialog.show();
        std::vector<uint32_t> shown;
        for (uint32_t id : {CDlgPrompt::IdOk, CDlgPrompt::IdCancel, CDlgPrompt::IdYes, CDlgPrompt::IdNo})
            if (dialog.Control(id)->isVisible())
                shown.push_back(id);
        EXPECT_EQ(shown, c.shown) << c.mode;
        EXPECT_TRUE(static_cast<QPushButton*>(dialog.Control(c.byDefault))->isDefault()) << c.mode;
        // The right-most place is always taken.
        const int right = dialog.MapDialogRect(QRect(244, 44, 48, 14)).x();
        bool rightTaken = false;
        for (uint32_t id : c.shown)
            rightTaken |= dialog.Control(id)->x() == right;
        EXPECT_TRUE(rightTaken) << c.mode;
    }
}

TEST_F(DlgPromptTest, HelpIsAskedForTheMessage) {
    std::vector<uint32_t> requests;
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t) { requests.push_back(data); });
    CDlgPrompt dialog(ShortId, CDlgPrompt::ButtonsOk, CDlgPrompt::IconInformation, 0, QString(),
                      QString(), nullptr);
    dialog.show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // F1 goes to the dialog itself, so the request must carry the id of the message text, offset
    // by HelpIdBase.
    QApplication::sendEvent(&dialog, &f1);
    CDialogBase::SetHelpHook(previous);
    EXPECT_EQ(requests, std::vector<uint32_t>{CDialogBase::HelpIdBase + ShortId});
}

TEST_F(DlgPromptTest, ALongTextMakesTheDialogTaller) {
    int shortHeight = 0;
    int shortButtonTop = 0;
    m_inspect = [&](CDlgPrompt& dialog) {
        shortButtonTop = dialog.Control(CDlgPrompt::IdOk)->y();
        // The short text has no line break and may stay as it is; a text with breaks has to arrive
        // as rich text.
        EXPECT_TRUE(dialog.GetText().contains(u"<br>"_qs) || dialog.GetText() == u"A short hint."_qs);
    };
    ShowCoachMessage(ShortId);
    shortHeight = m_dialogHeight;
    // Never shown; it only supplies the unit mapping. A short text must leave the dialog at its
    // basic height of 65 units.
    CDlgPrompt probe(ShortId, 0, 0, 0, QString(), QString(), nullptr);
    EXPECT_EQ(shortHeight, probe.MapDialogRect(QRect(0, 0, 300, 65)).height());

    int longButtonTop = 0;
    m_inspect = [&](CDlgPrompt& dialog) {
        longButtonTop = dialog.Control(CDlgPrompt::IdOk)->y();
        // LongId mixes "\n" and "\r\n" endings, and no newline may be left in the text for either.
        EXPECT_FALSE(dialog.GetText().contains(u'\n'));
        // The text window must be tall enough for the text wrapped at the window's own width.
        EXPECT_GE(dialog.TextWindow()->geometry().bottom(), dialog.TextWindow()->TextHeight(dialog.TextWindow()->width()));
    };
    ShowCoachMessage(LongId);
    EXPECT_GT(m_dialogHeight, shortHeight);
    // The buttons move down by just what the dialog gains: if it grows by 40 pixels, OK sits 40
    // pixels lower and the margin below it is unchanged.
    EXPECT_EQ(longButtonTop - shortButtonTop, m_dialogHeight - shortHeight);
}

// A switched-off question answers Yes ever after: a No must not switch it off, or a later
// run would answer Yes for a user who said No.
TEST_F(DlgPromptTest, ATickedBoxIsStoredOnOkAndYesOnly) {
    struct Case {
        uint32_t id;
        int buttons;
        uint32_t press;
        int answer;
        int stored;
        size_t hints;
    };
    // The ids differ so that a message shown for one case does not suppress the next, though all
    // share the text of ShortId.
    const Case cases[] = {
        {48310, CDlgPrompt::ButtonsYesNo, CDlgPrompt::IdNo, IDNO, 0, 0},
        {48311, CDlgPrompt::ButtonsYesNoCancel, CDlgPrompt::IdNo, IDNO, 0, 0},
        {48312, CDlgPrompt::ButtonsYesNoCancel, CDlgPrompt::IdCancel, IDCANCEL, 0, 0},
        {48313, CDlgPrompt::ButtonsOkCancel, CDlgPrompt::IdCancel, IDCANCEL, 0, 0},
        {48314, CDlgPrompt::ButtonsYesNo, CDlgPrompt::IdYes, IDYES, 1, 1},
        {48315, CDlgPrompt::ButtonsOkCancel, CDlgPrompt::IdOk, IDOK, 1, 1},
    };
    m_tick = true;
    for (const Case& c : cases) {
        // Starts from an explicit 0, so the rows that expect 0 show that the press left the entry
        // alone.
        CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"ID"_qs + QString::number(c.id), 0);
        m_boxes.clear();
        m_press = c.press;
        const int answer = c.buttons == CDlgPrompt::ButtonsYesNo
                               ? ShowCoachMessageYesNo(ShortId, CDlgPrompt::IconQuestion, c.id, QString())
                           : c.buttons == CDlgPrompt::ButtonsYesNoCancel
                               ? ShowCoachMessageYesNoCancel(ShortId, CDlgPrompt::IconQuestion, c.id, QString())
                               : ShowCoachMessageOkCancel(ShortId, CDlgPrompt::IconQuestion, c.id, QString());
        EXPECT_EQ(answer, c.answer) << c.id;
        EXPECT_EQ(Stored(c.id), c.stored) << c.id;
        // The hint that messages can be switched on again follows the store (once per run).
        EXPECT_LE(m_boxes.size(), c.hints) << c.id;
    }
}

TEST_F(DlgPromptTest, ASwitchedOffQuestionWithCancelAnswersYes) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"ID48320"_qs, 1);
    // Had the dialog opened, the script would have answered IDCANCEL, so IDYES can only be the
    // silent answer.
    m_press = CDlgPrompt::IdCancel;
    EXPECT_EQ(ShowCoachMessageYesNoCancel(ShortId, CDlgPrompt::IconQuestion, 48320, QString()), IDYES);
    EXPECT_EQ(m_shown, 0);
}

TEST_F(DlgPromptTest, ASwitchOffHoldsOnlyInItsOwnSection) {
    CTQProfile::WriteInt(u"Settings\\SectionA"_qs, u"ID48330"_qs, 1);
    // Suppressed by the entry in SectionA. This does not count as shown, which is why the same id
    // still opens a dialog for SectionB.
    EXPECT_EQ(ShowCoachMessage(ShortId, CDlgPrompt::IconInformation, 48330, u"SectionA"_qs), IDOK);
    EXPECT_EQ(m_shown, 0);
    EXPECT_EQ(ShowCoachMessage(ShortId, CDlgPrompt::IconInformation, 48330, u"SectionB"_qs), IDOK);
    EXPECT_EQ(m_shown, 1);
    // Shown in this run: no section shows it again.
    EXPECT_EQ(ShowCoachMessage(ShortId, CDlgPrompt::IconInformation, 48330, u"SectionC"_qs), IDOK);
    EXPECT_EQ(m_shown, 1);
}

TEST_F(DlgPromptTest, OnlyDisabledOneSwitchesEveryMessageOff) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"Disabled"_qs, 2);
    // No tells the two paths apart: a suppressed question would return IDYES, while the shown one
    // returns IDNO.
    m_press = CDlgPrompt::IdNo;
    EXPECT_EQ(ShowCoachMessageYesNo(ShortId, CDlgPrompt::IconQuestion, 48340, QString()), IDNO);
    EXPECT_EQ(m_shown, 1);
}

} // namespace
