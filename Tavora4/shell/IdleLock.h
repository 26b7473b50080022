#pragma once

#include "shell/TavoraApp.h"

// Holds the application's idle lock while it lives: the documents' idle work waits and the
// commands that need a quiet program are disabled. Long operations keep one on the stack.
class CIdleLock {
public:
    CIdleLock() { Lock(true); }
    ~CIdleLock() { Lock(false); }
    CIdleLock(const CIdleLock&) = delete;
    CIdleLock& operator=(const CIdleLock&) = delete;

    // Whether any lock of the application is held now.
    static bool IsHeld() {
        const CTavoraApp* app = TavoraApp();
        return app && app->IsIdleLocked();
    }

private:
    static void Lock(bool lock) {
        if (CTavoraApp* app = TavoraApp())
            app->LockIdle(lock);
    }
};
