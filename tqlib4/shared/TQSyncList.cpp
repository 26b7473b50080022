#include "TQSyncList.h"

#include "TQFileFunctions.h"
#include "TQFileSystem.h"
#include "TQUniqueFd.h"

#include <fcntl.h>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One sync of each file system holding the folders forces every file in them to disk;
// false when any of them failed, or a folder cannot be opened.
bool SyncFileSystems(const QSet<QString>& folders) {
    std::vector<dev_t> devices;
    bool synced = true;
    for (const QString& folder : folders) {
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

// Gives a copy without a name its name through its descriptor, never over a file that has
// the name. The descriptor's entry in /proc serves any user; the descriptor itself only
// one who may read any file.
bool LinkUnnamed(int fd, const QString& target) {
    const QByteArray to = LocalPath(target);
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, held.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno != EEXIST && ::linkat(fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0;
}

} // namespace

void CTQSyncList::Drop(SWaiting& copy, EState state) {
    if (copy.Temp.isEmpty()) {
        // Without a name the copy goes with its last descriptor.
        copy.Held.Reset();
        copy.State = state;
        return;
    }
    const QByteArray temp = LocalPath(copy.Temp);
    struct stat held;
    struct stat named;
    if (::fstat(copy.Held.Get(), &held) == 0 && ::lstat(temp.constData(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlink(temp.constData());
    copy.Held.Reset();
    copy.State = state;
}

CTQSyncList::~CTQSyncList() {
    for (SWaiting& copy : m_copies)
        if (copy.State == EState::Waiting)
            Drop(copy, EState::Discarded);
}

bool CTQSyncList::Discard(const QString& target) {
    const auto at = m_byTarget.constFind(target);
    if (at == m_byTarget.cend())
        return false;
    Drop(m_copies[*at], EState::Discarded);
    m_byTarget.erase(at);
    return true;
}

void CTQSyncList::SyncBytes(const Refusal& refused) {
    QSet<QString> folders;
    for (SWaiting& copy : m_copies) {
        if (copy.State != EState::Waiting)
            continue;
        if (refused && refused(copy.Target))
            Drop(copy, EState::Failed);
        else
            folders.insert(copy.Folder);
    }
    // A batch's copies mostly share one folder, so the file systems are synced once each;
    // only where that fails is each copy forced to disk by itself, to learn which failed.
    if (SyncFileSystems(folders))
        return;
    for (SWaiting& copy : m_copies)
        if (copy.State == EState::Waiting && ::fsync(copy.Held.Get()) != 0)
            Drop(copy, EState::Failed);
}

void CTQSyncList::NameCopies() {
    QSet<QString> seen;
    std::vector<QString> folders;
    for (SWaiting& copy : m_copies) {
        if (copy.State != EState::Waiting)
            continue;
        // Never over a file that took the name meanwhile.
        const bool named = copy.Temp.isEmpty() ? LinkUnnamed(copy.Held.Get(), copy.Target)
                                               : MovePath(copy.Temp, copy.Target, false);
        if (!named) {
            Drop(copy, EState::Failed);
            continue;
        }
        copy.State = EState::Named;
        if (!seen.contains(copy.Folder)) {
            seen.insert(copy.Folder);
            folders.push_back(copy.Folder);
        }
    }
    // The folders' entries after the renames; a file system that cannot sync a folder
    // has made its renames all the same.
    for (const QString& folder : folders)
        CTQFileSystem::SyncToDisk(folder);
}

std::vector<QString> CTQSyncList::SyncAll(const Refusal& refused) {
    SyncBytes(refused);
    NameCopies();
    std::vector<QString> failed;
    for (const SWaiting& copy : m_copies)
        if (copy.State == EState::Failed)
            failed.push_back(copy.Target);
    m_copies.clear();
    m_byTarget.clear();
    return failed;
}
