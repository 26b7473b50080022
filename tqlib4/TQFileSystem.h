#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>

// Static functions on paths and whole files. None throws; failures are false or an
// empty string, with the thread's last system error as the failing call left it.
class CTQFileSystem : public CTQBase {
public:
    // Splits the absolute form of the path into the wanted parts (null: not wanted): the
    // drive (for a local path the mount point of its folder, ending in '/'), the folder
    // ending in a separator (empty when the file lies at the drive's root), the name and
    // the extension with its dot. Always true.
    static bool SplitPath(const QString& path, QString* drive, QString* folder, QString* name,
                          QString* extension);
    // The absolute path (made lexically); empty for an empty path.
    static QString FullPath(const QString& path);
    // The path with the extension of its file name replaced by the given one (which
    // brings its dot), or appended when the file name has none.
    static QString ChangeExt(const QString& path, const QString& extension);
    // A new empty file "TQT??????.tmp" in the private temporary folder; empty on failure.
    static QString GetTempFileNameW(const QString& prefix);
    static bool EraseFile(const QString& path);
    // Copies, replacing an existing target in one step.
    static bool CopyFileW(const QString& path, const QString& newPath);
    // Moves; fails when the target exists.
    static bool RenameFile(const QString& path, const QString& newPath);
    // Forces a file's bytes or a folder's entries to disk (a file renamed into a synced
    // folder is found there after a crash); false where that cannot be done.
    static bool SyncToDisk(const QString& path);
    // Free bytes available to the caller on the volume holding the path.
    static bool GetFreeDiskSpace(const QString& path, uint64_t& bytes);
};
