#pragma once

#include <QString>

class CQDLLogfile;

// The log lines of the SQL storage layer, written when a log file is set.
class CSQLLog {
public:
    static void Info(CQDLLogfile* log, const QString& text, int level);
    static void Warning(CQDLLogfile* log, const QString& text, int level, int line,
                        const char16_t* source);
    static void Error(CQDLLogfile* log, const QString& text, int line, const char16_t* source);
};
