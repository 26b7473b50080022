#pragma once

#include <QObject>
#include <cstdint>

class QEvent;
class QWidget;

namespace tqeditors {

// How the metadata editors ask the main program for help. The editors have no help file of
// their own: a dialog opened from an editor hands its Help command to the window it was
// opened over, and the editor's top-level window turns it into the message "Tavora.IPTCEXIF.Msg"
// (wParam 1, lParam the help topic) for the window that opened the editor, which shows it.
class CEditorHelp {
public:
    static constexpr uint32_t HelpCommand = 57670;
    // The topics of the three editors.
    static constexpr uint32_t TopicIPTC = 166008;
    static constexpr uint32_t TopicEXIF = 166009;
    static constexpr uint32_t TopicXMP = 166013;
    // wParam of the message for a help request.
    static constexpr uintptr_t RequestHelp = 1;

    // The number of "Tavora.IPTCEXIF.Msg".
    static uint32_t Message();
    // Sends the help request for topic to target; false when there is no target.
    static bool Request(QObject* target, uint32_t topic);
    // Hands the Help command on to the dialog's parent window, as the same command; false
    // when the dialog has no parent.
    static bool PassToParent(const QWidget* dialog);
    // Whether the event is the Help command reaching a window.
    static bool IsHelpCommand(const QEvent* event);
};

} // namespace tqeditors
