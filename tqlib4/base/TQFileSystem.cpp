#include "TQFileSystem.h"

#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQVolumeFunctions.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

bool CTQFileSystem::SplitPath(const QString& path, QString* drive, QString* folder, QString* name,
                              QString* extension) {
    QString driveOf;
    QString folderOf;
    SplitPathEx(path, &driveOf, &folderOf, name, extension);
    // The closing separator is the one of the path's own style.
    QString both = driveOf + folderOf;
    AddTrailingSlash(both);
    if (drive)
        *drive = driveOf;
    if (folder)
        *folder = both.mid(driveOf.size());
    return true;
}

QString CTQFileSystem::FullPath(const QString& path) {
    return GetFullPath(path);
}

QString CTQFileSystem::ChangeExt(const QString& path, const QString& extension) {
    const qsizetype dot = ExtensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + extension;
}

QString CTQFileSystem::GetTempFileNameW(const QString& prefix) {
    const QString folder = GetTempFolder();
    QString name;
    return !folder.isEmpty() && MakeTempFileName(folder, prefix, name) ? name : QString();
}

bool CTQFileSystem::EraseFile(const QString& path) {
    return RemoveFile(path);
}

bool CTQFileSystem::CopyFileW(const QString& path, const QString& newPath) {
    return CopyFileWithProgress(path, newPath, nullptr, nullptr, nullptr, 0);
}

bool CTQFileSystem::RenameFile(const QString& path, const QString& newPath) {
    return MovePath(path, newPath, false);
}

bool CTQFileSystem::GetFreeDiskSpace(const QString& path, uint64_t& bytes) {
    return ::GetFreeDiskSpace(path, bytes);
}

bool CTQFileSystem::SyncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
