/*
 * Checks how Qt events, command updates, posted commands and two-phase creation pass through the
 * window classes. One double, TestWnd, records what reaches its overrides, and the tests compare
 * those records with the expected values. Event translation is checked from tables of cases;
 * posted commands are checked by running the event loop and then reading the counts. The tests
 * create widgets, so a QApplication has to exist before they run.
 */
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"
#include "TQWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <map>
#include <memory>
#include <vector>

namespace {

// A window with command handlers for the ids the test gives, update handlers that
// disable and check their items, and a log of what reached it.
class TestWnd : public CTQWnd {
public:
    // Reading a missing id with [] adds a zero entry, so a test has to check for an empty map
    // before it reads single counts.
    std::map<uint32_t, int> commandsRun;
    std::vector<uint32_t> commandHandlers;
    std::vector<uint32_t> updateHandlers;
    std::vector<MSG> seen;
    bool eatInput = false;
    // A result of -1 makes Create fail; 0 lets it go on.
    int createResult = 0;
    int idleUpdates = 0;

    // The code chooses which list is searched: CN_UPDATE_COMMAND_UI looks only at updateHandlers
    // and changes ui, which must not be null then; other codes look at commandHandlers. False
    // means that the id has no handler of that kind.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        const auto has = [](const std::vector<uint32_t>& ids, uint32_t id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        if (code == CN_UPDATE_COMMAND_UI) {
            if (!has(updateHandlers, id))
                return false;
            ui->Enable(false);
            ui->SetRadio(true);
            return true;
        }
        if (!has(commandHandlers, id))
            return false;
        // A call that brings a ui only asks whether a handler exists, so it is answered with true
        // but not counted as a run.
        if (!ui)
            ++commandsRun[id];
        return true;
    }
    void OnIdleUpdateCmdUI(uintptr_t, intptr_t) override { ++idleUpdates; }

protected:
    int OnCreate() override { return createResult; }
    bool PreTranslateMessage(MSG* msg) override {
        // Stores a copy, so a test can still read the message after the send has returned.
        seen.push_back(*msg);
        return eatInput;
    }
    // Doubles lParam for the one registered message, so 21 comes back as 42, and answers 0 to the
    // others. The test registers the same name for itself, so both registrations have to give the
    // same number.
    intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t lParam) override {
        return message == KSWindowMessage::Register(u"TestDouble"_qs) ? lParam * 2 : 0;
    }
};

// Counts the input events that reach it.
class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// One row: a factory for the event, and the message it must become. With a factory the row stays
// copyable, and each event lives only for its own pass through the loop.
struct TranslateCase {
    const char* name;
    std::function<std::unique_ptr<QEvent>()> make;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// The local point (5, 7) and the global point (105, 207) differ, so a test can tell which one was
// used. buttons holds what is still down after the event, which is why a release passes NoButton.
std::unique_ptr<QEvent> Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return std::make_unique<QMouseEvent>(type, QPointF(5, 7), QPointF(105, 207), button, buttons,
                                         modifiers);
}

// The text is left empty, so a translation can rest only on the key, the modifiers and the repeat
// flag.
std::unique_ptr<QEvent> Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {},
                            bool repeat = false) {
    return std::make_unique<QKeyEvent>(type, key, modifiers, QString(), repeat);
}

TEST(MessageTranslator, QtEventsBecomeTheirWindowsMessages) {
    // x goes into the low word and y into the high word: 7 * 65536 + 5 = 458757.
    const intptr_t at = MAKELPARAM(5, 7);
    // A key row's lParam is a repeat count of 1 plus flags: bit 30 for a key that was already
    // down, bit 29 for Alt, bits 30 and 31 together for a release. The release value passes
    // through int32_t so that it is sign-extended to a negative number.
    const TranslateCase cases[] = {
        {"left down", [] { return Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier); },
         WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at},
        {"right up", [] { return Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton); },
         WM_RBUTTONUP, 0, at},
        {"middle double", [] { return Mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier); },
         WM_MBUTTONDBLCLK, MK_MBUTTON | MK_CONTROL, at},
        {"move", [] { return Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton); },
         WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, at},
        {"wheel", [] {
             // The wheel carries its turn of -120 in the high word of wParam, as 0xFF88, and the
             // global point in lParam, unlike the button messages with their local point.
             return std::make_unique<QWheelEvent>(QPointF(5, 7), QPointF(105, 207), QPoint(), QPoint(0, -120),
                                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         }, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(105, 207)},
        {"leave", [] { return std::make_unique<QEvent>(QEvent::Leave); }, WM_MOUSELEAVE, 0, 0},
        {"key A", [] { return Key(QEvent::KeyPress, Qt::Key_A); }, WM_KEYDOWN, 0x41, 1},
        {"key F5 repeated", [] { return Key(QEvent::KeyPress, Qt::Key_F5, {}, true); }, WM_KEYDOWN, 0x74,
         1 | 1 << 30},
        {"keypad 5 up", [] { return Key(QEvent::KeyRelease, Qt::Key_5, Qt::KeypadModifier); }, WM_KEYUP,
         VK_NUMPAD0 + 5, intptr_t(int32_t(0xC0000001u))},
        {"alt X", [] { return Key(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier); }, WM_SYSKEYDOWN, 0x58,
         1 | 1 << 29},
        {"focus out", [] { return std::make_unique<QFocusEvent>(QEvent::FocusOut); }, WM_KILLFOCUS, 0, 0},
        {"deactivate", [] { return std::make_unique<QEvent>(QEvent::WindowDeactivate); }, WM_ACTIVATE,
         WA_INACTIVE, 0},
        {"application inactive", [] {
             return std::make_unique<QApplicationStateChangeEvent>(Qt::ApplicationInactive);
         }, WM_ACTIVATEAPP, 0, 0},
        {"blocked", [] { return std::make_unique<QEvent>(QEvent::WindowBlocked); }, WM_CANCELMODE, 0, 0},
    };
    QWidget target;
    for (const TranslateCase& c : cases) {
        const std::unique_ptr<QEvent> event = c.make();
        const std::optional<MSG> msg = CTQMessageTranslator::Translate(&target, event.get());
        // An assertion rather than an expectation, because the checks below dereference msg.
        ASSERT_TRUE(msg) << c.name;
        EXPECT_EQ(msg->hwnd, &target) << c.name;
        EXPECT_EQ(msg->message, c.message) << c.name;
        EXPECT_EQ(msg->wParam, c.wParam) << c.name;
        EXPECT_EQ(msg->lParam, c.lParam) << c.name;
    }
    QEvent paint(QEvent::Paint);
    EXPECT_FALSE(CTQMessageTranslator::Translate(&target, &paint));
    // The table expects a message for the change to inactive; the change to active has to give
    // none.
    EXPECT_FALSE(CTQMessageTranslator::Translate(&target,
                                                 std::make_unique<QApplicationStateChangeEvent>(
                                                     Qt::ApplicationActive).get()));
    const std::unique_ptr<QEvent> press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(CTQMessageTranslator::Translate(&target, press.get())->pt, (CPoint{105, 207}));
}

// The keypad flag separates keys that share one Qt code: Key_7 is 0x37 on the main row and
// VK_NUMPAD0 + 7 = 0x67 on the keypad. A key without an entry gives 0.
TEST(MessageTranslator, VirtualKeyTable) {
    const struct {
        int key;
        bool keypad;
        uint32_t vk;
    } cases[] = {
        {Qt::Key_Z, false, 0x5A},          {Qt::Key_7, false, 0x37},
        {Qt::Key_7, true, VK_NUMPAD0 + 7}, {Qt::Key_F1, false, VK_F1},
        {Qt::Key_F24, false, VK_F24},      {Qt::Key_Escape, false, VK_ESCAPE},
        {Qt::Key_Enter, true, VK_RETURN},  {Qt::Key_PageDown, false, VK_NEXT},
        {Qt::Key_Alt, false, VK_MENU},     {Qt::Key_Plus, true, VK_ADD},
        {Qt::Key_Plus, false, VK_OEM_PLUS}, {Qt::Key_Comma, false, VK_OEM_COMMA},
        {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_Backslash, false, VK_OEM_5},
        {Qt::Key_VolumeUp, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTQMessageTranslator::VirtualKey(c.key, c.keypad), c.vk) << std::hex << c.key;
}

TEST(CmdUI, DoUpdateAsksUpdateHandlersThenCommandHandlers) {
    TestWnd wnd;
    wnd.updateHandlers = {1};
    wnd.commandHandlers = {1, 2};
    const struct {
        uint32_t id;
        bool disableIfNoHandler;
        bool enabled;
        int check;
    } cases[] = {
        {1, true, false, 1}, // the update handler decides
        {2, true, true, 0},  // no update handler, a command handler
        {3, true, false, 0}, // no handler at all
        {3, false, true, 0}, // left as it was
    };
    for (const auto& c : cases) {
        // A fresh object for each row, so the last row's enabled state and check of 0 are the
        // untouched defaults.
        CCmdUI ui;
        ui.m_nID = c.id;
        // True comes back even for id 3, which has no handler; the null target below gives false.
        EXPECT_TRUE(ui.DoUpdate(&wnd, c.disableIfNoHandler));
        EXPECT_EQ(ui.IsEnabled(), c.enabled) << c.id;
        EXPECT_EQ(ui.Check(), c.check) << c.id;
    }
    EXPECT_TRUE(wnd.commandsRun.empty());
    CCmdUI ui;
    EXPECT_FALSE(ui.DoUpdate(nullptr, true));
}

TEST(CommandRouting, PostedCommandsReachTheTargetOrTheMainWindow) {
    auto main = std::make_unique<TestWnd>();
    main->commandHandlers = {42};
    TestWnd other;
    other.commandHandlers = {42};
    CTQGUIMessages::SetTQMainWindow(main.get());
    EXPECT_EQ(CTQGUIMessages::TQMainWindow(), main.get());
    EXPECT_TRUE(CTQGUIMessages::PostCommand(42));
    EXPECT_TRUE(CTQGUIMessages::PostCommand(42, &other));
    // Posting only queues a command, so nothing has run until processEvents delivers it.
    EXPECT_TRUE(main->commandsRun.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(main->commandsRun[42], 1);
    EXPECT_EQ(other.commandsRun[42], 1);
    // Destroying the main window has to clear the registered pointer; a later command without a
    // target is then refused. This is why main lives on the heap.
    main.reset();
    EXPECT_EQ(CTQGUIMessages::TQMainWindow(), nullptr);
    EXPECT_FALSE(CTQGUIMessages::PostCommand(42));
}

TEST(CommandRouting, SentMessagesBringTheirReplyBack) {
    TestWnd wnd;
    const uint32_t message = KSWindowMessage::Register(u"TestDouble"_qs);
    EXPECT_EQ(KSWindowMessageEvent::Send(&wnd, message, 0, 21), 42);
    // A number that TestWnd doesn't know still counts as delivered, with the reply 0 and not an
    // empty optional.
    EXPECT_EQ(KSWindowMessageEvent::Send(&wnd, message + 1000, 0, 21), 0);
    EXPECT_EQ(KSWindowMessage::Name(CTQGUIMessages::HTMLCtrlWnd()), u"TavoraHTMLCtrlWnd");
    EXPECT_EQ(KSWindowMessage::Name(CTQGUIMessages::Tooltip()), u"TQPMTooltipo");
    EXPECT_EQ(KSWindowMessage::Name(CTQGUIMessages::PIPWnd()), u"KSPIPWndMsg");
    EXPECT_EQ(KSWindowMessage::Name(CTQGUIMessages::Gadget()), u"KSGadgetMsg");
    EXPECT_EQ(KSWindowMessage::Name(CTQGUIMessages::Ribbon()), u"KSRibbonMsg");
}

TEST(TwoPhaseWindows, CreateGivesIdPlaceAndVisibility) {
    // Declared before its children, so they are destroyed first and leave its child list. In the
    // other order the parent would delete objects on the stack.
    QWidget parent;
    parent.resize(200, 200);
    // isVisible is true only if the ancestors are shown too, so the parent has to be shown first.
    parent.show();
    TestWnd shown;
    ASSERT_TRUE(shown.Create(WS_CHILD | WS_VISIBLE, CRect{10, 20, 60, 50}, &parent, 7));
    EXPECT_TRUE(shown.isVisible());
    // CRect holds edges and QRect a size: 60 - 10 = 50 wide and 50 - 20 = 30 high.
    EXPECT_EQ(shown.geometry(), QRect(10, 20, 50, 30));
    EXPECT_EQ(shown.GetDlgCtrlID(), 7u);
    EXPECT_EQ(CTQWnd::GetDlgItem(&parent, 7), &shown);
    EXPECT_EQ(CTQWnd::GetDlgItem(&parent, 8), nullptr);

    TestWnd hidden;
    ASSERT_TRUE(hidden.Create(WS_CHILD, CRect{0, 0, 5, 5}, &parent, 8));
    EXPECT_FALSE(hidden.isVisible());
    TestWnd refused;
    refused.createResult = -1;
    EXPECT_FALSE(refused.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 5, 5}, &parent, 9));
    EXPECT_FALSE(refused.isVisible());
}

TEST(TwoPhaseWindows, PreTranslateSeesTheInputOfChildrenFirst) {
    TestWnd wnd;
    ASSERT_TRUE(wnd.Create(WS_VISIBLE, CRect{0, 0, 100, 100}, nullptr, 1));
    // These widgets have both a Qt parent and a unique_ptr. They are released in reverse order,
    // each before its parent, so none is deleted twice.
    const auto child = std::make_unique<CountingWidget>(&wnd);
    const auto grandchild = std::make_unique<CountingWidget>(child.get());
    const std::unique_ptr<QEvent> press = Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // The grandchild's handler leaves the press accepted, so Qt doesn't pass it on to child, whose
    // count must still be 0 at the end.
    QApplication::sendEvent(grandchild.get(), press.get());
    ASSERT_EQ(wnd.seen.size(), 1u);
    EXPECT_EQ(wnd.seen[0].hwnd, grandchild.get());
    EXPECT_EQ(wnd.seen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(grandchild->presses, 1);
    wnd.eatInput = true;
    QApplication::sendEvent(child.get(), press.get());
    EXPECT_EQ(child->presses, 0);

    CTQGUIMessages::SendIdleUpdateCmdUI(&wnd, 0, 0);
    // The window given to the call is not updated itself, only windows below it. The inner window
    // is reached through two plain widgets, and although setParent leaves it hidden.
    EXPECT_EQ(wnd.idleUpdates, 0);
    const auto inner = std::make_unique<TestWnd>();
    inner->setParent(grandchild.get());
    CTQGUIMessages::SendIdleUpdateCmdUI(&wnd, 0, 0);
    EXPECT_EQ(inner->idleUpdates, 1);
}

} // namespace
