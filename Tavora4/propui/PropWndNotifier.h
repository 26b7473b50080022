#pragma once

#include "KSWindowMessageEvent.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

// What the four in-place value editors share: the registered message through which each
// tells its parent that editing ended or that Tab was pressed, and the "finished" flag that
// lets an editor send such a message once in its life. The parent may destroy the editor
// while it handles the message, so a caller touches nothing of itself after a send.
class CPropWndNotifier {
public:
    explicit CPropWndNotifier(uint32_t message) : m_message(message) {}

    bool IsFinished() const { return m_finished; }

    // Sets finished, then sends wParam 0 with lParam value.
    void Finish(QWidget* sender, intptr_t value) { SendFinal(sender, 0, value); }
    // Sets finished, then sends wParam 1 with 0x80 when going backwards, else 0.
    void Tab(QWidget* sender, bool backwards) { SendFinal(sender, 1, backwards ? 0x80 : 0); }
    // Sends wParam 2 (lParam 0); editing goes on.
    void Changed(QWidget* sender) const {
        KSWindowMessageEvent::Send(QPointer<QObject>(sender->parentWidget()), m_message, 2, 0);
    }

private:
    void SendFinal(QWidget* sender, uintptr_t wParam, intptr_t lParam) {
        m_finished = true;
        KSWindowMessageEvent::Send(QPointer<QObject>(sender->parentWidget()), m_message, wParam,
                                   lParam);
    }

    uint32_t m_message;
    bool m_finished = false;
};
