#pragma once

#include "TQMSG.h"

#include <cstdint>
#include <optional>

class QEvent;
class QObject;

// Turns Qt's input and focus events into the Windows messages the system's windows
// examine before handling them: mouse presses, releases and double clicks per button,
// moves, wheels and leaving, keys (with one virtual-key table), focus loss, window and
// application deactivation, and a modal window blocking this one (WM_CANCELMODE).
class CTQMessageTranslator {
public:
    // The message for an event sent to target; empty for events without one.
    static std::optional<MSG> Translate(QObject* target, QEvent* event);
    // The virtual key of a Qt key (with the keypad modifier for keypad keys); 0 for keys
    // that have none.
    static uint32_t VirtualKey(int qtKey, bool keypad);
    // The Qt key of a virtual key, with the keypad modifier for keypad keys; 0 for none.
    // Where several Qt keys share a virtual key, the lowest of them.
    static int QtKey(uint32_t virtualKey);
    // The scroll code (SB_LINEUP ...) of a scroll bar's action; -1 for actions without one.
    static int ScrollCode(int sliderAction);
};
