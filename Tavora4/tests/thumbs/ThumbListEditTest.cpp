/*
 * Puts a CThumbListEdit into a small owner window, types and clicks, and checks what the edit
 * tells its owner. The reports arrive as window messages, which CEditOwner keeps as pairs of
 * WParam and LParam. A first value of 1 comes with Tab, after which editing goes on, and 0 with
 * the end of editing, which is reported once. The fixture's constructor makes no edit, so a test
 * calls Open before it touches m_edit.
 */
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "thumbs/ThumbListEdit.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using SEditMessage = std::pair<uintptr_t, intptr_t>;

// The window the edit stands in: it records the edit's reports and has a button to click
// away to and a shortcut on Delete.
class CEditOwner : public QWidget {
public:
    std::vector<SEditMessage> reports;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        const auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CThumbListEdit::Message())
            reports.emplace_back(message->WParam(), message->LParam());
        // Other window messages are swallowed too, so a report of another kind can neither be
        // counted nor reach QWidget.
        return true;
    }
};

class ThumbListEditTest : public ::testing::Test {
protected:
    ThumbListEditTest() {
        m_owner.resize(300, 200);
        m_elsewhere.setParent(&m_owner);
        m_elsewhere.setGeometry(10, 150, 80, 30);
        // A push button does not take the focus on a click on every platform. Without this the
        // edit might keep the focus and report nothing.
        m_elsewhere.setFocusPolicy(Qt::StrongFocus);
        QObject::connect(&m_delete, &QShortcut::activated, [this] { ++m_deletes; });
        QObject::connect(&m_rename, &QShortcut::activated, [this] { ++m_renames; });
    }
    ~ThumbListEditTest() override {
        // The edit has to be gone before the input devices are dropped; left to the member order
        // it would be destroyed only after this body.
        m_edit.reset();
        DropDefaultInputDevices();
    }
    void Open(uint32_t extraStyle = 0) {
        m_edit = std::make_unique<CThumbListEdit>();
        m_edit->Create(WS_CHILD | WS_VISIBLE | CThumbListEdit::WS_BORDER | extraStyle, {10, 10, 200, 60},
                       &m_owner, 1501);
        // The text is set before the focus arrives, because gaining the focus is what selects it.
        // A second Open in the same test replaces the edit of the first.
        m_edit->SetText(u"IMG_0042.jpg"_qs);
        m_owner.show();
        // A widget gets the focus only in the active window, so the owner is activated before
        // setFocus.
        QApplication::setActiveWindow(&m_owner);
        m_edit->setFocus();
        QApplication::processEvents();
    }
    void ClickElsewhere() {
        QTest::mouseClick(&m_elsewhere, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Declared before the button and the shortcuts, which are its children. They are destroyed
    // first and leave the owner's child list; the other way round the owner would delete members.
    CEditOwner m_owner;
    QPushButton m_elsewhere;
    QShortcut m_delete{QKeySequence(Qt::Key_Delete), &m_owner};
    int m_deletes = 0;
    // A key a plain text edit leaves to the window's shortcuts.
    QShortcut m_rename{QKeySequence(Qt::Key_F2), &m_owner};
    int m_renames = 0;
    std::unique_ptr<CThumbListEdit> m_edit;
};

TEST_F(ThumbListEditTest, FocusSelectsTheWholeText) {
    Open();
    ASSERT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->textCursor().selectedText(), u"IMG_0042.jpg"_qs);
    EXPECT_FALSE(m_edit->GetModify());
}

TEST_F(ThumbListEditTest, EscThenFocusLossReportsOnceWithoutTheText) {
    Open();
    QTest::keyClicks(m_edit.get(), u"new"_qs);
    QTest::keyClick(m_edit.get(), Qt::Key_Escape);
    ClickElsewhere();
    // The second value is 0 although text was typed, as Esc gives the typing up. The click that
    // follows takes the focus away but adds no second report.
    EXPECT_EQ(m_owner.reports, (std::vector<SEditMessage>{{0, 0}}));
    EXPECT_TRUE(m_edit->IsFinished());
}

TEST_F(ThumbListEditTest, ClickingElsewhereReportsWhetherTheTextWasChanged) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        m_owner.reports.clear();
        Open();
        if (typed)
            QTest::keyClicks(m_edit.get(), u"beach"_qs);
        ClickElsewhere();
        ASSERT_EQ(m_owner.reports.size(), 1u);
        EXPECT_EQ(m_owner.reports[0].first, 0u);
        EXPECT_EQ(m_owner.reports[0].second != 0, typed);
        if (typed) {
            // The typed word is the whole text, since the old name was selected and the first key
            // replaced it.
            EXPECT_EQ(m_edit->GetText(), u"beach"_qs);
        }
    }
}

TEST_F(ThumbListEditTest, TabReportsAndEditingGoesOnUntilEnter) {
    Open();
    QTest::keyClicks(m_edit.get(), u"a"_qs);
    QTest::keyClick(m_edit.get(), Qt::Key_Tab);
    // Tab reports with 1 and keeps the edit open, Enter then ends it with 0, and the changed text
    // shows as 1 in the second value.
    EXPECT_EQ(m_owner.reports, (std::vector<SEditMessage>{{1, 9}}));
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_FALSE(m_edit->IsFinished());
    EXPECT_EQ(m_edit->GetText(), u"a"_qs) << "Tab is not typed";
    QTest::keyClick(m_edit.get(), Qt::Key_Return);
    EXPECT_EQ(m_owner.reports, (std::vector<SEditMessage>{{1, 9}, {0, 1}}));
    EXPECT_EQ(m_edit->GetText(), u"a"_qs) << "Enter is not typed";
    ClickElsewhere();
    EXPECT_EQ(m_owner.reports.size(), 2u) << "the end is reported once";
}

TEST_F(ThumbListEditTest, EnterIsALineBreakWhenTheEditWantsReturn) {
    Open(CThumbListEdit::ES_WANTRETURN);
    QTest::keyClicks(m_edit.get(), u"a"_qs);
    QTest::keyClick(m_edit.get(), Qt::Key_Return);
    QTest::keyClicks(m_edit.get(), u"b"_qs);
    EXPECT_TRUE(m_owner.reports.empty());
    EXPECT_EQ(m_edit->GetText(), u"a\nb"_qs);
}

TEST_F(ThumbListEditTest, MainWindowShortcutsWaitWhileTheEditHasTheFocus) {
    Open();
    // End and Left drop the selection and put the caret before the last letter, so Delete takes
    // just the g. With the whole name still selected it would have emptied the edit.
    QTest::keyClick(m_edit.get(), Qt::Key_End);
    QTest::keyClick(m_edit.get(), Qt::Key_Left);
    QTest::keyClick(m_edit.get(), Qt::Key_Delete);
    QTest::keyClick(m_edit.get(), Qt::Key_F2);
    EXPECT_EQ(m_deletes, 0);
    EXPECT_EQ(m_renames, 0);
    EXPECT_EQ(m_edit->GetText(), u"IMG_0042.jp"_qs) << "Delete reached the edit";
    ClickElsewhere();
    ASSERT_TRUE(m_elsewhere.hasFocus());
    QTest::keyClick(&m_elsewhere, Qt::Key_Delete);
    QTest::keyClick(&m_elsewhere, Qt::Key_F2);
    EXPECT_EQ(m_deletes, 1);
    EXPECT_EQ(m_renames, 1);
}

TEST_F(ThumbListEditTest, EditCommandsFollowTheTextAndTheUndoHistory) {
    Open();
    CCmdUI ui;
    // With a CCmdUI the edit is asked whether the command is enabled; with a null pointer, as in
    // the calls below, it carries the command out.
    const auto enabled = [&](uint32_t id) {
        ui.m_nID = id;
        EXPECT_TRUE(m_edit->OnCmdMsg(id, &ui));
        return ui.IsEnabled();
    };
    EXPECT_TRUE(enabled(CThumbListEdit::ID_EDIT_COPY));
    EXPECT_FALSE(enabled(CThumbListEdit::ID_EDIT_UNDO));
    EXPECT_TRUE(m_edit->OnCmdMsg(CThumbListEdit::ID_EDIT_CUT, nullptr));
    EXPECT_TRUE(m_edit->GetText().isEmpty());
    EXPECT_FALSE(enabled(CThumbListEdit::ID_EDIT_COPY));
    EXPECT_FALSE(enabled(CThumbListEdit::ID_EDIT_CUT));
    EXPECT_TRUE(enabled(CThumbListEdit::ID_EDIT_UNDO));
    // The cut has put the name on the clipboard, which is why paste is enabled while copy and cut
    // are not: there is no text left to select.
    EXPECT_TRUE(enabled(CThumbListEdit::ID_EDIT_PASTE));
    EXPECT_TRUE(m_edit->OnCmdMsg(CThumbListEdit::ID_EDIT_PASTE, nullptr));
    EXPECT_EQ(m_edit->GetText(), u"IMG_0042.jpg"_qs);
    EXPECT_FALSE(m_edit->OnCmdMsg(32771, &ui)) << "other commands are not the edit's";
}

} // namespace
