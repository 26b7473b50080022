/*
 * Reports the scripting engine as set up at start-up and revokes its class objects at exit.
 * m_bModuleInitialised links the two: without a successful ATLInit, ShutDownModule does nothing.
 * Both work without a log.
 */
#include "shell/TavoraApp.h"

#include "QDLLogfile.h"
#include "shell/TavoraModule.h"

bool CTavoraApp::ATLInit() {
    CQDLLogfile* log = GetLogFile();
    if (log)
        log->AddInformal(u"  Starting scripting engine registration", 2);
    m_bModuleInitialised = true;
    if (log)
        log->AddInformal(u"  Done", 2);
    return true;
}

// No client can create the program's objects after this.
void CTavoraApp::ShutDownModule() {
    if (!m_bModuleInitialised)
        return;
    CQDLLogfile* log = GetLogFile();
    if (log)
        log->AddInformal(u"  Shutting down scripting engine", 2);
    CTavoraModule::Instance().RevokeClassObjects();
    if (log)
        log->AddInformal(u"  Done", 2);
}
