// The accessor's life, its error record and log lines, and the tests of one file or
// folder on disk.
#include "TQFileSystemAccessor.h"

#include "FileSysPaths.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "TQSystemMessages.h"
#include "TQUniqueFd.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>

namespace {

constexpr QStringView kSource = u"TQFileSystemAccessor";
// Seconds between 1601-01-01 and 1970-01-01, and file-time ticks per second.
constexpr int64_t kEpochDelta = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

} // namespace

// Both defaults can be replaced, through SetClock and SetTrash.
CTQFileSystemAccessor::CTQFileSystemAccessor()
    : m_clock(std::chrono::steady_clock::now),
      m_trash([](const QString& path) { return QFile::moveToTrash(path); }) {}

CTQFileSystemAccessor::~CTQFileSystemAccessor() = default;

// Until an engine is set, log lines are dropped and look-ups by oid fail, because Log and FileURI
// test the pointer for null.
void CTQFileSystemAccessor::Init(CTQWinEngine* engine) {
    m_engine = engine;
}

void CTQFileSystemAccessor::SetClock(Clock clock) {
    m_clock = std::move(clock);
}

CQDLLogfile* CTQFileSystemAccessor::Log() const {
    return m_engine ? m_engine->LogFile() : nullptr;
}

// Code 0 only clears the record; any other code is also logged with its system text. The const
// queries call this as well, so each of them replaces the error left by the call before: read it
// before asking anything else.
void CTQFileSystemAccessor::SetLastError(uint32_t code) const {
    m_lastError = code;
    if (code == 0)
        return;
    if (CQDLLogfile* log = Log())
        log->AddInformal(QStringLiteral("TQFILESYS ") + GetSystemErrorText(code), 4);
}

// Callers clear errno before the step that may fail and come here right after it. An errno still
// at 0 means that no system call gave a reason, as with an empty path, and is recorded as
// FileNotFound.
void CTQFileSystemAccessor::SystemCallFailed() const {
    SetLastError(errno ? TQSystemError::Last() : uint32_t(TQSystemError::FileNotFound));
}

void CTQFileSystemAccessor::LogInfo(QStringView text, int level) const {
    if (CQDLLogfile* log = Log())
        log->AddInformal(text, level);
}

// Writes the operation and its object as one text, such as "CopyFile: " followed by the address.
// The last error is left alone, so a system error recorded before this call survives it.
void CTQFileSystemAccessor::LogError(uint32_t code, QStringView operation, QStringView what,
                                     int line) const {
    CQDLLogfile* log = Log();
    if (!log)
        return;
    QString text = operation.toString();
    text += u": ";
    text += what;
    log->AddError(code, text, line, kSource);
}

// The caller's data is written only on success. A failure is recorded here, so callers need not do
// it again.
bool CTQFileSystemAccessor::ReadFindData(const QString& path, FSAFileInfo& data) const {
    CFileInfo info;
    errno = 0;
    if (path.isEmpty() || !info.Get(path)) {
        SystemCallFailed();
        return false;
    }
    data = info.FindData();
    return true;
}

// No engine and an unknown oid both answer false, and no error is recorded here.
bool CTQFileSystemAccessor::FileURI(uint32_t oid, CTQURI& uri) const {
    return m_engine && m_engine->GetFileURI(oid, uri) == TQErr::Ok;
}

// The existence tests stat the path; a path that is there as the other kind is no
// failure of the system.
bool CTQFileSystemAccessor::Exists(const CTQURI& address, bool folder) const {
    SetLastError(0);
    const QString path = FileSysPaths::Local(address);
    // An address of the wrong kind, or one without a local path, answers false with the last error
    // still 0; only a failed look at the disk sets it.
    if (address.IsFolder() != folder || path.isEmpty())
        return false;
    errno = 0;
    // The leading :: is needed: inside the class the plain names find the members, which hide the
    // free functions.
    const bool exists = folder ? ::FolderExists(path) : ::FileExists(path);
    if (!exists && errno)
        SystemCallFailed();
    return exists;
}

bool CTQFileSystemAccessor::FolderExists(const CTQURI& folder) const {
    return Exists(folder, true);
}

bool CTQFileSystemAccessor::FileExists(const CTQURI& file) const {
    return Exists(file, false);
}

bool CTQFileSystemAccessor::FileExists(uint32_t oid) const {
    // Cleared here too, since a failed look-up of the oid never reaches the overload that would
    // clear it.
    SetLastError(0);
    CTQURI uri;
    return FileURI(oid, uri) && FileExists(uri);
}

// Does not clear the last error, so callers must do that first. The kind and the local path are
// tested before the disk is read: a mismatch answers false without an error, a failed read answers
// false with one.
bool CTQFileSystemAccessor::FindDataOf(const CTQURI& address, bool folder,
                                       FSAFileInfo& data) const {
    const QString path = FileSysPaths::Local(address);
    return address.IsFolder() == folder && !path.isEmpty() && ReadFindData(path, data);
}

bool CTQFileSystemAccessor::IsFileMutable(const CTQURI& file) const {
    SetLastError(0);
    FSAFileInfo data;
    // The folder bit is tested because an address of the file kind can still meet a folder on the
    // disk. False also covers a file whose data could not be read, so it does not prove that the
    // file is read-only.
    return FindDataOf(file, false, data) &&
           !(data.Attributes & (STQFindData::AttrReadOnly | STQFindData::AttrFolder));
}

bool CTQFileSystemAccessor::IsFileMutable(uint32_t oid) const {
    SetLastError(0);
    CTQURI uri;
    return FileURI(oid, uri) && IsFileMutable(uri);
}

bool CTQFileSystemAccessor::IsFolderReadOnly(const CTQURI& folder) const {
    SetLastError(0);
    FSAFileInfo data;
    return FindDataOf(folder, true, data) && (data.Attributes & STQFindData::AttrReadOnly);
}

bool CTQFileSystemAccessor::IsFolderOffline(const CTQURI&) const {
    SetLastError(0);
    return false;
}

bool CTQFileSystemAccessor::IsFolderHiddenOrSystem(const CTQURI& folder) const {
    SetLastError(0);
    FSAFileInfo data;
    if (!FindDataOf(folder, true, data))
        return false;
    // The FAT request opens the folder, so it is made only when the attributes have not settled
    // the answer.
    return (data.Attributes & STQFindData::AttrHidden) ||
           FatHiddenOrSystem(FileSysPaths::Local(folder));
}

// A memory card written on Windows marks folders hidden or system in the FAT entry,
// which only the FAT driver's own request tells; other file systems refuse the request.
bool CTQFileSystemAccessor::FatHiddenOrSystem(const QString& path) const {
    const CTQUniqueFd fd(
        ::open(LocalPath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    uint32_t attributes = 0;
    // A folder that cannot be opened and a file system that refuses the request both count as
    // neither hidden nor system. This is an ordinary answer, so no error is recorded.
    if (!fd.IsValid() || ::ioctl(fd.Get(), FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0)
        return false;
    return attributes & (ATTR_HIDDEN | ATTR_SYS);
}

bool CTQFileSystemAccessor::GetFolderDateTime(const CTQURI& folder, int64_t& time) const {
    SetLastError(0);
    FSAFileInfo data;
    if (!FindDataOf(folder, true, data))
        return false;
    // High is widened to 64 bits before the shift; shifting a 32-bit value by 32 would be
    // undefined.
    const int64_t ticks = int64_t((uint64_t(data.Write.High) << 32) | data.Write.Low);
    // The division drops the part of a second: 116444736015000000 ticks are 11644473601 whole
    // seconds, which gives time 1, one second after the start of 1970.
    time = ticks / kTicksPerSecond - kEpochDelta;
    return true;
}

bool CTQFileSystemAccessor::GetFileInformation(const CTQURI& file, FSAFileInfo& info) const {
    SetLastError(0);
    return FindDataOf(file, false, info);
}

bool CTQFileSystemAccessor::GetFileInformation(uint32_t oid, FSAFileInfo& info) const {
    SetLastError(0);
    CTQURI uri;
    return FileURI(oid, uri) && GetFileInformation(uri, info);
}

// Label and serial are written only on success; the label is put in upper case.
bool CTQFileSystemAccessor::VolumeIds(const QString& path, QString& label,
                                      QString& serial) const {
    SVolumeInfo info;
    errno = 0;
    if (path.isEmpty() || !GetVolumeInfo(path, info)) {
        SystemCallFailed();
        return false;
    }
    label = info.volumeLabel.toUpper();
    serial = TQFormat(u"%lu", info.serialNumber);
    return true;
}

bool CTQFileSystemAccessor::GetFolderMediaInfo(const CTQURI& address, QString& label,
                                               QString& serial) const {
    SetLastError(0);
    // Takes Stripped and not Local, so a stored Windows path is passed on to the volume look-up
    // instead of being turned into an empty path.
    return address.Type() == CTQURI::eLocal &&
           VolumeIds(FileSysPaths::Stripped(address), label, serial);
}

uint32_t CTQFileSystemAccessor::GetDriveTypeW(const CTQURI& address) const {
    return GetDriveTypeW(address.WindowsPath());
}

uint32_t CTQFileSystemAccessor::GetDriveTypeW(const QString& path) const {
    // The drive is the mount point; a stored Windows path keeps its letter or share.
    QString root;
    if (IsWindowsStylePath(path))
        SplitPathEx(path, &root, nullptr, nullptr, nullptr);
    else
        root = MountPointOf(path);
    {
        // The lock covers the look-up and, further down, the store, but not the query between
        // them, so a slow drive does not block other users of the cache. Two threads may both miss
        // and query the same drive; the later one then overwrites the entry.
        const std::lock_guard lock(m_cacheLock);
        if (const auto it = m_driveTypes.find(root); it != m_driveTypes.end())
            return it->second;
    }
    const uint32_t type = GetDriveTypeOfPath(path);
    const std::lock_guard lock(m_cacheLock);
    m_driveTypes[root] = type;
    return type;
}

void CTQFileSystemAccessor::ClearCache() {
    const std::lock_guard lock(m_cacheLock);
    m_folderStates.clear();
    m_driveTypes.clear();
}

// Drops the cached state of one folder; the other folders and the drive types stay. A folder that
// is not cached is no error.
void CTQFileSystemAccessor::ForgetFolder(uint32_t folder) {
    const std::lock_guard lock(m_cacheLock);
    m_folderStates.erase(folder);
}

// Another medium may now stand behind the same mount point, and cached entries have no expiry in
// the drive look-up, so both caches are emptied.
void CTQFileSystemAccessor::OnDeviceChangeEvent() {
    ClearCache();
}
