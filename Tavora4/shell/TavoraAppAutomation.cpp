#include "TavoraApp.h"

#include "QDLLogfile.h"

bool CTavoraApp::ATLInit() {
    CQDLLogfile* log = GetLogFile();
    if (log)
        log->AddInformal(u"  Starting scripting engine registration", 2);
    m_bModuleInitialised = true;
    if (log)
        log->AddInformal(u"  Done", 2);
    return true;
}
