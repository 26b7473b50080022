// The connection's rollback procedure: after an outermost rollback the catalog is read
// again from its tables, under the engine lock, through the rolling-back thread's
// connection. The storage layer calls it from guard destructors too, so nothing leaves it.
#include "TQEngine.h"

#include "QDLLogfile.h"
#include "TQResultCodes.h"

namespace {
constexpr char16_t Source[] = u"TQEngine";
}

void CTQEngine::RollbackProc_(void* engine) {
    static_cast<CTQEngine*>(engine)->ReloadAfterRollback();
}

// A transaction begun by the engine holds the engine lock from its first change to its
// end, so the reload sees exactly the stored state. After a caller's own transaction, a
// change another thread makes before this takes the lock is lost from memory.
void CTQEngine::ReloadAfterRollback() {
    try {
        Lock lock(m_lock);
        if (!m_catalog.IsLoaded())
            return;
        ClearThumbSizes();
        m_catalog.ReloadAfterRollback();
    } catch (...) {
        try {
            const uint32_t code = CaughtCode(__LINE__);
            if (m_log)
                m_log->AddError(code, u"Reloading the catalog after a rollback failed", __LINE__, Source);
        } catch (...) {
        }
    }
}
