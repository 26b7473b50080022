/*
 * Records what a program does to chosen files between two fsync calls, and builds from that the
 * states a power cut could leave on disk. The functions pwrite, write, ftruncate, fsync and unlink
 * below replace those of the C library in this program: they call the real one and report success
 * to the single recorder. For each watched path it keeps the content at the last sync and the
 * changes since, in order. Torn takes such a state and a seed, and keeps or drops each change at
 * random.
 */
#include "TornDiskRecorder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <random>
#include <unistd.h>

CTornDiskRecorder& CTornDiskRecorder::Get() {
    static CTornDiskRecorder recorder;
    return recorder;
}

// Null means that the file cannot be opened, which differs from an empty vector for an empty file.
std::shared_ptr<const CTornDiskRecorder::Bytes> CTornDiskRecorder::ReadNow(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto bytes = std::make_shared<Bytes>();
    uint8_t block[65536];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes->insert(bytes->end(), block, block + n);
    ::close(fd);
    return bytes;
}

// Paths must be absolute and free of symbolic links, because they are compared as text with what
// /proc reports, and with the argument of unlink. Recording is switched on last, after the
// starting contents are read.
void CTornDiskRecorder::Start(const std::vector<std::string>& paths,
                              std::function<void()> beforeSync) {
    m_paths = paths;
    m_files.assign(paths.size(), {});
    for (size_t i = 0; i < paths.size(); ++i)
        m_files[i].synced = ReadNow(paths[i]);
    m_beforeSync = std::move(beforeSync);
    m_on = true;
}

// The recorded files stay, so Now still returns them after the stop.
void CTornDiskRecorder::Stop() {
    m_on = false;
    m_beforeSync = nullptr;
}

std::vector<CTornDiskRecorder::SFile> CTornDiskRecorder::Now() const {
    return m_files;
}

int CTornDiskRecorder::WatchedPath(const std::string& path) const {
    const auto it = std::find(m_paths.begin(), m_paths.end(), path);
    return it == m_paths.end() ? -1 : int(it - m_paths.begin());
}

// A descriptor of a deleted file names "... (deleted)" and is no longer watched.
int CTornDiskRecorder::Watched(int fd) const {
    // What the callback itself does to the watched files is not recorded.
    if (!m_on || m_inCallback)
        return -1;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the length has to come from its result.
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n <= 0 ? -1 : WatchedPath(std::string(target, size_t(n)));
}

void CTornDiskRecorder::Written(int fd, const void* data, size_t n, int64_t offset) {
    const int i = Watched(fd);
    if (i < 0 || n == 0)
        return;
    const auto* from = static_cast<const uint8_t*>(data);
    // Copies the bytes, since the caller may reuse its buffer at once.
    m_files[size_t(i)].changes.push_back({SChange::EKind::Write, offset, Bytes(from, from + n)});
}

void CTornDiskRecorder::Truncated(int fd, int64_t length) {
    const int i = Watched(fd);
    if (i >= 0)
        m_files[size_t(i)].changes.push_back({SChange::EKind::Truncate, length, {}});
}

void CTornDiskRecorder::Deleted(const char* path) {
    if (!m_on || m_inCallback)
        return;
    const int i = WatchedPath(path);
    if (i >= 0)
        m_files[size_t(i)].changes.push_back({SChange::EKind::Delete, 0, {}});
}

void CTornDiskRecorder::BeforeSync(int fd) {
    if (Watched(fd) < 0 || !m_beforeSync)
        return;
    // The callback runs while the changes are still pending, so Now shows it what is at risk. The
    // flag also keeps an fsync inside it from calling it again.
    m_inCallback = true;
    m_beforeSync();
    m_inCallback = false;
}

void CTornDiskRecorder::Synced(int fd) {
    const int i = Watched(fd);
    if (i < 0)
        return;
    // Reads through the path with a descriptor of its own, which leaves the caller's file position
    // alone. Nothing recorded so far can be lost any more, so the list is emptied.
    m_files[size_t(i)].synced = ReadNow(m_paths[size_t(i)]);
    m_files[size_t(i)].changes.clear();
}

// Folder entries change in order: once a deletion is lost, nothing done to a later file
// of the same name can have reached the disk.
CTornDiskRecorder::SImage CTornDiskRecorder::Torn(const SFile& file, uint32_t seed) {
    // The same file and seed give the same image, so a failure can be repeated from its seed.
    std::mt19937 gen(seed);
    SImage image{file.synced != nullptr, file.synced ? *file.synced : Bytes{}};
    for (const SChange& change : file.changes) {
        if (change.kind == SChange::EKind::Delete) {
            if (gen() % 2 != 0)
                break;
            image = {};
            continue;
        }
        if (change.kind == SChange::EKind::Truncate) {
            if (gen() % 2 == 0) {
                image.exists = true;
                image.bytes.resize(size_t(change.offset));
            }
            continue;
        }
        const int64_t end = change.offset + int64_t(change.bytes.size());
        // Each sector that the write touches is kept or lost on its own. A write of one sector's
        // length that starts in the middle of a sector touches two, which gives four outcomes.
        for (int64_t sector = change.offset / kSector; sector * kSector < end; ++sector) {
            if (gen() % 2 != 0)
                continue;
            const int64_t from = std::max(change.offset, sector * kSector);
            const int64_t to = std::min(end, (sector + 1) * kSector);
            image.exists = true;
            // If an earlier sector was lost and a later one kept, the gap is filled with zeros.
            if (int64_t(image.bytes.size()) < to)
                image.bytes.resize(size_t(to));
            std::memcpy(image.bytes.data() + from, change.bytes.data() + (from - change.offset),
                        size_t(to - from));
        }
    }
    return image;
}

// ---- stand-ins for the C library in this test program ----

namespace {
template <class F> F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t done = real(fd, data, n, offset);
    // Records only the bytes that were really written, which may be fewer than asked for.
    if (done > 0)
        CTornDiskRecorder::Get().Written(fd, data, size_t(done), offset);
    return done;
}

extern "C" ssize_t write(int fd, const void* data, size_t n) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    CTornDiskRecorder& recorder = CTornDiskRecorder::Get();
    if (!recorder.On())
        return real(fd, data, n);
    // lseek fails on a pipe and sets errno, which the caller must not see. The position is taken
    // before the write, because the write moves it.
    const int error = errno;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    errno = error;
    const ssize_t done = real(fd, data, n);
    if (done > 0 && at >= 0)
        recorder.Written(fd, data, size_t(done), at);
    return done;
}

extern "C" int ftruncate(int fd, off_t length) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    const int result = real(fd, length);
    if (result == 0)
        CTornDiskRecorder::Get().Truncated(fd, length);
    return result;
}

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    // The order matters: the callback sees the pending changes first, and they are dropped only
    // once the real sync has succeeded. After a failed sync they stay pending.
    CTornDiskRecorder::Get().BeforeSync(fd);
    const int result = real(fd);
    if (result == 0)
        CTornDiskRecorder::Get().Synced(fd);
    return result;
}

extern "C" int unlink(const char* path) {
    static const auto real = Real<int (*)(const char*)>("unlink");
    const int result = real(path);
    if (result == 0)
        CTornDiskRecorder::Get().Deleted(path);
    return result;
}
