#pragma once

// The frame the engine's operations share: the lock, the writability and space checks,
// and exceptions turned into result codes. Included by the sources that define them.
#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQResultCodes.h"

template <class Op> uint32_t CTQEngine::Write(bool spaceCheck, bool logMutable, Op op) {
    Lock lock(m_lock);
    uint32_t result = TQErr::Ok;
    try {
        if (!Mutable()) {
            if (logMutable && m_log)
                m_log->AddError(u"Engine not mutable", __LINE__, u"TQEngine");
            return TQCoreErr::ReadOnly;
        }
        result = spaceCheck && !DiskSpaceCheck(FileSpaceNeeded) ? TQCoreErr::DiskSpace : op();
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

template <class Op> uint32_t CTQEngine::StoreForm(Op op) {
    Lock lock(m_lock);
    try {
        return op();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, __LINE__, u"TQEngine");
        return TQErr::Unknown;
    } catch (...) {
        if (m_log)
            m_log->AddError(u"...", __LINE__, u"TQEngine");
        return TQErr::Framework;
    }
}
