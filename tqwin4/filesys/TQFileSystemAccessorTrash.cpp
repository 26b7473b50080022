// Taking a file back out of the desktop's trash, to the address it was deleted from: the
// undo of a delete whose catalog record could not follow it.
#include "TQFileSystemAccessor.h"

#include "FileSysPaths.h"
#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <unistd.h>

namespace {

// An info file is a few lines; anything longer is not one of them.
constexpr qint64 kMaxInfoSize = 65536;
constexpr QStringView kInfoSuffix = u".trashinfo";

// The trash folders a file of the path may have gone to: the user's own, and those at the
// top of the volume holding the path (shared, then the user's).
QStringList TrashFolders(const QString& path) {
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                        u"/Trash"_qs};
    QString top = QStorageInfo(GetFolderOfPath(path)).rootPath();
    if (!top.isEmpty()) {
        RemoveTrailingSlash(top);
        const QString uid = QString::number(::getuid());
        folders << top + u"/.Trash/"_qs + uid << top + u"/.Trash-"_qs + uid;
    }
    return folders;
}

// The original path an info file in the trash folder names; empty when it names none.
QString OriginalOf(const QString& trash, const QString& infoPath, QString& deleted) {
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly) || info.size() > kMaxInfoSize)
        return {};
    QString path;
    if (!CTQFileSystemAccessor::ReadTrashInfo(info.read(kMaxInfoSize), path, deleted))
        return {};
    if (path.startsWith(u'/'))
        return path;
    // Relative to the top of the volume, the trash folder's grandparent or parent.
    QDir top(trash);
    top.cdUp();
    if (top.dirName() == u".Trash")
        top.cdUp();
    return top.absolutePath() + u'/' + path;
}

} // namespace

bool CTQFileSystemAccessor::ReadTrashInfo(const QByteArray& bytes, QString& path,
                                          QString& deleted) {
    path.clear();
    deleted.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    bool header = false;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[')) {
            header = line == "[Trash Info]";
            continue;
        }
        if (!header)
            continue;
        if (line.startsWith("Path="))
            path = QUrl::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("DeletionDate="))
            deleted = QString::fromLatin1(line.mid(13));
    }
    if (path.contains(QChar(0)))
        path.clear();
    return !path.isEmpty();
}

uint32_t CTQFileSystemAccessor::RestoreFromTrash(const CTQURI& file) {
    SetLastError(0);
    try {
        if (file.IsFolder())
            return Failed(WrongKind, u"RestoreFromTrash", file, __LINE__);
        const QString original = FileSysPaths::Local(file);
        if (original.isEmpty())
            return Failed(PathNotFound, u"RestoreFromTrash", file, __LINE__);
        // The newest deletion of the path wins: an older one was a file of the same name.
        QString trashed;
        QString infoOf;
        QString newest;
        const QString name = GetFileNameOfPath(original);
        for (const QString& trash : TrashFolders(original)) {
            const QDir infos(trash + u"/info"_qs);
            for (const QString& entry : infos.entryList(QDir::Files | QDir::Hidden)) {
                if (!entry.startsWith(name) || !entry.endsWith(kInfoSuffix))
                    continue;
                QString deleted;
                if (OriginalOf(trash, infos.filePath(entry), deleted) != original ||
                    (!trashed.isEmpty() && deleted < newest))
                    continue;
                newest = deleted;
                infoOf = infos.filePath(entry);
                trashed = trash + u"/files/"_qs + entry.chopped(kInfoSuffix.size());
            }
        }
        if (trashed.isEmpty()) {
            SetLastError(TQSystemError::FileNotFound);
            return Failed(PathNotFound, u"RestoreFromTrash", file, __LINE__);
        }
        errno = 0;
        if (!MovePath(trashed, original, false))
            return SystemFailed(MoveFailed, u"RestoreFromTrash", file, __LINE__);
        QFile::remove(infoOf);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

int CTQFileSystemAccessor::RemoveCopyLeftovers(const CTQURI& folder) const {
    const QString path = FileSysPaths::Local(folder);
    if (path.isEmpty() || !folder.IsFolder())
        return 0;
    const int removed = ::RemoveCopyLeftovers(path);
    if (removed > 0)
        LogInfo(u"Removed %1 unfinished copies in %2"_qs.arg(removed).arg(folder.AsString()), 3);
    return removed;
}
