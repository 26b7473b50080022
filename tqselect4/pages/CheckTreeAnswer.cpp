/*
 * Recognises the check tree's change message by event type, then by message number, and replies 0;
 * other events stay untouched.
 */
#include "pages/CheckTreeAnswer.h"

#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"

bool CheckTreeAnswer::LetChangeStand(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return false;
    auto* message = static_cast<KSWindowMessageEvent*>(event);
    if (message->Message() != CCheckTreeCtrl::Message())
        return false;
    message->SetReply(0);
    return true;
}
