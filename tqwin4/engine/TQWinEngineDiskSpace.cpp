// The guard against a full disk: the free-space check every growing operation makes, and
// the reserve file beside the database that is given up when space runs short. Also the
// two maintenance runs, which borrow the notification target for their whole run.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"

#include <QDir>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The last byte of the reserve, as it has always been written.
constexpr char SafePoolMark = 0x27;

// Optimisation rewrites the database: the free space of its drive must be known and hold
// the run's need, else the database stays untouched.
constexpr uint32_t FreeSpaceUnknown = 10209;
constexpr uint32_t FreeSpaceShort = 10210;

QString DriveOf(const QString& path) {
    QString drive;
    SplitPathEx(path, &drive, nullptr, nullptr, nullptr);
    return drive;
}

} // namespace

bool CTQWinEngine::FreeBytes(const QString& drive, uint64_t& bytes) const {
    if (GetFreeDiskSpace(drive, bytes))
        return true;
    // An unreadable drive counts as full.
    bytes = 0;
    return false;
}

QString CTQWinEngine::GuardedPath() {
    QString path;
    if (m_engine.IsOpen() && m_engine.GetPathAndName(path) == TQErr::Ok && !path.isEmpty())
        return path;
    return m_safePoolFolder;
}

bool CTQWinEngine::CheckDiskSpace(uint64_t need, bool release) {
    const QString path = GuardedPath();
    if (path.isEmpty())
        return true;
    // Any path on a volume names it: the free space of the folder, found without the mount
    // table, spares a lookup of the drive at every file; the window is told the drive.
    const QString folder = GetFolderOfPath(path);
    uint64_t free = 0;
    if (!FreeBytes(folder, free)) {
        Error(TQErr::Error, u"Unable to get free disk space", __LINE__);
        return false;
    }
    if (free >= need)
        return true;
    if (m_log)
        m_log->AddWarning(u"Low disk space. Trying to release safe pool", 1, __LINE__,
                          u"TQWinEngine");
    if (release) {
        if (!ReleaseSafePool()) {
            if (m_log)
                m_log->AddWarning(u"FAILED to release safe pool", 1, __LINE__, u"TQWinEngine");
        } else {
            FreeBytes(folder, free);
        }
        if (free >= need) {
            Info(u"Safe pool released successfully");
        } else {
            // The window may free space in answer.
            Notify(CBDiskSpaceLow, 0, 0, DriveOf(path));
            FreeBytes(folder, free);
            if (free > 3 * need) {
                AllocSafePool({}, SafePoolSize);
                Info(u"Safe pool reallocated");
            }
        }
    }
    return free >= need;
}

bool CTQWinEngine::IsDiskSpaceLow() {
    return !CheckDiskSpace(DiskSpaceNeed, false);
}

void CTQWinEngine::RemoveLeftoverPools(const QString& folder) {
    // Compared by hand: the directory filter's wildcards ignore letter case, and the
    // base library's "TQT" copy temporaries must not match.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(u"tqt"_qs) || !name.endsWith(u".tmp"_qs))
            continue;
        // Only a reserve nobody holds is deleted: another engine's live one stays.
        CWFile file;
        if (file.Open(folder + name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING))
            file.Delete();
    }
}

bool CTQWinEngine::AllocSafePool(const QString& folder, uint32_t size) {
    ReleaseSafePool();
    QString target = folder;
    if (!target.isEmpty()) {
        if (!target.endsWith(u'/'))
            target += u'/';
        RemoveLeftoverPools(target);
    } else if (m_safePoolFolder.isEmpty()) {
        return false;
    } else {
        target = m_safePoolFolder;
    }
    QString name;
    if (!MakeTempFileName(target, u"tqt"_qs, name)) {
        Info(u"No Safe pool allocated. Read only medium");
        return true;
    }
    if (m_log)
        m_log->AddFormat(u"Allocate safe pool in %s", 2, 0, u"TQWinEngine", name);
    m_safePoolFolder = target;
    // Blocks are reserved for real: a file written only at its last byte would be sparse
    // and hold nothing back for the database.
    const bool made = m_safePool.Open(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS) &&
                      posix_fallocate(m_safePool.GetHandle(), 0, off_t(size)) == 0 &&
                      pwrite(m_safePool.GetHandle(), &SafePoolMark, 1, off_t(size) - 1) == 1 &&
                      m_safePool.Flush();
    if (!made) {
        if (m_safePool.IsOpen())
            m_safePool.Delete();
        else
            ::RemoveFile(name);
        Error(TQErr::Error, u"FAILED to allocate safe pool", __LINE__);
        return false;
    }
    m_safePoolSize = size;
    Info(u"Safe pool allocated");
    return true;
}

bool CTQWinEngine::ReleaseSafePool() {
    if (!m_safePool.IsOpen())
        return false;
    Info(u"+ Releasing Safe Pool");
    const bool deleted = m_safePool.Delete();
    m_safePoolSize = 0;
    Info(u"Done");
    return deleted;
}

uint32_t CTQWinEngine::Optimize(QObject* target, uint32_t value) {
    if (!IsOpen())
        return TQCoreErr::NotOpen;
    if (!IsMutable())
        return TQCoreErr::ReadOnly;
    return RunMaintenance(target, value, CBOptimizeEnd, [this] {
        SetUpdated();
        uint64_t need = 0;
        if (const uint32_t result = FreeDiskSpaceNeededForOptimize(need); result != TQErr::Ok)
            return result;
        uint64_t free = 0;
        if (!FreeBytes(DriveOf(GetNameAndPath()), free))
            return FreeSpaceUnknown;
        if (free < need)
            return FreeSpaceShort;
        return m_engine.Optimize(TQEngineCallback_, reinterpret_cast<uintptr_t>(this));
    });
}

uint32_t CTQWinEngine::SelfTest(CTQFile* report, uint32_t& errors, QObject* target, uint32_t value) {
    if (!IsOpen())
        return TQCoreErr::NotOpen;
    return RunMaintenance(target, value, CBSelfTestEnd, [&] {
        return m_engine.SelfTest(report, errors, TQEngineCallback_, reinterpret_cast<uintptr_t>(this));
    });
}

uint32_t CTQWinEngine::RunMaintenance(QObject* target, uint32_t value, ECBMessage end,
                                      const std::function<uint32_t()>& run) {
    QPointer<QObject> usual;
    uint32_t usualId = 0;
    GetNotifyCallbackWindow(usual, usualId);
    SetNotifyCallbackWindow(target, value);
    uint32_t result = TQErr::Ok;
    try {
        result = run();
    } catch (...) {
        result = Caught(__LINE__);
    }
    const uint32_t succeeded = result == TQErr::Ok ? 1 : 0;
    Notify(end, succeeded);
    SetNotifyCallbackWindow(usual.data(), usualId);
    Notify(CBMaintenanceDone, succeeded);
    if (result != TQErr::Ok)
        Error(result, end == CBOptimizeEnd ? u"Optimize failed" : u"SelfTest failed", __LINE__);
    return result;
}
