#include "TQMessageTranslator.h"

#include "TQGUIWinDefs.h"

#include <QAbstractSlider>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <unordered_map>

namespace {

// Qt keys whose virtual key is not their own code (letters and digits are).
const std::unordered_map<int, uint32_t>& KeyTable() {
    static const std::unordered_map<int, uint32_t> table = {
        {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Clear, VK_CLEAR},       {Qt::Key_Home, VK_HOME},
        {Qt::Key_End, VK_END},           {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},         {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},        {Qt::Key_Meta, VK_LWIN},
        {Qt::Key_Super_L, VK_LWIN},      {Qt::Key_Super_R, VK_RWIN},
        {Qt::Key_Menu, VK_APPS},         {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL},
        {Qt::Key_Space, VK_SPACE},       {Qt::Key_Help, VK_HELP},
        {Qt::Key_Semicolon, VK_OEM_1},   {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},   {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},  {Qt::Key_QuoteDbl, VK_OEM_7},
    };
    return table;
}

// The keypad's keys that have virtual keys of their own.
uint32_t KeypadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VK_NUMPAD0 + uint32_t(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return VK_DECIMAL;
    case Qt::Key_Comma: return VK_SEPARATOR;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

uint32_t KeyStates(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The message of a button event: the button's down message, its up message at +1 and
// its double click at +2.
uint32_t ButtonBase(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

CPoint Point(const QPointF& p) {
    return CPoint{int32_t(p.x()), int32_t(p.y())};
}

// The cursor's place and the time now, for a message whose event carries neither.
MSG& Stamped(MSG& msg) {
    msg.pt = CPoint::FromQPoint(QCursor::pos());
    msg.time = uint32_t(QDateTime::currentMSecsSinceEpoch());
    return msg;
}

std::optional<MSG> MouseMessage(MSG msg, const QMouseEvent& e) {
    const uint32_t base = ButtonBase(e.button());
    switch (e.type()) {
    case QEvent::MouseMove: msg.message = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress: msg.message = base; break;
    case QEvent::MouseButtonRelease: msg.message = base ? base + 1 : 0; break;
    case QEvent::MouseButtonDblClick: msg.message = base ? base + 2 : 0; break;
    default: return std::nullopt;
    }
    if (!msg.message)
        return std::nullopt;
    msg.wParam = KeyStates(e.buttons(), e.modifiers());
    msg.lParam = MAKELPARAM(int(e.position().x()), int(e.position().y()));
    msg.pt = Point(e.globalPosition());
    msg.time = uint32_t(e.timestamp());
    return msg;
}

std::optional<MSG> WheelMessage(MSG msg, const QWheelEvent& e) {
    const QPoint delta = e.angleDelta();
    const bool horizontal = delta.y() == 0 && delta.x() != 0;
    msg.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    // Qt's angle is in eighths of a degree: 120 a notch, as WHEEL_DELTA.
    msg.wParam = MAKEWPARAM(int(KeyStates(e.buttons(), e.modifiers())),
                            horizontal ? delta.x() : delta.y());
    msg.pt = Point(e.globalPosition());
    msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    msg.time = uint32_t(e.timestamp());
    return msg;
}

std::optional<MSG> KeyMessage(MSG msg, const QKeyEvent& e) {
    const bool down = e.type() == QEvent::KeyPress;
    const bool alt = e.modifiers() & Qt::AltModifier;
    msg.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = CTQMessageTranslator::VirtualKey(e.key(), e.modifiers() & Qt::KeypadModifier);
    // Repeat count 1; bit 29 with Alt; bit 30 the key was down before; bit 31 released.
    uint32_t flags = 1;
    if (alt)
        flags |= 1u << 29;
    if (!down || e.isAutoRepeat())
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    msg.lParam = intptr_t(int32_t(flags));
    msg.time = uint32_t(e.timestamp());
    return msg;
}

} // namespace

uint32_t CTQMessageTranslator::VirtualKey(int qtKey, bool keypad) {
    if (keypad) {
        if (const uint32_t key = KeypadKey(qtKey))
            return key;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return uint32_t(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + uint32_t(qtKey - Qt::Key_F1);
    const auto found = KeyTable().find(qtKey);
    return found == KeyTable().end() ? 0 : found->second;
}

int CTQMessageTranslator::QtKey(uint32_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return int(virtualKey);
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24)
        return Qt::Key_F1 + int(virtualKey - VK_F1);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return int(Qt::KeypadModifier) | (Qt::Key_0 + int(virtualKey - VK_NUMPAD0));
    for (const int key : {Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Period,
                          Qt::Key_Comma, Qt::Key_Slash})
        if (KeypadKey(key) == virtualKey)
            return int(Qt::KeypadModifier) | key;
    int found = 0;
    for (const auto& [key, code] : KeyTable())
        if (code == virtualKey && (found == 0 || key < found))
            found = key;
    return found;
}

int CTQMessageTranslator::ScrollCode(int sliderAction) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: return int(SB_LINEUP);
    case QAbstractSlider::SliderSingleStepAdd: return int(SB_LINEDOWN);
    case QAbstractSlider::SliderPageStepSub: return int(SB_PAGEUP);
    case QAbstractSlider::SliderPageStepAdd: return int(SB_PAGEDOWN);
    case QAbstractSlider::SliderToMinimum: return int(SB_TOP);
    case QAbstractSlider::SliderToMaximum: return int(SB_BOTTOM);
    case QAbstractSlider::SliderMove: return int(SB_THUMBTRACK);
    default: return -1;
    }
}

std::optional<MSG> CTQMessageTranslator::Translate(QObject* target, QEvent* event) {
    if (!event)
        return std::nullopt;
    MSG msg;
    msg.hwnd = qobject_cast<QWidget*>(target);
    // Mouse and wheel events carry their own place and time; the others that become a
    // message take the cursor's and the clock's. Neither is asked for an event that becomes
    // none, which most events of a window are.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return MouseMessage(msg, static_cast<const QMouseEvent&>(*event));
    case QEvent::Wheel:
        return WheelMessage(msg, static_cast<const QWheelEvent&>(*event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyMessage(Stamped(msg), static_cast<const QKeyEvent&>(*event));
    case QEvent::Leave: Stamped(msg).message = WM_MOUSELEAVE; return msg;
    case QEvent::FocusOut: Stamped(msg).message = WM_KILLFOCUS; return msg;
    case QEvent::WindowDeactivate:
        Stamped(msg).message = WM_ACTIVATE;
        msg.wParam = WA_INACTIVE;
        return msg;
    case QEvent::ApplicationStateChange:
        if (static_cast<const QApplicationStateChangeEvent&>(*event).applicationState() ==
            Qt::ApplicationActive)
            return std::nullopt;
        Stamped(msg).message = WM_ACTIVATEAPP;
        return msg;
    case QEvent::WindowBlocked: Stamped(msg).message = WM_CANCELMODE; return msg;
    default: return std::nullopt;
    }
}
