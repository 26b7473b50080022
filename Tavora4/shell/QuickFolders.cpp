/*
 * Prepares folder names and addresses for menus and histories, and compares a stored entry with
 * the shown folder.
 */
#include "shell/QuickFolders.h"

#include "TQURI.h"

namespace {

// A local POSIX path: "/x", not a network name "//x".
bool IsLocalPath(const QString& text) {
    return text.startsWith(u'/') && !text.startsWith(u"//"_qs);
}

} // namespace

QString CQuickFolders::MenuText(QString folder) {
    return folder.replace(u'&', u"&&"_qs);
}

QString CQuickFolders::Location(const CTQURI& folder) {
    return CTQURI::StripTrailer(folder.Type() != CTQURI::eLocal ? folder.AsString() : folder.WindowsPath());
}

bool CQuickFolders::IsShownFolder(const QString& entry, const QString& location) {
    if (location.isEmpty())
        return false;
    // One local POSIX path on either side makes case count: "/Pics" is not "/pics", but "//srv/a"
    // matches "//SRV/A". Only the entry is stripped here, so location must come without its
    // trailing separator, as Location returns it.
    if (IsLocalPath(location) || IsLocalPath(entry))
        return CTQURI::StripTrailer(entry) == location;
    return CTQURI::StripTrailer(entry).compare(location, Qt::CaseInsensitive) == 0;
}
