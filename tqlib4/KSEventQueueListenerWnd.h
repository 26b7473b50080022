#pragma once

#include "KSEventQueueListener.h"
#include "KSEventQueueWindow.h"

#include <QString>
#include <memory>

// A listener that tells a window after each batch, by a posted message, that it may
// fetch its events. The window exists while the weak pointer can be locked.
class KSEventQueueListenerWnd : public KSEventQueueListener {
public:
    // The name under which the message number is registered, for the receiving side.
    static const QString KSEVENT_QUEUE_MESSAGE_NAME;
    static const uint32_t KSEVENT_QUEUE_MESSAGE;

    KSEventQueueListenerWnd(uint32_t id, std::weak_ptr<KSEventQueueWindow> window);
    KSEventQueueListenerWnd(const KSEventQueueListenerWnd& other);
    KSEventQueueListenerWnd& operator=(const KSEventQueueListenerWnd& other);

    // Drops the messages posted to the window for this listener and not yet handled.
    void OnRemove() override;
    void SetWindow(std::weak_ptr<KSEventQueueWindow> window);

protected:
    // One message per batch, also when no event of the batch was wanted.
    bool PostEvents(const std::vector<KSEvent>& events) override;

private:
    std::shared_ptr<KSEventQueueWindow> Window() const;

    std::weak_ptr<KSEventQueueWindow> m_window;
};
