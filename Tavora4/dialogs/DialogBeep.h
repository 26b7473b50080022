#pragma once

#include <functional>

// The short warning sound of the dialogs (a refused toggle, a search without a match).
// One process-wide hook plays it: the application's beep unless a test counts them.
class CDialogBeep {
public:
    using Hook = std::function<void()>;

    static void Beep();
    // Installs the hook and returns the one it replaces; an empty hook brings back the
    // application's beep.
    static Hook SetHook(Hook hook);
};
