/*
 * Rethrows the exception being handled to sort it by type, then logs it, tells the user and
 * returns a code for the caller to go on with.
 */
#include "document/CaughtException.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

namespace {

// The help context of the texts of result codes.
constexpr uint32_t ResultCodeHelp = 19;
constexpr uint32_t FrameworkCode = 10003;

} // namespace

uint32_t ReportCaughtException(CQDLLogfile* log, int line, QStringView source, bool showUnknown) {
    try {
        // Needs an exception in flight: outside a handler, a bare throw ends the program through
        // std::terminate.
        throw;
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, line, source);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_OK | MB_ICONERROR, ResultCodeHelp);
        return e.GetCode();
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, source);
        TQMessageBox::ShowException(e);
        return FrameworkCode;
    } catch (...) {
        if (log)
            log->AddError(TQErr::Unknown, line, source);
        // The flag silences only the message; the log entry and the returned code stay the same.
        if (showUnknown)
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(TQErr::Unknown), MB_OK | MB_ICONERROR, ResultCodeHelp);
        return TQErr::Unknown;
    }
}
