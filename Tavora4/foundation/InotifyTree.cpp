// Folder watching over inotify. The kernel names a changed entry by the watch of its
// folder and its name, so the folder paths are kept here by watch and moved along when
// a watched folder is renamed.
#include "foundation/InotifyTree.h"

#include "foundation/ShellNotifyEvent.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                               IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR | IN_EXCL_UNLINK;
// Added to whatever else watches the same folder under another name.
constexpr uint32_t RootParentMask = IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD;

// The folder's path with room for a name after its separator.
QString FolderPrefix(const QString& folder, qsizetype nameSize) {
    QString path;
    path.reserve(folder.size() + 1 + nameSize);
    path.append(folder);
    if (!folder.endsWith(u'/'))
        path.append(u'/');
    return path;
}

QString Join(const QString& folder, const QString& name) { return FolderPrefix(folder, name.size()).append(name); }

// Every event of a watched folder makes one of these: built in one allocation, with the
// kernel's name (in the file system's encoding) copied straight in when it is ASCII.
QString Join(const QString& folder, QByteArrayView name) {
    if (!std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; }))
        return Join(folder, QFile::decodeName(name.toByteArray()));
    return FolderPrefix(folder, name.size()).append(QLatin1StringView(name.data(), name.size()));
}

QString ParentOf(const QString& path) {
    return path.left(std::max<qsizetype>(1, path.lastIndexOf(u'/')));
}

bool IsBelow(const QString& path, const QString& folder) {
    return path.size() > folder.size() && path.startsWith(folder) &&
           (folder.endsWith(u'/') || path[folder.size()] == u'/');
}

} // namespace

CInotifyTree::CInotifyTree(SSinks sinks) : m_sinks(std::move(sinks)) {}

CInotifyTree::~CInotifyTree() = default;

bool CInotifyTree::Open() {
    Close();
    m_fd.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!m_fd.IsValid())
        return false;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd.Get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { OnReadable(); });
    return true;
}

void CInotifyTree::Close() {
    m_notifier.reset();
    m_fd.Reset();
    m_paths.clear();
    m_watches.clear();
    m_rootParentPaths.clear();
    m_rootParents.clear();
    m_movedFrom.reset();
    m_listed.clear();
    m_listedBefore.clear();
}

bool CInotifyTree::Watch(const QString& folder) {
    const int wd = inotify_add_watch(m_fd.Get(), QFile::encodeName(folder).constData(), WatchMask);
    if (wd < 0)
        return false;
    // The same folder under a second name keeps one watch; the later name wins.
    if (const auto old = m_paths.find(wd); old != m_paths.end())
        m_watches.erase(old->second);
    m_paths[wd] = folder;
    m_watches[folder] = wd;
    if (!ParentWatched(folder))
        WatchRootParent(folder);
    return true;
}

// Without the parent's watch (a root at "/", a parent that cannot be read) a moved root is
// reported removed by its own watch.
void CInotifyTree::WatchRootParent(const QString& root) {
    const QString parent = ParentOf(root);
    if (parent == root || RootParentWatched(root))
        return;
    const int wd = inotify_add_watch(m_fd.Get(), QFile::encodeName(parent).constData(), RootParentMask);
    if (wd < 0)
        return;
    m_rootParentPaths[wd] = parent;
    m_rootParents[parent] = wd;
}

bool CInotifyTree::RootParentWatched(const QString& folder) const {
    return m_rootParents.contains(ParentOf(folder));
}

// Only the moves of watched roots count here: the parent's other entries are not watched.
void CInotifyTree::DispatchRootParent(const QString& parent, uint32_t mask, uint32_t cookie,
                                      QByteArrayView name) {
    const QString path = Join(parent, name);
    if (mask & IN_MOVED_FROM) {
        if (!m_watches.contains(path))
            return;
        FlushMovedFrom();
        m_movedFrom = SMovedFrom{cookie, path, true};
    } else if ((mask & IN_MOVED_TO) && m_movedFrom && m_movedFrom->cookie == cookie) {
        OnMovedTo(cookie, path, true);
    }
}

void CInotifyTree::ReleaseRootParent(const QString& parent) {
    const auto it = m_rootParents.find(parent);
    if (it == m_rootParents.end())
        return;
    for (const auto& [wd, path] : m_paths)
        if (ParentOf(path) == parent && !ParentWatched(path))
            return;
    // The same folder may be watched in full under another name: that watch stays.
    if (!m_paths.contains(it->second))
        inotify_rm_watch(m_fd.Get(), it->second);
    m_rootParentPaths.erase(it->second);
    m_rootParents.erase(it);
}

bool CInotifyTree::ParentWatched(const QString& folder) const {
    return m_watches.contains(ParentOf(folder));
}

void CInotifyTree::OnReadable() {
    // Both halves of a move are queued together, so reading until the queue is empty
    // before handing on lets them be paired.
    QByteArray all;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd.Get(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        all.append(buffer, n);
    }
    OnBytes(all);
}

void CInotifyTree::OnBytes(QByteArrayView bytes) {
    qsizetype at = 0;
    while (at + qsizetype(sizeof(inotify_event)) <= bytes.size()) {
        inotify_event header;
        std::memcpy(&header, bytes.data() + at, sizeof header);
        const qsizetype nameAt = at + qsizetype(sizeof header);
        if (header.len > uint32_t(bytes.size() - nameAt))
            break;
        const char* name = bytes.data() + nameAt;
        at = nameAt + qsizetype(header.len);
        Dispatch(header.wd, header.mask, header.cookie, QByteArrayView(name, qsizetype(strnlen(name, header.len))));
    }
    // The kept name points into this buffer.
    m_lastPath = {};
    FlushMovedFrom();
    m_listedBefore = std::exchange(m_listed, {});
}

void CInotifyTree::Dispatch(int wd, uint32_t mask, uint32_t cookie, QByteArrayView name) {
    if (mask & IN_Q_OVERFLOW) {
        m_movedFrom.reset();
        m_sinks.overflow();
        return;
    }
    if (mask & IN_IGNORED) {
        Forget(wd);
        return;
    }
    const auto folder = m_paths.find(wd);
    if (folder == m_paths.end()) {
        if (const auto parent = m_rootParentPaths.find(wd); parent != m_rootParentPaths.end())
            DispatchRootParent(parent->second, mask, cookie, name);
        return;
    }
    const bool isFolder = mask & IN_ISDIR;
    if (mask & IN_DELETE_SELF) {
        // A watched folder whose parent is watched is reported by the parent.
        if (!ParentWatched(folder->second))
            m_sinks.event(ShellNotifyCode::RmDir, folder->second, {});
        return;
    }
    if (mask & IN_MOVE_SELF) {
        OnMovedSelf(folder->second);
        return;
    }
    const QString path = PathOf(folder->second, name);
    if (mask & IN_MOVED_FROM) {
        FlushMovedFrom();
        m_movedFrom = SMovedFrom{cookie, path, isFolder};
    } else if (mask & IN_MOVED_TO) {
        OnMovedTo(cookie, path, isFolder);
    } else if (mask & IN_CREATE) {
        if (TakeListed(path))
            return;
        if (isFolder)
            OnFolderArrived(path);
        else
            m_sinks.event(ShellNotifyCode::Create, path, {});
    } else if (mask & IN_DELETE) {
        TakeListed(path);
        m_sinks.event(isFolder ? ShellNotifyCode::RmDir : ShellNotifyCode::Delete, path, {});
    } else if (mask & IN_CLOSE_WRITE) {
        m_sinks.event(ShellNotifyCode::UpdateItem, path, {});
    } else if (mask & IN_ATTRIB) {
        m_sinks.event(ShellNotifyCode::Attributes, path, {});
    }
}

QString CInotifyTree::PathOf(const QString& folder, QByteArrayView name) {
    if (m_lastPath.name != name || m_lastPath.folder != folder || m_lastPath.path.isNull())
        m_lastPath = {folder, name, Join(folder, name)};
    return m_lastPath.path;
}

void CInotifyTree::OnMovedTo(uint32_t cookie, const QString& path, bool folder) {
    if (m_movedFrom && m_movedFrom->cookie == cookie) {
        const QString from = std::exchange(m_movedFrom, std::nullopt)->path;
        if (folder) {
            MoveTree(from, path);
            ReleaseRootParent(ParentOf(from));
        }
        m_sinks.event(folder ? ShellNotifyCode::RenameFolder : ShellNotifyCode::RenameItem, from,
                      path);
        return;
    }
    FlushMovedFrom();
    if (TakeListed(path))
        return;
    if (folder)
        OnFolderArrived(path);
    else
        m_sinks.event(ShellNotifyCode::Create, path, {});
}

// A root moved: the events of its parent's watch report it, as they report a folder whose
// parent is watched (the kernel queues them before the folder's own). Without that watch the
// kernel does not say where the root went (a handle that could tell would hold the folder and
// hide its deletion), so it is reported as gone from its place and no longer watched.
void CInotifyTree::OnMovedSelf(QString self) {
    if (ParentWatched(self) || RootParentWatched(self))
        return;
    DropTree(self);
    m_sinks.event(ShellNotifyCode::RmDir, self, {});
}

// Files written into a new folder before its watch was added have no events of their own
// (a tree copied in): the listing reports them.
void CInotifyTree::OnFolderArrived(const QString& folder) {
    const bool watched = WatchArrived(folder);
    m_sinks.event(ShellNotifyCode::MkDir, folder, {});
    if (!watched)
        return;
    std::vector<QString> pending;
    ListArrived(folder, pending);
    while (!pending.empty()) {
        const QString next = std::move(pending.back());
        pending.pop_back();
        if (WatchArrived(next))
            ListArrived(next, pending);
    }
}

bool CInotifyTree::WatchArrived(const QString& folder) {
    if (Watch(folder))
        return true;
    if (m_sinks.watchFailed)
        m_sinks.watchFailed(errno, folder);
    return false;
}

void CInotifyTree::ListArrived(const QString& folder, std::vector<QString>& folders) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString path = Join(folder, entry.fileName());
        const bool isFolder = entry.isDir() && !entry.isSymLink();
        m_listed.insert(path);
        m_sinks.event(isFolder ? ShellNotifyCode::MkDir : ShellNotifyCode::Create, path, {});
        if (isFolder)
            folders.push_back(path);
    }
}

bool CInotifyTree::TakeListed(const QString& path) {
    return m_listed.erase(path) + m_listedBefore.erase(path) > 0;
}

void CInotifyTree::FlushMovedFrom() {
    if (!m_movedFrom)
        return;
    const SMovedFrom gone = std::exchange(m_movedFrom, std::nullopt).value();
    if (gone.folder)
        DropTree(gone.path);
    m_sinks.event(gone.folder ? ShellNotifyCode::RmDir : ShellNotifyCode::Delete, gone.path, {});
}

void CInotifyTree::Forget(int wd) {
    if (const auto it = m_paths.find(wd); it != m_paths.end()) {
        const QString path = std::move(it->second);
        m_watches.erase(path);
        m_paths.erase(it);
        ReleaseRootParent(ParentOf(path));
    }
    if (const auto it = m_rootParentPaths.find(wd); it != m_rootParentPaths.end()) {
        m_rootParents.erase(it->second);
        m_rootParentPaths.erase(it);
    }
}

void CInotifyTree::MoveTree(const QString& from, const QString& to) {
    for (auto& [wd, path] : m_paths) {
        if (path != from && !IsBelow(path, from))
            continue;
        m_watches.erase(path);
        path = to + path.mid(from.size());
        m_watches[path] = wd;
    }
}

void CInotifyTree::DropTree(const QString& folder) {
    for (auto it = m_paths.begin(); it != m_paths.end();) {
        if (it->second == folder || IsBelow(it->second, folder)) {
            inotify_rm_watch(m_fd.Get(), it->first);
            m_watches.erase(it->second);
            it = m_paths.erase(it);
        } else {
            ++it;
        }
    }
    ReleaseRootParent(ParentOf(folder));
}
