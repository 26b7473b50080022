#pragma once

#include "KSWindowMessageEvent.h"

#include <QWidget>
#include <cstdint>
#include <vector>

// A window that records the registered messages it receives (message, wParam), for
// tests of what a window posts or sends to its owner or the main window.
class CommandRecorder : public QWidget {
public:
    struct Received {
        uint32_t message;
        uintptr_t wParam;
    };
    std::vector<Received> received;

    bool Got(uint32_t message, uintptr_t wParam) const {
        for (const Received& r : received) {
            if (r.message == message && r.wParam == wParam)
                return true;
        }
        return false;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        const auto& m = static_cast<KSWindowMessageEvent&>(*event);
        received.push_back({m.Message(), m.WParam()});
        return true;
    }
};
