/*
 * Feeds Exiv2 from one regular file through a descriptor and positional reads. OpenFile has to
 * come first, as it sets the descriptor and the size that bound every later read and seek. The
 * read position lives in m_position alone, since pread leaves the descriptor's own offset
 * untouched. A failed read sets m_failed, which stays set until the next OpenFile, so it can be
 * asked for after a whole pass.
 */
#include "TQExifFileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_hookMutex;
std::function<void()> g_readHook;

void RunReadHook() {
    std::function<void()> hook;
    {
        // The hook is copied under the lock but run outside it, so a hook that calls SetReadHook
        // does not deadlock.
        const std::lock_guard lock(g_hookMutex);
        hook = g_readHook;
    }
    if (hook)
        hook();
}

} // namespace

CTQExifFileIo::CTQExifFileIo(const std::string& localPath) : m_path(localPath) {}

CTQExifFileIo::~CTQExifFileIo() {
    CloseFile();
}

void CTQExifFileIo::CloseFile() {
    // This is the member that frees the heap copy, not the system call.
    munmap();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void CTQExifFileIo::SetReadHook(std::function<void()> hook) {
    const std::lock_guard lock(g_hookMutex);
    g_readHook = std::move(hook);
}

CTQExifFileIo::EOpen CTQExifFileIo::OpenFile() {
    CloseFile();
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A directory can be opened read-only too, so the file type is tested and anything but a
    // regular file counts as missing.
    if (m_fd < 0 || fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFile();
        return eMissing;
    }
    m_size = st.st_size;
    m_position = 0;
    m_eof = false;
    m_failed = false;
    // An empty or too large file keeps its descriptor open until the next OpenFile or the
    // destructor. A file of exactly MaxFileBytes is still accepted.
    if (m_size == 0)
        return eEmpty;
    return m_size > MaxFileBytes ? eTooLarge : eOpened;
}

// Exiv2 opens and closes its input around each pass; the descriptor stays ours until
// the object goes, so an open only rewinds.
int CTQExifFileIo::open() {
    if (m_fd < 0)
        return 1;
    m_position = 0;
    m_eof = false;
    return 0;
}

int CTQExifFileIo::close() {
    munmap();
    return 0;
}

long CTQExifFileIo::write(const Exiv2::byte*, long) {
    return 0;
}

long CTQExifFileIo::write(Exiv2::BasicIo&) {
    return 0;
}

int CTQExifFileIo::putb(Exiv2::byte) {
    return EOF;
}

long CTQExifFileIo::Remaining() const {
    return long(std::max<int64_t>(m_size - m_position, 0));
}

Exiv2::DataBuf CTQExifFileIo::read(long count) {
    // The count is cut before the allocation: with 10 bytes left, a request for 50 allocates 10.
    Exiv2::DataBuf buffer(std::clamp<long>(count, 0, Remaining()));
    const long got = read(buffer.pData_, buffer.size_);
    buffer.size_ = got;
    return buffer;
}

long CTQExifFileIo::read(Exiv2::byte* buffer, long count) {
    const long wanted = std::clamp<long>(count, 0, Remaining());
    // Only asking for more than is left sets the end flag: with 10 bytes left, a count of 10
    // leaves it clear and 11 sets it.
    if (wanted < count)
        m_eof = true;
    long done = 0;
    if (wanted > 0)
        RunReadHook();
    // pread may deliver fewer bytes than asked or be interrupted by a signal, so it is repeated
    // until all have come.
    while (done < wanted) {
        const ssize_t got = pread(m_fd, buffer + done, size_t(wanted - done), m_position + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The file shrank or the device failed under us.
            m_failed = true;
            m_eof = true;
            break;
        }
        done += long(got);
    }
    m_position += done;
    return done;
}

int CTQExifFileIo::getb() {
    Exiv2::byte b = 0;
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for EOF.
    return read(&b, 1) == 1 ? b : EOF;
}

void CTQExifFileIo::transfer(Exiv2::BasicIo&) {
    throw Exiv2::Error(Exiv2::kerFileOpenFailed, m_path, "read only", "transfer");
}

int CTQExifFileIo::seek(long offset, Position from) {
    int64_t base = 0;
    if (from == cur)
        base = m_position;
    else if (from == end)
        base = m_size;
    const int64_t target = base + offset;
    // The position just past the last byte is allowed. A refused seek leaves position and end flag
    // as they were.
    if (target < 0 || target > m_size)
        return 1;
    m_position = target;
    m_eof = false;
    return 0;
}

Exiv2::byte* CTQExifFileIo::mmap(bool writeable) {
    if (writeable)
        throw Exiv2::Error(Exiv2::kerCallFailed, m_path, "read only", "mmap");
    // The copy is kept until munmap, so repeated calls return the same pointer. The read position
    // is put back afterwards, because mapping must not move it.
    if (m_copy.pData_ == nullptr) {
        Exiv2::DataBuf copy{static_cast<long>(m_size)};
        const int64_t position = m_position;
        m_position = 0;
        const long got = read(copy.pData_, copy.size_);
        m_position = position;
        if (got != copy.size_)
            throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
        // In Exiv2 0.27 assigning a DataBuf hands the buffer over, as auto_ptr does, so nothing is
        // freed twice.
        m_copy = copy;
    }
    return m_copy.pData_;
}

int CTQExifFileIo::munmap() {
    m_copy.free();
    return 0;
}

long CTQExifFileIo::tell() const {
    return long(m_position);
}

size_t CTQExifFileIo::size() const {
    return size_t(m_size);
}

bool CTQExifFileIo::isopen() const {
    return m_fd >= 0;
}

int CTQExifFileIo::error() const {
    return m_failed ? 1 : 0;
}

bool CTQExifFileIo::eof() const {
    return m_eof;
}

std::string CTQExifFileIo::path() const {
    return m_path;
}
