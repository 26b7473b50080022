// The selection tree's items: the four fixed ones, the fill from the engine, the
// templates and persistent results, their icons and the history of this session.
#include "dbwindow/SelTree.h"

#include "QDLLogfile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "dbwindow/SelTreeHost.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/ResultHistory.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// String-table ids for the captions of the four fixed top items; AddTopItem looks them up, so the
// strings must be registered before the first LoadState.
enum EText : uint32_t { BookmarksText = 160, PersistentText = 161, TemplatesText = 162, HistoryText = 163 };

// By text without regard to case.
bool TextLess(const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
    // Strictly less, as the sort requires: "Beta" and "beta" are neither less than the other, so
    // the stable sorts that use this leave them in the order they came in.
    return a.text(0).compare(b.text(0), Qt::CaseInsensitive) < 0;
}

} // namespace

// Sets up the view and loads the icons, but adds no items: the four fixed items stay null until
// LoadState runs. The host is kept by reference and must outlive the tree.
CSelTree::CSelTree(ISelTreeHost& host, QWidget* parent) : QTreeWidget(parent), m_host(host) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // Labels are edited in an editor of the tree's own, which keeps the frame's keys away.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setIconSize(SelTreeIconSize);
    RegisterTavora4Strings();
    // The position in this vector is the picture number: SetImage indexes it with the EImage
    // values, so the strip must hold its pictures in the order of that enum.
    for (const QPixmap& picture : SelTreeIcons())
        m_icons.emplace_back(picture);
    ApplyColors();
}

// The members are destroyed after this body has run. Without taking the filter off first, events
// sent while the label editor is torn down would reach eventFilter of a tree that is already half
// gone.
CSelTree::~CSelTree() {
    if (m_pLabelEdit)
        m_pLabelEdit->removeEventFilter(this);
}

bool CSelTree::LoadState() {
    // Set for the whole fill and put back on each way out, by return or by exception, so that a
    // failed fill cannot leave the flag on.
    const QScopedValueRollback<bool> filling(m_bFilling, true);
    // An open label editor is closed as cancelled before clear() deletes the item it was opened
    // on.
    if (m_pLabelEdit)
        EndLabelEdit(true);
    try {
        clear();
        // The order of these four calls is the order of the rows. All four exist before the fill
        // starts, as the fill functions hang their items below them.
        m_pBookmarks = AddTopItem(BookmarksText, ImageBookmarks);
        m_pTemplates = AddTopItem(TemplatesText, ImageTemplates);
        m_pPersistent = AddTopItem(PersistentText, ImagePersistentRoot);
        m_pHistory = AddTopItem(HistoryText, ImageHistoryRoot);
        // Without an engine the four fixed items still stand, with nothing below them, and that
        // counts as success.
        if (CTQWinEngine* engine = m_host.Engine()) {
            FillTemplates(*engine);
            FillPersistent(*engine);
        }
        m_pTemplates->setExpanded(true);
        return true;
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    } catch (...) {
        Log(u"Filling the selection tree"_qs, __LINE__);
    }
    // Reached only after an exception. The tree may be partly filled, so it is emptied, and since
    // clear() deletes the fixed items too, the pointers to them must become null. KindOf and the
    // functions that walk the children test for that.
    clear();
    m_pBookmarks = m_pTemplates = m_pPersistent = m_pHistory = nullptr;
    return false;
}

// If the list of OIDs cannot be read, the branch stays empty; if one template cannot be read, only
// that one is left out. Both are logged, and neither makes LoadState fail.
void CSelTree::FillTemplates(CTQWinEngine& engine) {
    std::vector<uint32_t> oids;
    if (const uint32_t code = engine.GetSelectionTemplates(oids); code != TQErr::Ok) {
        Log(u"Loading Selection templates: %1"_qs.arg(code), __LINE__);
        return;
    }
    // The items belong to this vector until AddChildren hands them to the tree, so an exception
    // halfway through the loop frees those already made.
    std::vector<std::unique_ptr<QTreeWidgetItem>> items;
    items.reserve(oids.size());
    for (const uint32_t oid : oids) {
        CTQSelector selector;
        if (const uint32_t code = engine.GetSelectionTemplate(oid, selector); code != TQErr::Ok) {
            Log(u"Loading Selection template %1: %2"_qs.arg(oid).arg(code), __LINE__);
            continue;
        }
        items.push_back(MakeChild(selector.Properties().Name,
                                  selector.Properties().NeedsOriginals ? ImageNeedsImages : ImageTemplate, oid));
    }
    // Sorted once: the order each added item would have found, without sorting per item.
    AddChildren(m_pTemplates, items, true);
}

// Works like FillTemplates, with two differences: the items keep the engine's order, and a
// selection whose result set is empty gets no item. Code that looks up an OID from the engine must
// therefore expect to find no item for it.
void CSelTree::FillPersistent(CTQWinEngine& engine) {
    std::vector<uint32_t> oids;
    if (const uint32_t code = engine.GetPersistantSelections(oids); code != TQErr::Ok) {
        Log(u"Loading persistant selections: %1"_qs.arg(code), __LINE__);
        return;
    }
    std::vector<std::unique_ptr<QTreeWidgetItem>> items;
    items.reserve(oids.size());
    for (const uint32_t oid : oids) {
        CTQPersistantSelection selection(oid);
        if (const uint32_t code = engine.GetPersSel(selection); code != TQErr::Ok) {
            Log(u"Loading persistant selection %1: %2"_qs.arg(oid).arg(code), __LINE__);
            continue;
        }
        if (!selection.Properties().ResultSet.IsEmpty())
            items.push_back(MakeChild(selection.Properties().Name, PersistentImage(selection), oid));
    }
    AddChildren(m_pPersistent, items, false);
}

// A fixed item carries the data 0, the same value DataOf gives for no item, so callers can treat 0
// as "nothing to open". The tree takes ownership; the returned pointer is good until the next
// clear().
QTreeWidgetItem* CSelTree::AddTopItem(uint32_t textId, int image) {
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{LoadTavora4String(textId)});
    item->setData(0, DataRole, 0u);
    SetImage(item.get(), image);
    QTreeWidgetItem* added = item.get();
    addTopLevelItem(item.release());
    return added;
}

// Names come from users and imports: an item's text is plain text, never markup, and a
// line break shows as a space so that the row keeps its height.
QTreeWidgetItem* CSelTree::AddChild(QTreeWidgetItem* parent, const QString& text, int image, uint32_t data) {
    std::unique_ptr<QTreeWidgetItem> item = MakeChild(text, image, data);
    QTreeWidgetItem* added = item.get();
    parent->addChild(item.release());
    return added;
}

// Data, icon and font are set while the item has no parent, so the view hears nothing of it until
// the item is inserted.
std::unique_ptr<QTreeWidgetItem> CSelTree::MakeChild(const QString& text, int image, uint32_t data) {
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{QString(text).replace(u'\n', u' ')});
    item->setData(0, DataRole, data);
    SetImage(item.get(), image);
    return item;
}

// A fill of hundreds of items tells the view of one insert, not of one per item.
void CSelTree::AddChildren(QTreeWidgetItem* parent, std::vector<std::unique_ptr<QTreeWidgetItem>>& items,
                           bool sort) {
    if (sort)
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return TextLess(*a, *b); });
    QList<QTreeWidgetItem*> added;
    // With the room reserved, the appends below need no allocation. One that failed after
    // release() would leave an item without an owner.
    added.reserve(qsizetype(items.size()));
    for (std::unique_ptr<QTreeWidgetItem>& item : items)
        added.append(item.release());
    // The vector holds only null pointers by now; emptying it keeps the caller from meeting them.
    items.clear();
    parent->addChildren(added);
}

// The picture of the strip, kept on the item as its image index; open windows are bold.
void CSelTree::SetImage(QTreeWidgetItem* item, int image) {
    // at() throws for a number outside the strip, and a negative number becomes a huge one through
    // the cast and throws as well. During a fill LoadState catches this and returns false.
    item->setIcon(0, m_icons.at(size_t(image)));
    item->setData(0, ImageRole, image);
    QFont font = item->font(0);
    font.setBold(image == ImageHistoryOpen || image == ImagePersistentOpen || image == ImageDirtyOpen);
    item->setFont(0, font);
}

// Takes all children out in one step and then deletes them one by one; deleting an item also
// deletes what is below it. Pointers to any of these items are invalid afterwards.
void CSelTree::DeleteChildren(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QList<QTreeWidgetItem*> children = item->takeChildren();
    for (QTreeWidgetItem* child : children)
        const std::unique_ptr<QTreeWidgetItem> gone(child);
}

// Works only on items that have a parent: null and the fixed top items are left alone, so the m_p
// pointers cannot be left dangling from here.
void CSelTree::DeleteItem(QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item ? item->parent() : nullptr)
        const std::unique_ptr<QTreeWidgetItem> gone(parent->takeChild(parent->indexOfChild(item)));
}

uint32_t CSelTree::DataOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, DataRole).toUInt() : 0;
}

// -1 is no EImage value, so comparing the image of a null item with any picture fails.
int CSelTree::ImageOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, ImageRole).toInt() : -1;
}

// By text without regard to case; equal texts keep their order.
void CSelTree::SortChildren(QTreeWidgetItem* item) {
    if (!item)
        return;
    // Taking the children out and back moves the selection away and back: no change to show.
    const QScopedValueRollback<bool> quiet(m_bFilling, true);
    // Remembered because taking the children out makes the view choose another current item. The
    // pointer stays good, as the items are moved and not deleted.
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> children = item->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return TextLess(*a, *b); });
    item->addChildren(children);
    if (current && current->parent() == item)
        setCurrentItem(current);
}

// Sorts once control is back in the event loop, so a caller still working with the items does not
// have them taken out under it. Only the kind is carried along; any kind but the two sortable
// roots ends in SortChildren(nullptr), which does nothing. The call is dropped if the tree is
// destroyed first.
void CSelTree::PostSortChildren(QTreeWidgetItem* item) {
    const EKind kind = KindOf(item);
    QMetaObject::invokeMethod(
        this,
        [this, kind] {
            // The parent is found again: the tree may have been filled anew before the call runs.
            SortChildren(kind == KindTemplates ? m_pTemplates : kind == KindPersistentRoot ? m_pPersistent : nullptr);
        },
        Qt::QueuedConnection);
}

// The new item is appended at the end and the sort moves it to its place: below "Beta" and "gamma"
// a new "Alpha" starts third and ends first. Selecting comes after the sort, when m_bFilling has
// its former value again and the change of selection is no longer marked as part of a fill.
QTreeWidgetItem* CSelTree::AddTemplateItem(const CTQSelector& selector, bool select) {
    QTreeWidgetItem* item = AddChild(m_pTemplates, selector.Properties().Name,
                                     selector.Properties().NeedsOriginals ? ImageNeedsImages : ImageTemplate,
                                     selector.Oid());
    SortChildren(m_pTemplates);
    if (select)
        setCurrentItem(item);
    return item;
}

// Brings the text and icon in line with the template but leaves the row where it is; after a new
// name the order is a matter for SortChildren or PostSortChildren. A template without an item is
// ignored.
void CSelTree::UpdateTemplateItem(const CTQSelector& selector, bool select) {
    QTreeWidgetItem* item = FindChildByData(m_pTemplates, selector.Oid());
    if (!item)
        return;
    item->setText(0, QString(selector.Properties().Name).replace(u'\n', u' '));
    SetImage(item, selector.Properties().NeedsOriginals ? ImageNeedsImages : ImageTemplate);
    if (select)
        setCurrentItem(item);
}

QTreeWidgetItem* CSelTree::AddPersistentItem(const CTQPersistantSelection& selection) {
    return AddChild(m_pPersistent, selection.Properties().Name, PersistentImage(selection), selection.Oid());
}

// Dirty state comes from the selection, the open window from the result history. Adding 2 turns a
// closed picture into its open one: 9 (ImagePersistent) becomes 11 (ImagePersistentOpen), 10
// (ImageDirty) becomes 12 (ImageDirtyOpen). Renumbering EImage must keep that distance.
int CSelTree::PersistentImage(const CTQPersistantSelection& selection) const {
    CResultHistory* history = m_host.ResultHistory();
    const SResultEntry* entry = history ? history->FindPersistentSelection(selection.Oid()) : nullptr;
    const int image = selection.IsDirty() ? ImageDirty : ImagePersistent;
    return entry && entry->HasWindow() ? image + 2 : image;
}

void CSelTree::RefreshPersistentIcons() {
    CTQWinEngine* engine = m_host.Engine();
    std::vector<uint32_t> oids;
    if (!engine || !m_pPersistent || engine->GetPersistantSelections(oids) != TQErr::Ok)
        return;
    for (const uint32_t oid : oids) {
        // Looked up before the selection is loaded, which spares the engine a read for results
        // that have no row.
        QTreeWidgetItem* item = FindChildByData(m_pPersistent, oid);
        if (!item)
            continue;
        CTQPersistantSelection selection(oid);
        if (const uint32_t code = engine->GetPersSel(selection); code != TQErr::Ok) {
            Log(u"Loading persistant selection %1: %2"_qs.arg(oid).arg(code), __LINE__);
            continue;
        }
        SetImage(item, PersistentImage(selection));
    }
}

// Deletes the history items and makes them anew, so pointers to them do not survive the call. The
// persistent entries of the same history are skipped, as they have a branch of their own. Without
// a history the branch ends up empty.
void CSelTree::RebuildHistory() {
    if (!m_pHistory)
        return;
    DeleteChildren(m_pHistory);
    if (CResultHistory* history = m_host.ResultHistory())
        for (const std::unique_ptr<SResultEntry>& entry : history->Entries())
            if (!entry->IsPersistent())
                AddChild(m_pHistory, entry->Name, entry->HasWindow() ? ImageHistoryOpen : ImageHistory,
                         uint32_t(entry->Id));
    m_pHistory->setExpanded(true);
}

// Goes by the pictures on the items and does not ask the engine, which makes it cheap enough for
// command updates; it is only as current as the last SetImage.
bool CSelTree::AnyDirtyShown() const {
    for (int i = 0; m_pPersistent && i < m_pPersistent->childCount(); ++i) {
        const int image = ImageOf(m_pPersistent->child(i));
        if (image == ImageDirty || image == ImageDirtyOpen)
            return true;
    }
    return false;
}

void CSelTree::SelectPersistentResult(uint32_t oid) {
    if (QTreeWidgetItem* item = FindChildByData(m_pPersistent, oid))
        setCurrentItem(item);
}

// The parent's own data is not compared, only that of the items below it. A null parent gives
// null, so callers can pass a fixed item that does not exist yet.
QTreeWidgetItem* CSelTree::FindChildByData(const QTreeWidgetItem* parent, uint32_t data) const {
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (DataOf(child) == data)
            return child;
        if (QTreeWidgetItem* below = FindChildByData(child, data))
            return below;
    }
    return nullptr;
}

// Null is sorted out first because the fixed pointers are null after a failed fill, and a null
// item would then pass for the bookmarks. The tests of parent below guard against the same mix-up
// for items without a parent.
CSelTree::EKind CSelTree::KindOf(const QTreeWidgetItem* item) const {
    if (!item)
        return KindNone;
    if (item == m_pBookmarks)
        return KindBookmarks;
    if (item == m_pTemplates)
        return KindTemplates;
    if (item == m_pPersistent)
        return KindPersistentRoot;
    if (item == m_pHistory)
        return KindHistoryRoot;
    const QTreeWidgetItem* parent = item->parent();
    if (parent && parent == m_pTemplates)
        return KindTemplate;
    if (parent && parent == m_pPersistent)
        return KindPersistent;
    if (parent && parent == m_pHistory)
        return KindHistory;
    return KindNone;
}

// In an empty tree both pointers are null and would compare equal, hence the first test.
bool CSelTree::IsBookmarksSelected() const {
    return m_pBookmarks && currentItem() == m_pBookmarks;
}

// The id was stored as unsigned by RebuildHistory and is cast back here, so negative values
// survive the round trip. 0 stands for "no history entry selected".
int32_t CSelTree::GetSelectedHistoryEntry() const {
    const QTreeWidgetItem* item = currentItem();
    return KindOf(item) == KindHistory ? int32_t(DataOf(item)) : 0;
}

uint32_t CSelTree::GetSelectedPersistentSelection() const {
    const QTreeWidgetItem* item = currentItem();
    return KindOf(item) == KindPersistent ? DataOf(item) : 0;
}

// Without an engine or a log file the message is dropped silently, so logging can be called in any
// state of the tree.
void CSelTree::Log(const QString& text, int line) const {
    if (CTQWinEngine* engine = m_host.Engine(); engine && engine->LogFile())
        engine->LogFile()->AddError(text, line, u"SelTree");
}
