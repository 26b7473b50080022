/*
 * A window message event that also remembers the sending view, which Sender() returns.
 */
#include "KSPIPWndLinkEvent.h"

#include "KSPIPWnd.h"

KSPIPWndLinkEvent::KSPIPWndLinkEvent(uint32_t message, uint32_t code, KSPIPWnd* sender)
    : KSWindowMessageEvent(message, code, reinterpret_cast<intptr_t>(sender)), m_sender(sender) {}

KSPIPWnd* KSPIPWndLinkEvent::Sender() const {
    return static_cast<KSPIPWnd*>(m_sender.data());
}
