#pragma once

#include "KSWindowMessageEvent.h"

#include <QPointer>

class KSPIPWnd;

// A link message posted from one view to a view that follows it. It may be handled after
// its sender is gone (a host removed the panel), so it holds the sender weakly; a message
// whose sender no longer exists is ignored.
class KSPIPWndLinkEvent : public KSWindowMessageEvent {
public:
    KSPIPWndLinkEvent(uint32_t message, uint32_t code, KSPIPWnd* sender);

    // The sender, or null once it was destroyed.
    KSPIPWnd* Sender() const;

private:
    QPointer<QObject> m_sender;
};
