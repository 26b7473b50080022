/*
 * Handle filters the HTML window's message out of a dialog's events and passes it to a callback,
 * whose result becomes the reply; Answer is the ready-made response that runs the variable picker.
 */
#include "variables/VarReferenceRequest.h"

#include "KSWindowMessageEvent.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "variables/DlgVarList.h"

namespace VarReferenceRequest {

intptr_t Answer(QWidget* parent, int code, CTQGUIHTMLWnd::SMsg* record) {
    if (code != CTQGUIHTMLWnd::MsgInsertVariable || !record)
        return 0;
    // Cleared before the picker opens, so a cancelled choice leaves no old text behind.
    record->Text.clear();
    CDlgVarList list(false, nullptr, parent);
    if (list.exec() != QDialog::Accepted)
        return 0;
    record->Text = TQFormat(u"{%s}", list.GetSelectedVar().GetName());
    return 1;
}

bool Handle(QEvent* event, const std::function<intptr_t(int code, CTQGUIHTMLWnd::SMsg* record)>& notify) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return false;
    // The cast is valid only after the event type check above.
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    if (message.Message() != CTQGUIMessages::HTMLCtrlWnd())
        return false;
    message.SetReply(notify(int(message.WParam()), reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(message.LParam())));
    return true;
}

} // namespace VarReferenceRequest
