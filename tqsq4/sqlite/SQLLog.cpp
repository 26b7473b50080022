/*
 * Forwards messages of the SQL layer to a log file object and drops them when that pointer is
 * null, so callers need no test of their own.
 */
#include "SQLLog.h"

#include "QDLLogfile.h"

void CSQLLog::Info(CQDLLogfile* log, const QString& text, int level) {
    if (log) {
        log->AddInformal(text, level);
    }
}

void CSQLLog::Warning(CQDLLogfile* log, const QString& text, int level, int line,
                      const char16_t* source) {
    if (log) {
        log->AddWarning(text, level, line, source);
    }
}

void CSQLLog::Error(CQDLLogfile* log, const QString& text, int line, const char16_t* source) {
    if (log) {
        log->AddError(text, line, source);
    }
}
