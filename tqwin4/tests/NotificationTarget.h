#pragma once

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQWinEngine.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <mutex>
#include <vector>

// A target window stand-in: keeps a copy of every notification it receives (with the
// 32-bit value that the data pointer points at, when there is one) and answers with a
// reply the test chooses.
class CNotificationTarget : public QObject {
public:
    struct SReceived {
        STQEngineNotification record;
        uint32_t pointedAt = 0;
        QThread* thread = nullptr;
    };

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() != CTQWinEngine::TQWinEngineNotifyMessage)
            return false;
        const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
        std::lock_guard lock(m_lock);
        m_received.push_back({*record, record->Data ? *static_cast<uint32_t*>(record->Data) : 0,
                              QThread::currentThread()});
        message->SetReply(reply);
        return true;
    }

    std::vector<SReceived> Received() const {
        std::lock_guard lock(m_lock);
        return m_received;
    }

    std::atomic<intptr_t> reply = 1;

private:
    mutable std::mutex m_lock;
    std::vector<SReceived> m_received;
};
