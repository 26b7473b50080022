#include "TQSyncList.h"

#include "TQFileFunctions.h"
#include "TQFileSystem.h"
#include "TQPathFunctions.h"
#include "TQUniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <QSet>
#include <unistd.h>

namespace {

enum class ESynced { Done, Gone, Failed };

ESynced SyncFile(const QString& path) {
    const CTQUniqueFd fd(::open(LocalPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.IsValid())
        return errno == ENOENT ? ESynced::Gone : ESynced::Failed;
    return ::fsync(fd.Get()) == 0 ? ESynced::Done : ESynced::Failed;
}

} // namespace

std::vector<QString> CTQSyncList::SyncAll(const Refusal& refused) {
    std::vector<QString> failed;
    std::vector<QString> folders;
    QSet<QString> seen;
    for (const QString& file : m_files) {
        const ESynced synced = refused && refused(file) ? ESynced::Failed : SyncFile(file);
        if (synced == ESynced::Failed)
            failed.push_back(file);
        const QString folder = GetFolderOfPath(file);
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
