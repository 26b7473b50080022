#include "WFile.h"

#include "TQFileFunctions.h"
#include "TQSystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

// Windows codes without an errno of their own.
constexpr uint32_t kErrorNotLocked = 158;
constexpr uint32_t kErrorFileInvalid = 1006;
constexpr uint32_t kErrorMappedAlignment = 1132;
constexpr uint32_t kErrorInvalidAddress = 487;

// The share mode of every open handle is published as open-file-description locks on
// four bytes at the very end of the offset range, where no file has data: a shared lock
// on a byte says "some handle has this property". Byte-range locks of Lock() end below.
// The byte order puts what the common handles publish and test side by side (a reader
// that denies writing publishes bytes 2-3 and tests bytes 0-1), so that one call covers it.
constexpr off_t kMarkBase = std::numeric_limits<off_t>::max() - 3;
constexpr unsigned MarkDenyRead = 1; // bit n stands for byte n
constexpr unsigned MarkWrite = 2;
constexpr unsigned MarkRead = 4;
constexpr unsigned MarkDenyWrite = 8;

bool SetOfdLock(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Calls fn(start, length) for every run of adjacent marks in the set until fn says true.
template <class Fn> bool AnyRun(unsigned marks, Fn fn) {
    for (off_t byte = 0; byte < 4;) {
        if (!(marks & (1u << byte))) {
            ++byte;
            continue;
        }
        off_t length = 1;
        while (byte + length < 4 && (marks & (1u << (byte + length))))
            ++length;
        if (fn(kMarkBase + byte, length))
            return true;
        byte += length;
    }
    return false;
}

// True when another handle of the file publishes one of the marks. File systems without
// locks report nothing, so handles there share freely.
bool OthersHold(int fd, unsigned marks) {
    return AnyRun(marks, [fd](off_t start, off_t length) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = start;
        fl.l_len = length;
        return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    });
}

// Publishes this handle's marks first and checks the others' afterwards: of two handles
// opening at the same moment at least one sees the other, so conflicting handles never
// live side by side (both may fail, which is the safe side of the race). True on conflict.
bool ShareConflict(int fd, bool read, bool write, uint32_t share) {
    const bool denyRead = !(share & FILE_SHARE_READ);
    const bool denyWrite = !(share & FILE_SHARE_WRITE);
    const unsigned mine = (read ? MarkRead : 0u) | (write ? MarkWrite : 0u) |
                          (denyRead ? MarkDenyRead : 0u) | (denyWrite ? MarkDenyWrite : 0u);
    const unsigned conflicting = (read ? MarkDenyRead : 0u) | (write ? MarkDenyWrite : 0u) |
                                 (denyRead ? MarkRead : 0u) | (denyWrite ? MarkWrite : 0u);
    AnyRun(mine, [fd](off_t start, off_t length) {
        SetOfdLock(fd, F_RDLCK, start, length);
        return false;
    });
    return OthersHold(fd, conflicting);
}

// open(2) that never waits for the other end of a pipe. A file under another program's
// lease refuses a non-blocking open once it has asked the holder to let go; it is opened
// again the blocking way, which waits for that as every other program's open does.
int OpenNoPipeWait(const char* path, int flags, mode_t mode = 0) {
    const int fd = ::open(path, flags | O_NONBLOCK, mode);
    return fd == -1 && errno == EWOULDBLOCK ? ::open(path, flags, mode) : fd;
}

// Opens the file as the creation disposition asks; created tells whether this call made it.
int OpenByDisposition(const QByteArray& path, int accessFlags, uint32_t creation, mode_t mode,
                      bool& created) {
    const bool mayCreate =
        creation == CREATE_NEW || creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (mayCreate) {
            const int fd = OpenNoPipeWait(path.constData(), accessFlags | O_CREAT | O_EXCL, mode);
            if (fd != -1 || errno != EEXIST || creation == CREATE_NEW) {
                created = fd != -1;
                return fd;
            }
        }
        const int fd = OpenNoPipeWait(path.constData(), accessFlags);
        // The file vanished between the two calls: create it on the next round.
        if (fd != -1 || errno != ENOENT || !mayCreate) {
            created = false;
            return fd;
        }
    }
    return -1;
}

// Write handles are opened for reading too where the file allows it, so that they can
// publish their share marks (shared locks need a readable descriptor); Read() still
// refuses what the handle was not opened for.
int OpenFile(const QByteArray& path, bool read, bool write, uint32_t creation, uint32_t flags,
             bool& created) {
    const int extra = O_CLOEXEC | ((flags & FILE_FLAG_WRITE_THROUGH) ? O_DSYNC : 0);
    const mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const int fd =
        OpenByDisposition(path, (write ? O_RDWR : O_RDONLY) | extra, creation, mode, created);
    if (fd != -1 || errno != EACCES || read || !write)
        return fd;
    return OpenByDisposition(path, O_WRONLY | extra, creation, mode, created);
}

// True when the path still names the file open at fd.
bool NamesFile(const QByteArray& path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool Fail(uint32_t code) {
    TQSystemError::SetLast(code);
    return false;
}

// The length of every view that MapView made, so that UnmapView can take the address alone.
struct ViewRegistry {
    std::mutex mutex;
    std::unordered_map<const void*, size_t> lengths;
};

ViewRegistry& Views() {
    static ViewRegistry registry;
    return registry;
}

} // namespace

CWFile::~CWFile() {
    Close();
}

bool CWFile::Open(const QString& name, uint32_t access, uint32_t share, uint32_t creation,
                  uint32_t flags) {
    Close();
    m_readAccess = access & GENERIC_READ;
    m_writeAccess = access & GENERIC_WRITE;
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING ||
        (creation == TRUNCATE_EXISTING && !m_writeAccess))
        return Fail(TQSystemError::InvalidParameter);
    const bool truncate = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    bool created = false;
    const int fd = OpenHeld(QFile::encodeName(name), share, creation, flags, truncate, created);
    if (fd == -1)
        return false;
    // Reads and writes block again, as on every file.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (truncate && !created && ::ftruncate(fd, 0) != 0)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    if (flags & (FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_RANDOM_ACCESS))
        ::posix_fadvise(fd, 0, 0,
                        (flags & FILE_FLAG_SEQUENTIAL_SCAN) ? POSIX_FADV_SEQUENTIAL
                                                            : POSIX_FADV_RANDOM);
    m_fd = fd;
    m_name = name;
    return true;
}

// Opens the file and takes its share marks. On Windows a file cannot be renamed over or
// deleted while a handle without delete sharing holds it; here another program can replace
// the path between our open and our marks (an optimisation renaming its new file over the
// database, say). A handle that then holds the replaced file would write into a file that
// nobody reads again, so the open starts over until the path names the file it holds.
int CWFile::OpenHeld(const QByteArray& path, uint32_t share, uint32_t creation, uint32_t flags,
                     bool truncate, bool& created) const {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = OpenFile(path, m_readAccess, m_writeAccess || truncate, creation, flags,
                                created);
        if (fd == -1)
            return -1;
        const uint32_t refusal = CheckOpened(fd, share, created, truncate);
        if (refusal != 0) {
            ::close(fd);
            Fail(refusal);
            return -1;
        }
        if (NamesFile(path, fd))
            return fd;
        ::close(fd);
    }
    Fail(TQSystemError::SharingViolation);
    return -1;
}

uint32_t CWFile::CheckOpened(int fd, uint32_t share, bool created, bool truncate) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return TQSystemError::Last();
    // A folder or a pipe is no file, and a file without the owner's write bit is read-only
    // even for users whom the system would let write.
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return TQSystemError::AccessDenied;
    if (!created && (m_writeAccess || truncate) && !(st.st_mode & S_IWUSR))
        return TQSystemError::AccessDenied;
    if (ShareConflict(fd, m_readAccess, m_writeAccess || truncate, share))
        return TQSystemError::SharingViolation;
    return 0;
}

bool CWFile::Close() {
    if (HasMapping())
        CloseMapping();
    if (m_fd == -1)
        return true;
    const int fd = std::exchange(m_fd, -1);
    m_locks.clear();
    if (m_writeAccess) {
        // Stamped also when nothing was written: the owner of a write handle changed the file.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        ::futimens(fd, times);
    }
    return ::close(fd) == 0;
}

bool CWFile::Read(void* buffer, uint32_t count, uint32_t* done) {
    return ReadFrom(buffer, count, -1, done);
}

bool CWFile::ReadAt(void* buffer, uint32_t count, uint64_t offset, uint32_t* done) {
    if (offset > uint64_t(INT64_MAX))
        return Fail(TQSystemError::InvalidParameter);
    return ReadFrom(buffer, count, int64_t(offset), done);
}

bool CWFile::ReadFrom(void* buffer, uint32_t count, int64_t offset, uint32_t* done) {
    if (done)
        *done = 0;
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    if (!m_readAccess)
        return Fail(TQSystemError::AccessDenied);
    uint32_t total = 0;
    while (total < count) {
        char* at = static_cast<char*>(buffer) + total;
        const ssize_t n = offset < 0 ? ::read(m_fd, at, count - total)
                                     : ::pread(m_fd, at, count - total, offset + total);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        total += static_cast<uint32_t>(n);
        if (done)
            *done = total;
    }
    return true;
}

bool CWFile::Write(const void* buffer, uint32_t count, uint32_t* done) {
    return WriteTo(buffer, count, -1, done);
}

bool CWFile::WriteAt(const void* buffer, uint32_t count, uint64_t offset, uint32_t* done) {
    if (offset > uint64_t(INT64_MAX))
        return Fail(TQSystemError::InvalidParameter);
    return WriteTo(buffer, count, int64_t(offset), done);
}

bool CWFile::WriteTo(const void* buffer, uint32_t count, int64_t offset, uint32_t* done) {
    if (done)
        *done = 0;
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    if (!m_writeAccess)
        return Fail(TQSystemError::AccessDenied);
    uint32_t total = 0;
    while (total < count) {
        const char* from = static_cast<const char*>(buffer) + total;
        const ssize_t n = offset < 0 ? ::write(m_fd, from, count - total)
                                     : ::pwrite(m_fd, from, count - total, offset + total);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        total += static_cast<uint32_t>(n);
        if (done)
            *done = total;
    }
    return true;
}

bool CWFile::SetEndOfFile() {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    if (!m_writeAccess)
        return Fail(TQSystemError::AccessDenied);
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    return pos != -1 && ::ftruncate(m_fd, pos) == 0;
}

bool CWFile::Flush() {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    return ::fsync(m_fd) == 0;
}

int64_t CWFile::Seek(int64_t offset, uint32_t method) {
    TQSystemError::SetLast(TQSystemError::Success);
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (method > FILE_END) {
        TQSystemError::SetLast(TQSystemError::InvalidParameter);
        return -1;
    }
    return ::lseek(m_fd, offset, kWhence[method]);
}

int64_t CWFile::GetFileSize() {
    TQSystemError::SetLast(TQSystemError::Success);
    struct stat st {};
    return ::fstat(m_fd, &st) == 0 ? st.st_size : -1;
}

bool CWFile::Lock(uint64_t offset, uint64_t bytes) {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    const auto range = LockExtent(offset, bytes);
    if (range.second == 0)
        return Fail(TQSystemError::InvalidParameter);
    // Locks of one handle do not stack: a range overlapping one already held fails as it
    // would for another handle.
    for (const auto& held : m_locks) {
        const auto other = LockExtent(held.offset, held.bytes);
        if (range.first < other.first + other.second && other.first < range.first + range.second)
            return Fail(TQSystemError::LockViolation);
    }
    const bool writable = (::fcntl(m_fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    if (!SetOfdLock(m_fd, writable ? F_WRLCK : F_RDLCK, range.first, range.second))
        return Fail(errno == EAGAIN ? TQSystemError::LockViolation : TQSystemError::Last());
    m_locks.push_back({offset, bytes});
    return true;
}

bool CWFile::Unlock(uint64_t offset, uint64_t bytes) {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    for (auto it = m_locks.begin(); it != m_locks.end(); ++it) {
        if (it->offset != offset || it->bytes != bytes)
            continue;
        const auto range = LockExtent(offset, bytes);
        if (!SetOfdLock(m_fd, F_UNLCK, range.first, range.second))
            return false;
        m_locks.erase(it);
        return true;
    }
    return Fail(kErrorNotLocked);
}

// The OFD range of a lock: ranges reaching into the share marks end just before them.
// A length of 0 means the range cannot be locked.
std::pair<int64_t, int64_t> CWFile::LockExtent(uint64_t offset, uint64_t bytes) {
    const auto limit = static_cast<uint64_t>(kMarkBase);
    if (bytes == 0 || offset >= limit)
        return {0, 0};
    const uint64_t end = bytes > limit - offset ? limit : offset + bytes;
    return {static_cast<int64_t>(offset), static_cast<int64_t>(end - offset)};
}

bool CWFile::SetCompression(bool) {
    if (m_fd == -1)
        return false;
    return Fail(TQSystemError::NotSupported);
}

bool CWFile::CreateMapping(uint32_t protect, uint64_t maxSize) {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    if (protect != PAGE_READONLY && protect != PAGE_READWRITE && protect != PAGE_WRITECOPY)
        return Fail(TQSystemError::InvalidParameter);
    if (protect == PAGE_READWRITE && !m_writeAccess)
        return Fail(TQSystemError::AccessDenied);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return false;
    const auto size = static_cast<uint64_t>(st.st_size);
    if (maxSize == 0 && size == 0)
        return Fail(kErrorFileInvalid);
    if (maxSize > size) {
        if (protect != PAGE_READWRITE)
            return Fail(TQSystemError::AccessDenied);
        if (::ftruncate(m_fd, static_cast<off_t>(maxSize)) != 0)
            return false;
    }
    m_mapProtect = protect;
    m_mapSize = maxSize == 0 ? size : maxSize;
    return true;
}

bool CWFile::CloseMapping() {
    if (!HasMapping())
        return Fail(TQSystemError::InvalidHandle);
    m_mapProtect = 0;
    m_mapSize = 0;
    return true;
}

void* CWFile::MapView(uint32_t access, uint64_t offset, size_t bytes, void* baseAddress) {
    if (!HasMapping() || m_fd == -1) {
        Fail(TQSystemError::InvalidHandle);
        return nullptr;
    }
    if (bytes == 0 && offset < m_mapSize)
        bytes = static_cast<size_t>(m_mapSize - offset);
    if (offset >= m_mapSize || bytes > m_mapSize - offset) {
        Fail(TQSystemError::AccessDenied);
        return nullptr;
    }
    if (offset % static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) != 0) {
        Fail(kErrorMappedAlignment);
        return nullptr;
    }
    const bool copy = access == FILE_MAP_COPY;
    const bool write = copy || (access & FILE_MAP_WRITE);
    if (write && !copy && m_mapProtect != PAGE_READWRITE) {
        Fail(TQSystemError::AccessDenied);
        return nullptr;
    }
    const int prot = write ? PROT_READ | PROT_WRITE : PROT_READ;
    const int mapFlags =
        (copy ? MAP_PRIVATE : MAP_SHARED) | (baseAddress ? MAP_FIXED_NOREPLACE : 0);
    void* view = ::mmap(baseAddress, bytes, prot, mapFlags, m_fd, static_cast<off_t>(offset));
    if (view == MAP_FAILED)
        return nullptr;
    if (baseAddress && view != baseAddress) {
        ::munmap(view, bytes);
        Fail(kErrorInvalidAddress);
        return nullptr;
    }
    auto& views = Views();
    const std::lock_guard lock(views.mutex);
    views.lengths[view] = bytes;
    return view;
}

bool CWFile::UnmapView(const void* address) {
    if (!address)
        return true;
    auto& views = Views();
    size_t length = 0;
    {
        const std::lock_guard lock(views.mutex);
        const auto it = views.lengths.find(address);
        if (it == views.lengths.end())
            return Fail(kErrorInvalidAddress);
        length = it->second;
        views.lengths.erase(it);
    }
    return ::munmap(const_cast<void*>(address), length) == 0;
}

bool CWFile::Delete() {
    if (m_fd == -1)
        return Fail(TQSystemError::InvalidHandle);
    const QString name = m_name;
    Close();
    return RemoveFile(name);
}
