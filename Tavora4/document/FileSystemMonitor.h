#pragma once

#include "TQBase.h"
#include "foundation/InotifyTree.h"

#include <QHashFunctions>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Watches folders on disk and tells an owner window which of them changed: each changed
// folder's identifier is posted once ("TavoraFSMMessage", wParam 0, lParam the
// identifier) when the folder has been quiet for more than 10 s, in the order of the
// folders' first changes. Everything runs on the GUI thread through one inotify
// instance; a folder watched with its sub-tree takes in the folders made below it later.
// Users without an owner ask HasChanged.
class CFileSystemMonitor : public CTQBase {
public:
    // File and folder names, attributes, size, last write and security.
    static constexpr uint32_t DefaultFilter = 287;
    static constexpr uint32_t QuietMs = 10000;
    static constexpr int CheckMs = 5000;
    static constexpr int CheckAfterChangeMs = 1000;
    using Clock = std::function<uint32_t()>;

    CFileSystemMonitor();
    ~CFileSystemMonitor() override;
    CFileSystemMonitor(const CFileSystemMonitor&) = delete;
    CFileSystemMonitor& operator=(const CFileSystemMonitor&) = delete;

    void SetOwner(QObject* owner) { m_owner = owner; }
    // Ignored while running and for a path already watched (names compare exactly).
    void AddFolder(const QString& path, uint32_t id, bool watchSubTree = true, uint32_t filter = DefaultFilter);
    // Watches every listed folder that exists; false only when already running or when
    // the watches cannot be had at all. True also when nothing was started.
    bool Start();
    // Delivers what is pending and empties the list.
    void Stop();
    void RemoveAllFolders();
    bool IsRunning() const { return m_running; }
    bool HasChanged(bool reset);
    bool IsFolderWatched(uint32_t id) const;
    size_t FolderCount() const { return m_folders.size(); }
    // The changes of watched folders read since the start.
    uint64_t ChangesSeen() const { return m_changesSeen; }

    // The message's number, registered once for the program.
    static uint32_t Message();

    // The quiet check the timer runs; the interval it set for the next one.
    void CheckQuiet();
    int CheckInterval() const { return m_timer.interval(); }
    // The clock of the quiet time, in milliseconds; tests set their own.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

protected:
    // One inotify watch; false with errno set.
    virtual bool WatchFolder(const QString& folder);
    CInotifyTree& Tree() { return *m_tree; }

private:
    struct SWatchedFolder {
        QString Path;
        uint32_t Id = 0;
        bool SubTree = true;
        uint32_t Filter = DefaultFilter;
    };

    void OnEvent(int code, const QString& path, const QString& secondPath);
    void OnOverflow();
    void OnWatchFailed(int error, const QString& folder);
    void WatchTree(const SWatchedFolder& folder);
    // The record whose tree holds the path (of a folder event), or null.
    SWatchedFolder* RecordOf(const QString& path, bool folder);
    void NoteChange(SWatchedFolder& folder);
    // Posts the pending identifiers whose folders are quiet, or all of them.
    void Deliver(bool all);
    uint32_t Now() const;

    QPointer<QObject> m_owner;
    std::vector<SWatchedFolder> m_folders;
    // Watched paths (and the folders found below them) to their record's index.
    std::unordered_map<QString, size_t> m_owners;
    // The folder of the last change and the record that holds it (null: none).
    struct SLastParent {
        QString path;
        SWatchedFolder* record = nullptr;
    };
    std::optional<SLastParent> m_lastParent;
    // Changed folders' identifiers in the order of their first change, each with the
    // time of its last change.
    std::vector<uint32_t> m_pending;
    std::unordered_map<uint32_t, uint32_t> m_lastChange;
    bool m_running = false;
    bool m_changed = false;
    uint64_t m_changesSeen = 0;
    bool m_checkSoon = false;
    std::unique_ptr<CInotifyTree> m_tree;
    QTimer m_timer;
    Clock m_clock;
};
