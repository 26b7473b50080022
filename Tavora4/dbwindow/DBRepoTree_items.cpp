/*
 * Turns folder records into what the tree shows: text, sort key and place, icon or thumbnail, and
 * a state picture. ResolveItem fills text and images once per item, while states follow from a
 * timer through RefreshItemStates, which visits only the rows in view. ResetItems undoes the
 * resolving, so that changed options or devices show when items are resolved again.
 * SetThumbnailMode fills the image lists and the drive icon's index that ItemImage reads.
 */
#include "dbwindow/DBRepoTree.h"

#include "TQFolder.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQToolTip.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "res/Tavora4Pictures.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

// An index in m_ThumbImages, which SetThumbnailMode fills in a fixed order: database, placeholder,
// drive.
constexpr int kPlaceholderImage = 1;
// This and the next three are indexes in m_FolderIcons, so they must match the order
// RepoTreeFolderIcons returns.
constexpr int kClosedFolder = 1;
constexpr int kOpenFolder = 2;
constexpr int kCachedClosedFolder = 8;
constexpr int kCachedOpenFolder = 9;
// The table below uses the same picture for drive type 3 when off line.
constexpr int kUnknownState = 6;

// Only these codes count as off line. After any other failure GetFolderState goes on to ask
// whether the folder is modified.
bool IsOffline(uint32_t code) {
    return code == 12000 || code == 12001 || code == 12002;
}

// The state picture of a drive type: on line, off line and changed.
int StateOf(uint32_t driveType, int kind) {
    // The column is kind, which must be 0, 1 or 2, and each step adds 5: drive type 4 gives 4 on
    // line, 9 off line and 14 changed.
    static constexpr int states[][3] = {{1, 6, 11}, {4, 9, 14}, {3, 8, 13}, {2, 7, 12}};
    switch (driveType) {
    case 3: return states[0][kind];
    case 4: return states[1][kind];
    case 5: return states[2][kind];
    case 1:
    case 2: return states[3][kind];
    default: return kUnknownState;
    }
}

} // namespace

QString CDBRepoTree::DriveName(const CTQFolder& record) {
    QString server = record.URI().Server();
    if (server.isEmpty())
        return m_host.MountPointOf(record.URI().WindowsPath());
    // Names of up to two characters are taken as drive letters, so "d:" becomes "D:"; longer
    // server names keep their case.
    return server.size() <= 2 ? server.toUpper() : server;
}

QString CDBRepoTree::ItemText(const CTQFolder& record) {
    if (ShowsFriendlyNames())
        return record.FriendlyName();
    const CTQURI& uri = record.URI();
    const bool local = uri.Type() == CTQURI::eLocal;
    const QString name = local ? CTQURI::MakeWindowsPath(uri.LastName()) : uri.LastName();
    if (record.ParentFolder() != 0)
        return name;
    // Only top folders get here. A local one under a drive node needs no drive in its text.
    // Without drive nodes, a folder "Photos" on D: reads "Photos (D:)", and off line its media
    // name and serial follow in brackets.
    const bool online = m_host.IsFolderOnline(record.Oid()) == TQErr::Ok;
    const bool driveNodes = ShowsDriveNodes();
    const QString media = u" [%1 : %2]"_qs.arg(record.MediaID(), record.MediaSerialWindows());
    if (local && driveNodes)
        return online ? name : name + media;
    const QString withDrive = u"%1 (%2)"_qs.arg(name, DriveName(record));
    return online || driveNodes ? withDrive : withDrive + media;
}

QString CDBRepoTree::SortKey(const CTQFolder& record) const {
    // The media name comes first, so top folders of one medium stay together whatever their own
    // names are.
    return ShowsFriendlyNames() ? record.FriendlyName() : record.MediaID() + record.URI().LastName();
}

// Items with Oid 0 sort ahead of all others, and equal Oids are never less than each other, as a
// strict order requires.
bool CDBRepoTree::Less(const Item& a, const Item& b) const {
    if (a.Oid == b.Oid)
        return false;
    if (a.Oid == 0)
        return true;
    if (b.Oid == 0)
        return false;
    const CSettings* settings = Settings();
    const bool exact = settings && settings->Data.CaseSensitiveFolderSort;
    return a.SortKey.compare(b.SortKey, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) < 0;
}

// Binary search among the siblings, which are sorted, leaving out skip: after every
// sibling that does not sort behind the item.
int CDBRepoTree::SortedPosition(const Item* parent, const Item& item, const Item* skip) const {
    const auto& siblings = parent->Children;
    // The search runs over positions as if skip were absent. With five siblings and skip at row 2,
    // positions 0 to 3 stand for rows 0, 1, 3 and 4. The result is such a position too, and skip
    // must be a child of parent.
    const int skipped = skip ? CDBRepoTreeModel::PositionOf(skip) : -1;
    const int count = int(siblings.size()) - (skip ? 1 : 0);
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        const int row = skipped >= 0 && middle >= skipped ? middle + 1 : middle;
        if (Less(item, *siblings[size_t(row)]))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void CDBRepoTree::PlaceAmongSiblings(Item* item) {
    Item* parent = item->Parent;
    if (!parent)
        return;
    // The binary search needs sorted siblings, and this sorting can shift the item, so its row is
    // read only afterwards.
    SortDeferredBranches();
    const int from = CDBRepoTreeModel::PositionOf(item);
    const int place = SortedPosition(parent, *item, item);
    // Move counts rows with the item still in its old place. In A B C D, if B at row 1 now belongs
    // behind C, the position without B is 2 and the target row 3, in front of D.
    m_model.Move(item, parent, place < from ? place : place + 1);
}

void CDBRepoTree::ResolveItem(Item* item) {
    if (!item || item->Resolved)
        return;
    // Set before the record is read, so an unreadable folder is not asked for again at each call,
    // only after ResetItems.
    item->Resolved = true;
    if (item->Kind == CDBRepoTreeModel::FolderNode) {
        CTQWinEngine* engine = Engine();
        CTQFolder record;
        if (engine && engine->GetFolder(item->Oid, record) == TQErr::Ok) {
            item->Text = ItemText(record);
            ResolveFolderImages(item, record);
        }
    }
    // State 0 means not yet determined. Finding it asks the host about drives, so it is left to
    // the timer, and items resolved within the delay share one refresh.
    if (item->State == 0 && item->Kind == CDBRepoTreeModel::FolderNode && !m_stateTimer.isActive())
        m_stateTimer.start(StateDelayMs);
}

void CDBRepoTree::ResolveFolderImages(Item* item, const CTQFolder& record) {
    if (m_bThumbnailMode) {
        if (record.Thumbnail() != 0)
            item->Thumbnail = DrawFolderThumbnail(record.Thumbnail(), record.Oid(), false);
        item->Image = item->OpenImage = kPlaceholderImage;
        return;
    }
    const bool cached = m_host.IsOfflineCached(record.Oid());
    item->Image = cached ? kCachedClosedFolder : kClosedFolder;
    item->OpenImage = cached ? kCachedOpenFolder : kOpenFolder;
}

QPixmap CDBRepoTree::ItemImage(const Item& item) const {
    // An index outside the list gives a null pixmap, which also covers lists not filled yet.
    const auto pick = [](const std::vector<QPixmap>& list, int index) {
        return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : QPixmap();
    };
    if (m_bThumbnailMode) {
        switch (item.Kind) {
        case CDBRepoTreeModel::DatabaseNode: return pick(m_ThumbImages, 0);
        case CDBRepoTreeModel::DriveNode: return pick(m_ThumbImages, m_nDriveIcon);
        default: return item.Resolved ? pick(m_ThumbImages, kPlaceholderImage) : QPixmap();
        }
    }
    if (item.Kind == CDBRepoTreeModel::DriveNode)
        return pick(m_FolderIcons, m_nDriveIcon);
    return pick(m_FolderIcons, item.Expanded ? item.OpenImage : item.Image);
}

QPixmap CDBRepoTree::StatePicture(int state) const {
    // State 0 has no picture, even when the list holds an image at index 0.
    return state > 0 && size_t(state) < m_StateImages.size() ? m_StateImages[size_t(state)] : QPixmap();
}

int CDBRepoTree::ModifiedState(const CTQURI& address) {
    return StateOf(m_host.GetDriveType(address), 2);
}

int CDBRepoTree::GetFolderState(uint32_t folder) {
    if (folder == 0)
        return 0;
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok)
        return kUnknownState;
    // Off line wins over modified. For drive type 5 the result is 8 when off line, 13 when on line
    // and modified, and 3 otherwise.
    const uint32_t type = m_host.GetDriveType(record.URI());
    if (type < 1 || type > 5)
        return kUnknownState;
    if (IsOffline(m_host.IsFolderOnline(folder)))
        return StateOf(type, 1);
    return StateOf(type, m_host.IsFolderModified(folder) ? 2 : 0);
}

int CDBRepoTree::RefreshDelaySeconds() {
    const int delay = CTQProfile::GetInt(u"Settings"_qs, u"FolderRefreshDelay"_qs, 10);
    return std::max(delay, MinRefreshDelay);
}

void CDBRepoTree::RefreshItemStates(bool force) {
    if (!force && !isVisible())
        return;
    // Force passes both the visibility and the delay check. With a delay of 10 and a last refresh
    // at 100, a call at 110 still returns and one at 111 goes through.
    if (!force && Now() - m_LastStateRefresh <= RefreshDelaySeconds())
        return;
    if (!m_model.Root())
        return;
    QModelIndex index = indexAt(QPoint(1, 1));
    if (!index.isValid())
        index = m_model.IndexOf(m_model.Root());
    // The lower bound of 1 avoids a division by zero when the row has no height. One row is added
    // for the part left at the bottom: 205 pixels of 20-pixel rows give 11.
    const int row = std::max(1, rowHeight(index));
    const int count = viewport()->height() / row + 1;
    for (int i = 0; i < count && index.isValid(); ++i, index = indexBelow(index)) {
        Item* item = CDBRepoTreeModel::ItemOf(index);
        if (item->Kind != CDBRepoTreeModel::FolderNode)
            continue;
        const int state = GetFolderState(item->Oid);
        if (state != item->State) {
            item->State = state;
            m_model.Changed(item);
        }
    }
    viewport()->update();
    // Noted only after a full pass, so a call that returned early does not hold back the next one.
    m_LastStateRefresh = Now();
}

void CDBRepoTree::OnStateTimer() {
    // Stopping makes the timer fire once per start, and lets the isActive checks in ResolveItem
    // and Refresh start it again.
    m_stateTimer.stop();
    RefreshItemStates(true);
}

int CDBRepoTree::GetThumbnailSize() {
    const int height = std::min(m_ThumbSizes[3], 128);
    const int size = std::max(16, int(m_ThumbZoom * height));
    // The zoom is written back to match the size in use. A height of 200 is capped at 128; with a
    // zoom of 0.05 the size rises from 6 to 16 and the zoom becomes 0.125. A height of 0 leaves
    // the zoom alone.
    if (height > 0)
        m_ThumbZoom = double(size) / height;
    return size;
}

void CDBRepoTree::SetThumbnailMode(bool on) {
    m_pToolTip->Pop();
    m_bThumbnailMode = on;
    if (on) {
        setIndentation(8);
        // Pictures already drawn are kept, so a caller that wants a new size or new colours must
        // clear the list first.
        if (m_ThumbImages.empty()) {
            const int side = GetThumbnailSize() + 12;
            m_ThumbImages.push_back(DrawFolderThumbnail(0, 0, true));
            m_ThumbImages.push_back(DrawFolderThumbnail(0, 0, false));
            m_ThumbImages.push_back(RepoTreeDriveIcon(side));
            m_nDriveIcon = int(m_ThumbImages.size()) - 1;
        }
        const int side = GetThumbnailSize() + 12;
        setIconSize(QSize(side, side));
    } else {
        m_ThumbImages.clear();
        m_FolderIcons = RepoTreeFolderIcons();
        m_FolderIcons.push_back(RepoTreeDriveIcon(RepoTreeIconSize.height()));
        m_nDriveIcon = int(m_FolderIcons.size()) - 1;
        setIndentation(4);
        setIconSize(RepoTreeIconSize);
    }
    viewport()->update();
}

// The picture of a folder thumbnail, of the database (file 0 with database) or of the
// placeholder (file 0) on the tree's ground, in a frame that tells an off-line cached
// folder from the others.
QPixmap CDBRepoTree::DrawFolderThumbnail(uint32_t file, uint32_t folder, bool database) {
    const int size = GetThumbnailSize();
    const int side = size + 12;
    QPixmap picture(side, side);
    picture.fill(palette().color(QPalette::Base));
    QPainter painter(&picture);
    std::unique_ptr<QImage> thumbnail;
    if (file != 0) {
        CTQWinEngine* engine = Engine();
        CTQThumb stored;
        const CSettings* settings = Settings();
        const unsigned gamma = settings ? unsigned(settings->Data.MonitorGamma) : 100;
        // If any step of reading the thumbnail fails, the pointer is reset and the placeholder is
        // drawn instead.
        if (!engine || engine->GetThumb(file, stored) != TQErr::Ok ||
            engine->ExtractThumb(stored, thumbnail, gamma, {}, nullptr, true) != TQErr::Ok ||
            !thumbnail || thumbnail->isNull())
            thumbnail.reset();
    }
    const auto centred = [side](QSize shown) {
        return QRect((side - shown.width()) / 2, (side - shown.height()) / 2, shown.width(),
                     shown.height());
    };
    if (database) {
        const QPixmap image = RepoTreeDatabasePicture();
        painter.drawPixmap(centred(image.size()), image);
        return picture;
    }
    if (!thumbnail) {
        // As the size is at least 16, this is true only for the smallest one, where side is 28.
        const QPixmap image = RepoTreePlaceholder(side < 29);
        painter.drawPixmap(centred(image.size()), image);
        return picture;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    const auto frame = [&painter, side](const QColor& colour, int inset) {
        painter.setPen(colour);
        // A one-pixel pen draws one pixel beyond the given width, hence the 1 taken off. With side
        // 108 and inset 2 the frame runs from pixel 2 to 105, leaving two pixels free at both
        // ends.
        painter.drawRect(inset, inset, side - 2 * inset - 1, side - 2 * inset - 1);
    };
    if (m_host.IsOfflineCached(folder)) {
        frame(QColor(0, 0, 255), 1);
        frame(QColor(0, 0, 255), 2);
    } else {
        frame(QColor(128, 32, 32), 2);
    }
    const double scale = double(size) / std::max(thumbnail->width(), thumbnail->height());
    // The longer side is scaled to size: 200 by 100 becomes 100 by 50 at size 100. A very narrow
    // picture of 1000 by 5 would get height 0, so it is raised to 1.
    const QSize shown(std::min(side - 8, std::max(1, int(thumbnail->width() * scale))),
                      std::min(side - 8, std::max(1, int(thumbnail->height() * scale))));
    painter.drawImage(centred(shown), *thumbnail);
    return picture;
}

void CDBRepoTree::ResetItems(Item* item) {
    if (!item)
        return;
    if (item->Kind == CDBRepoTreeModel::FolderNode) {
        // Text and State stay as they are until they are determined again, so the item does not go
        // blank meanwhile.
        item->Resolved = false;
        item->Thumbnail = QPixmap();
    }
    for (const std::unique_ptr<Item>& child : item->Children)
        ResetItems(child.get());
}

void CDBRepoTree::ApplyColors() {
    CTavoraApp* app = TavoraApp();
    if (!app)
        return;
    const CRessourceCache& colours = app->GetResourceCache();
    QPalette ground = palette();
    // DrawFolderThumbnail fills its ground with this colour, so pictures drawn earlier keep the
    // old one until they are made again.
    ground.setColor(QPalette::Base, QColorOf(colours.TreeBkColor));
    setPalette(ground);
    m_model.SetTextColors(QColorOf(ShowsFriendlyNames() ? colours.DBTreeFriendlyColor
                                                        : colours.TreeTextColor));
}
