#pragma once

#include "TQBase.h"
#include "foundation/InotifyTree.h"
#include "foundation/MountWatch.h"
#include "foundation/ShellNotifyEvent.h"

#include <QHashFunctions>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <unordered_map>
#include <vector>

class CTQWinEngine;

// Receives the changes of the file system below the folders of an open database, and
// mounts coming and going, on the GUI thread; names the database's files and folders
// they touch and keeps them in a bounded queue, in which a file deleted and created
// again becomes one update and repeated updates of a folder collapse. The database
// document takes the queue now and then; a window can be told of every event at once.
class CShellNotifyHandler : public CTQBase {
public:
    static constexpr int DefaultMask = int(0x8003FFFF);
    static constexpr size_t QueueLimit = 500;

    CShellNotifyHandler();
    ~CShellNotifyHandler() override;
    CShellNotifyHandler(const CShellNotifyHandler&) = delete;
    CShellNotifyHandler& operator=(const CShellNotifyHandler&) = delete;

    // Stops, then watches every folder of the engine's database that is on disk, and
    // the mount table (without an engine only that). A mask of 0 takes DefaultMask. True
    // when the changes can be received; folders that cannot be watched are skipped.
    bool Start(QObject* window, CTQWinEngine* engine, int mask);
    // Stops receiving; the queue stays until ClearEvents.
    void Stop();
    bool IsStarted() const { return m_started; }
    // -1 until started.
    int EventMask() const { return m_mask; }
    // Folders watched now.
    size_t WatchCount() const { return m_tree.WatchCount(); }

    // Queues an event; also used by the document for its own folder updates (empty
    // paths, the folder and its OID filled). The window gets the event as passed in. A
    // full queue makes room without losing a change the document acts on.
    void AddEvent(const SShellNotifyEvent& event);
    bool HasPendingEvents() const { return !m_queue.empty(); }
    // Oldest first; the queue stays.
    void GetPendingEvents(std::vector<SShellNotifyEvent>& events) const;
    // The queued events, oldest first, taken out of the queue; later events stay for
    // the next taker.
    void TakePendingEvents(std::vector<SShellNotifyEvent>& events);
    void ClearEvents();

    // One change as its source reports it: fills names, folders and OIDs, then queues.
    void OnShellNotify(int code, const QString& path, const QString& secondPath);
    // Looks at the mount table again (the kernel's signal calls it too).
    void OnMountsChanged() { m_mounts.Check(); }
    // The kernel dropped events: every root folder of the database has to be looked at.
    void OnOverflow();

    // The message the window receives for each event, lParam the SShellNotifyEvent.
    static uint32_t NotifyMessage();

protected:
    // The inotify part, for tests that hand it kernel records.
    CInotifyTree& Tree() { return m_tree; }

private:
    // The paths of the database's local folders among the ids, without a closing '/'.
    QStringList LocalPaths(const std::vector<uint32_t>& ids) const;
    void WatchDatabaseFolders();
    void OnWatchFailed(int error, const QString& folder);
    // Names and OIDs of one path of an event; the second path takes the first's folder
    // OID over when both lie in one folder.
    void Describe(const QString& path, bool folderEvent, QString& fileName, QString& folder,
                  uint32_t& folderOid, uint32_t& fileOid, const SShellNotifyEvent* first) const;
    uint32_t LookupFolder(const QString& folder) const;

    bool m_started = false;
    int m_mask = -1;
    QPointer<QObject> m_window;
    CTQWinEngine* m_engine = nullptr;
    // Counts the queued events a new one may merge with (deletes and folder updates), by
    // path, so that most events are queued without a walk through the queue.
    void Track(const SShellNotifyEvent& event, int delta);
    bool MayMerge(const SShellNotifyEvent& event) const;
    std::deque<SShellNotifyEvent>::iterator Erase(std::deque<SShellNotifyEvent>::iterator at);
    // Queues with the merging rules, the queue's bound kept.
    void Queue(const SShellNotifyEvent& event);
    void MakeRoom();
    // Every queued folder update gives way to those of the root folders.
    void Overflow();
    bool m_overflowing = false;

    std::deque<SShellNotifyEvent> m_queue;
    std::unordered_map<QString, int> m_deletes;
    std::unordered_map<QString, int> m_folderUpdates;
    bool m_warnedNoSpace = false;
    CInotifyTree m_tree;
    CMountWatch m_mounts;
};
