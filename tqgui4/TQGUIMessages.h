#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

// The registered messages of the GUI library and the routing of commands. The numbers are
// registered when the library loads; each window class of the library keeps its own in
// its m_RegMsg from here.
class CTQGUIMessages {
public:
    // "TQCommand": a command (wParam its id) posted to a window, as WM_COMMAND.
    static uint32_t Command();
    // "TQUpdateCmdUI": lParam a CCmdUI*; wParam 0 asks to update it, 1 whether a command
    // handler exists (reply non-zero when it does).
    static uint32_t UpdateCmdUI();
    // The messages of the HTML window, the tool tip, the image view, its gadgets and the
    // ribbon: "TavoraHTMLCtrlWnd", "TQPMTooltipo", "KSPIPWndMsg", "KSGadgetMsg",
    // "KSRibbonMsg".
    static uint32_t HTMLCtrlWnd();
    static uint32_t Tooltip();
    static uint32_t PIPWnd();
    static uint32_t Gadget();
    static uint32_t Ribbon();

    // The program's main window, which receives commands without another target; set
    // by the shell, null once it is destroyed.
    static QWidget* TQMainWindow();
    static void SetTQMainWindow(QWidget* window);
    // Posts the command to the target, or to the main window when target is null; false
    // when there is neither.
    static bool PostCommand(uint32_t id, QObject* target = nullptr);
    // The idle pass of the shell: sends WM_IDLEUPDATECMDUI to every descendant of root.
    static void SendIdleUpdateCmdUI(QWidget* root, uintptr_t wParam, intptr_t lParam);
};
