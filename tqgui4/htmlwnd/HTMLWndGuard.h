#pragma once

#include "QDLLogfile.h"

#include <QStringView>
#include <exception>
#include <utility>

// Runs one step of the HTML window; an exception ends the step and is logged (when there
// is a log) with the step's line, never shown to the user. False when one did.
template <class Step>
bool GuardHTMLWndStep(CQDLLogfile* log, int line, Step&& step) {
    constexpr QStringView source = u"TQGUIHTMLWnd";
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, source);
    } catch (...) {
        if (log)
            log->AddError(u"...", line, source);
    }
    return false;
}
