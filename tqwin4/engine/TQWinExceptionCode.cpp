/*
 * Rethrows the exception being handled to sort it by type, logs it if a log is given, and turns it
 * into a result code without letting anything escape.
 */
#include "TQWinExceptionCode.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <exception>

uint32_t TQWinExceptionCode(CQDLLogfile* log, int line, QStringView source,
                            uint32_t framework) noexcept {
    const uint32_t other = framework == TQErr::Framework ? TQErr::Unknown : TQErr::Framework;
    try {
        try {
            // Works only while a handler is active: with no current exception a bare throw ends in
            // std::terminate.
            throw;
        } catch (const CTQException& e) {
            if (log)
                log->AddError(e, line, source);
            return e.GetCode();
        } catch (const std::exception& e) {
            if (log)
                log->AddError(e, line, source);
            return framework;
        } catch (...) {
            if (log)
                log->AddError(other, line, source);
            return other;
        }
    } catch (...) {
        // The log itself failed: the code still stands.
        return other;
    }
}
