#include "QDLLogfile.h"

CQDLogfileMethodTracker::CQDLogfileMethodTracker(CQDLLogfile* log, int level, QStringView name,
                                                 int line, QStringView source) {
    if (!log)
        return;
    // Admission, the depth and the entry line belong together: another thread's tracker
    // must not slip in between.
    CTQLock lock(log->m_lock);
    if (!log->AllowMethodTracking(level))
        return;
    m_log = log;
    m_name = name.toString();
    m_source = source.toString();
    m_line = line;
    m_start = CQDLLogfile::TickCount();
    const int depth = log->PushCallstack();
    log->AddProc(true, depth, m_name, 0, m_line, m_source);
}

CQDLogfileMethodTracker::~CQDLogfileMethodTracker() {
    if (!m_log)
        return;
    CTQLock lock(m_log->m_lock);
    const int depth = m_log->PopCallstack();
    m_log->AddProc(false, depth, m_name, CQDLLogfile::TickCount() - m_start, m_line, m_source);
}
