#pragma once

#include "TQPathFunctions.h"
#include "TQURI.h"

#include <QString>

// How the accessor turns an address into a path for the file system.
namespace FileSysPaths {

// The address's path without its closing separator ("/" stays "/").
inline QString Stripped(const CTQURI& uri) {
    QString path = uri.WindowsPath();
    RemoveTrailingSlash(path);
    return path;
}

// The stripped path when the address names something on this machine's disks: of the
// file type, not empty and not a stored Windows path (whose drive letter or server
// names no local volume, while a relative lookup of its text could find a stray file).
inline QString Local(const CTQURI& uri) {
    if (uri.Type() != CTQURI::eLocal)
        return {};
    QString path = Stripped(uri);
    return IsWindowsStylePath(path) ? QString() : path;
}

} // namespace FileSysPaths
