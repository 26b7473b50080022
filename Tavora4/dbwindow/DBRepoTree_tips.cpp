/*
 * Builds the HTML tips of the folder tree and reacts to clicks on their links. A text request is
 * mapped from its screen point to a folder item, StatusTip describes whether the folder is up to
 * date, missing or off-line, and ExtendedTip adds path, date, count and size when extended tips
 * are on. An empty status means online with nothing to report, and both the extended tip and its
 * media line depend on that. The request carries the folder's number, which comes back with a
 * click and makes that folder current. Text from the catalog is HTML-encoded before it enters a
 * pattern.
 */
#include "dbwindow/DBRepoTree.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIHTMLWnd.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

#include <initializer_list>

namespace {

constexpr uint32_t kOnline = 10001;
constexpr uint32_t kFixedDrive = 3;
constexpr uint32_t kImageCountString = 49;

// The patterns are filled by position, so the values handed to FillIn must stand in the order of
// the "%s" marks; moving a mark means moving its value as well.
const QString UpdateText = u"<b>Update required</b><br>This folder has been modified outside of "
                           u"Tavora or has some pending updates. %s to rescan the folder now."_qs;
const QString NotFoundText =
    u"<b>Folder not found</b>.<br>The folder was either moved, renamed or deleted outside of "
    u"Tavora (e.g. in a file manager).<br><br>If you have deleted the folder on your disk, you "
    u"can use the %s command to remove the folder from the database.<br><br>If you have renamed "
    u"the folder, or moved it to another disk or folder, you can use the %s command to inform "
    u"Tavora about new location of the folder."_qs;
const QString OfflineText =
    u"<b>Drive / Media off-line</b>.<br>The media containing this folder is currently not in the "
    u"drive. Insert the media to bring the folder back on-line.<br>The following information is "
    u"stored about the media:<font color=\"#000088\"><br><table align=\"left\" border=\"0\" "
    u"cellpadding=\"1\"><tr><td><b>Media Label</b></td><td>%s</td></tr><tr><td><b>Media "
    u"Serial#&nbsp;</b></td><td>%s</td></tr><tr><td><b>Comment</b></td><td>%s</td></tr><tr><td>"
    u"<b>Friendly Name&nbsp;</b></td><td>%s</td></tr></table></font>"_qs;
const QString MediaText = u"[%s : %s]"_qs;
const QString ExtendedWithComment = u"%s<br>%sDate Modified: %s<br>%s - %s<br>%s<br>%s"_qs;
// The same layout without the comment's line, so that no empty line ends the tip.
const QString ExtendedText = u"%s<br>%sDate Modified: %s<br>%s - %s<br>%s"_qs;
const QString DateText = u"%s %s"_qs;
const QString CacheText = u"<br>%s"_qs;

// Fills the pattern's "%s" one after the other; a value holding "%s" stays as it is.
QString FillIn(const QString& pattern, std::initializer_list<QString> values) {
    QString text;
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = pattern.indexOf(u"%s"_qs, from);
        if (at < 0)
            break;
        text += pattern.mid(from, at - from) + value;
        // Steps over the two characters of "%s".
        from = at + 2;
    }
    return text + pattern.mid(from);
}

// Labels, comments, names and paths come from outside: a label made like one of the tip's
// links must show as text and never become a command.
QString Encoded(const QString& value) {
    return CTQGUIHTMLRenderer::HTMLEncode(value);
}

// Local folders show in Windows form, others with their full address.
QString FolderPath(const CTQURI& address) {
    return Encoded(address.Type() == CTQURI::eLocal ? address.WindowsPath() : address.AsString());
}

QString UpdateDate(const CTQFolder& record) {
    const CLocale locale;
    const COleDateTime date = COleDateTime::FromTimeT(record.LastUpdate());
    return FillIn(DateText, {locale.FormatDate(date, DATE_SHORTDATE), locale.FormatTime(date)});
}

// Left out as soon as there is a status: the off-line text already names the medium, and the other
// texts take its place. The closing line breaks set it apart from the date.
QString MediaPart(const CTQFolder& record, const QString& status) {
    if (!status.isEmpty())
        return {};
    QString media = FillIn(MediaText, {Encoded(record.MediaID()), Encoded(record.MediaSerialWindows())});
    const QString name = record.FriendlyName();
    if (!name.isEmpty())
        media += u"<br>"_qs + Encoded(name);
    return media + u"<br><br>"_qs;
}

} // namespace

// Handles two kinds of message: code 1 is a click on a link, answered with 1 if the folder was
// found, and the rest are checked for being a text request. For those, 0 means that no tip is
// shown.
intptr_t CDBRepoTree::OnToolTipMessage(uintptr_t code, intptr_t record) {
    auto* request = reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(record);
    if (!request)
        return 0;
    if (code == 1)
        return OnTipLinkClicked(request->ID) ? 1 : 0;
    if (!CTQToolTip::TextRequest(code, record))
        return 0;
    // Cleared before the checks, so a request that ends without a tip leaves no folder number
    // behind for a click.
    request->ID = 0;
    // The request holds a screen point, while indexAt and visualRect work in viewport coordinates.
    const QPoint point = viewport()->mapFromGlobal(request->Point.ToQPoint());
    const QModelIndex index = indexAt(point);
    const Item* item = CDBRepoTreeModel::ItemOf(index);
    CTQWinEngine* engine = Engine();
    CTQFolder folder;
    // The row reaches further than the item: a point in the indentation before it finds the index
    // but lies outside its rectangle, and gets no tip. The engine is asked last, when the item is
    // known to be a folder.
    if (!item || !visualRect(index).contains(point) || item->Kind != CDBRepoTreeModel::FolderNode ||
        !engine || engine->GetFolder(item->Oid, folder) != TQErr::Ok)
        return 0;
    // The folder's number stands for its item: a click finds the item again, or nothing
    // when the tree was filled anew meanwhile.
    request->ID = item->Oid;
    bool online = false;
    const QString status = StatusTip(item->Oid, folder, online);
    if (m_bExtendedTips) {
        request->Text = ExtendedTip(item->Oid, folder, status);
        return 1;
    }
    // With plain tips, the long texts for a folder that is not online are held back once a tip has
    // been answered; online folders still get theirs.
    if (m_bTipShown && !online)
        return 0;
    request->Text = status;
    m_bTipShown = true;
    return 1;
}

bool CDBRepoTree::OnTipLinkClicked(uint32_t folder) {
    Item* item = folder != 0 ? FindFolderItem(folder) : nullptr;
    if (!item)
        return false;
    // A link carries just a command number, and the commands work on the selected folder, so the
    // tip's folder has to become the current one.
    setCurrentIndex(m_model.IndexOf(item));
    return true;
}

// Returns the status text and reports through online whether the folder can be reached. The result
// is empty in one case: online and not modified.
QString CDBRepoTree::StatusTip(uint32_t folder, const CTQFolder& record, bool& online) {
    const uint32_t type = m_host.GetDriveType(record.URI());
    online = m_host.IsFolderOnline(folder) == kOnline;
    if (online)
        return m_host.IsFolderModified(folder)
                   ? FillIn(UpdateText, {CTQToolTip::BuildCommandLink(IdRescanFolder, u"Click here"_qs)})
                   : QString();
    // A fixed drive is present even when the folder is not, so the folder itself must be gone. On
    // other drives the medium may just not be inserted.
    if (type == kFixedDrive)
        return FillIn(NotFoundText,
                      {CTQToolTip::BuildCommandLink(IdRemoveFolder, u"Remove from database"_qs),
                       CTQToolTip::BuildCommandLink(IdRelocateFolder, u"Relocate"_qs)});
    return FillIn(OfflineText, {Encoded(record.MediaID()), Encoded(record.MediaSerialWindows()),
                                Encoded(record.Comment()), Encoded(record.FriendlyName())});
}

QString CDBRepoTree::ExtendedTip(uint32_t folder, const CTQFolder& record, const QString& status) {
    const CLocale locale;
    const QString count = LoadTavora4String(kImageCountString)
                              .replace(u"%s"_qs, locale.FormatNumber(uint64_t(record.Files().size())));
    // Without the application object the size stays empty, and the files are not read for it.
    const CTavoraApp* app = TavoraApp();
    const QString size = app ? app->FormatFileSize(FolderSize(folder, record)) : QString();
    const QString framed = status.isEmpty() ? QString() : u"<br>"_qs + status + u"<br>"_qs;
    const QString path = FolderPath(record.URI());
    const QString media = MediaPart(record, status);
    const QString date = UpdateDate(record);
    // The comment is added when there is no status; the off-line text already contains it.
    QString tip = !record.Comment().isEmpty() && status.isEmpty()
                      ? FillIn(ExtendedWithComment,
                               {path, media, date, count, size, framed, Encoded(record.Comment())})
                      : FillIn(ExtendedText, {path, media, date, count, size, framed});
    if (m_host.IsOfflineCached(folder))
        tip += FillIn(CacheText,
                      {CTQToolTip::BuildCommandLink(IdOfflineCaching, u"Off-line caching enabled."_qs)});
    return tip;
}

// Summed once for the item a tip is built for: requests while that tip shows read nothing.
int64_t CDBRepoTree::FolderSize(uint32_t folder, const CTQFolder& record) {
    // The remembered sum counts while the tip is visible and belongs to the same folder. Once the
    // tip is gone, the next request reads the files again and so picks up changed sizes.
    if (m_nTipSizeFolder == folder && m_pToolTip->Visible())
        return m_nTipSize;
    // Kept in 64 bits, as two files of 3 GB already exceed a 32-bit sum. Files that cannot be read
    // add nothing.
    int64_t sum = 0;
    CTQCatFile file;
    if (CTQWinEngine* engine = Engine())
        for (const uint32_t oid : record.Files())
            if (ReadTipFile(*engine, oid, file) == TQErr::Ok)
                sum += int64_t(file.Properties().FileSize);
    m_nTipSizeFolder = folder;
    m_nTipSize = sum;
    return sum;
}

uint32_t CDBRepoTree::ReadTipFile(CTQWinEngine& engine, uint32_t file, CTQCatFile& record) {
    return engine.GetFile(file, record);
}

// The tip expects a Windows message, so one is put together from the Qt event's data. The point
// must be global, matching the mapping in OnToolTipMessage.
void CDBRepoTree::RelayToTip(uint32_t message, const QPoint& global) {
    MSG msg;
    msg.hwnd = this;
    msg.message = message;
    msg.pt = CPoint::FromQPoint(global);
    m_pToolTip->RelayEvent(&msg);
}
