/*
 * Takes paths apart and brings them to full form, both local ones with '/' and Windows ones that
 * start with a drive letter or two backslashes. The public functions pick the style first,
 * GetFullPath resolves the path through Normalise, and the splitters cut the result at its
 * separators; MountPointOf supplies the drive of a local path. Resolving works on the text, so
 * ".." is removed without following links. The splitters skip an output whose pointer is null.
 */
#include "TQPathFunctions.h"

#include "TQFileFunctions.h"
#include "TQVolumeFunctions.h"

#include <QStringList>
#include <algorithm>

namespace {

bool IsWinSep(QChar c) {
    return c == u'\\' || c == u'/';
}

// Takes "C:", "C:\a" and "C:/a" but not "C:a", which therefore passes as a local file name. The
// limit of 128 keeps letters outside ASCII from naming drives.
bool IsDriveLetterPath(const QString& path) {
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':' &&
           (path.size() == 2 || IsWinSep(path[2]));
}

// Joins the segments of rest to root, dropping empty and "." segments and letting ".."
// remove the segment before it (never the root). A trailing separator of rest is kept.
QString Normalise(const QString& root, QStringView rest, QChar sep, bool windows) {
    QStringList parts;
    qsizetype start = 0;
    // Runs one step past the end, so that the last segment is handled like those before it:
    // "/a/./b/../c" collects a and b, drops b again and ends with a and c.
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        // In a local path a backslash is an ordinary character of a name and separates nothing.
        if (i < rest.size() && !(rest[i] == u'/' || (windows && rest[i] == u'\\')))
            continue;
        const QStringView part = rest.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    QString out = root + parts.join(sep);
    const bool trailing =
        !rest.isEmpty() && (rest.back() == u'/' || (windows && rest.back() == u'\\'));
    // The root brings its own separator; without the check on parts, "/" would become "//".
    if (trailing && !parts.isEmpty())
        out += sep;
    return out;
}

QString FullWindowsPath(const QString& path) {
    if (IsDriveLetterPath(path)) {
        if (path.size() == 2)
            return path; // drive-relative: no current folder of that drive here
        // Position 3 is past the drive and its separator: "C:/a/../b" gives "C:\" and "b", with
        // slashes turned into backslashes.
        return Normalise(path.left(2) + u'\\', QStringView(path).mid(3), u'\\', true);
    }
    // UNC: server and share form the root that ".." never leaves.
    const qsizetype serverEnd = path.indexOf(u'\\', 2);
    // A server alone has no share to complete the root, so the path is returned as it came.
    if (serverEnd < 0)
        return path;
    qsizetype shareEnd = path.indexOf(u'\\', serverEnd + 1);
    if (shareEnd < 0)
        shareEnd = path.size();
    const QString root = path.left(shareEnd);
    const QStringView rest = QStringView(path).mid(shareEnd + 1);
    if (shareEnd >= path.size())
        return root;
    // The empty root leaves the joining separator to the next line. "\\srv\share\a\.." has an
    // empty tail and gives "\\srv\share\".
    QString tail = Normalise(QString(), rest, u'\\', true);
    return tail.isEmpty() ? root + u'\\' : root + u'\\' + tail;
}

QString CurrentFolder() {
    QString folder;
    GetCurrentFolder(folder);
    return folder;
}

qsizetype LastDot(QStringView file) {
    return file.lastIndexOf(u'.');
}

// The extension keeps its dot, so name and extension joined give the file name again: "a.tar.gz"
// splits into "a.tar" and ".gz", ".profile" into an empty name and ".profile".
void SplitNameExt(QStringView file, QString* name, QString* extension) {
    const qsizetype dot = LastDot(file);
    if (name)
        *name = (dot < 0 ? file : file.left(dot)).toString();
    if (extension)
        *extension = dot < 0 ? QString() : file.mid(dot).toString();
}

// Expects a full path. With a disk mounted at /mnt/d, "/mnt/d/a/b.txt" gives drive "/mnt/d/",
// folder "a/", name "b" and extension ".txt".
void SplitLocal(const QString& full, QString* drive, QString* folder, QString* name,
                QString* extension) {
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString folderPath = full.left(slash + 1);
    QString root;
    // Finding the mount point reads the mount table: only when drive or folder is wanted.
    if (!folderPath.isEmpty() && (drive || folder)) {
        root = MountPointOf(slash == 0 ? u"/"_qs : full.left(slash));
        AddTrailingSlash(root);
    }
    if (drive)
        *drive = root;
    // Cutting by length relies on the mount point being a leading part of the folder, with both
    // ending in '/'.
    if (folder)
        *folder = folderPath.mid(root.size());
    SplitNameExt(QStringView(full).mid(slash + 1), name, extension);
}

// The folder (up to and with the last '\' or '/'), name and extension of a Windows path
// without its drive.
void SplitWindowsRest(QStringView rest, QString* folder, QString* name, QString* extension) {
    qsizetype sep = rest.size() - 1;
    while (sep >= 0 && !IsWinSep(rest[sep]))
        --sep;
    if (folder)
        *folder = rest.left(sep + 1).toString();
    SplitNameExt(rest.mid(sep + 1), name, extension);
}

// The drive is "C:" without a separator and the folder starts with one, so the two can be joined
// as they are.
void SplitDriveLetter(const QString& full, QString* drive, QString* folder, QString* name,
                      QString* extension) {
    if (drive)
        *drive = full.left(2);
    SplitWindowsRest(QStringView(full).mid(2), folder, name, extension);
}

void SplitUNC(const QString& full, QString* drive, QString* folder, QString* name,
              QString* extension) {
    qsizetype driveEnd = full.size();
    int backslashes = 0;
    // The fourth backslash ends the share: two stand in front, one after the server, one after the
    // share. With fewer, the whole path is the drive and the other parts are empty.
    for (qsizetype i = 0; i < full.size(); ++i) {
        if (full[i] == u'\\' && ++backslashes == 4) {
            driveEnd = i + 1;
            break;
        }
    }
    const QStringView rest = QStringView(full).mid(driveEnd);
    const qsizetype sep = rest.lastIndexOf(u'\\');
    QStringView folderPart = sep < 0 ? QStringView() : rest.left(sep);
    // Unlike the folder of a drive letter path, this one has no separators at its ends:
    // "\\srv\share\a\b.txt" gives "a".
    while (!folderPart.isEmpty() && IsWinSep(folderPart.front()))
        folderPart = folderPart.mid(1);
    while (!folderPart.isEmpty() && IsWinSep(folderPart.back()))
        folderPart.chop(1);
    if (drive)
        *drive = full.left(driveEnd);
    if (folder)
        *folder = folderPart.toString();
    SplitNameExt(rest.mid(sep + 1), name, extension);
}

} // namespace

bool IsWindowsStylePath(const QString& path) {
    return IsDriveLetterPath(path) || path.startsWith(u"\\\\");
}

// An empty path stays empty, as a slash would turn it into the root.
void AddTrailingSlash(QString& path) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return;
    if (!IsWindowsStylePath(path)) {
        path += u'/';
        return;
    }
    // A Windows path follows the separator it already uses: "C:/a" gets '/', while "C:\a" and "C:"
    // get a backslash.
    if (!path.endsWith(u'\\'))
        path += path.contains(u'/') ? u'/' : u'\\';
}

void RemoveTrailingSlash(QString& path) {
    if (IsWindowsStylePath(path)) {
        // The minimum of four characters lets "C:\" keep the separator that makes it a root. One
        // separator goes per call.
        if (path.size() >= 4 && IsWinSep(path.back()))
            path.chop(1);
    } else if (path.size() >= 2 && path.endsWith(u'/')) {
        path.chop(1);
    }
}

QString GetFullPath(const QString& path) {
    if (path.isEmpty())
        return path;
    if (IsWindowsStylePath(path))
        return FullWindowsPath(path);
    if (path.startsWith(u'/'))
        return Normalise(u"/"_qs, path, u'/', false);
    const QString current = CurrentFolder();
    // Without a current folder the path stays relative, so callers cannot count on a leading '/'.
    if (current.isEmpty())
        return path;
    return Normalise(u"/"_qs, QString(current + u'/' + path), u'/', false);
}

void MakeFullPath(QString& path) {
    path = GetFullPath(path);
}

// Skips leading blanks, which IsWindowsStylePath does not.
bool IsUNCPath(const QString& path) {
    qsizetype i = 0;
    while (i < path.size() && path[i].isSpace())
        ++i;
    return QStringView(path).mid(i).startsWith(u"\\\\");
}

void SplitPathEx(const QString& path, QString* drive, QString* folder, QString* name,
                 QString* extension) {
    // Windows trims surrounding blanks from its paths; a local name may end in a blank.
    const QString trimmed = path.trimmed();
    if (IsWindowsStylePath(trimmed)) {
        const QString full = GetFullPath(trimmed);
        if (full.startsWith(u"\\\\"))
            SplitUNC(full, drive, folder, name, extension);
        else
            SplitDriveLetter(full, drive, folder, name, extension);
        return;
    }
    SplitLocal(GetFullPath(path), drive, folder, name, extension);
}

void SplitUNCPath(const QString& path, QString* server, QString* share, QString* folder,
                  QString* name, QString* extension) {
    const QString full = GetFullPath(path);
    if (!IsUNCPath(full)) {
        if (server)
            server->clear();
        if (share)
            share->clear();
        // The drive is not asked for, so the folder of a local path comes back without its mount
        // point.
        SplitPathEx(full, nullptr, folder, name, extension);
        return;
    }
    // For "\\srv\share\a\b.txt" inner is "srv\share\a\b.txt", serverEnd 3 and shareEnd 9; the
    // share is the 9 - 3 - 1 = 5 characters from position 4. The folder becomes "\a\", with the
    // separators that SplitPathEx leaves off.
    const QString inner = full.trimmed().mid(2);
    const qsizetype serverEnd = inner.indexOf(u'\\');
    const qsizetype shareEnd = serverEnd < 0 ? -1 : inner.indexOf(u'\\', serverEnd + 1);
    if (server)
        *server = inner.left(serverEnd);
    if (share)
        *share = serverEnd < 0 ? QString() : inner.mid(serverEnd + 1, shareEnd - serverEnd - 1);
    // The rest names a folder and file on the share; it is split as it stands, never
    // resolved against the current folder of this machine.
    SplitWindowsRest(shareEnd < 0 ? QStringView() : QStringView(inner).mid(shareEnd), folder, name,
                     extension);
}

QString GetFolderOfPath(const QString& path) {
    QString out;
    if (IsWindowsStylePath(path.trimmed())) {
        QString drive;
        QString folder;
        SplitPathEx(path, &drive, &folder, nullptr, nullptr);
        out = drive + folder;
    } else {
        // A local path's drive is the mount point, a folder of the path itself: drive and
        // folder together are the path up to its last '/', found without the mount table.
        const QString full = GetFullPath(path);
        out = full.left(full.lastIndexOf(u'/') + 1);
    }
    // The folder of a UNC path arrives without its last separator and gets it here.
    AddTrailingSlash(out);
    return out;
}

QString GetFileNameOfPath(const QString& path) {
    QString name;
    QString extension;
    SplitPathEx(path, nullptr, nullptr, &name, &extension);
    return name + extension;
}

// The extension is appended as given, so it needs its own dot: "a.tar.gz" with ".bak" becomes
// "a.tar.bak". A relative path also turns into a full one.
void ChangeExtension(QString& path, const QString& extension) {
    QString name;
    SplitPathEx(path, nullptr, nullptr, &name, nullptr);
    path = GetFolderOfPath(path) + name + extension;
}

// Returns an index into the path as it stands, or -1. Looking only behind the last separator keeps
// a folder's dot out: "/a.b/c" gives -1, "/a.b/c.d" gives 4 + 1 + 1 = 6.
qsizetype ExtensionDot(const QString& path) {
    const qsizetype sep = IsWindowsStylePath(path)
                              ? std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'))
                              : path.lastIndexOf(u'/');
    const qsizetype dot = LastDot(QStringView(path).mid(sep + 1));
    return dot < 0 ? -1 : sep + 1 + dot;
}

// The first folder holding the file wins. foundFolder is written only on success and then ends
// with a separator.
bool SearchFile(const QString& folder, const QString& name, QString& foundFolder) {
    QStringList folders;
    if (!folder.isEmpty())
        folders.append(folder);
    else
        folders = QString::fromLocal8Bit(qgetenv("PATH")).split(u':');
    for (QString dir : folders) {
        // An empty entry in PATH stands for the current folder.
        if (dir.isEmpty())
            dir = u"."_qs;
        AddTrailingSlash(dir);
        const QString candidate = GetFullPath(dir + name);
        if (FileExists(candidate)) {
            foundFolder = GetFolderOfPath(candidate);
            return true;
        }
    }
    return false;
}
