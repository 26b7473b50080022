/*
 * Drops its handle on destruction and waits as a set of one.
 */
#include "MTBase.h"

CMTBase::~CMTBase() {
    m_handle.reset();
}

uint32_t CMTBase::Wait(uint32_t milliseconds) const {
    return MTWaitForObjects(&m_handle, 1, false, milliseconds);
}
