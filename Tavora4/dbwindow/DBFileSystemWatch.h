/*
 * Adapts the file-system monitor to the folder tree's watch interface: each call goes straight to
 * the one monitor member, and Stop alone does more than pass it on, since it also clears the
 * monitor's folder list.
 */
#pragma once

#include "dbwindow/DBFolderWatch.h"
#include "document/FileSystemMonitor.h"

// The folder tree's watch of its selected folder over the program's file-system monitor.
class CDBFileSystemWatch : public IDBFolderWatch {
public:
    void SetOwner(QObject* owner) override { m_monitor.SetOwner(owner); }
    void AddFolder(const QString& path, uint32_t folder, bool subTree, uint32_t filter) override {
        m_monitor.AddFolder(path, folder, subTree, filter);
    }
    bool Start() override { return m_monitor.Start(); }
    void Stop() override;
    bool IsRunning() const override { return m_monitor.IsRunning(); }
    bool IsFolderWatched(uint32_t folder) const override { return m_monitor.IsFolderWatched(folder); }

private:
    CFileSystemMonitor m_monitor;
};
