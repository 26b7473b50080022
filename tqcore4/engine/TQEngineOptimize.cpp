// Compaction of the database file, with progress for the waiting window.
#include "TQEngine.h"

#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

namespace {

// The vacuum reports progress every this many virtual-machine steps.
constexpr int32_t kOptimizeSteps = 1000;

// Puts the connection's earlier progress handler back on every way out.
class CProgressHandlerScope {
public:
    // The earlier handler must be read before the new one is installed, or the destructor would
    // put back this one. While the scope lives, db calls the handler given here.
    CProgressHandlerScope(CTQSQLite& db, const CTQSQLite::SPHData& handler) : m_db(db) {
        m_db.GetProgressHandler(m_saved);
        m_db.SetProgressHandler(&handler);
    }
    CProgressHandlerScope(const CProgressHandlerScope&) = delete;
    CProgressHandlerScope& operator=(const CProgressHandlerScope&) = delete;
    // A saved record without a callback means that no handler was set before, so null is passed to
    // leave the connection with none.
    ~CProgressHandlerScope() { m_db.SetProgressHandler(m_saved.callback ? &m_saved : nullptr); }

private:
    CTQSQLite& m_db;
    CTQSQLite::SPHData m_saved;
};

} // namespace

int CTQEngine::OptimizeProgressHandler(void* engine) {
    // The vacuum gives no measure of how far it has come, so each tick repeats 0 percent and
    // merely keeps the window alive. The 0 returned below lets SQLite go on; a non-zero value
    // would interrupt the vacuum.
    static_cast<CTQEngine*>(engine)->Notify(CBProgress, 0, 0, nullptr);
    return 0;
}

uint32_t CTQEngine::Optimize(Callback callback, uintptr_t data) {
    Lock lock(m_lock);
    Info(u"+ TQEngine::Optimize");
    if (!IsOpen()) {
        Error(TQCoreErr::NotOpen, u"", __LINE__);
        return TQCoreErr::NotOpen;
    }
    m_callback = callback;
    m_callbackData = data;
    uint32_t result = TQErr::Ok;
    try {
        Notify(CBOptimizeStart, 0, 0, nullptr);
        // A read-only database skips the vacuum but still runs through to 100 percent and Ok.
        if (m_db->IsOpen() && !m_db->IsReadOnly()) {
            const CTQSQLite::SPHData handler{OptimizeProgressHandler, this, kOptimizeSteps};
            // The scope ends with this block, so the earlier handler is back before 100 percent is
            // reported, and also when Vacuum throws.
            CProgressHandlerScope scope(*m_db, handler);
            Notify(CBProgress, 0, 0, nullptr);
            m_db->Vacuum();
        }
        Notify(CBProgress, 100, 0, nullptr);
        Notify(CBWorkDone, 0, 0, nullptr);
    } catch (...) {
        // Turning the exception into a code here lets CBFinished go out with 0 and the callback be
        // cleared below.
        result = CaughtCode(__LINE__);
    }
    Notify(CBFinished, result == TQErr::Ok ? 1 : 0, 0, nullptr);
    Info(u"- TQEngine::Optimize");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::Optimize", __LINE__);
    m_callback = nullptr;
    m_callbackData = 0;
    return result;
}
