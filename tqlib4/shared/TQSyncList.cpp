#include "TQSyncList.h"

#include "TQFileFunctions.h"
#include "TQFileSystem.h"
#include "TQPathFunctions.h"
#include "TQUniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class ESynced { Done, Gone, Failed };

// The folder by the last separator: the full split asks for the path's mount point.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 0 ? path.left(slash + 1) : GetFolderOfPath(path);
}

ESynced SyncFile(const QString& path) {
    const CTQUniqueFd fd(::open(LocalPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.IsValid())
        return errno == ENOENT ? ESynced::Gone : ESynced::Failed;
    return ::fsync(fd.Get()) == 0 ? ESynced::Done : ESynced::Failed;
}

// One sync of each file system holding copies forces them all, with their folders'
// entries, to disk; false when any of them failed, or a file system cannot be opened.
bool SyncFileSystems(const std::vector<QString>& files) {
    QSet<QString> folders;
    std::vector<dev_t> devices;
    bool synced = true;
    for (const QString& file : files) {
        const QString folder = FolderOf(file);
        if (folders.contains(folder))
            continue;
        folders.insert(folder);
        const CTQUniqueFd fd(::open(LocalPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0) {
            synced = false;
            continue;
        }
        if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end())
            continue;
        devices.push_back(st.st_dev);
        synced = ::syncfs(fd.Get()) == 0 && synced;
    }
    return synced;
}

} // namespace

std::vector<QString> CTQSyncList::SyncAll(const Refusal& refused) {
    std::vector<QString> failed;
    // A batch's copies mostly share one folder, so the file systems are synced once each;
    // only where that fails is each copy forced to disk by itself, to learn which failed.
    const bool whole = SyncFileSystems(m_files);
    std::vector<QString> folders;
    QSet<QString> seen;
    for (const QString& file : m_files) {
        if (refused && refused(file)) {
            failed.push_back(file);
            continue;
        }
        if (whole)
            continue;
        const ESynced synced = SyncFile(file);
        if (synced == ESynced::Failed)
            failed.push_back(file);
        const QString folder = FolderOf(file);
        if (synced == ESynced::Done && !seen.contains(folder)) {
            seen.insert(folder);
            folders.push_back(folder);
        }
    }
    // The folders' entries after the files' bytes; a file system that cannot sync a
    // folder has made its renames all the same.
    for (const QString& folder : folders)
        CTQFileSystem::SyncToDisk(folder);
    m_files.clear();
    return failed;
}
