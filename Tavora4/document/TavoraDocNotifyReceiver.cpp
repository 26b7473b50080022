/*
 * Unpacks the engine's window message into a notification record, passes it to the document and
 * sets the document's result as the reply.
 */
#include "document/TavoraDocNotifyReceiver.h"

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "document/TavoraDoc.h"

bool CTavoraDocNotifyReceiver::event(QEvent* e) {
    if (e->type() != KSWindowMessageEvent::EventType())
        return QObject::event(e);
    auto* message = static_cast<KSWindowMessageEvent*>(e);
    if (message->Message() != CTQWinEngine::TQWinEngineNotifyMessage || message->LParam() == 0)
        return false;
    // The record is read in place, not copied, so the sender must keep it alive until the reply is
    // set.
    const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
    message->SetReply(m_document.HandleEngineNotification(*record, nullptr));
    return true;
}
