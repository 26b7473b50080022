#include "document/ImageTransformRun.h"

#include "QDLLogfile.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <utility>

namespace {

// A commit waits for the disk several times; a few dozen files share one, and a run that
// ends abruptly loses at most their records, which a refresh reads again (their times
// changed).
constexpr size_t FilesPerCommit = 50;
// The file-handling option bit that keeps file dates.
constexpr int32_t KeepFileDates = 0x2;

thread_local CImageTransformRun* innermost = nullptr;

} // namespace

CImageTransformRun::CImageTransformRun(size_t files, CTQSQLite* database)
    : m_outer(std::exchange(innermost, this)), m_progress(int32_t(files)), m_transaction(database, true),
      m_filesPerCommit(KeepsFileDates() ? 1 : FilesPerCommit) {
    m_iptc.SetLogfile(CTavoraApp::GetLogFile());
    m_iptc.Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder());
    m_transaction.BeginTrans();
}

CImageTransformRun::~CImageTransformRun() {
    innermost = m_outer;
    m_iptc.ShutDown();
}

void CImageTransformRun::Done(size_t index) {
    m_progress.Set(int32_t(index + 1));
    if (++m_uncommitted >= m_filesPerCommit)
        Commit();
    if (!m_transaction.IsActive())
        m_transaction.BeginTrans();
}

void CImageTransformRun::Commit() {
    m_uncommitted = 0;
    if (m_transaction.IsActive() && !m_transaction.Commit())
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(uint32_t(m_transaction.Result()),
                          u"The records of the last transformed files could not be committed"_qs, __LINE__,
                          u"ImageTransformRun");
}

CImageTransformRun* CImageTransformRun::Current() {
    return innermost;
}

bool CImageTransformRun::KeepsFileDates() {
    CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && (settings->Data.EXIFWriteFlags & KeepFileDates) != 0;
}
