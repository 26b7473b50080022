#include "TQFileFunctions.h"
#include "TQFileSystem.h"
#include "TQNoReplaceRename.h"
#include "TQPathFunctions.h"
#include "TQSyncList.h"
#include "TQSystemError.h"
#include "TQUniqueFd.h"
#include "TQUnnamedCopies.h"
#include "WFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <QDir>
#include <atomic>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 65536;
// The longest file name the file systems take.
constexpr qsizetype kMaxTempName = 255;

bool Fail(uint32_t code) {
    TQSystemError::SetLast(code);
    return false;
}

// Drops an unfinished copy, then reports code.
bool Abandon(const QByteArray& temp, uint32_t code) {
    ::unlink(temp.constData());
    return Fail(code);
}

bool IsReadOnlyFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

bool WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

ssize_t ReadSome(int fd, char* buffer, size_t n) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, n);
    } while (got < 0 && errno == EINTR);
    return got;
}

// rename(2) that never replaces: RENAME_NOREPLACE where the file system has it, else a
// hard link (which fails on an existing name) and removal of the old name.
std::atomic<bool> gNoReplaceUnsupported{false};

int RenameAt2NoReplace(const QByteArray& from, const QByteArray& to) {
    if (gNoReplaceUnsupported.load(std::memory_order_relaxed)) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
}

bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (RenameAt2NoReplace(from, to) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(from.constData(), to.constData()) == 0)
        return ::unlink(from.constData()) == 0;
    if (errno == EEXIST || errno == ENOENT)
        return false;
    // Neither (folders, file systems without hard links): the best left is a check.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// Copies every byte of source into target, calling the progress routine as the copy
// goes. Returns false with the failing code in code, or true with cancelled set when
// the copy was abandoned part-way.
struct CopyRun {
    TQCopy::ProgressRoutine progress;
    void* data;
    const std::atomic<bool>* cancel;
    int64_t total;
    uint32_t lastResult = TQCopy::Continue;

    void Report(int64_t copied, uint32_t reason) {
        if (progress && lastResult != TQCopy::Quiet)
            lastResult = progress(total, copied, 0, 0, 0, reason, nullptr, nullptr, data);
    }
    bool Cancelled() const {
        return (cancel && cancel->load()) || lastResult == TQCopy::Cancel ||
               lastResult == TQCopy::Stop;
    }
    uint32_t Copy(int source, int target) {
        const auto buffer = std::make_unique<char[]>(kBlockSize);
        int64_t copied = 0;
        Report(0, TQCopy::StreamSwitch);
        for (;;) {
            const ssize_t got = ReadSome(source, buffer.get(), kBlockSize);
            if (got < 0)
                return TQSystemError::ReadFault;
            if (got == 0 || Cancelled())
                return TQSystemError::Success;
            if (!WriteAll(target, buffer.get(), static_cast<size_t>(got)))
                return TQSystemError::WriteFault;
            copied += got;
            Report(copied, TQCopy::ChunkFinished);
        }
    }
};

// Gives the finished copy the source's mode and times and, unless it is synced later
// with its batch (whose one sync writes it out with the others), makes it durable.
bool FinishCopy(int fd, const struct stat& st, bool sync) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(fd, st.st_mode & 07777) != 0 || ::futimens(fd, times) != 0)
        return false;
    return !sync || ::fsync(fd) == 0;
}

// The folder by the last separator: the full split asks for the path's mount point.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 0 ? path.left(slash + 1) : GetFolderOfPath(path);
}

// The name after the last separator, as FolderOf splits: the full split resolves and
// trims the whole path again for every copy.
QString NameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 0 ? path.mid(slash + 1) : GetFileNameOfPath(path);
}

// The temporary of a copy: the fixed prefix and the target's name, cut to what a file
// name may hold.
QString CopyTempPath(const QString& folder, const QString& target) {
    QString name = QString::fromUtf16(TQCopy::TempPrefix) + NameOf(target);
    while (LocalPath(name).size() > kMaxTempName)
        name.chop(1);
    QString path = folder;
    AddTrailingSlash(path);
    return path + name;
}

// Removes the temporary when no copy holds it. A copy holds its temporary's lock until
// the temporary is renamed into place or dropped; the kernel lets go of it when the
// copying process dies.
bool RemoveIfAbandoned(const QByteArray& temp) {
    const CTQUniqueFd fd(::open(temp.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsValid() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat held;
    struct stat named;
    // Another copy may have made a new temporary under the name meanwhile.
    return ::fstat(fd.Get(), &held) == 0 && ::lstat(temp.constData(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev && S_ISREG(named.st_mode) &&
           ::unlink(temp.constData()) == 0;
}

// Makes the temporary and takes its lock through a descriptor of its own, which the copy
// keeps until it has renamed the temporary; without held the lock is taken through out,
// which then stays open as long. A temporary of the same name that no copy holds is left
// from a killed one and is replaced.
bool MakeCopyTemp(const QByteArray& temp, CTQUniqueFd& out, CTQUniqueFd* held) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        out = CTQUniqueFd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (out.IsValid())
            break;
        if (errno != EEXIST)
            return false;
        if (!RemoveIfAbandoned(temp)) {
            errno = EEXIST;
            return false;
        }
    }
    if (!out.IsValid())
        return false;
    if (!held)
        return ::flock(out.Get(), LOCK_EX | LOCK_NB) == 0;
    *held = CTQUniqueFd(::open(temp.constData(), O_RDONLY | O_CLOEXEC));
    return held->IsValid() && ::flock(held->Get(), LOCK_EX | LOCK_NB) == 0;
}

} // namespace

int RemoveCopyLeftovers(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({QString::fromUtf16(TQCopy::TempPrefix) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    QString path = folder;
    AddTrailingSlash(path);
    for (const QString& name : names)
        removed += RemoveIfAbandoned(LocalPath(path + name)) ? 1 : 0;
    return removed;
}

namespace {

// A copy left for a sync later: its folder, its temporary name (empty for a copy without
// a name) and the descriptor holding it, and the temporary's lock.
struct SCopyTemp {
    QString Folder;
    QString Path;
    CTQUniqueFd Held;
};

std::atomic<bool> gUnnamedUnsupported{false};

// A file without a name can be given one later only through its descriptor's entry in
// /proc, which a system without /proc lacks.
bool MayCopyUnnamed() {
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    return procFds && !gUnnamedUnsupported.load(std::memory_order_relaxed);
}

// Copies source into a new file without a name in the folder, left for a sync later:
// until the sync names it no name shows it, and a crash leaves nothing of it. Nothing
// where the file system makes no such file, so that the copy goes by a temporary name;
// else the copy's result.
std::optional<bool> CopyUnnamed(int source, const QString& folder, const struct stat& st, CopyRun& run,
                                SCopyTemp& waiting) {
    if (!MayCopyUnnamed())
        return std::nullopt;
    CTQUniqueFd out(::open(LocalPath(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!out.IsValid())
        return std::nullopt;
    if (const uint32_t code = run.Copy(source, out.Get()); code != TQSystemError::Success)
        return Fail(code);
    if (run.Cancelled())
        return Fail(TQSystemError::RequestAborted);
    if (!FinishCopy(out.Get(), st, false))
        return Fail(TQSystemError::WriteFault);
    waiting = {folder, QString(), std::move(out)};
    return true;
}

// Copies source to target, synced and renamed into place; with waiting the copy stays
// without its name, and without waiting for the disk, handed over in waiting.
bool CopyFile(const QString& source, const QString& target, TQCopy::ProgressRoutine progress,
              void* data, const std::atomic<bool>* cancel, uint32_t flags, SCopyTemp* waiting) {
    const bool failIfExists = (flags & TQCopy::FailIfExists) != 0;
    struct stat st;
    if (::stat(LocalPath(target).constData(), &st) == 0) {
        if (failIfExists)
            return Fail(TQSystemError::FileExists);
        if (S_ISDIR(st.st_mode) || IsReadOnlyFile(st))
            return Fail(TQSystemError::AccessDenied);
    }
    // Nobody may write the source while it is copied.
    CWFile in;
    if (!in.Open(source, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN) ||
        ::fstat(in.GetHandle(), &st) != 0 || S_ISDIR(st.st_mode))
        return Fail(TQSystemError::FileNotFound);

    const QString folder = FolderOf(target);
    CopyRun run{progress, data, cancel, static_cast<int64_t>(st.st_size)};
    if (waiting)
        if (const std::optional<bool> copied = CopyUnnamed(in.GetHandle(), folder, st, run, *waiting))
            return *copied;
    const QString tempPath = CopyTempPath(folder, target);
    const QByteArray temp = LocalPath(tempPath);
    CTQUniqueFd out;
    CTQUniqueFd held;
    if (!MakeCopyTemp(temp, out, waiting ? nullptr : &held)) {
        if (out.IsValid())
            return Abandon(temp, TQSystemError::AccessDenied);
        return Fail(errno == EEXIST ? TQSystemError::SharingViolation : TQSystemError::AccessDenied);
    }

    if (const uint32_t code = run.Copy(in.GetHandle(), out.Get()); code != TQSystemError::Success)
        return Abandon(temp, code);
    if (run.Cancelled())
        return Abandon(temp, TQSystemError::RequestAborted);
    if (!FinishCopy(out.Get(), st, waiting == nullptr))
        return Abandon(temp, TQSystemError::WriteFault);
    if (waiting) {
        *waiting = {folder, tempPath, std::move(out)};
        return true;
    }
    if (!out.Close())
        return Abandon(temp, TQSystemError::WriteFault);

    const QByteArray to = LocalPath(target);
    if (failIfExists ? RenameNoReplace(temp, to)
                     : ::rename(temp.constData(), to.constData()) == 0) {
        // The folder's entries go to disk, so that the renamed file is found there after a
        // crash; a file system that cannot sync a folder has made the rename all the same.
        CTQFileSystem::SyncToDisk(folder);
        return true;
    }
    return Abandon(temp,
                   errno == EEXIST ? TQSystemError::FileExists : TQSystemError::FromErrno(errno));
}

} // namespace

void TQUnnamedCopies::SetUnsupported(bool unsupported) {
    gUnnamedUnsupported.store(unsupported, std::memory_order_relaxed);
}

void TQNoReplaceRename::SetUnsupported(bool unsupported) {
    gNoReplaceUnsupported.store(unsupported, std::memory_order_relaxed);
}

bool CopyFileWithProgress(const QString& source, const QString& target,
                          TQCopy::ProgressRoutine progress, void* data,
                          const std::atomic<bool>* cancel, uint32_t flags) {
    return CopyFile(source, target, progress, data, cancel, flags, nullptr);
}

// Defined here, beside the copy it shares with CopyFileWithProgress.
bool CTQSyncList::Copy(const QString& source, const QString& target) {
    // A waiting copy's name is free on disk until the list is synced, yet taken.
    if (Holds(target))
        return Fail(TQSystemError::FileExists);
    SCopyTemp temp;
    if (!CopyFile(source, target, nullptr, nullptr, nullptr, TQCopy::FailIfExists, &temp))
        return false;
    m_byTarget.insert(target, m_copies.size());
    m_copies.push_back({target, temp.Folder, temp.Path, std::move(temp.Held)});
    return true;
}

bool RemoveFile(const QString& path) {
    const QByteArray local = LocalPath(path);
    struct stat st;
    if (::lstat(local.constData(), &st) == 0 && IsReadOnlyFile(st))
        return Fail(TQSystemError::AccessDenied);
    return ::unlink(local.constData()) == 0;
}

bool MovePath(const QString& path, const QString& newPath, bool replace) {
    const QByteArray from = LocalPath(path);
    const QByteArray to = LocalPath(newPath);
    struct stat st;
    if (replace && ::lstat(to.constData(), &st) == 0 && IsReadOnlyFile(st))
        return Fail(TQSystemError::AccessDenied);
    if (replace ? ::rename(from.constData(), to.constData()) == 0 : RenameNoReplace(from, to))
        return true;
    if (errno == EEXIST && !replace)
        return Fail(TQSystemError::AlreadyExists);
    if (errno != EXDEV)
        return false;
    // Another file system: a file is copied and then removed; a folder cannot move.
    if (::lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(TQSystemError::NotSameDevice);
    if (!CopyFileWithProgress(path, newPath, nullptr, nullptr, nullptr,
                              replace ? 0 : TQCopy::FailIfExists))
        return TQSystemError::Last() == TQSystemError::FileExists
                   ? Fail(TQSystemError::AlreadyExists)
                   : false;
    return ::unlink(from.constData()) == 0;
}
