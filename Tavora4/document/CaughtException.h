#pragma once

#include <QStringView>
#include <cstdint>

class CQDLLogfile;

// Inside a catch block: logs the exception in the log (none without one) and tells the
// user: an engine exception by its code's text with the error icon, a framework exception
// by its own report, anything else, when showUnknown, as code 10002. The exception's code:
// its own, 10003 for a framework exception, 10002 for anything else.
uint32_t ReportCaughtException(CQDLLogfile* log, int line, QStringView source, bool showUnknown);
