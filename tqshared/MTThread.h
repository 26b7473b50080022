#pragma once

#include "MTBase.h"

#include <cstdint>

// A thread whose handle is signalled when it ends. Closing the handle of a running
// thread lets it run on by itself. Priorities are the platform's levels (idle -15 to
// time-critical 15), applied as nice values; a raise the process may not make is left out.
class CMTThread : public CMTBase {
public:
    using StartRoutine = uint32_t (*)(void* parameter);

    // Starts the thread (held before its routine with MTWait::CreateSuspended until
    // Resume) with the stack size in bytes (0: the default) and gives it the priority.
    // The handle, null when no thread could be made.
    MTHandle Create(StartRoutine routine, void* parameter, uint32_t creationFlags = 0, int priority = 0,
                    uint32_t stackSize = 0, const void* securityAttributes = nullptr);
    // 1 when the nice value was set, 0 when it was refused or there is no thread.
    int32_t SetPriority(int priority);
    // The previous suspend count (1 or 0), 0xFFFFFFFF without a thread.
    uint32_t Resume();
    uint32_t ThreadId() const { return m_threadId; }
    // The routine's result once the thread ended; false while it runs.
    bool ExitCode(uint32_t& code) const;

private:
    uint32_t m_threadId = 0;
};
