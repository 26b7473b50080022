/*
 * Asks the class table for the Application object by the class id in the module's object map, and
 * logs the result code when no usable object comes back.
 */
#include "shell/ScriptApplication.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "shell/TavoraApp.h"
#include "shell/TavoraModule.h"

std::shared_ptr<CApplication> CreateApplicationObject() {
    CTQClassTable::Object object;
    int32_t result = CTQClassTable::Instance().CreateInstance(
        CTavoraModule::ObjectMap()[CTavoraModule::Application].classId, object);
    auto application = std::dynamic_pointer_cast<CApplication>(object);
    // A success code without a usable CApplication is replaced, so that the log entry shows a
    // failure code.
    if (!application && result >= 0)
        result = CTQClassTable::CLASS_E_CLASSNOTAVAILABLE;
    if (!application)
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(TQFormat(u"Failed to create CApplication COM object! HRESULT %lu"_qs, uint32_t(result)));
    return application;
}
