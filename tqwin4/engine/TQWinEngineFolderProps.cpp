// Folder records filled from disk: what a scan or a move records of a folder's volume.
#include "TQWinEngine.h"

#include "TQPathFunctions.h"
#include "TQVolumeFunctions.h"

bool CTQWinEngine::FolderProps(const QString& path, CTQFolder& folder) const {
    const uint32_t type = GetDriveTypeOfPath(path);
    // The offline flag is set before the volume is read, so it stands even when the function
    // returns false; label and serial then stay as the caller had them.
    folder.MayBeOffline() = type == TQDriveType::Removable || type == TQDriveType::CdRom ||
                            type == TQDriveType::Unknown;
    QString label, serial;
    if (!m_fileSys.GetFolderMediaInfo(CTQURI(path, true), label, serial))
        return false;
    folder.MediaID() = label;
    folder.MediaSerial() = serial;
    return true;
}

bool CTQWinEngine::GetFolderProperties(const QString& path, CTQFolder& folder) const {
    const QString full = GetFullPath(path);
    FolderProps(full, folder);
    folder.URI() = CTQURI(full, true);
    // FindParentFolder is given the address, label and serial out of the record itself, so this
    // must come after FolderProps and the URI assignment.
    folder.ParentFolder() = FindParentFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    folder.IsDBRelative() = false;
    int64_t time = 0;
    folder.LastUpdate() = m_fileSys.GetFolderDateTime(folder.URI(), time) ? int32_t(time) : 0;
    return true;
}
