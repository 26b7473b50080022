/*
 * Writes errors to the engine's log file and does nothing when the engine is null or has no log.
 * The code of a caught exception is returned in either case, so callers can report it without a
 * log.
 */
#include "builder/SelectLog.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQWinEngine.h"

uint32_t SelectLog::CurrentException(const CTQWinEngine* engine, QStringView source, int line) {
    const uint32_t code = TQCurrentExceptionCode();
    CQDLLogfile* log = engine ? engine->LogFile() : nullptr;
    if (!log)
        return code;
    try {
        // Throws the current exception again to sort it by type for the matching AddError; with no
        // exception being handled, this statement would end the program.
        throw;
    } catch (const CTQException& e) {
        log->AddError(e, line, source);
    } catch (const std::exception& e) {
        log->AddError(e, line, source);
    } catch (...) {
        log->AddError(code, line, source);
    }
    return code;
}

void SelectLog::Error(const CTQWinEngine* engine, QStringView text, QStringView source, int line) {
    if (CQDLLogfile* log = engine ? engine->LogFile() : nullptr)
        log->AddError(text, line, source);
}

void SelectLog::Error(const CTQWinEngine* engine, uint32_t code, QStringView source, int line) {
    if (CQDLLogfile* log = engine ? engine->LogFile() : nullptr)
        log->AddError(code, line, source);
}

void SelectLog::Error(const CTQWinEngine* engine, uint32_t code, QStringView text, QStringView source,
                      int line) {
    if (CQDLLogfile* log = engine ? engine->LogFile() : nullptr)
        log->AddError(code, text, line, source);
}
