#include "dbwindow/GroupTree.h"

#include "Locale.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQGroup.h"
#include "TQPaintManager.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTreeDelegate.h"
#include "dbwindow/GroupTreeDropTarget.h"
#include "dbwindow/GroupTreeHost.h"
#include "dbwindow/GroupTreeItem.h"
#include "foundation/SortTreeChildren.h"
#include "res/Tavora4Accelerators.h"
#include "res/Tavora4Pictures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

const QString SettingsSection = QStringLiteral("Settings\\GroupTree");
const QString ShowSumsKey = QStringLiteral("ShowSums");
// Counts can make the tree slow: the user is told once.
constexpr uint32_t CountsCoach = 12987;

// The image list's pictures of the strip, by index.
enum EImage {
    ImageCategory = 0, ImageFormula = 1, ImageExclusive = 2, ImageExclusiveFormula = 3, ImageAll = 4,
    ImageOwnFiles = 5, ImageExclusiveOwn = 6, ImageDriven = 8, ImageDrivenStale = 9, ImageInteractive = 10,
    ImageSealed = 11,
};

} // namespace

CGroupTree::CGroupTree(IGroupTreeHost& host, QWidget* parent)
    : QTreeWidget(parent), m_host(host), m_pDelegate(std::make_unique<CGroupTreeDelegate>()),
      m_pToolTip(std::make_unique<CTQToolTip>()), m_pDropTarget(std::make_unique<CGroupTreeDropTarget>()) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Rows are as high as the pictures: no item's text is asked for to lay out the tree.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Categories are dragged out by the tree; drops are its drop target's, which scrolls
    // and opens items itself.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAutoScroll(false);
    setAutoExpandDelay(-1);
    setItemDelegate(m_pDelegate.get());
    setIconSize(GroupTreeIconSize);
    RegisterTavora4Accelerators();
    for (const QPixmap& picture : GroupTreeIcons())
        m_icons.emplace_back(picture);
    m_bShowCounts = CTQProfile::GetInt(SettingsSection, ShowSumsKey, 0) != 0;
    m_pToolTip->CreateInstance(0, this);
    m_pToolTip->Activate(true, false);
    m_selectionTimer.setSingleShot(true);
    m_selectionTimer.setInterval(SelectionDelayMs);
    connect(&m_selectionTimer, &QTimer::timeout, this, [this] { OnSelectionTimer(); });
}

CGroupTree::~CGroupTree() {
    // The items go before the delegate and the map that their paint reads.
    clear();
    m_pToolTip->DestroyWindow();
}

bool CGroupTree::LoadTree(CTQWinEngine* engine) {
    m_pEngine = engine;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pToolTip->Pop();
    bool result = false;
    {
        const QScopedValueRollback<bool> loading(m_bLoading, true);
        const QScopedValueRollback<bool> counts(m_bShowCounts, false);
        try {
            clear();
            m_items.clear();
            m_pRoot = nullptr;
            MarkViewsStale();
            std::vector<uint32_t> oids;
            if (engine)
                engine->GetGroups(oids);
            if (std::find(oids.begin(), oids.end(), AllImages) != oids.end()) {
                auto root = std::make_unique<CGroupTreeItem>(AllImages);
                m_pRoot = root.get();
                addTopLevelItem(root.release());
                SetImage(m_pRoot, ImageAll);
            }
            m_host.BeginProgress(int(oids.size()));
            int done = 0;
            CTQGroup group;
            for (uint32_t oid : oids) {
                m_host.SetProgress(++done);
                // A category already in the tree came in below its parent: only the top
                // level is read here, not every category a second time.
                if (oid == AllImages || m_items.count(oid) != 0 || !ReadGroup(oid, group) || group.Parent() != 0)
                    continue;
                InsertBranch(oid, group, m_pRoot);
            }
            // Sorted once at the end: the same order as after each category, without
            // sorting thousands of top-level items thousands of times.
            SortChildren(m_pRoot);
            if (QTreeWidgetItem* last = FindCategoryItem(m_host.LastCategory())) {
                setCurrentItem(last);
                scrollToItem(last);
            }
            result = true;
        } catch (const std::exception&) {
            result = false;
        }
        m_host.EndProgress();
    }
    MarkViewsStale();
    QApplication::restoreOverrideCursor();
    return result;
}

QTreeWidgetItem* CGroupTree::InsertOrUpdateCategory(uint32_t oid, uint32_t parentOid, QTreeWidgetItem* parentItem,
                                                    bool update, bool sortParent) {
    (void)parentOid;
    if (QTreeWidgetItem* existing = update ? FindCategoryItem(oid) : nullptr)
        return UpdateCategory(existing, sortParent);
    CTQGroup group;
    if (!ReadGroup(oid, group))
        return nullptr;
    QTreeWidgetItem* item = nullptr;
    try {
        item = InsertBranch(oid, group, parentItem);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (sortParent)
        SortChildren(parentItem);
    MarkViewsStale();
    return item;
}

// An item shows its category's picture, place and children, never its files: the record
// is read without the copy of the file set, which for a large catalog costs more than
// the rest of the refresh.
QTreeWidgetItem* CGroupTree::UpdateCategory(QTreeWidgetItem* item, bool sortParent) {
    SShownRecord shown;
    try {
        if (!ReadShownRecord(ItemOid(item), shown))
            return nullptr;
        RefreshItem(item, shown);
    } catch (const std::exception&) {
        return nullptr;
    }
    // A refreshed item may have a new name: its own siblings are ordered again, wherever
    // it sits, not only the level the caller named. They were in order before, so only a
    // name or position that took the item out of its place between its neighbours needs it.
    if (sortParent && !IsInSortedPlace(m_pEngine, item, shown.position, shown.name))
        SortChildren(item->parent());
    MarkViewsStale();
    return item;
}

// The branch is built apart from the tree and hung in at the end, so that an exception on
// the way leaves no half branch behind.
QTreeWidgetItem* CGroupTree::InsertBranch(uint32_t oid, const CTQGroup& group, QTreeWidgetItem* parent) {
    auto branch = std::unique_ptr<CGroupTreeItem>(NewItem(oid, group));
    try {
        InsertChildren(group, branch.get());
    } catch (...) {
        ForgetBranch(branch.get());
        throw;
    }
    CGroupTreeItem* item = branch.release();
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// The children are sorted by what was read to insert them, not read again.
void CGroupTree::InsertChildren(const CTQGroup& group, QTreeWidgetItem* item) {
    std::vector<SCategorySortKey> keys;
    keys.reserve(group.Children().size());
    CTQGroup child;
    for (uint32_t oid : group.Children()) {
        if (!ReadGroup(oid, child))
            continue;
        CGroupTreeItem* childItem = NewItem(oid, child);
        item->addChild(childItem);
        keys.push_back({child.SortSequence(), child.Name()});
        InsertChildren(child, childItem);
    }
    SortTreeChildren(item, keys);
}

CGroupTreeItem* CGroupTree::NewItem(uint32_t oid, const CTQGroup& group) {
    auto item = std::make_unique<CGroupTreeItem>(oid);
    SetImage(item.get(), ImageIndex(oid, group));
    m_items[oid] = item.get();
    return item.release();
}

void CGroupTree::RefreshItem(QTreeWidgetItem* item, const SShownRecord& shown) {
    // Each change of a shown item repaints it: an unchanged picture is not set again.
    if (static_cast<CGroupTreeItem*>(item)->Image() != shown.image)
        SetImage(item, shown.image);
    const std::vector<uint32_t>& children = shown.children;
    // A leaf that stays one has nothing to reconcile or sort.
    if (children.empty() && item->childCount() == 0)
        return;
    // Sorted lists answer which children stay and which are new without a set's nodes.
    std::vector<uint32_t> wanted(children);
    std::sort(wanted.begin(), wanted.end());
    std::vector<uint32_t> present;
    present.reserve(size_t(item->childCount()));
    for (int i = item->childCount() - 1; i >= 0; --i) {
        const uint32_t child = ItemOid(item->child(i));
        if (std::binary_search(wanted.begin(), wanted.end(), child)) {
            present.push_back(child);
            continue;
        }
        const std::unique_ptr<QTreeWidgetItem> gone(item->takeChild(i));
        ForgetBranch(gone.get());
    }
    std::sort(present.begin(), present.end());
    CTQGroup record;
    for (uint32_t child : children)
        if (!std::binary_search(present.begin(), present.end(), child) && ReadGroup(child, record))
            InsertBranch(child, record, item);
    SortChildren(item);
}

// The picture of the strip, kept on the item as its image index; the interactive category
// is drawn bold.
void CGroupTree::SetImage(QTreeWidgetItem* item, int image) {
    // The index first: the icon's change tells the views, which may ask for it.
    item->setData(0, ImageRole, image);
    item->setIcon(0, m_icons.at(size_t(image)));
    // Only a bold item carries a font of its own (until it is plain again): the others draw
    // in the tree's, without a font kept on each of thousands of items.
    const bool bold = image == ImageInteractive;
    if (!bold && !item->data(0, Qt::FontRole).isValid())
        return;
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

void CGroupTree::ForgetBranch(QTreeWidgetItem* item) {
    const auto found = m_items.find(ItemOid(item));
    if (found != m_items.end() && found->second == item)
        m_items.erase(found);
    for (int i = 0; i < item->childCount(); ++i)
        ForgetBranch(item->child(i));
}

void CGroupTree::SortChildren(QTreeWidgetItem* item) {
    if (item)
        SortTreeChildren(m_pEngine, this, item);
}

QTreeWidgetItem* CGroupTree::FindCategoryItem(uint32_t oid) const {
    if (oid == AllImages)
        return nullptr;
    const auto found = m_items.find(oid);
    return found == m_items.end() ? nullptr : found->second;
}

void CGroupTree::SelectCategory(uint32_t oid) {
    QTreeWidgetItem* item = oid == AllImages ? m_pRoot : FindCategoryItem(oid);
    if (!item)
        return;
    setCurrentItem(item);
    scrollToItem(item);
}

uint32_t CGroupTree::GetSelectedCategory() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? ItemOid(item) : 0;
}

uint32_t CGroupTree::ItemOid(const QTreeWidgetItem* item) const {
    return item ? static_cast<const CGroupTreeItem*>(item)->Oid() : 0;
}

bool CGroupTree::ReadGroup(uint32_t oid, CTQGroup& group) const {
    return m_pEngine && m_pEngine->GetGroup(oid, group) == TQErr::Ok;
}

// Read under the engine's lock, as its own reads are; the item work is done after it.
bool CGroupTree::ReadShownRecord(uint32_t oid, SShownRecord& shown) const {
    if (!m_pEngine)
        return false;
    const auto lock = static_cast<const CTQEngine&>(*m_pEngine).LockGuard();
    const CTQGroupMap& groups = m_pEngine->Catalog().Groups();
    const auto found = groups.find(oid);
    if (found == groups.end())
        return false;
    const CTQGroup& group = found->second;
    shown.image = ImageIndex(oid, group);
    shown.position = group.SortSequence();
    shown.name = group.Name();
    shown.children = group.Children();
    return true;
}

int CGroupTree::ImageIndex(uint32_t oid, const CTQGroup& group) const {
    if (oid == AllImages)
        return ImageAll;
    const bool formula = m_pEngine && group.HasExpression(&m_pEngine->Catalog());
    const bool ownFiles = group.Flags() & CTQGroup::GroupOwnFilesOnly;
    if (group.Flags() & (CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent)) {
        if (formula)
            return ImageExclusiveFormula;
        return ownFiles ? ImageExclusiveOwn : ImageExclusive;
    }
    if (m_pEngine && oid == m_pEngine->Catalog().GetInteractiveGroup())
        return ImageInteractive;
    if (group.IsFTI())
        return group.IsFTIRoot() && group.NeedsRecalc() ? ImageDrivenStale : ImageDriven;
    if (group.IsSealed())
        return ImageSealed;
    if (formula)
        return ImageFormula;
    return ownFiles ? ImageOwnFiles : ImageCategory;
}

void CGroupTree::ToggleCounts() {
    m_bShowCounts = !m_bShowCounts;
    if (m_bShowCounts)
        m_host.ShowCoachMessage(CountsCoach);
    CTQProfile::WriteInt(SettingsSection, ShowSumsKey, m_bShowCounts ? 1 : 0);
    MarkViewsStale();
    viewport()->update();
}
