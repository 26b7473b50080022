#pragma once

#include <cstdint>

class KSEventQueueListener;

// The receiving side of a window listener: a window living on some thread's event loop.
// The GUI side implements it by queueing a call onto that thread.
class KSEventQueueWindow {
public:
    virtual ~KSEventQueueWindow() = default;

    // Queues the message for the window's thread, which answers by calling
    // GetEvents on the listener. Called on the queue's thread; must not wait for the
    // window's thread.
    virtual bool PostMessage(uint32_t message, uintptr_t wParam,
                             KSEventQueueListener* listener) = 0;
    // Drops every queued, not yet handled message of that number for the listener.
    // Called from any thread; once it returns the window never hands a dropped message
    // to the listener, which its owner may then destroy.
    virtual void RemoveMessages(uint32_t message, const KSEventQueueListener* listener) = 0;
};
