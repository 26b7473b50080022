// The operations that change the disk: copy, move, delete and read-only state of a
// file; rename, delete and creation of a folder. The main program records each change in
// the catalog afterwards and undoes the disk step when that fails, so every failure
// answers its own code and keeps the system error that caused it.
#include "TQFileSystemAccessor.h"

#include "FileSysPaths.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "TQWinEngine.h"
#include "TQWinExceptionCode.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

// The three write bits, 0222. Making a file read-only takes all of them away, while making it
// writable gives back only the owner's.
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// Looks at a symbolic link itself, not at what it points to. An empty path fails without touching
// errno, so a caller that cleared errno ends up with FileNotFound.
bool Lstat(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::lstat(LocalPath(path).constData(), &st) == 0;
}

// Follows symbolic links, so a link to a folder counts as a folder. An empty path fails as in
// Lstat.
bool Stat(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::stat(LocalPath(path).constData(), &st) == 0;
}

bool IsLocal(const CTQURI& address) {
    return address.Type() == CTQURI::eLocal;
}

// What every move of a file does around its own step on the disk: a folder address is
// the wrong kind, another protocol's file is left alone, an exception is caught.
template <class Refuse, class Step, class Catch>
uint32_t FileMove(const CTQURI& source, const CTQURI& target, Refuse wrongKind, Step step, Catch caught) {
    try {
        if (source.IsFolder() || target.IsFolder())
            return wrongKind();
        // Ok here means that there was nothing to do on the disk, not that a file was moved.
        if (!IsLocal(source))
            return uint32_t(TQErr::Ok);
        const QString from = FileSysPaths::Local(source);
        const QString to = FileSysPaths::Local(target);
        // Cleared only after both paths are built, so that what errno holds after a failed step
        // comes from the step.
        errno = 0;
        return step(from, to);
    } catch (...) {
        // Runs inside the handler, while the exception is still the current one.
        return caught();
    }
}

// Removes the tree below and with the path without following symbolic links.
bool RemoveTree(const QString& path) {
    std::error_code error;
    // A failure part-way can leave a tree from which some entries are already gone.
    std::filesystem::remove_all(std::filesystem::path(LocalPath(path).toStdString()), error);
    // The library reports through the error code, but SystemCallFailed reads errno, so the value
    // is carried over. On success this sets errno to 0.
    errno = error.value();
    return !error;
}

} // namespace

// An empty function is accepted; Trashed then refuses with access denied.
void CTQFileSystemAccessor::SetTrash(Trash trash) {
    m_trash = std::move(trash);
}

// A trash that refuses without telling why counts as access denied.
bool CTQFileSystemAccessor::Trashed(const QString& path) const {
    // An old errno would otherwise pass for the trash's own reason and keep the access-denied
    // default below from being used.
    errno = 0;
    if (m_trash && m_trash(path))
        return true;
    if (errno == 0)
        errno = EACCES;
    return false;
}

// Logs the code and hands it back, so that a caller can fail in one return statement. It does not
// set the last error; use SystemFailed when errno holds the cause.
uint32_t CTQFileSystemAccessor::Failed(uint32_t code, QStringView operation, const CTQURI& what,
                                       int line) const {
    LogError(code, operation, what.AsString(), line);
    return code;
}

uint32_t CTQFileSystemAccessor::SystemFailed(uint32_t code, QStringView operation,
                                             const CTQURI& what, int line) const {
    // Comes before the logging, which could change errno.
    SystemCallFailed();
    return Failed(code, operation, what, line);
}

// The same file under two names: equal paths, or one inode (a case-insensitive mount). A
// stored Windows path names nothing here and compares without regard to case.
bool CTQFileSystemAccessor::SameFile(const CTQURI& a, const CTQURI& b) const {
    const QString first = FileSysPaths::Local(a);
    const QString second = FileSysPaths::Local(b);
    // Without two local paths there is nothing to look up on the disk, so the addresses themselves
    // are compared.
    if (first.isEmpty() || second.isEmpty())
        return a == b;
    // Equal paths are settled without the disk, so this holds even when the file does not exist.
    if (first == second)
        return true;
    struct stat one;
    struct stat two;
    // The device is compared too, since inode numbers repeat from one file system to another.
    // Links are not followed, so a symbolic link and its target count as two files. If either look
    // fails, the files count as different.
    return Lstat(first, one) && Lstat(second, two) && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

uint32_t CTQFileSystemAccessor::CopyFileW(const CTQURI& source, const CTQURI& target,
                                          bool failIfExists) {
    SetLastError(0);
    try {
        if (source.IsFolder() || target.IsFolder())
            return Failed(WrongKind, u"CopyFile", source, __LINE__);
        // A source of another type is answered Ok without a copy being made, so Ok alone does not
        // prove that the target exists.
        if (!IsLocal(source))
            return TQErr::Ok;
        errno = 0;
        if (!CopyFileWithProgress(FileSysPaths::Local(source), FileSysPaths::Local(target),
                                  nullptr, nullptr, nullptr,
                                  failIfExists ? TQCopy::FailIfExists : 0))
            return SystemFailed(CopyFailed, u"CopyFile", source, __LINE__);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

// A target that may not be replaced answers as the delete that failed before the move.
uint32_t CTQFileSystemAccessor::MoveFailure(const QString& target, bool failIfExists) const {
    // Read before SystemCallFailed, whose logging could change errno.
    const bool accessDenied = TQSystemError::Last() == TQSystemError::AccessDenied;
    SystemCallFailed();
    struct stat st;
    // When replacing was allowed and access was denied, a read-only regular file at the target
    // gives TargetExists. The same denial with a writable target, a link or no target gives
    // MoveFailed.
    const bool lockedTarget = !failIfExists && accessDenied && Lstat(target, st) &&
                              S_ISREG(st.st_mode) && IsFileReadOnly(target);
    return lockedTarget ? TargetExists : MoveFailed;
}

uint32_t CTQFileSystemAccessor::MoveFileW(const CTQURI& source, const CTQURI& target,
                                          bool failIfExists) {
    SetLastError(0);
    return FileMove(
        source, target, [&] { return Failed(WrongKind, u"MoveFile", source, __LINE__); },
        [&](const QString& from, const QString& to) {
            // Onto itself only the spelling may change: nothing is replaced.
            const bool moved =
                SameFile(source, target)
                    ? !from.isEmpty() && std::rename(LocalPath(from).constData(),
                                                     LocalPath(to).constData()) == 0
                    : MovePath(from, to, !failIfExists);
            // Two equal addresses without a local path also end here: the empty path skips the
            // rename, errno is still 0, and FileNotFound is recorded.
            if (!moved)
                return Failed(MoveFailure(to, failIfExists), u"MoveFile", source, __LINE__);
            return uint32_t(TQErr::Ok);
        },
        [&] { return Caught(__LINE__); });
}

// No same-file test is needed: a second name of the source is a name that is taken.
uint32_t CTQFileSystemAccessor::MoveFileToFreeName(const CTQURI& source, const CTQURI& target) {
    SetLastError(0);
    return FileMove(
        source, target, [&] { return Failed(WrongKind, u"MoveFile", source, __LINE__); },
        [&](const QString& from, const QString& to) {
            // The last argument forbids replacing, so a taken name makes the move fail instead of
            // overwriting the file there.
            if (MovePath(from, to, false))
                return uint32_t(TQErr::Ok);
            // MoveFailure is given true because no replacement was asked for: its rule for
            // read-only targets stays out and the answer is MoveFailed.
            if (TQSystemError::Last() != TQSystemError::AlreadyExists)
                return Failed(MoveFailure(to, true), u"MoveFile", source, __LINE__);
            // Assigned directly, because SetLastError and Failed would each write a log line; a
            // taken name is answered without one.
            m_lastError = TQSystemError::AlreadyExists;
            return uint32_t(TargetExists);
        },
        [&] { return Caught(__LINE__); });
}

uint32_t CTQFileSystemAccessor::DeleteFileOnDisk(const CTQURI& file, const QString& path,
                                                 bool toRecycleBin) {
    struct stat st;
    errno = 0;
    // A folder at the path passes lstat and leaves errno at 0, so it is recorded as FileNotFound,
    // just like an empty path.
    if (!Lstat(path, st) || S_ISDIR(st.st_mode)) {
        SetLastError(errno ? TQSystemError::Last() : uint32_t(TQSystemError::FileNotFound));
        return Failed(PathNotFound, u"DeleteFile", file, __LINE__);
    }
    // A link has no mode of its own; it is removed as a link. Anything else is the file
    // itself, whose mode the look above read.
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0 &&
        ::chmod(LocalPath(path).constData(), st.st_mode | S_IWUSR) != 0)
        return SystemFailed(AttributeFailed, u"DeleteFile", file, __LINE__);
    if (toRecycleBin) {
        if (!Trashed(path))
            return SystemFailed(DeleteFailed, u"DeleteFile", file, __LINE__);
        return TQErr::Ok;
    }
    // The calls above may have left a value in errno; from here on it belongs to the removal.
    errno = 0;
    if (!RemoveFile(path))
        return SystemFailed(DeleteFailed, u"DeleteFile", file, __LINE__);
    return TQErr::Ok;
}

uint32_t CTQFileSystemAccessor::DeleteFileW(const CTQURI& file, bool, bool toRecycleBin) {
    SetLastError(0);
    try {
        if (file.IsFolder())
            return Failed(WrongKind, u"DeleteFile", file, __LINE__);
        if (!IsLocal(file))
            return TQErr::Ok;
        return DeleteFileOnDisk(file, FileSysPaths::Local(file), toRecycleBin);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQFileSystemAccessor::RenameFolder(const CTQURI& folder, const CTQURI& newFolder) {
    SetLastError(0);
    try {
        // A file address on either side answers PathNotFound here, not WrongKind as in the file
        // operations.
        if (!folder.IsFolder() || !newFolder.IsFolder())
            return Failed(PathNotFound, u"RenameFolder", folder, __LINE__);
        if (!IsLocal(folder) || !IsLocal(newFolder))
            return TQErr::Ok;
        const QString to = FileSysPaths::Local(newFolder);
        struct stat st;
        // Only something other than a folder is refused at this point. A free name, a folder and a
        // link to a folder all go on to MovePath, which is told not to replace.
        if (Stat(to, st) && !S_ISDIR(st.st_mode)) {
            SetLastError(TQSystemError::AlreadyExists);
            return Failed(TargetExists, u"RenameFolder", newFolder, __LINE__);
        }
        // Needed because the look at a free target name has just failed and left its own errno
        // behind.
        errno = 0;
        if (!MovePath(FileSysPaths::Local(folder), to, false))
            return SystemFailed(MoveFailed, u"RenameFolder", folder, __LINE__);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQFileSystemAccessor::RemoveFolderOnDisk(const CTQURI& folder, bool toRecycleBin) {
    const QString path = FileSysPaths::Local(folder);
    struct stat st;
    errno = 0;
    // Looked at first because remove_all takes a missing path for a success; this way a folder
    // that is not there answers FolderNotRemoved.
    if (!Lstat(path, st))
        return SystemFailed(FolderNotRemoved, u"Delete folder failed!", folder, __LINE__);
    // Both ways leave their reason in errno, where SystemFailed picks it up.
    if (toRecycleBin ? Trashed(path) : RemoveTree(path))
        return TQErr::Ok;
    return SystemFailed(FolderNotRemoved, u"Delete folder failed!", folder, __LINE__);
}

uint32_t CTQFileSystemAccessor::DeleteFolder(const CTQURI& folder, bool, bool toRecycleBin) {
    SetLastError(0);
    // The wrong kind is answered without a log line and with the last error at 0.
    if (!folder.IsFolder())
        return PathNotFound;
    try {
        return IsLocal(folder) ? RemoveFolderOnDisk(folder, toRecycleBin) : TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQFileSystemAccessor::CreateFolder(const CTQURI& folder) {
    SetLastError(0);
    if (!folder.IsFolder())
        return PathNotFound;
    try {
        if (!IsLocal(folder))
            return TQErr::Ok;
        errno = 0;
        const QString path = FileSysPaths::Local(folder);
        // The leading :: calls the free function and not this member. An empty path fails with
        // errno still 0 and is recorded as FileNotFound.
        if (path.isEmpty() || !::CreateFolder(path))
            return SystemFailed(FolderNotCreated, u"CreateFolder", folder, __LINE__);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

// All failure codes become false here; a caller that needs the reason, or the state that was set,
// calls ChangeFileReadOnly.
bool CTQFileSystemAccessor::SetFileReadOnly(const CTQURI& file, bool readOnly) const {
    bool made = false;
    return ChangeFileReadOnly(file, readOnly ? ReadOnlyChange::ReadOnly : ReadOnlyChange::Writable, made) ==
           TQErr::Ok;
}

// The flag madeReadOnly is written only together with Ok, so after a failure it keeps the caller's
// value.
uint32_t CTQFileSystemAccessor::ChangeFileReadOnly(const CTQURI& file, ReadOnlyChange change,
                                                   bool& madeReadOnly) const {
    SetLastError(0);
    try {
        if (!IsLocal(file))
            return NotAFileAddress;
        if (file.IsFolder())
            return WrongKind;
        const QString path = FileSysPaths::Local(file);
        struct stat st;
        errno = 0;
        // Both this look and the chmod below follow symbolic links, so for a link the file it
        // points to is read and changed.
        if (!Stat(path, st)) {
            // Decided before SystemCallFailed, which could change errno. ENOTDIR means that a
            // parent in the path is not a folder, so the file cannot exist either.
            const bool missing = path.isEmpty() || errno == ENOENT || errno == ENOTDIR;
            SystemCallFailed();
            return missing ? uint32_t(NotFound) : uint32_t(AttributeFailed);
        }
        // Toggle goes by the owner's write bit alone: a file that its owner can write becomes
        // read-only, any other becomes writable. A folder found at the path is made writable.
        const bool readOnly = change == ReadOnlyChange::Toggle ? !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR)
                                                               : change == ReadOnlyChange::ReadOnly;
        // Two toggles need not restore the mode: 0664 becomes 0444, and the next toggle gives
        // 0644, because only the owner's bit is added.
        const mode_t mode = readOnly ? st.st_mode & ~kAllWrite : st.st_mode | S_IWUSR;
        // The mask drops the file type, which st_mode also carries, and keeps the permission,
        // set-id and sticky bits.
        if (::chmod(LocalPath(path).constData(), mode & 07777) != 0) {
            SystemCallFailed();
            return AttributeFailed;
        }
        madeReadOnly = readOnly;
        return TQErr::Ok;
    } catch (...) {
        // The code from Caught is dropped, so an exception of whatever type answers
        // AttributeFailed.
        Caught(__LINE__);
        return AttributeFailed;
    }
}

bool CTQFileSystemAccessor::SetFileReadOnly(uint32_t oid, bool readOnly) const {
    // Cleared before the look-up, since an oid without an address never reaches the method that
    // clears it.
    SetLastError(0);
    CTQURI uri;
    return FileURI(oid, uri) && SetFileReadOnly(uri, readOnly);
}
