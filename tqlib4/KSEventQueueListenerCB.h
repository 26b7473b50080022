#pragma once

#include "KSEventQueueListener.h"

#include <functional>

// A listener that calls a function for every event it holds after each batch. The
// function runs on the queue's thread while the queue is locked: it must not raise
// events into, or add or remove listeners of, the same queue.
class KSEventQueueListenerCB : public KSEventQueueListener {
public:
    using Callback = std::function<void(std::vector<KSEvent>::const_iterator)>;

    KSEventQueueListenerCB(uint32_t id, Callback callback);
    KSEventQueueListenerCB(const KSEventQueueListenerCB& other);
    KSEventQueueListenerCB& operator=(const KSEventQueueListenerCB& other);

protected:
    // The callback sees every held event, those of earlier batches not yet fetched too.
    bool PostEvents(const std::vector<KSEvent>& events) override;

private:
    Callback m_callback;
};
