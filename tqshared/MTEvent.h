#pragma once

#include "MTBase.h"

#include <QString>

// An event: manual reset (stays signalled until reset) or auto reset (a satisfied wait
// resets it). Security attributes and access rights are accepted and ignored.
class CMTEvent : public CMTBase {
public:
    // Creates the event, or opens the existing event of that name (its state then stays
    // as it is). A null or empty name makes an unnamed event. False when the name belongs
    // to an object of another kind.
    bool Create(const void* securityAttributes = nullptr, const QString& name = QString(),
                bool manualReset = true, bool initialState = false);
    // The existing event of that name, null when there is none.
    static MTHandle Open(const QString& name, uint32_t desiredAccess = 0, bool inherit = false);

    bool Set();
    bool Reset();
    static bool Set(const MTHandle& handle);
    static bool Reset(const MTHandle& handle);
};
