#pragma once

#include <QString>

// Path strings. Local paths are POSIX paths: '/' is the only separator and a backslash
// is an ordinary file-name character. Paths stored on Windows (a drive letter such as
// "C:\dir" or a UNC name such as "\\server\share\dir") are still taken apart lexically,
// with '\' and '/' as separators, so data written there can be read here.
//
// The "drive" of a local path is the mount point of the file system holding its folder,
// with a closing '/' ("/" or "/media/u/CARD/"); its folder is the part between the mount
// point and the file name, without a leading '/' and with a trailing '/' when not empty.
// Drive + folder + name + extension give the full path back.

// True for a stored Windows-style path: a drive letter ("C:", "C:\...", "C:/...") or a
// UNC name (two leading backslashes).
bool IsWindowsStylePath(const QString& path);

// "" stays ""; a path ending in a separator stays; otherwise '/' is appended, or '\' for
// a Windows-style path that holds no '/'.
void AddTrailingSlash(QString& path);
// Removes one final '/' unless the path is "/"; for a Windows-style path one final '\'
// or '/' when the path has at least 4 characters (C:\ keeps its separator).
void RemoveTrailingSlash(QString& path);

// The absolute form of a path, made lexically: a relative local path is joined to the
// current folder, "." and ".." segments are resolved and repeated separators collapse;
// symbolic links are not followed and the path need not exist. A trailing separator is
// kept. Windows-style paths with a drive root or UNC prefix are normalised the same way
// with '\' separators; other input, and a path whose current folder cannot be read, is
// returned unchanged.
QString GetFullPath(const QString& path);
void MakeFullPath(QString& path);

// True when the path, without leading white space, begins with two backslashes.
bool IsUNCPath(const QString& path);

// Splits the full path into the wanted parts (null: not wanted). Local paths: drive and
// folder as described above, name and extension split at the last '.' of the file name
// (the extension keeps its dot). Drive-letter paths: "C:", "\dir\", "file", ".ext". UNC
// paths: drive "\\server\share\", folder "dir" (no separator at either end).
void SplitPathEx(const QString& path, QString* drive, QString* folder, QString* name,
                 QString* extension);
// The server, share and the rest of a UNC path (the rest split as a local path would be);
// for other paths server and share are empty and the full path is split.
void SplitUNCPath(const QString& path, QString* server, QString* share, QString* folder,
                  QString* name, QString* extension);

// Drive and folder of the full path, ending in a separator.
QString GetFolderOfPath(const QString& path);
// Name and extension of the full path.
QString GetFileNameOfPath(const QString& path);
// Replaces the extension of the full path by the given one (which brings its dot).
void ChangeExtension(QString& path, const QString& extension);

// The position of the extension's dot in the last name of the path (after the last
// separator of its style), or -1 when that name holds no dot.
qsizetype ExtensionDot(const QString& path);

// Looks for the file name in the folder, or along $PATH when the folder is empty; on
// success foundFolder is the folder holding it, ending in '/'.
bool SearchFile(const QString& folder, const QString& name, QString& foundFolder);
