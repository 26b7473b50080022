#pragma once

#include "KSEventQueueListener.h"
#include "KSEventQueueWindow.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// A window stand-in: keeps posted messages until the test pumps them, as a GUI thread's
// event loop would.
class CTestEventWindow : public KSEventQueueWindow {
public:
    struct SMessage {
        uint32_t message;
        KSEventQueueListener* listener;
    };

    bool PostMessage(uint32_t message, uintptr_t, KSEventQueueListener* listener) override {
        std::lock_guard lock(m_lock);
        m_messages.push_back({message, listener});
        return true;
    }

    void RemoveMessages(uint32_t message, const KSEventQueueListener* listener) override {
        std::lock_guard lock(m_lock);
        std::erase_if(m_messages, [&](const SMessage& m) {
            return m.message == message && m.listener == listener;
        });
    }

    std::vector<SMessage> Messages() const {
        std::lock_guard lock(m_lock);
        return m_messages;
    }

    // Waits up to five seconds for a posted message.
    bool WaitForMessage() const {
        for (int i = 0; i < 500; ++i) {
            if (!Messages().empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    mutable std::mutex m_lock;
    std::vector<SMessage> m_messages;
};
