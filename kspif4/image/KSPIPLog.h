/*
 * Formats messages and passes them to a log, doing nothing when the log pointer is null, and
 * defines the wrapper that KSPIP's operations run in.
 */
#pragma once

#include "KSPIP.h"
#include "QDLLogfile.h"
#include "TQFormat.h"

#include <exception>

// The lines the image object writes: formatted with the system's printf rules, source
// "KSPIP" and the line of the writer.
namespace KSPIPLog {

inline constexpr char16_t kSource[] = u"KSPIP";

template <class... A>
void Warning(CQDLLogfile* log, int level, int line, const char16_t* format, const A&... args) {
    if (log)
        log->AddWarning(TQFormat(QStringView(format), args...), level, line, kSource);
}

template <class... A>
void Error(CQDLLogfile* log, int line, const char16_t* format, const A&... args) {
    if (log)
        log->AddError(TQFormat(QStringView(format), args...), line, kSource);
}

template <class... A>
void Informal(CQDLLogfile* log, int level, int line, const char16_t* format, const A&... args) {
    if (log)
        log->AddInformal(TQFormat(QStringView(format), args...), level, line, kSource);
}

} // namespace KSPIPLog

// Runs the operation and returns its result. An exception is logged with the caller's line, sets
// eErrFailed and becomes false, so it does not reach the caller. An operation that returns false
// by itself leaves the error code as it set it.
template <typename Fn>
bool KSPIP::Guarded(int line, Fn operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        if (m_log)
            m_log->AddError(e, line, KSPIPLog::kSource);
    } catch (...) {
        KSPIPLog::Error(m_log, line, u"KSPIP: unknown exception");
    }
    SetLastError(eErrFailed);
    return false;
}
