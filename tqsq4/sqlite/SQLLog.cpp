#include "SQLLog.h"

void CSQLLog::Info(CQDLLogfile*, const QString&, int) {}

void CSQLLog::Warning(CQDLLogfile*, const QString&, int, int, const char16_t*) {}

void CSQLLog::Error(CQDLLogfile*, const QString&, int, const char16_t*) {}
