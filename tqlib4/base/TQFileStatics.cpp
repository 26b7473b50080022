#include "CCITT32.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "WFile.h"

#include <memory>
#include <sys/stat.h>

namespace {

constexpr size_t kCrcBlock = 65536;

bool StatPath(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::stat(LocalPath(path).constData(), &st) == 0;
}

} // namespace

bool CTQFile::FileExists(const QString& path) {
    struct stat st;
    return StatPath(path, st);
}

bool CTQFile::IsFileReadOnly(const QString& path) {
    struct stat st;
    return StatPath(path, st) && (st.st_mode & S_IWUSR) == 0;
}

bool CTQFile::SetReadOnly(const QString& path, bool readOnly) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    const mode_t mode =
        readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return ::chmod(LocalPath(path).constData(), mode & 07777) == 0;
}

bool CTQFile::DeleteFileW(const QString& path, bool keepReadOnly) {
    // A link is removed itself: the file it points to keeps its read-only state.
    struct stat st;
    if (!keepReadOnly && ::lstat(LocalPath(path).constData(), &st) == 0 && !S_ISLNK(st.st_mode))
        SetReadOnly(path, false);
    return RemoveFile(path);
}

bool CTQFile::RenameFile(const QString& path, const QString& newPath, bool keepTarget) {
    return MovePath(path, newPath, !keepTarget);
}

bool CTQFile::CopyFileW(const QString& path, const QString& newPath, bool failIfExists) {
    return CopyFileWithProgress(path, newPath, nullptr, nullptr, nullptr,
                                failIfExists ? TQCopy::FailIfExists : 0);
}

bool CTQFile::GetFileCRC(const QString& path, uint32_t& crc) {
    crc = 0;
    CWFile file;
    if (!file.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                   FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    const auto buffer = std::make_unique<unsigned char[]>(kCrcBlock);
    uint32_t running = 0;
    for (;;) {
        uint32_t got = 0;
        if (!file.Read(buffer.get(), kCrcBlock, &got))
            return false; // the CRC of a part of the file identifies nothing
        if (got == 0)
            break;
        running = CCCITT32::CalcBlockCRC(buffer.get(), running, got);
    }
    crc = running;
    return true;
}
