#pragma once

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"

#include <QObject>
#include <cstdint>
#include <vector>

// Takes the commands that reach the window it filters, so that none of them runs.
class CommandCatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return false;
        const auto& message = static_cast<const KSWindowMessageEvent&>(*event);
        if (message.Message() != CTQGUIMessages::Command())
            return false;
        commands.push_back(uint32_t(message.WParam()));
        return true;
    }
    std::vector<uint32_t> commands;
};
