// The idle update of the shown folder: files changed, replaced or deleted on disk by other
// programs are brought up to date in the database.
#include "thumbs/ThumbWindow.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {

constexpr char16_t Source[] = u"ThumbWindowIdle";
constexpr int LogLevel = 2;
constexpr int32_t RescanMode = 4;
// Disk times closer than this to the stored one count as the same.
constexpr int64_t SameTimeSeconds = 2;

template <class... A>
void Log(QStringView format, int line, const A&... args) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddFormat(format, LogLevel, line, Source, args...);
}

void LogError(uint32_t code, QStringView text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, text, line, Source);
}

// The record keeps its time as 32-bit seconds, cut from the disk's the way the engine stores
// it: both sides are cut alike, so a time after 2038 compares with its own stored form. The
// difference is rounded to whole seconds half away from zero.
int64_t SecondsNewerOnDisk(const CThumbWindow::SDiskEntry& disk, int32_t stored) {
    const int32_t whole = int32_t(uint32_t(int32_t(disk.Seconds)) - uint32_t(stored));
    const int64_t nanoseconds = std::clamp<int64_t>(disk.Nanoseconds, 0, 999999999);
    const double difference = double(whole) + double(nanoseconds) / 1e9;
    return int64_t(std::trunc(difference + (difference < 0 ? -0.5 : 0.5)));
}

// Only an answer that the name is gone, or now names a folder, counts as missing: a refused
// or failed query leaves a file that may well still be there.
bool IsMissing(const CThumbWindow::SDiskEntry& disk) {
    return disk.Error == 0 ? disk.Folder : disk.Error == ENOENT || disk.Error == ENOTDIR;
}

// The status bar's progress and busy indicator, and the control hidden, for one check.
class CCheckProgress {
public:
    CCheckProgress(QWidget& control, int32_t count) : m_control(control), m_frame(CMainFrame::Get()) {
        if (m_frame) {
            m_frame->BeginProgress(0, count);
            m_frame->SetStatusTextId(CThumbWindow::ScanningTextId);
            m_frame->SetBusy(true);
        }
        m_control.hide();
    }
    ~CCheckProgress() {
        m_control.show();
        if (m_frame) {
            m_frame->EndProgress();
            m_frame->SetBusy(false);
        }
    }
    CCheckProgress(const CCheckProgress&) = delete;
    CCheckProgress& operator=(const CCheckProgress&) = delete;

    void Set(int32_t position) {
        if (m_frame)
            m_frame->SetProgress(position);
    }

private:
    QWidget& m_control;
    CMainFrame* m_frame;
};

} // namespace

CThumbWindow::SDiskEntry CThumbWindow::AskDiskEntry(const QString& path) {
    SDiskEntry entry;
    struct stat status {};
    const QByteArray name = path.toLocal8Bit();
    if (path.isEmpty() || ::stat(name.constData(), &status) != 0) {
        entry.Error = path.isEmpty() ? ENOENT : errno;
        return entry;
    }
    entry.Folder = S_ISDIR(status.st_mode);
    entry.Seconds = int64_t(status.st_mtim.tv_sec);
    entry.Nanoseconds = int64_t(status.st_mtim.tv_nsec);
    return entry;
}

uint32_t CThumbWindow::AskFolderOnline(uint32_t folder) {
    return m_engine ? m_engine->FileSys().IsFolderOnline(folder) : TQErr::Error;
}

bool CThumbWindow::IdleUpdateFolder() {
    if (!m_engine)
        return false;
    const CIdleLock idle;
    const CWaitCursor wait;
    const bool autoAdd = CTQProfile::GetInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, 1) != 0;
    const int32_t refresh = FolderAutoRefresh();
    if (autoAdd && refresh == RescanMode)
        return RequestRescan(true);
    if (refresh == 0 || !m_engine->IsMutable())
        return false;
    std::vector<uint32_t> selection;
    GetSelectedFiles(selection);
    const uint32_t focused = GetFocusedFile();
    if (refresh == RescanMode)
        return RequestRescan(false);
    SIdleRun run;
    if (!CheckFolderFiles(run))
        return false;
    try {
        if (run.AnyChanged) {
            if (!run.Updated)
                TouchFolderRecord();
            PanelShows(selection, focused);
        }
        // Re-read files would go through the stored IPTC and EXIF imports here; no import
        // module keeps options yet.
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    return true;
}

// The main window answers the command synchronously.
bool CThumbWindow::RequestRescan(bool askModified) {
    if (askModified) {
        bool modified = false;
        if (m_engine->IsFolderModified(m_contentId, modified) != TQErr::Ok || !modified ||
            !m_engine->IsMutable())
            return false;
    }
    KSWindowMessageEvent::Send(CTQGUIMessages::TQMainWindow(), CTQGUIMessages::Command(), RescanCommand, 0);
    return true;
}

// False when the folder is off line, before or during the check.
bool CThumbWindow::CheckFolderFiles(SIdleRun& run) {
    CompactFiles();
    CCheckProgress progress(m_control, int32_t(m_files.size()));
    Log(u"Starting idle update for folder %lu", __LINE__, m_contentId);
    if (AskFolderOnline(m_contentId) != TQErr::Ok) {
        Log(u"Folder not online, skipping check", __LINE__);
        return false;
    }
    std::vector<uint32_t> oids;
    oids.reserve(m_files.size());
    for (const SThumbFileEntry& entry : m_files)
        oids.push_back(entry.Oid);
    Log(u"%lu files in folder", __LINE__, uint32_t(oids.size()));
    int32_t n = 1;
    try {
        for (const uint32_t oid : oids) {
            if (m_control.FindFileIndex(oid) >= 0 && !CheckOneFile(oid, run)) {
                Log(u"Folder not online, skipping check", __LINE__);
                return false;
            }
            if (n % ProgressStep == 0)
                progress.Set(n);
            ++n;
        }
        progress.Set(n);
        Log(u"Idle update completed", __LINE__);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    return true;
}

// False when the folder went off line before the question or a removal: files on a medium
// that went away are not missing.
bool CThumbWindow::CheckOneFile(uint32_t oid, SIdleRun& run) {
    CTQCatFile record;
    const bool read = m_engine->GetFile(oid, record) == TQErr::Ok;
    CTQURI address;
    if (read && m_engine->GetFileURI(oid, address) == TQErr::Ok) {
        const SDiskEntry disk = AskDiskEntry(address.WindowsPath());
        if (disk.Error == 0 && !disk.Folder) {
            if (SecondsNewerOnDisk(disk, record.Properties().Modified) <= SameTimeSeconds)
                return true;
            run.AnyChanged = true;
        } else if (IsMissing(disk)) {
            if (run.AskFirst) {
                run.AskFirst = false;
                if (AskFolderOnline(m_contentId) != TQErr::Ok)
                    return false;
                run.RemoveAllowed = TQMessageBox::Show(LoadTavora4String(MissingFilesTextId),
                                                       MB_YESNO | MB_ICONQUESTION,
                                                       MissingFilesTextId) == IDYES;
            }
            if (run.RemoveAllowed) {
                if (AskFolderOnline(m_contentId) != TQErr::Ok)
                    return false;
                Log(u"Removing deleted file %s", __LINE__, record.Properties().Name);
                if (m_engine->RemoveFile(oid) == TQErr::Ok)
                    run.Updated = true;
            }
        }
    }
    if (read)
        Log(u"Refreshing file %s", __LINE__, record.Properties().Name);
    else
        Log(u"Refreshing file Oid %lu", __LINE__, oid);
    if (m_engine->RefreshFile(oid, false, false, false) == TQErr::Ok) {
        run.Reread.push_back(oid);
        run.Updated = true;
    }
    return true;
}

void CThumbWindow::TouchFolderRecord() {
    Log(u"Touching folder!", __LINE__);
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(m_contentId, folder); code != TQErr::Ok) {
        LogError(code, u"The shown folder's record cannot be read", __LINE__);
        return;
    }
    folder.Touch();
    if (const uint32_t code = m_engine->SetFolder(folder); code != TQErr::Ok)
        LogError(code, u"The shown folder's record cannot be written", __LINE__);
}
