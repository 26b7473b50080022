#pragma once

#include "TQUniqueFd.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class QSocketNotifier;

// Folders watched through one inotify instance, read on the thread that opened it when
// the kernel has events. Events come out as change codes with their paths: a file or
// folder created or moved in, deleted or moved out, moved between watched folders (the
// two halves paired by their cookie), closed after writing, its attributes changed.
// Folders created or moved in below a watched folder are watched too, and what they hold
// by the time the watch is added is reported as created (once, also when the kernel
// reports it as well); a watched folder moved away stops being watched. A watched folder
// whose parent is not watched (a root) reports its own deletion as its removal; its parent
// is watched for moves alone, so a root renamed within its parent or moved into a watched
// folder is reported moved to its new place, and one moved elsewhere is reported removed.
// The kernel's queue overflow is reported apart, since its events are lost.
class CInotifyTree {
public:
    struct SSinks {
        std::function<void(int code, const QString& path, const QString& secondPath)> event;
        std::function<void()> overflow;
        // A folder could not be watched (errno value).
        std::function<void(int error, const QString& folder)> watchFailed;
    };

    explicit CInotifyTree(SSinks sinks);
    ~CInotifyTree();
    CInotifyTree(const CInotifyTree&) = delete;
    CInotifyTree& operator=(const CInotifyTree&) = delete;

    // Opens the instance (non-blocking, closed on exec); false with errno set.
    bool Open();
    void Close();
    bool IsOpen() const { return m_fd.IsValid(); }
    // Watches the folder (not its sub-folders); false with errno set.
    bool Watch(const QString& folder);
    size_t WatchCount() const { return m_paths.size(); }

    // Hands on the events of a buffer read from the instance. Records that do not fit in
    // the buffer end it.
    void OnBytes(QByteArrayView bytes);

private:
    struct SMovedFrom {
        uint32_t cookie = 0;
        QString path;
        bool folder = false;
    };

    void OnReadable();
    void Dispatch(int wd, uint32_t mask, uint32_t cookie, QByteArrayView name);
    // The entry's path; the last one is kept while a buffer is read, since a file's events
    // come in a row.
    QString PathOf(const QString& folder, QByteArrayView name);
    void OnMovedTo(uint32_t cookie, const QString& path, bool folder);
    bool ParentWatched(const QString& folder) const;
    // The parent of a root is watched for the moves of its entries only.
    void WatchRootParent(const QString& root);
    bool RootParentWatched(const QString& folder) const;
    void DispatchRootParent(const QString& parent, uint32_t mask, uint32_t cookie, QByteArrayView name);
    // Ends the watch on a root's parent once no watched root is left in it.
    void ReleaseRootParent(const QString& parent);
    void OnMovedSelf(QString self);
    // A folder that came in: watched, then listed, its sub-folders likewise.
    void OnFolderArrived(const QString& folder);
    bool WatchArrived(const QString& folder);
    void ListArrived(const QString& folder, std::vector<QString>& folders);
    // An entry the listing already reported is not reported again by its kernel event.
    bool TakeListed(const QString& path);
    // A moved-from half without its other half left the watched folders.
    void FlushMovedFrom();
    void Forget(int wd);
    // Changes the recorded paths of a moved folder and everything watched below it.
    void MoveTree(const QString& from, const QString& to);
    // Stops watching a folder that left, and everything below it.
    void DropTree(const QString& folder);

    SSinks m_sinks;
    CTQUniqueFd m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<int, QString> m_paths;   // by watch descriptor
    std::unordered_map<QString, int> m_watches; // by path
    std::unordered_map<int, QString> m_rootParentPaths; // by watch descriptor
    std::unordered_map<QString, int> m_rootParents;     // by path
    struct SLastPath {
        QString folder;
        QByteArrayView name;
        QString path;
    };
    SLastPath m_lastPath;
    std::optional<SMovedFrom> m_movedFrom;
    // Paths the listings of this batch and of the one before reported: their creation
    // events, if any, come at the latest in the next batch.
    std::unordered_set<QString> m_listed;
    std::unordered_set<QString> m_listedBefore;
};
