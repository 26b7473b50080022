#pragma once

#include "MTWaitable.h"

#include <cstdint>

// Owns one handle of a waitable object and closes it when destroyed. Handles share their
// object: it lives while any handle (or a wait) holds it.
class CMTBase {
public:
    CMTBase() = default;
    CMTBase(const CMTBase&) = delete;
    CMTBase& operator=(const CMTBase&) = delete;
    virtual ~CMTBase();

    const MTHandle& Handle() const { return m_handle; }
    virtual bool IsValid() const { return m_handle != nullptr; }
    // The platform's single-object wait.
    uint32_t Wait(uint32_t milliseconds) const;

protected:
    MTHandle m_handle;
};
