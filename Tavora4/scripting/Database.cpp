/*
 * Creates the scripting object and passes the document's events on to the sinks that scripts
 * registered. Bind only stores the two pointers; nothing here frees them or checks them.
 */
#include "scripting/Database.h"

#include "QDLLogfile.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <new>

namespace {

constexpr char16_t Source[] = u"Database";

} // namespace

std::shared_ptr<CDatabase> CDatabase::CreateDatabaseObject() {
    try {
        // Only running out of memory becomes a logged null; an exception of another type would
        // pass through to the caller.
        return std::make_shared<CDatabase>();
    } catch (const std::bad_alloc&) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(TQFormat(u"Failed to create CDatabase COM object! HRESULT %lu", OutOfMemory), __LINE__,
                          Source);
        return nullptr;
    }
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() = default;

void CDatabase::Bind(CTQWinEngine* engine, CTavoraDoc* document) {
    m_engine = engine;
    m_document = document;
}

int32_t CDatabase::ResetVariableImage() {
    m_variableImage = 0;
    return 0;
}

void CDatabase::Advise(ITavoraDatabaseEvents* sink) {
    m_sinks.Advise(sink);
}

void CDatabase::Unadvise(ITavoraDatabaseEvents* sink) {
    m_sinks.Unadvise(sink);
}

int32_t CDatabase::Invoke(int32_t dispatchId, const SDatabaseEventArgs& args) {
    // The lambda gives the sink list a way to log an exception under this source name.
    return m_sinks.Fire(dispatchId, args, [] { LogThumbException(__LINE__, Source); });
}
