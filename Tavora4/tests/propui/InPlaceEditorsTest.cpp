#include "InPlaceEditorSupport.h"
#include "TQCmdUI.h"
#include "propui/PropWndCombo.h"
#include "propui/PropWndDateTime.h"
#include "propui/PropWndEdit.h"
#include "propui/PropWndRefCombo.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Pairs = std::vector<std::pair<uintptr_t, intptr_t>>;

enum class EEditor { SingleLine, MultiLine, YesNo, Reference, Date };

const char* Name(EEditor e) {
    switch (e) {
    case EEditor::SingleLine: return "single-line edit";
    case EEditor::MultiLine: return "multi-line edit";
    case EEditor::YesNo: return "Yes/No list";
    case EEditor::Reference: return "reference list";
    default: return "date editor";
    }
}

std::unique_ptr<QWidget> Make(EEditor e, QWidget* parent) {
    switch (e) {
    case EEditor::SingleLine:
        return std::make_unique<CPropWndEdit>(CPropWndEdit::ES_AUTOHSCROLL, parent);
    case EEditor::MultiLine:
        return std::make_unique<CPropWndEdit>(CPropWndEdit::WS_VSCROLL | CPropWndEdit::ES_MULTILINE |
                                                  CPropWndEdit::ES_AUTOVSCROLL |
                                                  CPropWndEdit::ES_WANTRETURN,
                                              parent);
    case EEditor::YesNo: {
        auto combo = std::make_unique<CPropWndCombo>(parent);
        combo->addItem(u"Yes"_qs, 1);
        combo->addItem(u"No"_qs, 0);
        return combo;
    }
    case EEditor::Reference:
        return std::make_unique<CPropWndRefCombo>(nullptr, parent);
    default: {
        auto date = std::make_unique<CPropWndDateTime>(
            CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_LONGDATEFORMAT, parent);
        date->SetValue(45000.0);
        return date;
    }
    }
}

// Where the keys of the editor go: the date editor's field, else the editor itself.
QWidget* KeyTarget(QWidget* editor) {
    if (auto* date = dynamic_cast<CPropWndDateTime*>(editor))
        return &date->Field();
    return editor;
}

// A change of the content as a user makes it.
void Change(EEditor e, QWidget* editor) {
    switch (e) {
    case EEditor::SingleLine:
    case EEditor::MultiLine:
        QTest::keyClicks(editor, u"x"_qs);
        break;
    case EEditor::Reference:
        break;
    default:
        QTest::keyClick(KeyTarget(editor), Qt::Key_Down);
        break;
    }
}

struct SCase {
    const char* what;
    EEditor editor;
    bool change;
    std::function<void(QWidget* editor, CMessageRecorder& parent)> act;
    Pairs expected;
};

void Key(QWidget* editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(editor), key, modifiers);
}

void LeaveTo(QWidget*, CMessageRecorder& parent) {
    parent.m_other.setFocus(Qt::MouseFocusReason);
}

} // namespace

TEST(PropInPlaceEditors, KeysAndFocusSendTheirMessagesOnce) {
    const auto escape = [](QWidget* w, CMessageRecorder&) { Key(w, Qt::Key_Escape); };
    const auto enter = [](QWidget* w, CMessageRecorder&) { Key(w, Qt::Key_Return); };
    const auto tabThenLeave = [](QWidget* w, CMessageRecorder& p) {
        Key(w, Qt::Key_Tab);
        LeaveTo(w, p);
        Key(w, Qt::Key_Escape);
    };
    const auto backTab = [](QWidget* w, CMessageRecorder&) {
        Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    };
    const auto enterThenLeave = [](QWidget* w, CMessageRecorder& p) {
        Key(w, Qt::Key_Return);
        LeaveTo(w, p);
    };
    std::vector<SCase> cases;
    for (EEditor e : {EEditor::SingleLine, EEditor::MultiLine, EEditor::YesNo, EEditor::Reference,
                      EEditor::Date}) {
        cases.push_back({"Escape after a change", e, true, escape, {{0, 0}}});
        cases.push_back({"Tab, then focus loss and Escape", e, false, tabThenLeave, {{1, 0}}});
        cases.push_back({"Shift+Tab", e, false, backTab, {{1, 0x80}}});
        cases.push_back({"leaving unchanged", e, false, LeaveTo, {{0, 0}}});
    }
    cases.push_back({"Enter unchanged", EEditor::SingleLine, false, enter, {{0, 0}}});
    cases.push_back({"Enter after typing", EEditor::SingleLine, true, enter, {{0, 1}}});
    cases.push_back({"Enter, then leaving", EEditor::MultiLine, true, enterThenLeave, {{0, 1}}});
    cases.push_back({"Enter, then leaving after a choice", EEditor::YesNo, true, enterThenLeave, {{0, 1}}});
    cases.push_back({"Enter, then leaving", EEditor::Reference, false, enterThenLeave, {{0, 0}}});
    cases.push_back({"Enter unchanged", EEditor::Date, false, enter, {{0, 1}}});
    cases.push_back({"leaving after a change", EEditor::Date, true, LeaveTo, {{0, 1}}});
    cases.push_back({"leaving after typing", EEditor::SingleLine, true, LeaveTo, {{0, 1}}});

    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.editor)) + ": " + c.what);
        CMessageRecorder parent;
        std::unique_ptr<QWidget> editor = Make(c.editor, &parent);
        editor->setGeometry(10, 10, 300, 60);
        parent.ShowActive();
        editor->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(KeyTarget(editor.get())->hasFocus());
        if (c.change)
            Change(c.editor, editor.get());
        c.act(editor.get(), parent);
        EXPECT_EQ(Params(parent), c.expected);
    }
    DropDefaultInputDevices();
}

TEST(PropInPlaceEditors, EnterInTheMultiLineEditStartsANewLine) {
    CMessageRecorder parent;
    CPropWndEdit edit(CPropWndEdit::ES_MULTILINE | CPropWndEdit::ES_WANTRETURN, &parent);
    parent.ShowActive();
    edit.setFocus();
    QTest::keyClicks(&edit, u"a"_qs);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, u"b"_qs);
    EXPECT_EQ(edit.Text(), u"a\nb"_qs);
    EXPECT_TRUE(parent.received.empty());
}

TEST(PropInPlaceEditors, TheMessagesCarryTheirRegisteredNames) {
    EXPECT_EQ(KSWindowMessage::Name(CPropWndEdit::Message()), u"TQPropWndEdit_Message"_qs);
    EXPECT_EQ(KSWindowMessage::Name(CPropWndCombo::Message()), u"TQPropWndCombo_Message"_qs);
    EXPECT_EQ(KSWindowMessage::Name(CPropWndDateTime::Message()), u"TQPropWndDateTime_Message"_qs);
    EXPECT_EQ(KSWindowMessage::Name(CPropWndRefCombo::Message()), u"TQPropWndRefCombo_Message"_qs);
}

TEST(PropInPlaceEditors, WhileTheCalendarIsOpenEscapeTabAndFocusLossEndNothing) {
    CMessageRecorder parent;
    CPropWndDateTime date(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_LONGDATEFORMAT, &parent);
    date.setGeometry(10, 10, 300, 24);
    date.SetValue(45000.0);
    parent.ShowActive();
    date.setFocus();
    QWidget* popup = date.Field().calendarWidget()->window();
    popup->show();
    ASSERT_TRUE(date.IsCalendarOpen());
    QTest::keyClick(&date.Field(), Qt::Key_Escape);
    QTest::keyClick(&date.Field(), Qt::Key_Tab);
    parent.m_other.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(parent.received.empty());
    popup->hide();
    EXPECT_FALSE(date.IsCalendarOpen());
    QTest::keyClick(&date.Field(), Qt::Key_Escape);
    EXPECT_EQ(Params(parent), (Pairs{{0, 0}}));
    DropDefaultInputDevices();
}

TEST(PropInPlaceEditors, TheDateEditorGivesNoneWhenItsBoxIsUnticked) {
    CPropWndDateTime date(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_LONGDATEFORMAT, nullptr);
    date.SetValue(std::nullopt);
    EXPECT_FALSE(date.NoneBox().isChecked());
    EXPECT_FALSE(date.GetValue().has_value());
    date.SetValue(45000.75);
    ASSERT_TRUE(date.GetValue().has_value());
    EXPECT_DOUBLE_EQ(*date.GetValue(), 45000.0);
    CPropWndDateTime time(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_TIMEFORMAT, nullptr);
    time.SetValue(0.75);
    ASSERT_TRUE(time.GetValue().has_value());
    EXPECT_DOUBLE_EQ(*time.GetValue(), 0.75);
}

TEST(PropInPlaceEditors, EditCommandsFollowTheirEnableRules) {
    CMessageRecorder parent;
    CPropWndEdit edit(CPropWndEdit::ES_AUTOHSCROLL, &parent);
    parent.ShowActive();
    edit.setFocus();
    const auto enabled = [&](uint32_t id) {
        CCmdUI ui;
        EXPECT_TRUE(edit.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
        return ui.IsEnabled();
    };
    QApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(CPropWndEdit::IdEditCopy));
    EXPECT_FALSE(enabled(CPropWndEdit::IdEditCut));
    EXPECT_FALSE(enabled(CPropWndEdit::IdEditUndo));
    EXPECT_FALSE(enabled(CPropWndEdit::IdEditPaste));
    QTest::keyClicks(&edit, u"abc"_qs);
    EXPECT_TRUE(enabled(CPropWndEdit::IdEditCopy));
    EXPECT_TRUE(enabled(CPropWndEdit::IdEditCut));
    EXPECT_TRUE(enabled(CPropWndEdit::IdEditUndo));
    edit.selectAll();
    EXPECT_TRUE(edit.OnCmdMsg(CPropWndEdit::IdEditCut, CN_COMMAND, nullptr));
    EXPECT_EQ(edit.Text(), QString());
    EXPECT_TRUE(enabled(CPropWndEdit::IdEditPaste));
    EXPECT_TRUE(edit.OnCmdMsg(CPropWndEdit::IdEditPaste, CN_COMMAND, nullptr));
    EXPECT_EQ(edit.Text(), u"abc"_qs);
    EXPECT_FALSE(edit.OnCmdMsg(34331, CN_COMMAND, nullptr));
    DropDefaultInputDevices();
}

TEST(PropInPlaceEditors, ASingleLineEditTakesPastedTextUpToItsFirstLineBreak) {
    CPropWndEdit edit(CPropWndEdit::ES_AUTOHSCROLL, nullptr);
    QApplication::clipboard()->setText(u"first\nsecond"_qs);
    edit.paste();
    EXPECT_EQ(edit.Text(), u"first"_qs);
}

TEST(PropInPlaceEditors, CancelModeEndsAnEditOnceWithWhetherItChanged) {
    CMessageRecorder parent;
    CPropWndDateTime date(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_LONGDATEFORMAT, &parent);
    date.SetValue(45000.0);
    date.NoneBox().setChecked(false);
    date.CancelMode();
    date.CancelMode();
    CPropWndCombo combo(&parent);
    combo.addItem(u"Yes"_qs, 1);
    combo.CancelMode();
    EXPECT_EQ(Params(parent), (Pairs{{0, 1}, {0, 0}}));
    EXPECT_TRUE(date.IsFinished());
    EXPECT_TRUE(combo.IsFinished());
}
