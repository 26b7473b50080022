/*
 * Gives widgets that run on Qt one numeric vocabulary for messages, keys, scrolling, text layout,
 * animation and colours, plus a few helpers that work on those values. The message numbers fill
 * MSG::message, and the mouse-key, scroll and virtual-key values travel in its wParam. Text and
 * animation flags are combined with | and passed to CTQPaintManager. Colours stay COLORREF until a
 * Qt call needs a QColor, and the two inline converters at the end cross that border.
 */
#pragma once

#include "TQWinDefs.h"

#include <QColor>
#include <cstdint>

// The Windows values that the system's windows speak: message numbers, mouse-key states,
// scroll codes, virtual keys, text-drawing and animation flags and system colour indexes.
// Their values are Windows' own, so stored settings and message parameters keep meaning.

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_NOTIFY = 0x004E;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
// wParam is a character here but a virtual key in WM_KEYDOWN, so the same number differs in
// meaning: 0x2E is '.' in WM_CHAR and VK_DELETE in WM_KEYDOWN.
constexpr uint32_t WM_CHAR = 0x0102;
// Windows uses the SYS pair for keys pressed with Alt held and for F10, so a handler that tests
// only WM_KEYDOWN does not see those.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
// Takes the place of the second WM_LBUTTONDOWN: a double click arrives as down, up, double click,
// up.
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_XBUTTONDBLCLK = 0x020D;
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
// Lies below WM_USER because it is MFC's own number; CTQGUIMessages::SendIdleUpdateCmdUI sends it
// and CTQWnd answers it in OnIdleUpdateCmdUI.
constexpr uint32_t WM_IDLEUPDATECMDUI = 0x0363;
constexpr uint32_t WM_USER = 0x0400;

// WA_ states of WM_ACTIVATE.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;

// Mouse-key states in wParam of the mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
// These are bits and may be set together: the left button with Ctrl held is 0x0001 | 0x0008 =
// 0x0009.
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
// One wheel notch, signed, in the high word of wParam above the MK_ bits. For wParam 0xFF880004,
// GET_WHEEL_DELTA_WPARAM gives -120 and GET_KEYSTATE_WPARAM gives 4, which is MK_SHIFT.
constexpr int32_t WHEEL_DELTA = 120;

// Scroll codes.
constexpr uint32_t SB_LINEUP = 0;
// Shares its number with SB_LINEUP, so only WM_HSCROLL or WM_VSCROLL tells the direction, and one
// switch cannot have both names as case labels.
constexpr uint32_t SB_LINELEFT = 0;
constexpr uint32_t SB_LINEDOWN = 1;
constexpr uint32_t SB_LINERIGHT = 1;
constexpr uint32_t SB_PAGEUP = 2;
constexpr uint32_t SB_PAGELEFT = 2;
constexpr uint32_t SB_PAGEDOWN = 3;
constexpr uint32_t SB_PAGERIGHT = 3;
constexpr uint32_t SB_THUMBPOSITION = 4;
constexpr uint32_t SB_THUMBTRACK = 5;
constexpr uint32_t SB_TOP = 6;
constexpr uint32_t SB_LEFT = 6;
constexpr uint32_t SB_BOTTOM = 7;
constexpr uint32_t SB_RIGHT = 7;
constexpr uint32_t SB_ENDSCROLL = 8;

// Virtual keys (letters and digits are their upper-case ASCII codes).
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_CANCEL = 0x03;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_CLEAR = 0x0C;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_PRINT = 0x2A;
constexpr uint32_t VK_SNAPSHOT = 0x2C;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_HELP = 0x2F;
constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;
// The keypad digits follow one another, so keypad 7 is 0x67. Lower-case ASCII letters collide with
// this range ('a' is 0x61, keypad 1), hence letters must be given in upper case.
constexpr uint32_t VK_NUMPAD0 = 0x60;
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SEPARATOR = 0x6C;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
// F1 to F24 are consecutive: Fn is VK_F1 + n - 1, so F5 is 0x74.
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F24 = 0x87;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// The characters of the numbered OEM keys depend on the keyboard layout, while the plus, comma,
// minus and period keys keep theirs.
constexpr uint32_t VK_OEM_1 = 0xBA;
constexpr uint32_t VK_OEM_PLUS = 0xBB;
constexpr uint32_t VK_OEM_COMMA = 0xBC;
constexpr uint32_t VK_OEM_MINUS = 0xBD;
constexpr uint32_t VK_OEM_PERIOD = 0xBE;
constexpr uint32_t VK_OEM_2 = 0xBF;
constexpr uint32_t VK_OEM_3 = 0xC0;
constexpr uint32_t VK_OEM_4 = 0xDB;
constexpr uint32_t VK_OEM_5 = 0xDC;
constexpr uint32_t VK_OEM_6 = 0xDD;
constexpr uint32_t VK_OEM_7 = 0xDE;

// DrawText format flags.
constexpr uint32_t DT_TOP = 0x0;
// Zero cannot be tested with &; left alignment means that neither DT_CENTER nor DT_RIGHT is set.
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
// In Windows, this and DT_BOTTOM take effect only together with DT_SINGLELINE.
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_TABSTOP = 0x80;
constexpr uint32_t DT_NOCLIP = 0x100;
// Asks DrawText to compute the rectangle instead of drawing.
constexpr uint32_t DT_CALCRECT = 0x400;
// Without it, '&' underlines the next character and "&&" shows one '&', so text that comes from
// data needs this flag to keep its ampersands.
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// AnimateWindow flags.
constexpr uint32_t AW_HOR_POSITIVE = 0x1;
constexpr uint32_t AW_HOR_NEGATIVE = 0x2;
constexpr uint32_t AW_VER_POSITIVE = 0x4;
constexpr uint32_t AW_VER_NEGATIVE = 0x8;
constexpr uint32_t AW_CENTER = 0x10;
constexpr uint32_t AW_HIDE = 0x10000;
constexpr uint32_t AW_ACTIVATE = 0x20000;
constexpr uint32_t AW_SLIDE = 0x40000;
constexpr uint32_t AW_BLEND = 0x80000;

// Window styles of Create.
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;

// System colour indexes of GetSysColor.
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;

// a * b / c with a 64-bit product, rounded to the nearest (halves away from zero); -1 for a
// zero divisor or a result beyond 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// A system colour from the application's palette; black for an unknown index.
COLORREF GetSysColor(int index);

// GetRValue takes the lowest byte, since a COLORREF is 0x00BBGGRR while Qt's own packed colours
// are 0xAARRGGBB: 0x000080FF becomes red 255, green 128, blue 0. The result is opaque.
inline QColor QColorOf(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
// Alpha is dropped, so a half-transparent red comes back from QColorOf as solid red. An invalid
// QColor gives black.
inline COLORREF ColorRefOf(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

// Drop effects of OLE drag and drop.
constexpr int32_t DROPEFFECT_NONE = 0;
// Effects are bits, so a source can offer copy and move together as 3.
constexpr int32_t DROPEFFECT_COPY = 1;
constexpr int32_t DROPEFFECT_MOVE = 2;
constexpr int32_t DROPEFFECT_LINK = 4;
