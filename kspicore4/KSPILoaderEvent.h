#pragma once

#include "KSPILoaderDelegate.h"

#include <QEvent>
#include <atomic>
#include <memory>

// What a loader posts to its notifier (message 0x455): the message and its value, and
// with Finished the load's result, which the event owns, so a removed or dropped event
// frees it. A Progress event marks itself pending until it is gone, so that a loader
// keeps at most one in the owner's queue.
class KSPILoaderEvent : public QEvent {
public:
    static constexpr int kMessage = 0x455;
    static QEvent::Type EventType() { return QEvent::Type(QEvent::User + kMessage); }

    KSPILoaderEvent(KSPILoaderDelegate::EMsg message, intptr_t value,
                    std::unique_ptr<KSPILoaderDelegate::SLoadResult> result,
                    std::shared_ptr<std::atomic<bool>> pending = nullptr)
        : QEvent(EventType()), m_message(message), m_value(value), m_result(std::move(result)),
          m_pending(std::move(pending)) {}
    // Handled, removed or dropped: the loader may post the next event of its kind.
    ~KSPILoaderEvent() override {
        if (m_pending)
            m_pending->store(false);
    }

    KSPILoaderDelegate::EMsg Message() const { return m_message; }
    intptr_t Value() const { return m_value; }
    // The result of a Finished event; null for other messages.
    const KSPILoaderDelegate::SLoadResult* Result() const { return m_result.get(); }
    std::unique_ptr<KSPILoaderDelegate::SLoadResult> TakeResult() { return std::move(m_result); }

private:
    KSPILoaderDelegate::EMsg m_message;
    intptr_t m_value;
    std::unique_ptr<KSPILoaderDelegate::SLoadResult> m_result;
    std::shared_ptr<std::atomic<bool>> m_pending;
};
