#pragma once

#include "MTBase.h"

#include <QString>

// A counting semaphore: signalled while its count is above 0, and a satisfied wait takes
// one count. Security attributes and access rights are accepted and ignored.
class CMTSemaphore : public CMTBase {
public:
    // False for counts out of range (initial above maximum, maximum below 1) or a name of
    // another kind; an existing semaphore of the name is opened as it is.
    bool Create(const void* securityAttributes, const QString& name, int32_t initialCount, int32_t maximumCount);
    static MTHandle Open(const QString& name, uint32_t desiredAccess = 0, bool inherit = false);
    // 1 released (previous count given when asked), 0 when the count would pass the maximum.
    int32_t Release(int32_t count = 1, int32_t* previousCount = nullptr);
};
