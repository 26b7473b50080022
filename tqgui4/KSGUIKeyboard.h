#pragma once

#include "TQBase.h"

#include <QString>
#include <Qt>
#include <functional>

// The state of the modifier keys and mouse buttons as the application sees it now.
class KSGUIKeyboard : public CTQBase {
public:
    // What the state is read from: Qt's own query unless a test puts its own in place.
    struct SState {
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
    };
    using StateSource = std::function<SState()>;

    KSGUIKeyboard() = default;
    ~KSGUIKeyboard() override = default;

    static bool CTRLPressed();
    static bool SHIFTPressed();
    static bool ALTPressed();
    static bool MouseLBtnDown();
    static bool MouseRBtnDown();
    static bool MouseMBtnDown();
    // The key's name as the desktop writes it, only its first letter in capitals ("Ctrl",
    // "Pgdown"); empty for a key without a name.
    static QString GetKeyName(unsigned virtualKey, bool);

    // An empty source restores Qt's query.
    static void SetStateSource(StateSource source);

private:
    static SState State();
};
