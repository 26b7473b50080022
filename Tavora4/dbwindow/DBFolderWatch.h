#pragma once

#include <QString>
#include <cstdint>

class QObject;

// The watch of one folder's directory that the folder tree keeps on its selected folder:
// the document side makes it (the file-system monitor), tests fake it. Its thread posts
// the registered message "TavoraFSMMessage" (wParam 0, lParam the folder OID) to the owner
// once the changed directory has been quiet for a while.
class IDBFolderWatch {
public:
    virtual ~IDBFolderWatch() = default;

    virtual void SetOwner(QObject* owner) = 0;
    // Notify filter bits of the changes to report (names, attributes, size, times).
    virtual void AddFolder(const QString& path, uint32_t folder, bool subTree, uint32_t filter) = 0;
    virtual bool Start() = 0;
    // Ends the watch threads and forgets the folders.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsFolderWatched(uint32_t folder) const = 0;
};
