#pragma once

#include <functional>

namespace tqeditors {

// The default beep of the editors' dialogs, with which they refuse a command that has
// nothing to act on. Tests put their own sound in to count the beeps.
class CEditorBeep {
public:
    using Sound = std::function<void()>;

    static void Beep();
    // Replaces the sound (an empty one restores the system's), returning the previous one.
    static Sound SetSound(Sound sound);
};

} // namespace tqeditors
