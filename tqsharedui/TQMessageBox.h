#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

// Style flags of a message box: one button set, one icon, one default button.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_TYPEMASK = 0xF;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_DEFMASK = 0xF00;

// The answers: the button the user pressed.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The program's message box: every question and message of the program's windows goes
// through it. One process-wide handler shows the boxes; tests install their own to record
// each box and answer it without a window.
class TQMessageBox {
public:
    // Answers one box: its text, style flags and help id; returns the button pressed.
    using Handler = std::function<int(const QString& text, uint32_t style, uint32_t helpId)>;

    // Shows the text with the buttons and icon of style; the button pressed, or 0 when no
    // box can be shown (no application object).
    static int Show(const QString& text, uint32_t style = MB_OK, uint32_t helpId = 0);
    // The error box for an exception that ended an operation: its message with the
    // warning icon and an OK button.
    static int ShowException(const std::exception& e);
    // The text an exception's error box shows.
    static QString ExceptionText(const std::exception& e);

    // Installs the handler and returns the one it replaces; an empty handler brings back
    // the program's own box.
    static Handler SetHandler(Handler handler);
};
