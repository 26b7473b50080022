// The guard against a full disk: the free-space check every growing operation makes, and
// the reserve file beside the database that is given up when space runs short.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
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
    const QString drive = DriveOf(path);
    uint64_t free = 0;
    if (!FreeBytes(drive, free)) {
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
            FreeBytes(drive, free);
        }
        if (free >= need) {
            Info(u"Safe pool released successfully");
        } else {
            // The window may free space in answer.
            Notify(CBDiskSpaceLow, 0, 0, drive);
            FreeBytes(drive, free);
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
            RemoveFile(name);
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
