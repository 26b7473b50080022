#pragma once

#include "GuiTestApplication.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

// A parent window that keeps every registered message its children send it, with a
// second control to take the focus away, and an optional reaction to each message.
class CMessageRecorder : public QWidget {
public:
    struct SMessage {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };

    CMessageRecorder() : m_other(this) {
        GuiTestApplication();
        resize(400, 300);
        m_other.setGeometry(0, 250, 100, 24);
    }

    // Shows the window active, so that focus changes happen as for a user.
    void ShowActive() {
        show();
        QApplication::setActiveWindow(this);
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    std::vector<SMessage> received;
    std::function<void(const SMessage&)> onMessage;
    QLineEdit m_other;

protected:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        const auto* m = static_cast<KSWindowMessageEvent*>(e);
        received.push_back({m->Message(), m->WParam(), m->LParam()});
        if (onMessage)
            onMessage(received.back());
        return true;
    }
};

// The (wParam, lParam) pairs of what the recorder received.
inline std::vector<std::pair<uintptr_t, intptr_t>> Params(const CMessageRecorder& recorder) {
    std::vector<std::pair<uintptr_t, intptr_t>> out;
    for (const auto& m : recorder.received)
        out.emplace_back(m.wParam, m.lParam);
    return out;
}
