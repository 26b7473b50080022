/*
 * Answers questions about files and folders by path, creates and dates them, and finds the
 * temporary folder, the current folder and a module's path. Paths are turned into bytes by
 * LocalPath before they reach the system, and the questions about type, size and read-only state
 * go through StatPath, which follows symbolic links. Times travel as STQFileTime ticks and are
 * converted at the system calls. The functions keep no state between calls except the folder
 * cached in GetTempFolder, which a mutex guards.
 */
#include "TQFileFunctions.h"

#include "TQPathFunctions.h"
#include "TQSystemError.h"
#include "TQUniqueFd.h"
#include "WFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600;
// A tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10000000;

// An empty path fails before the system call, so errno then keeps its earlier value.
bool StatPath(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::stat(LocalPath(path).constData(), &st) == 0;
}

// Looks at the owner's write bit alone, whoever is asking, so it does not tell whether this
// process could write.
bool OwnerWriteMissing(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// A path that cannot be read gives 0, the earliest time there is.
int64_t ModificationTicks(const QString& path) {
    struct stat st;
    if (!StatPath(path, st))
        return 0;
    return static_cast<int64_t>(STQFileTime::FromTimespec(st.st_mtim).ticks);
}

// CWFile's arguments for the framework's open flags.
struct OpenArgs {
    uint32_t access;
    uint32_t share;
    uint32_t creation;
};

// The low two bits choose the access and the bits in 0x70 the sharing; values not listed fall back
// to reading and to full sharing. NoTruncate counts only together with Create.
OpenArgs OpenArgsOf(uint32_t openFlags) {
    OpenArgs args{GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    if ((openFlags & 3) == TQOpenFlags::Write)
        args.access = GENERIC_WRITE;
    else if ((openFlags & 3) == TQOpenFlags::ReadWrite)
        args.access = GENERIC_READ | GENERIC_WRITE;
    switch (openFlags & 0x70) {
    case TQOpenFlags::ShareExclusive:
        args.share = 0;
        break;
    case TQOpenFlags::ShareDenyWrite:
        args.share = FILE_SHARE_READ;
        break;
    case TQOpenFlags::ShareDenyRead:
        args.share = FILE_SHARE_WRITE;
        break;
    default:
        break;
    }
    if (openFlags & TQOpenFlags::Create)
        args.creation = (openFlags & TQOpenFlags::NoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    return args;
}

// A folder only the user can enter, not reached through a symbolic link.
bool IsPrivateFolder(const QByteArray& folder) {
    struct stat st;
    return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The result of mkdir is not needed: the folder may be there from an earlier run, and
// IsPrivateFolder decides whether it will do. A relative TMPDIR is passed over for /tmp. Returns
// an empty array when no folder can be made.
QByteArray MakePrivateFolder() {
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const QByteArray base = tmpdir.startsWith('/') ? tmpdir : QByteArray("/tmp");
    const QByteArray named = base + "/Tavora4-" + QByteArray::number(::geteuid());
    ::mkdir(named.constData(), 0700);
    if (IsPrivateFolder(named))
        return named;
    // The per-user name is taken by someone else or unsafe: a fresh folder of our own.
    QByteArray fresh = base + "/Tavora4-XXXXXX";
    return ::mkdtemp(fresh.data()) ? fresh : QByteArray();
}

} // namespace

// Second 0 of 1970 becomes 11644473600 * 10000000 = 116444736000000000 ticks. Nanoseconds are cut
// to whole ticks, so 250 ns adds 2, and times before 1601 become 0.
STQFileTime STQFileTime::FromTimespec(const timespec& ts) {
    const int64_t ticks =
        (static_cast<int64_t>(ts.tv_sec) + kEpochDelta) * kTicksPerSecond + ts.tv_nsec / 100;
    return {static_cast<uint64_t>(std::max<int64_t>(ticks, 0))};
}

// For example, 15000000 ticks are 1 second and 5000000 ticks over: tv_sec is 1 - 11644473600 and
// tv_nsec is 500000000.
timespec STQFileTime::ToTimespec() const {
    const auto ticks = static_cast<int64_t>(this->ticks);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
    ts.tv_nsec = static_cast<long>(ticks % kTicksPerSecond * 100);
    return ts;
}

QByteArray LocalPath(const QString& path) {
    return QFile::encodeName(path);
}

bool FileExists(const QString& path) {
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const QString& path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// A missing path or a folder also counts as read-only, so true does not prove that a file exists.
bool IsFileReadOnly(const QString& path) {
    struct stat st;
    return !StatPath(path, st) || S_ISDIR(st.st_mode) || OwnerWriteMissing(st);
}

// The test is a real open, so Create can leave a file behind; deleteAfter removes whatever file
// the path then names, and a failed removal does not change the answer.
bool CanOpenFile(const QString& path, uint32_t openFlags, bool deleteAfter) {
    const OpenArgs args = OpenArgsOf(openFlags);
    CWFile file;
    if (!file.Open(path, args.access, args.share, args.creation))
        return false;
    file.Close();
    if (deleteAfter)
        ::unlink(LocalPath(path).constData());
    return true;
}

bool GetFileSize64(const QString& path, uint64_t& size) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool GetCompressedFileSize64(const QString& path, uint64_t& size) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    // st_blocks counts units of 512 bytes whatever the file system's own block size: 8 blocks are
    // 4096 bytes.
    size = static_cast<uint64_t>(st.st_blocks) * 512;
    return true;
}

// Judged by space alone: 1000000 bytes held in 1000 blocks (512000 bytes) count as compressed, 100
// bytes held in 8 blocks do not. A sparse file therefore counts too.
bool IsFileCompressed(const QString& path, bool& compressed) {
    uint64_t size = 0;
    uint64_t onDisk = 0;
    if (!GetFileSize64(path, size) || !GetCompressedFileSize64(path, onDisk))
        return false;
    compressed = onDisk < size;
    return true;
}

// Equal times give false. A missing first file is older than a second one dated after 1601.
bool IsFileOlder(const QString& first, const QString& second) {
    return ModificationTicks(first) < ModificationTicks(second);
}

bool GetFileTimes(const QString& path, STQFileTime& created, STQFileTime& accessed,
                  STQFileTime& written) {
    struct statx stx;
    if (path.isEmpty() || ::statx(AT_FDCWD, LocalPath(path).constData(), 0,
                                  STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return false;
    const auto toTicks = [](const statx_timestamp& t) {
        return STQFileTime::FromTimespec(timespec{static_cast<time_t>(t.tv_sec), t.tv_nsec});
    };
    accessed = toTicks(stx.stx_atime);
    written = toTicks(stx.stx_mtime);
    // Not every file system records a creation time; the mask tells whether it was filled in, and
    // the write time stands in otherwise.
    created = (stx.stx_mask & STATX_BTIME) ? toTicks(stx.stx_btime) : written;
    return true;
}

bool SetFileTimes(const QString& path, const STQFileTime* /*created*/, const STQFileTime* accessed,
                  const STQFileTime* written, bool clearReadOnly) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    // The system lets an owner change times without write permission, so the refusal has to be
    // made here. clearReadOnly only skips this check; the mode stays as it is.
    if (!clearReadOnly && S_ISREG(st.st_mode) && OwnerWriteMissing(st)) {
        TQSystemError::SetLast(TQSystemError::AccessDenied);
        return false;
    }
    // UTIME_OMIT keeps a time the caller passed as null unchanged.
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (accessed)
        times[0] = accessed->ToTimespec();
    if (written)
        times[1] = written->ToTimespec();
    return ::utimensat(AT_FDCWD, LocalPath(path).constData(), times, 0) == 0;
}

bool CreateFolder(const QString& path) {
    return !path.isEmpty() && ::mkdir(LocalPath(path).constData(), 0777) == 0;
}

bool CreateSizedFile(const QString& path, uint64_t size, bool compress, uint32_t access,
                     uint32_t share, uint32_t creation, uint32_t flags) {
    // Seek takes a signed offset, and a larger size would turn negative in the cast.
    if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        TQSystemError::SetLast(TQSystemError::InvalidParameter);
        return false;
    }
    CWFile file;
    if (!file.Open(path, access, share, creation, flags | FILE_FLAG_RANDOM_ACCESS) ||
        (compress && !file.SetCompression(true)))
        return false;
    return file.Seek(static_cast<int64_t>(size), FILE_BEGIN) >= 0 && file.SetEndOfFile() &&
           file.Close();
}

// The file is created, empty, and left in place, which keeps the name taken for the caller. A
// slash in the prefix is refused because it would lead into another folder.
bool MakeTempFileName(const QString& folder, const QString& prefix, QString& name) {
    if (folder.isEmpty() || prefix.contains(u'/')) {
        errno = EINVAL;
        return false;
    }
    QString dir = folder;
    AddTrailingSlash(dir);
    QByteArray pattern = LocalPath(dir + prefix.left(3) + u"XXXXXX.tmp"_qs);
    // The 4 is the length of ".tmp", which must follow the six X's directly. The call writes the
    // chosen letters into pattern: the prefix "report" gives "rep", six letters and ".tmp".
    CTQUniqueFd fd(::mkostemps(pattern.data(), 4, O_CLOEXEC));
    if (!fd.IsValid() || !fd.Close())
        return false;
    name = QFile::decodeName(pattern);
    return true;
}

QString GetTempFolder() {
    static std::mutex mutex;
    static QByteArray folder;
    const std::lock_guard lock(mutex);
    // The cached folder is checked on each call, since it may have been deleted or had its mode
    // changed since the last one.
    if (folder.isEmpty() || !IsPrivateFolder(folder))
        folder = MakePrivateFolder();
    return folder.isEmpty() ? QString() : QFile::decodeName(folder) + u'/';
}

bool GetCurrentFolder(QString& folder) {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return false;
    folder = QFile::decodeName(buffer);
    return true;
}

// The current folder belongs to the whole process, so this changes how relative paths resolve in
// every thread.
bool SetCurrentFolder(const QString& folder) {
    return !folder.isEmpty() && ::chdir(LocalPath(folder).constData()) == 0;
}

QString GetModulePath(const void* addressInModule) {
    Dl_info info{};
    if (!addressInModule || ::dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return QString();
    if (info.dli_fname[0] == '/')
        return QFile::decodeName(info.dli_fname);
    // The program itself may be named as it was started; the kernel knows its full name.
    char buffer[PATH_MAX];
    // readlink adds no closing zero, so the name is built from the length it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}
