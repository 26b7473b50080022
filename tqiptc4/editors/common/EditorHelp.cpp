#include "EditorHelp.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tqeditors {

uint32_t CEditorHelp::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("Tavora.IPTCEXIF.Msg"));
    return message;
}

bool CEditorHelp::Request(QObject* target, uint32_t topic) {
    if (!target)
        return false;
    KSWindowMessageEvent::Send(QPointer<QObject>(target), Message(), RequestHelp, intptr_t(topic));
    return true;
}

// Sent, not posted: a nested dialog runs its own event loop, and the parent must see the
// command while the dialog that asked is still open, as a window message sent to it would.
bool CEditorHelp::PassToParent(const QWidget* dialog) {
    QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
    if (!parent)
        return false;
    KSWindowMessageEvent::Send(QPointer<QObject>(parent), CTQGUIMessages::Command(), HelpCommand, 0);
    return true;
}

bool CEditorHelp::IsHelpCommand(const QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return false;
    const auto* message = static_cast<const KSWindowMessageEvent*>(event);
    return message->Message() == CTQGUIMessages::Command() && message->WParam() == HelpCommand;
}

} // namespace tqeditors
