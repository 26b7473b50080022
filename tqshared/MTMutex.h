#pragma once

#include "MTBase.h"

#include <QString>

// A re-entrant mutex owned by one thread at a time; a wait on it takes ownership, and its
// owner releases it once per acquisition. Security attributes and access rights are
// accepted and ignored.
class CMTMutex : public CMTBase {
public:
    // Creates the mutex (owned by the calling thread with initialOwner), or opens the
    // existing mutex of that name, which is then not taken. False when the name belongs
    // to an object of another kind.
    bool Create(const void* securityAttributes = nullptr, const QString& name = QString(),
                bool initialOwner = false);
    static MTHandle Open(const QString& name, uint32_t desiredAccess = 0, bool inherit = false);
    // 1 released, 0 when the calling thread does not own the mutex.
    int32_t Release();
};
