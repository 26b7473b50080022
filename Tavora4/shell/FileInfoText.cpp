/*
 * Builds the text about one catalogued file in two forms from three engine reads: the file, its
 * address and its folder. All three must succeed in both forms, though only the long one shows the
 * folder. The text is assigned last, so a failed read leaves the caller's string alone. The
 * helpers shorten the path and word the size and dimensions.
 */
#include "shell/FileInfoText.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "shell/TavoraApp.h"

namespace {

constexpr qsizetype MaxPath = 10000;

// A path too long to show keeps its beginning and, after "...", its file name; a path
// without a separator stays whole.
QString ShortenPath(const QString& path) {
    if (path.size() <= MaxPath)
        return path;
    qsizetype cut = path.lastIndexOf(u'\\');
    if (cut < 0)
        cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return path;
    // The call to right() matters when the name alone exceeds the limit: then only its end is
    // kept. Otherwise a path of 10050 characters with a last part of 20 gives a tail of 23 after
    // 9977 characters, 10000 in all.
    const QString tail = (u"..."_qs + path.mid(cut)).right(MaxPath);
    return path.left(MaxPath - tail.size()) + tail;
}

QString SizeText(uint32_t bytes, const CLocale& locale) {
    const uint32_t kb = bytes / 1024;
    // Whole kilobytes decide the unit: 1023 bytes read as 0 KB, 1048576 bytes are still 1024 KB,
    // and megabytes start at 1025 KB.
    if (kb > 1024)
        return TQFormat(u"%s MB", locale.FormatNumber(double(bytes) / 1048576.0));
    return TQFormat(u"%s KB", locale.FormatNumber(kb));
}

QString DimensionText(const CTQCatFile::SData& data) {
    const CTavoraApp* app = TavoraApp();
    if (app == nullptr || (data.Flags & CTQCatFile::eFlagNotDecoded))
        return QString();
    return app->FormatDimensions(data.Width, data.Height, u"#w x #h #u"_qs);
}

} // namespace

bool FormatFileInfoText(const CTQWinEngine& engine, QString& text, uint32_t fileOid, bool showMatch,
                        const QString& matchValue, bool oneLine) {
    CTQCatFile file;
    CTQURI uri;
    if (engine.GetFile(fileOid, file) != TQErr::Ok || engine.GetFileURI(fileOid, uri) != TQErr::Ok)
        return false;
    CTQFolder folder;
    if (engine.GetFolder(file.Properties().FolderOid, folder) != TQErr::Ok)
        return false;
    CTQCatFile::SData data = file.Properties();
    const CLocale locale;
    const QString path = ShortenPath(uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString());
    QString dimensions = DimensionText(data);
    // In the long form the dimensions bring their own line end, so a file that was not decoded
    // leaves no blank line and the size moves up.
    if (!oneLine && !(data.Flags & CTQCatFile::eFlagNotDecoded))
        dimensions = TQFormat(u"%s %lu BPP\r\n", dimensions, data.BitsPerPixel);
    const QString size = SizeText(data.FileSize, locale);
    // The date shown as created is the record's effective date.
    const COleDateTime created(data.EffectiveDate());
    const COleDateTime modified = COleDateTime::FromTimeT(data.Modified);
    const QString createdDate = locale.FormatDate(created, DATE_SHORTDATE);
    const QString createdTime = locale.FormatTime(created);
    if (oneLine) {
        // matchValue is expected without a percent sign, since the format adds one.
        text = showMatch ? TQFormat(u"%s  (%s%%  %s  %s  %s %s)", path, matchValue, dimensions, size, createdDate,
                                    createdTime)
                         : TQFormat(u"%s  (%s  %s  %s %s)", path, dimensions, size, createdDate, createdTime);
        return true;
    }
    const QString modifiedDate = locale.FormatDate(modified, DATE_SHORTDATE);
    const QString modifiedTime = locale.FormatTime(modified);
    if (showMatch)
        text = TQFormat(u"%s\r\n[%s : %s]\r\n%s\r\n\r\n%s%%\r\n%s%s\r\nDate Created: %s %s\r\nDate File Modified: %s %s",
                        path, folder.MediaID(), folder.MediaSerialWindows(), folder.FriendlyName(), matchValue,
                        dimensions, size, createdDate, createdTime, modifiedDate, modifiedTime);
    else
        text = TQFormat(u"%s\r\n[%s : %s]\r\n%s\r\n\r\n%s%s\r\nDate Created: %s %s\nDate File Modified: %s %s", path,
                        folder.MediaID(), folder.MediaSerialWindows(), folder.FriendlyName(), dimensions, size,
                        createdDate, createdTime, modifiedDate, modifiedTime);
    return true;
}
