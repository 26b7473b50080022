/*
 * Builds the folder tree from the engine's folder records and keeps the selection, the folder
 * shown by the host and the directory watch in step. Fill resets the model, adds the root folders
 * and their children recursively unsorted, then sorts once and selects. AddFolder later replaces a
 * single branch through the same helpers, placing it by its sort key. A selection change reaches
 * the host through currentChanged, except while m_bFilling is set, when the code that set the flag
 * reports it itself. Folder id 0 is no folder: lookups turn it into the database node.
 */
#include "dbwindow/DBRepoTree.h"

#include "TQFolder.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dbwindow/DBFolderWatch.h"
#include "dbwindow/DBRepoTreeDelegate.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/TavoraRepoView.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <ctime>

// What one fill keeps while it runs: its engine and which branches hold files.
struct CDBRepoTree::SFillContext {
    CTQWinEngine& Engine;
    // Answers of HasImagesInBranch by folder id, so that nested branches are not walked again for
    // every ancestor. They hold for one fill or one added folder only.
    std::unordered_map<uint32_t, bool> HasImages;
    // Set once the asked folder's item has been met and selected; Fill then scrolls to it.
    bool Selected = false;
};

namespace {

constexpr uint32_t kDatabaseText = 200;
constexpr uint32_t kReadOnlyDatabaseText = 216;
constexpr uint32_t kLoadingFolderText = 195;
constexpr int kDatabaseIcon = 0;
constexpr int kReadOnlyDatabaseIcon = 7;

} // namespace

CDBRepoTree::CDBRepoTree(IDBRepoTreeHost& host, QWidget* parent)
    : QTreeView(parent), m_host(host), m_pDelegate(std::make_unique<CDBRepoTreeDelegate>(*this)),
      m_pWatchReceiver(std::make_unique<QObject>()) {
    RegisterTavora4Strings();
    RegisterTavora4Pictures();
    m_FolderIcons = RepoTreeFolderIcons();
    m_StateImages = RepoTreeStateImages();
    if (const CSettings* settings = Settings()) {
        const double zoom = settings->Data.FolderThumbSize;
        // A zoom outside 0.1 to 2.0 is replaced by the default, not clamped: 3.0 gives 0.5, not
        // 2.0.
        m_ThumbZoom = zoom >= 0.1 && zoom <= 2.0 ? zoom : 0.5;
        m_nHideMask = uint32_t(settings->Data.FolderTreeFilter);
    }
    m_model.SetImageSource([this](const Item& item) { return ItemImage(item); });
    setModel(&m_model);
    setItemDelegate(m_pDelegate.get());
    setHeaderHidden(true);
    // Qt measures one row and uses its height for the whole tree, so the delegate has to give all
    // rows the same height.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(8);
    setIconSize(RepoTreeIconSize);
    m_changeTimer.setSingleShot(true);
    m_stateTimer.setSingleShot(true);
    m_sortTimer.setSingleShot(true);
    // Drops and folder drags scroll and open folders by their own rules.
    setAutoScroll(false);
    // A negative delay turns Qt's own opening of branches under a drag off; m_dragTimer drives it
    // instead.
    setAutoExpandDelay(-1);
    m_dragTimer.setParent(this);
    m_dragTimer.setObjectName(u"folderDragTimer"_qs);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { OnDragTimer(); });
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { OnChangeTimer(); });
    connect(&m_stateTimer, &QTimer::timeout, this, [this] { OnStateTimer(); });
    connect(&m_sortTimer, &QTimer::timeout, this, [this] { SortDeferredBranches(); });
    m_pToolTip = std::make_unique<CTQToolTip>();
    m_pToolTip->SetDelayTime(TipDelayMs);
    m_pToolTip->CreateInstance(0, this);
    m_pToolTip->Activate(true, false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { OnExpanded(i, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { OnExpanded(i, false); });
    // The watch posts to this plain object, and the filter brings its events to the tree's
    // eventFilter.
    m_pWatchReceiver->installEventFilter(this);
    ApplyColors();
}

// The hide options go back to the settings; no report of the watch outlives the tree.
CDBRepoTree::~CDBRepoTree() {
    // The drag, the drop target and the timers end first, while the model and the host they work
    // with are still there.
    CancelFolderDrag();
    m_DropTarget.Revoke();
    m_changeTimer.stop();
    m_stateTimer.stop();
    m_sortTimer.stop();
    if (CSettings* settings = Settings())
        settings->Data.FolderTreeFilter = int32_t(m_nHideMask);
    StopFolderWatch();
    // The watch is declared before its receiver, so automatic destruction would take the receiver
    // away first. Resetting it here ends the watch while the object it posts to still exists.
    m_pFolderWatch.reset();
    // The model is a member and dies before the QTreeView base, so the view lets go of it here.
    setModel(nullptr);
}

CTQWinEngine* CDBRepoTree::Engine() const {
    // During a fill the engine handed to Fill wins over the host's, so helpers that call Engine()
    // read the same catalog as the fill.
    return m_pFillEngine ? m_pFillEngine : m_host.Engine();
}

CSettings* CDBRepoTree::Settings() const {
    return const_cast<CSettings*>(m_host.Settings());
}

bool CDBRepoTree::ShowsFriendlyNames() const {
    const CSettings* settings = Settings();
    return settings && settings->Data.ShowFriendlyNames != 0;
}

bool CDBRepoTree::ShowsDriveNodes() const {
    const CSettings* settings = Settings();
    // Only the value 1 turns drive nodes on, while friendly names accept any value but 0: a stored
    // 2 enables the names and not the nodes.
    return settings && settings->Data.ShowDriveNodes == 1;
}

int64_t CDBRepoTree::Now() const {
    // Seconds since the epoch, unless SetClock has supplied another source.
    return m_clock ? m_clock() : int64_t(std::time(nullptr));
}

void CDBRepoTree::Log(const QString& text, int line) const {
    if (CTQWinEngine* engine = Engine(); engine && engine->LogFile())
        engine->LogFile()->AddError(text, line, u"DBRepoTree");
}

// A null engine leaves the present tree untouched. A failed listing still resets the tree to the
// bare database node, reports the asked folder to the host and returns false.
bool CDBRepoTree::Fill(CTQWinEngine* engine, uint32_t folder) {
    if (!engine)
        return false;
    CWaitCursor wait;
    // While this is set, currentChanged does not call ShowFolder and AddFolderBranch appends
    // without looking for a sorted place; SelectAfterFill and SortBranch make up for both below.
    m_bFilling = true;
    m_pFillEngine = engine;
    StopFolderWatch();
    std::vector<uint32_t> folders;
    // The ids listed here serve only the thumbnail sizes and the success test; the branches grow
    // from GetRootFolders and each record's children.
    const bool listed = ReadFolderList(*engine, folders) == TQErr::Ok;
    setUpdatesEnabled(false);
    m_host.ClearAccessorCache();
    const CSettings* settings = Settings();
    const bool thumbnails = settings && settings->Data.ShowFolderThumbnails == 1;
    if (thumbnails && listed)
        ReadThumbSizes(*engine, folders);
    SetThumbnailMode(thumbnails);
    const bool writable = engine->IsMutable();
    const int image = writable ? kDatabaseIcon : kReadOnlyDatabaseIcon;
    m_model.Reset(LoadTavora4String(writable ? kDatabaseText : kReadOnlyDatabaseText), image);
    SFillContext fill{*engine, {}, false};
    if (listed) {
        std::vector<uint32_t> roots;
        engine->GetRootFolders(roots);
        for (uint32_t root : roots)
            AddFolderBranch(fill, root, m_model.Root(), folder);
    }
    SortBranch(m_model.Root());
    // With drive nodes the top level is ordered again by its shown text, ignoring case; the levels
    // below keep the order SortBranch gave them.
    if (ShowsDriveNodes())
        m_model.SortChildren(m_model.Root(), [](const Item& a, const Item& b) {
            return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
        });
    expand(m_model.IndexOf(m_model.Root()));
    if (fill.Selected)
        scrollTo(currentIndex());
    // Has to run before m_bFilling is cleared: its SelectItem call would otherwise make
    // currentChanged report the database node before the asked folder is shown.
    SelectAfterFill(folder);
    m_host.SetStatusText(QString());
    setUpdatesEnabled(true);
    m_bFilling = false;
    m_pFillEngine = nullptr;
    // The refresh comes after the fill engine is dropped, so the states are read through the
    // host's engine.
    m_LastStateRefresh = 0;
    RefreshItemStates(true);
    viewport()->update();
    return listed;
}

uint32_t CDBRepoTree::ReadFolderList(CTQWinEngine& engine, std::vector<uint32_t>& folders) {
    return engine.GetFolders(folders);
}

// The folder met during the fill is selected already; any other selection is the
// database node's, which still shows the asked folder, as the document remembers it.
void CDBRepoTree::SelectAfterFill(uint32_t folder) {
    if (folder == 0) {
        StopFolderWatch();
        SelectItem(m_model.Root());
        m_host.ShowFolder(0, 0);
        return;
    }
    // No item is found when the folder was filtered out by the hide options or could not be read.
    if (!FindFolderItem(folder))
        SelectItem(m_model.Root());
    scrollTo(currentIndex());
    m_host.ShowFolder(folder, 0);
    StartFolderWatch(folder);
}

void CDBRepoTree::ReadThumbSizes(CTQWinEngine& engine, const std::vector<uint32_t>& folders) {
    const STQThumbInfoNew info = engine.GetThumbInfo();
    // The array holds minimum width, maximum width, minimum height and maximum height. The
    // database's limits fill it first, so 160 by 120 gives 160, 160, 120, 120; these values stay
    // when no folder has a thumbnail or the query below fails.
    m_ThumbSizes[0] = m_ThumbSizes[1] = int32_t(info.MaxWidth);
    m_ThumbSizes[2] = m_ThumbSizes[3] = int32_t(info.MaxHeight);
    std::vector<uint32_t> thumbnails;
    CTQFolder record;
    for (uint32_t oid : folders)
        if (engine.GetFolder(oid, record) == TQErr::Ok && record.Thumbnail() != 0)
            thumbnails.push_back(record.Thumbnail());
    if (thumbnails.empty())
        return;
    CTQEngine::SThumbSetInfo set;
    const uint32_t code = engine.GetThumbSetInfo(thumbnails, set);
    if (code != TQErr::Ok) {
        if (engine.LogFile())
            engine.LogFile()->AddError(code, u"Loading thumbnail info", 0, u"DBRepoTree");
        return;
    }
    m_ThumbSizes[0] = set.MinWidth;
    m_ThumbSizes[1] = set.MaxWidth;
    m_ThumbSizes[2] = set.MinHeight;
    m_ThumbSizes[3] = set.MaxHeight;
}

void CDBRepoTree::Rebuild() {
    m_LastStateRefresh = 0;
    // The selected folder is read as an argument, before Fill resets the model and loses the
    // selection. A selected drive node yields 0, so the database node is selected afterwards.
    Fill(m_host.Engine(), GetSelectedFolder());
    viewport()->update();
    m_bTipShown = false;
}

// True when the folder or anything below it holds a file. The walk stops at the first hit, and a
// folder that cannot be read counts as empty.
bool CDBRepoTree::HasImagesInBranch(SFillContext& fill, uint32_t folder) {
    const auto known = fill.HasImages.find(folder);
    if (known != fill.HasImages.end())
        return known->second;
    CTQFolder record;
    bool has = false;
    if (fill.Engine.GetFolder(folder, record) == TQErr::Ok) {
        has = !record.Files().empty();
        for (size_t i = 0; !has && i < record.Children().size(); ++i)
            has = HasImagesInBranch(fill, record.Children()[i]);
    }
    // The answer is stored only after the children have been walked, so the recursion relies on
    // the folder records forming a tree.
    fill.HasImages.emplace(folder, has);
    return has;
}

// The options are bits and one match is enough: a mask of 9 hides folders that are off line (1) or
// empty (8). The test for empty comes last because it may read the whole branch.
bool CDBRepoTree::IsHidden(SFillContext& fill, uint32_t folder, const CTQFolder& record) {
    if ((m_nHideMask & HideOffline) && m_host.IsFolderOnline(folder) != TQErr::Ok)
        return true;
    const uint32_t type = m_host.GetDriveType(record.URI());
    if ((m_nHideMask & HideRemovable) && (type == 2 || type == 5))
        return true;
    if ((m_nHideMask & HideNetwork) && type == 4)
        return true;
    return (m_nHideMask & HideEmpty) && !HasImagesInBranch(fill, folder);
}

void CDBRepoTree::AddFolderBranch(SFillContext& fill, uint32_t folder, Item* parent,
                                  uint32_t select) {
    if (!parent)
        parent = m_model.Root();
    CTQFolder record;
    const bool readable = fill.Engine.GetFolder(folder, record) == TQErr::Ok;
    // A hidden folder takes its whole branch with it, even sub-folders that would pass the filter
    // themselves. An unreadable one skips the filter and is dropped by InsertFolderItem.
    if (m_nHideMask != 0 && readable && IsHidden(fill, folder, record))
        return;
    Item* item = InsertFolderItem(fill.Engine, folder, parent, nullptr, !m_bFilling);
    if (!item)
        return;
    // AddFolder passes 0 for select, so adding a branch never moves the selection here.
    if (folder == select && select != 0) {
        SelectItem(item);
        fill.Selected = true;
    }
    m_host.SetStatusText(QString(LoadTavora4String(kLoadingFolderText))
                             .replace(u"%s"_qs, record.URI().WindowsPath()));
    for (uint32_t child : record.Children())
        AddFolderBranch(fill, child, item, select);
}

CDBRepoTree::Item* CDBRepoTree::InsertFolderItem(CTQWinEngine& engine, uint32_t folder,
                                                 Item* parent, Item* item, bool sorted) {
    CTQFolder record;
    if (engine.GetFolder(folder, record) != TQErr::Ok)
        return nullptr;
    // A folder without a parent folder goes below its drive's node, whatever parent the caller
    // passed.
    if (ShowsDriveNodes() && record.ParentFolder() == 0)
        parent = DriveNode(record);
    if (item) {
        // Renewing drops the cached pictures and marks the item unresolved, so that it is computed
        // again when next shown. Nothing here moves it, even if its sort key changed.
        item->Resolved = false;
        item->Thumbnail = QPixmap();
        item->Image = item->OpenImage = -1;
        item->SortKey = SortKey(record);
        m_model.Changed(item);
    } else {
        // SortedPosition compares items, so a temporary one carries the id and the key before the
        // real item exists.
        Item probe;
        probe.Oid = folder;
        probe.SortKey = SortKey(record);
        // With 255 children a new folder is still put in its sorted place; from 256 on it is
        // appended. A list already waiting for its sort also takes appends, because a sorted place
        // cannot be found in an unsorted list.
        const bool deferred =
            sorted && (parent->SortDeferred || parent->Children.size() >= DeferSortFrom);
        const int position = sorted && !deferred ? SortedPosition(parent, probe, nullptr) : -1;
        item = m_model.Insert(parent, position, CDBRepoTreeModel::FolderNode, folder);
        item->SortKey = probe.SortKey;
        if (deferred) {
            m_model.DeferSort(parent);
            // A zero timer fires when the event loop has worked off its queue, and each start
            // renews it, so a burst of added folders costs one sort.
            m_sortTimer.start(0);
        }
    }
    // Below a collapsed parent the state is left out to save the check; OnExpanded refreshes the
    // states when the branch opens.
    if (item->Parent && item->Parent->Expanded)
        item->State = GetFolderState(folder);
    return item;
}

// Returns the drive's node, making it on first use. Nodes are matched by their text without regard
// to case, so "Drive c:" and "Drive C:" share one.
CDBRepoTree::Item* CDBRepoTree::DriveNode(const CTQFolder& record) {
    const QString drive = DriveName(record);
    const QString text = u"Drive %1"_qs.arg(drive);
    Item* root = m_model.Root();
    for (const std::unique_ptr<Item>& child : root->Children)
        if (child->Kind == CDBRepoTreeModel::DriveNode &&
            child->Text.compare(text, Qt::CaseInsensitive) == 0)
            return child.get();
    Item* node = m_model.Insert(root, -1, CDBRepoTreeModel::DriveNode, 0);
    node->Drive = drive;
    node->Text = text;
    // The text is set here already, so the node must not be resolved like a folder.
    node->Resolved = true;
    // On an address with a server, a drive shorter than 3 characters gets a closing backslash, so
    // "C:" is asked as "C:\"; a local one is passed as it is.
    const bool accessible = m_host.IsDriveAccessible(
        record.URI().Server().isEmpty() ? drive : (drive.size() < 3 ? drive + u'\\' : drive));
    // An inaccessible drive gets the accessible picture's number plus 5, for instance 4 becomes 9.
    // Types not listed show 1 without regard to access.
    switch (m_host.GetDriveType(record.URI())) {
    case 3: node->State = accessible ? 1 : 6; break;
    case 4: node->State = accessible ? 4 : 9; break;
    case 5: node->State = accessible ? 3 : 8; break;
    case 1:
    case 2: node->State = accessible ? 2 : 7; break;
    default: node->State = 1; break;
    }
    return node;
}

void CDBRepoTree::AddFolder(uint32_t folder) {
    // Id 0 finds the database node, which must not be removed, hence the second test. The old item
    // goes before the record is read, so a folder that has become unreadable disappears from the
    // tree.
    if (Item* item = FindFolderItem(folder); item && folder != 0)
        m_model.Remove(item);
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok) {
        Log(u"Folder %1 cannot be read"_qs.arg(folder), 1553);
        return;
    }
    // When the parent has no item yet, the null parent puts the branch at the top level, where
    // ReparentChildren can pick it up later.
    Item* parent = record.ParentFolder() != 0 ? FindFolderItem(record.ParentFolder()) : nullptr;
    SFillContext fill{*engine, {}, false};
    AddFolderBranch(fill, folder, parent, 0);
}

// Top-level items never have a parent with an item (every branch is added under its
// parent's item), so a folder that comes or changes can only adopt its own sub-folders
// that wait at the top level.
void CDBRepoTree::ReparentChildren(const CTQFolder& record) {
    Item* root = m_model.Root();
    // A waiting sub-folder names a parent folder, so it sits directly below the root even when
    // drive nodes are shown. AddFolder then takes it out and inserts it under its parent's item.
    for (uint32_t child : record.Children())
        if (Item* item = m_model.Find(child); item && item->Parent == root)
            AddFolder(child);
}

void CDBRepoTree::SortBranch(Item* item) {
    if (!item)
        return;
    m_model.SortChildren(item, [this](const Item& a, const Item& b) { return Less(a, b); });
    for (const std::unique_ptr<Item>& child : item->Children)
        SortBranch(child.get());
}

void CDBRepoTree::SortDeferredBranches() {
    // A layout may sort before the timer fires, which makes the pending shot needless.
    m_sortTimer.stop();
    if (m_model.HasDeferredSorts())
        m_model.SortDeferred([this](const Item& a, const Item& b) { return Less(a, b); });
}

void CDBRepoTree::doItemsLayout() {
    SortDeferredBranches();
    QTreeView::doItemsLayout();
}

void CDBRepoTree::SelectItem(Item* item) {
    const QModelIndex index = m_model.IndexOf(item);
    // This calls currentChanged at once, so the host is told of the folder unless m_bFilling is
    // set.
    setCurrentIndex(index);
    scrollTo(index);
}

void CDBRepoTree::SelectFolder(uint32_t folder) {
    m_pToolTip->Pop();
    // Has to be read before the selection moves, since the host is given both the new and the
    // previous folder.
    const uint32_t previous = GetSelectedFolder();
    Item* item = FindFolderItem(folder);
    {
        // The document is told below, once, even when the selection stays.
        const bool filling = m_bFilling;
        m_bFilling = true;
        SelectItem(item ? item : m_model.Root());
        // The former value is put back instead of false, so a call made during a fill does not end
        // the fill's silence.
        m_bFilling = filling;
    }
    StopFolderWatch();
    m_host.ShowFolder(folder, previous);
    StartFolderWatch(folder);
}

// Gives 0 for the database node, for a drive node and for no selection alike; GetSelectedItemInfo
// tells them apart.
uint32_t CDBRepoTree::GetSelectedFolder() const {
    const Item* item = CDBRepoTreeModel::ItemOf(currentIndex());
    return item && item->Kind == CDBRepoTreeModel::FolderNode ? item->Oid : 0;
}

bool CDBRepoTree::GetItemInfo(const Item* item, SRepoNodeInfo& info) const {
    // Cleared first, so a false result for a null item leaves no old values. A folder item with id
    // 0 also gives false, though its kind is set.
    info = SRepoNodeInfo{};
    if (!item)
        return false;
    switch (item->Kind) {
    case CDBRepoTreeModel::DatabaseNode: info.Kind = 1; return true;
    case CDBRepoTreeModel::DriveNode:
        info.Kind = 2;
        info.Drive = item->Drive;
        return true;
    case CDBRepoTreeModel::FolderNode:
        info.Kind = 3;
        info.Folder = item->Oid;
        return item->Oid != 0;
    }
    return false;
}

bool CDBRepoTree::GetSelectedItemInfo(SRepoNodeInfo& info) const {
    return GetItemInfo(CDBRepoTreeModel::ItemOf(currentIndex()), info);
}

CDBRepoTree::Item* CDBRepoTree::FindFolderItem(uint32_t folder) const {
    return folder == 0 ? m_model.Root() : m_model.Find(folder);
}

void CDBRepoTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // Runs before the test for a fill, so the old directory is no longer watched even when the
    // change is not reported.
    StopFolderWatch();
    RefreshItemStates(false);
    if (!current.isValid() || m_bFilling)
        return;
    const Item* now = CDBRepoTreeModel::ItemOf(current);
    const Item* before = CDBRepoTreeModel::ItemOf(previous);
    const uint32_t folder = now->Kind == CDBRepoTreeModel::FolderNode ? now->Oid : 0;
    const uint32_t previousFolder =
        before && before->Kind == CDBRepoTreeModel::FolderNode ? before->Oid : 0;
    m_host.ShowFolder(folder, previousFolder);
    StartFolderWatch(folder);
}

void CDBRepoTree::OnExpanded(const QModelIndex& index, bool expanded) {
    Item* item = CDBRepoTreeModel::ItemOf(index);
    if (!item)
        return;
    // Kept on the item because InsertFolderItem reads it to decide whether a new child needs its
    // state at once.
    item->Expanded = expanded;
    if (!expanded)
        return;
    CWaitCursor wait;
    scrollTo(index);
    // Clearing the time of the last refresh lets the unforced call below through, although the
    // refresh delay may not have passed; otherwise newly opened rows could stay without state
    // pictures.
    m_LastStateRefresh = 0;
    RefreshItemStates(false);
}
