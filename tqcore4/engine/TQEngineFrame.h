#pragma once

// The frame the engine's catalog operations share: the lock, the writability and space
// checks, and exceptions turned into codes. Included by the sources that define them.
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQResultCodes.h"

template <class Op> uint32_t CTQEngine::Write(bool spaceCheck, bool logMutable, Op op) {
    constexpr uint64_t SpaceNeeded = 524288;
    Lock lock(m_lock);
    uint32_t result = TQErr::Ok;
    try {
        if (!Mutable()) {
            if (logMutable && m_log)
                m_log->AddError(u"Engine not mutable", __LINE__, u"TQEngine");
            return TQCoreErr::ReadOnly;
        }
        result = spaceCheck && !DiskSpaceCheck(SpaceNeeded) ? TQCoreErr::DiskSpace : op();
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    return result;
}

template <class Op> uint32_t CTQEngine::Read(Op op) const {
    Lock lock(m_lock);
    try {
        return op();
    } catch (...) {
        return CaughtCode(__LINE__);
    }
}

