#include "foundation/TQVarButton.h"
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "ShellAppFixture.h"
#include "TQWnd.h"
#include "VarTestSupport.h"
#include "shell/GlobalVarSources.h"
#include "variables/DlgVarList.h"
#include "variables/TQVarParser.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t ButtonId = 1234;

// A dialog-like parent that records the button's notifications and answers 5.
class NotifyParent : public QWidget {
public:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            auto& m = static_cast<KSWindowMessageEvent&>(*event);
            if (m.Message() == CTQVarButton::NotifyMessage()) {
                notifications.push_back({m.WParam(), m.LParam()});
                m.SetReply(5);
            }
            return true;
        }
        return QWidget::event(event);
    }
    std::vector<std::pair<uintptr_t, intptr_t>> notifications;
};

// The variable list as a test answers it: the name to choose (none for Cancel), and what
// the button handed over.
struct PickRecorder {
    std::optional<QString> answer = u"Image.Name"_qs;
    int calls = 0;
    bool copyMode = false;
    std::vector<QString> excluded;
};

class TQVarButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        m_previous = CTQVarButton::SetPickHook([this](bool copyMode, const std::vector<QString>& excluded) {
            ++m_pick.calls;
            m_pick.copyMode = copyMode;
            m_pick.excluded = excluded;
            return m_pick.answer;
        });
        CTQWnd::SetDlgCtrlID(&m_button, ButtonId);
        m_button.move(0, 80);
        m_parent.resize(300, 120);
        m_parent.show();
        QApplication::setActiveWindow(&m_parent);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_parent));
    }
    void TearDown() override { CTQVarButton::SetPickHook(m_previous); }

    // An edit of the kind as the button's target, holding text.
    QWidget* MakeEdit(int kind, const QString& text) {
        if (kind == 0)
            m_edit = std::make_unique<QLineEdit>(text, &m_parent);
        else if (kind == 1)
            m_edit = std::make_unique<QPlainTextEdit>(text, &m_parent);
        else {
            auto rich = std::make_unique<QTextEdit>(&m_parent);
            rich->setPlainText(text);
            m_edit = std::move(rich);
        }
        m_edit->resize(280, 60);
        m_edit->show();
        m_button.SetEditTarget(m_edit.get());
        return m_edit.get();
    }
    // Places the cursor at position, selecting length characters from there.
    static void Select(QWidget* edit, int position, int length) {
        if (auto* line = qobject_cast<QLineEdit*>(edit)) {
            line->setSelection(position, length);
            return;
        }
        auto* plain = qobject_cast<QPlainTextEdit*>(edit);
        QTextCursor cursor = plain ? plain->textCursor() : static_cast<QTextEdit*>(edit)->textCursor();
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        if (plain)
            plain->setTextCursor(cursor);
        else
            static_cast<QTextEdit*>(edit)->setTextCursor(cursor);
    }
    static QString Text(QWidget* edit) {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
            return plain->toPlainText();
        return static_cast<QTextEdit*>(edit)->toPlainText();
    }
    static void Undo(QWidget* edit) {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->undo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
            plain->undo();
        else
            static_cast<QTextEdit*>(edit)->undo();
    }
    // The click takes the focus from the edit, as the mouse does.
    void Click() { QTest::mouseClick(&m_button, Qt::LeftButton); }

    PickRecorder m_pick;
    CTQVarButton::PickHook m_previous;
    NotifyParent m_parent;
    CTQVarButton m_button{&m_parent};
    std::unique_ptr<QWidget> m_edit;
};

TEST_F(TQVarButtonTest, TheReferenceGoesInAtTheCursorOrOverTheSelection) {
    struct Case {
        int kind;
        QString text;
        int position;
        int length;
        QString expected;
    };
    const Case cases[] = {
        {0, u"abcdefgh"_qs, 4, 0, u"abcd{Image.Name}efgh"_qs},
        {1, u"first\nabcdefgh"_qs, 10, 0, u"first\nabcd{Image.Name}efgh"_qs},
        {2, u"first\nabcdefgh"_qs, 10, 0, u"first\nabcd{Image.Name}efgh"_qs},
        {0, u"one two three"_qs, 4, 3, u"one {Image.Name} three"_qs},
        {1, u"one\ntwo three"_qs, 4, 3, u"one\n{Image.Name} three"_qs},
        {2, u"one two three"_qs, 4, 3, u"one {Image.Name} three"_qs},
    };
    for (const Case& c : cases) {
        QWidget* edit = MakeEdit(c.kind, c.text);
        edit->setFocus();
        Select(edit, c.position, c.length);
        m_parent.notifications.clear();
        Click();
        EXPECT_EQ(Text(edit), c.expected) << c.kind << " " << c.position;
        EXPECT_EQ(QApplication::focusWidget(), &m_button) << c.kind;
        EXPECT_EQ(m_parent.notifications, (std::vector<std::pair<uintptr_t, intptr_t>>{{ButtonId, 1}}));
        Undo(edit);
        EXPECT_EQ(Text(edit), c.text) << c.kind << " " << c.position;
    }
}

TEST_F(TQVarButtonTest, CancelChangesNothingAndTellsNobody) {
    QWidget* edit = MakeEdit(0, u"abcdefgh"_qs);
    Select(edit, 2, 2);
    m_pick.answer.reset();
    EXPECT_EQ(m_button.OnClicked(), 0);
    EXPECT_EQ(Text(edit), u"abcdefgh"_qs);
    EXPECT_TRUE(m_parent.notifications.empty());
    EXPECT_EQ(m_pick.calls, 1);
}

TEST_F(TQVarButtonTest, TheAlternateModeOnlyNotifiesAndShowsItsOwnPicture) {
    QWidget* edit = MakeEdit(0, u"abc"_qs);
    m_button.resize(20, 18);
    const QImage normal = m_button.grab().toImage();
    m_button.SetAlternateMode(true);
    const QImage alternate = m_button.grab().toImage();
    EXPECT_NE(alternate, normal);
    EXPECT_EQ(m_button.OnClicked(), 5);
    EXPECT_EQ(m_pick.calls, 0);
    EXPECT_EQ(Text(edit), u"abc"_qs);
    EXPECT_EQ(m_parent.notifications, (std::vector<std::pair<uintptr_t, intptr_t>>{{ButtonId, 1}}));
    m_button.SetAlternateMode(false);
    EXPECT_EQ(m_button.grab().toImage(), normal);
}

TEST_F(TQVarButtonTest, HiddenTablesAndTheCopyModeReachTheList) {
    struct Case {
        std::vector<std::pair<QString, bool>> calls;
        std::vector<QString> excluded;
    };
    const Case cases[] = {
        {{{u"Image"_qs, false}, {u"Image"_qs, false}, {u"Image"_qs, true}}, {}},
        {{{u"Image"_qs, false}, {u"User"_qs, false}, {u"Image"_qs, false}}, {u"Image"_qs, u"User"_qs}},
        {{{u"User"_qs, true}}, {}},
    };
    for (const Case& c : cases) {
        CTQVarButton button(&m_parent);
        button.m_bCopyMode = true;
        for (const auto& [table, show] : c.calls)
            button.ShowVariable(table, show);
        button.OnClicked();
        EXPECT_EQ(m_pick.excluded, c.excluded);
        EXPECT_TRUE(m_pick.copyMode);
    }
}

// Without the hook the button asks the variable list itself, which leaves out the hidden
// tables.
class TQVarButtonListTest : public ShellAppFixture {
protected:
    TQVarButtonListTest() : m_image(u"Image"_qs) {
        EXPECT_TRUE(m_app->LoadGlobalVariables(SGlobalVarSources{}));
        m_image.SetVar(TextVar(u"Image.Name"_qs, u"x"_qs));
        m_app->GetVarParser()->AddTable(&m_image);
    }
    ~TQVarButtonListTest() override {
        m_app->GetVarParser()->RemoveTable(u"Image"_qs);
        DropDefaultInputDevices();
    }
    CTQVarTable m_image;
};

TEST_F(TQVarButtonListTest, TheListPicksTheVariable) {
    QWidget parent;
    QLineEdit edit(u"ab"_qs, &parent);
    CTQVarButton button(&parent);
    button.SetEditTarget(&edit);
    button.ShowVariable(u"User"_qs, false);
    QStringList tables;
    QTimer::singleShot(0, &parent, [&tables] {
        auto* list = dynamic_cast<CDlgVarList*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->Tree().topLevelItemCount(); ++i)
            tables << list->Tree().topLevelItem(i)->text(0);
        const QList<QTreeWidgetItem*> found =
            list->Tree().findItems(u"Image.Name"_qs, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        list->Tree().setCurrentItem(found.front());
        list->OnOK();
    });
    button.OnClicked();
    EXPECT_EQ(edit.text(), u"ab{Image.Name}"_qs);
    EXPECT_TRUE(tables.contains(u"Image"_qs));
    EXPECT_FALSE(tables.contains(u"User"_qs));
}

} // namespace
