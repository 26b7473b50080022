/*
 * Rethrows the exception in flight to sort it by type, so call it from a catch block: without one,
 * the bare throw terminates the program.
 */
#include "thumbs/ThumbLog.h"

#include "QDLLogfile.h"
#include "shell/TavoraApp.h"

#include <exception>

void LogThumbException(int line, QStringView source, QStringView otherText) {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    if (!log)
        return;
    try {
        throw;
    } catch (const std::exception& e) {
        log->AddError(e, line, source);
    } catch (...) {
        log->AddError(otherText, line, source);
    }
}
