// The document's hints and the engine's notifications, the gathered removals and the
// index of the items by file.
#include "thumbs/ThumbControlEx.h"

#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/RessourceCache.h"
#include "shell/SettingsData.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/ThumbCache.h"

#include <QMetaObject>

void CThumbControlEx::OnEngineEvent(intptr_t code, const SThumbEngineEvent* event) {
    switch (code) {
    case HintEngineEvent:
        if (event)
            OnDatabaseEvent(*event);
        break;
    case HintSettingsChanged:
        SetBkColor(TIIconResources().ThCtrlBkColor);
        ClearCache();
        RepaintAll();
        break;
    case HintReopened:
        ClearCache();
        RepaintAll();
        break;
    // Removals gathered during the batch are applied here in one pass.
    case HintBatchEnds: Flush(); break;
    default: break;
    }
}

void CThumbControlEx::OnDatabaseEvent(const SThumbEngineEvent& event) {
    if (event.Major == CTQWinEngine::CBPropDBChanged) {
        // Here the file id lies behind the pointer in Data2, while the object events below carry
        // it in Data1. A null pointer or an id of 0 is ignored. The cached thumbnail stays; only
        // the item's data goes stale.
        const auto* file = reinterpret_cast<const uint32_t*>(event.Data2);
        if (file && *file != 0)
            OnFileChanged(*file, false);
        return;
    }
    if (event.Major != CTQWinEngine::CBObjectChanged)
        return;
    switch (event.Minor) {
    case CTQWinEngine::CBFileRemoved: GatherRemoval(event.Data1); break;
    case CTQWinEngine::CBFileMoved: {
        // A move takes the file in Data1 out of the grid, and a second one if Data2 points to a
        // nonzero id.
        GatherRemoval(event.Data1);
        const auto* other = reinterpret_cast<const uint32_t*>(event.Data2);
        if (other && *other != 0)
            GatherRemoval(*other);
        break;
    }
    case CTQWinEngine::CBFileChanged:
    case CTQWinEngine::CBFileTransformChanged:
    case CTQWinEngine::CBXMPChanged:
    case CTQWinEngine::CBFTIChanged:
    case CTQWinEngine::CBPropRowChanged: OnFileChanged(event.Data1, true); break;
    case CTQWinEngine::CBFileRenamed: OnFileRenamed(event.Data1); break;
    case CTQWinEngine::CBGroupAdded:
    case CTQWinEngine::CBGroupRemoved: OnCategoriesAddedOrRemoved(); break;
    case CTQWinEngine::CBGroupChanged: OnCategoryChanged(event.Data1); break;
    default: break;
    }
}

// A file that is not shown changes only the cache.
void CThumbControlEx::GatherRemoval(uint32_t file) {
    m_cache->Remove(file);
    const int32_t slot = m_index.FindSlot(file);
    if (slot < 0)
        return;
    // The slot keeps its position for now: Flush still turns it into an index and only then
    // removes it.
    m_index.Take(slot);
    m_pending.push_back(slot);
    PostFlush();
}

// Outside a batch the pass runs when the event loop comes back, unless something asks the
// control first.
void CThumbControlEx::PostFlush() {
    // One posted call serves all removals gathered before it runs.
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    // With the control as context object, Qt drops the queued call if the control is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before flushing, so that a removal gathered during the pass can post a new
            // call. With redraw off the pass is skipped and the slots wait for the next Flush.
            m_flushPosted = false;
            if (GetRedraw())
                Flush();
        },
        Qt::QueuedConnection);
}

// Deleting cells can lead back into methods that flush, so m_flushing turns such nested calls into
// no-ops.
void CThumbControlEx::Flush() {
    if (m_pending.empty() || m_flushing)
        return;
    m_flushing = true;
    std::vector<int32_t> taken;
    // The swap leaves m_pending empty, so slots gathered from here on belong to the next pass.
    taken.swap(m_pending);
    std::vector<int> indexes;
    indexes.reserve(taken.size());
    // Slots become indexes while the index still holds them. With B and D gathered from A B C D
    // the result is 1 and 3, both counted in the old list, and the grid gets them in one call.
    for (const int32_t slot : taken)
        indexes.push_back(m_index.IndexOfSlot(slot));
    // The index answers for the list without them while the grid reports each deletion.
    m_index.Remove(taken);
    {
        const auto deferred = DeferredPaints();
        if (CThumbControlWnd::DeleteItems(std::move(indexes))) {
            // During a drag the view stays where it is, so the cells do not jump under the cursor.
            if (!m_dragging)
                CThumbControlWnd::EnsureVisible(IndexOf(GetFocusedFile()));
            RepaintAll();
        }
    }
    m_flushing = false;
}

// Lets const queries bring the list up to date before they answer. The cast requires that the
// control itself was not created const.
void CThumbControlEx::FlushQuietly() const {
    if (!m_pending.empty())
        const_cast<CThumbControlEx*>(this)->Flush();
}

// Numbers the slots anew in list order. Slots still in m_pending would then mean other items, so
// MoveFiles and InsertItem flush before they get here.
void CThumbControlEx::RebuildIndex() {
    m_index.Clear();
    m_index.Reserve(Items().size());
    for (const auto& item : Items())
        AppendToIndex(*item);
}

// A cell may come in selected.
void CThumbControlEx::AppendToIndex(const CThumbItem& item) {
    // The slot count before appending is the number the new entry gets.
    const int32_t slot = int32_t(m_index.Slots());
    // The cast relies on InsertItem, which refuses an item that is not a CTIIcon.
    m_index.Append(static_cast<const CTIIcon&>(item).GetFile());
    m_index.Select(slot, (item.GetItemInfo().state & TIS_SELECTED) != 0);
}

// The grid reports a list position, but the index keeps its selection by slot, so the position is
// translated first.
void CThumbControlEx::SelectionChanged(int index, bool selected) {
    m_index.Select(m_index.SlotOfIndex(index), selected);
}

void CThumbControlEx::OnFileChanged(uint32_t file, bool dropThumb) {
    const int index = IndexOf(file);
    if (index < 0)
        return;
    if (dropThumb)
        m_cache->Remove(file);
    static_cast<CTIIcon*>(CThumbControlWnd::GetItem(index))->SetDataStale();
    InvalidateItem(index);
}

void CThumbControlEx::OnFileRenamed(uint32_t file) {
    const int index = IndexOf(file);
    if (index < 0)
        return;
    static_cast<CTIIcon*>(CThumbControlWnd::GetItem(index))->ReloadFile();
    if (IsItemVisible(index))
        InvalidateItem(index);
}

void CThumbControlEx::OnCategoriesAddedOrRemoved() {
    if (!TIIconSettings().ShowColorCoding)
        return;
    for (const auto& item : Items())
        static_cast<CTIIcon&>(*item).UpdateColorCoding(0);
    RepaintAll();
}

void CThumbControlEx::OnCategoryChanged(uint32_t category) {
    if (!TIIconSettings().ShowColorCoding || !m_engine)
        return;
    CTQGroup group;
    if (m_engine->GetGroup(category, group) != TQErr::Ok || Items().empty())
        return;
    // All cells are marked stale, without working out which files belong to the category.
    for (const auto& item : Items())
        static_cast<CTIIcon&>(*item).SetDataStale();
    RepaintAll();
}

void CThumbControlEx::RepaintAll() {
    // EndDrag clears the flag, and the repaint skipped here is made up for after the drag.
    if (!m_dragging)
        Invalidate();
}

void CThumbControlEx::InvalidateItem(int index) {
    const QRect cell = CThumbControlWnd::GetItemRect(index).ToQRect();
    if (GetRedraw() && cell.intersects(viewport()->rect()))
        viewport()->update(cell);
}

void CThumbControlEx::DeleteAllItems() {
    // The pending slots refer to the index cleared next, so they go first. A flush already posted
    // then finds nothing to do.
    m_pending.clear();
    m_index.Clear();
    CThumbControlWnd::DeleteAllItems();
}

// Only database cells belong in the list.
int CThumbControlEx::AddItem(std::unique_ptr<CThumbItem> item) {
    // Pending removals must go before the count is read, or the new item's index would lie past
    // the end of the list.
    Flush();
    const int count = CThumbControlWnd::GetItemCount();
    return InsertItem(count, std::move(item)) ? count : -1;
}

bool CThumbControlEx::InsertItem(int index, std::unique_ptr<CThumbItem> item) {
    Flush();
    // The plain pointer is taken before ownership moves on and stays usable once the list holds
    // the item. A null item gives a null pointer here and is refused.
    const auto* icon = dynamic_cast<const CTIIcon*>(item.get());
    // Has to be worked out before the base class inserts, which raises the count.
    const bool last = index == CThumbControlWnd::GetItemCount();
    if (!icon || !CThumbControlWnd::InsertItem(index, std::move(item)))
        return false;
    // A cell of another size has every cell measured again.
    if (icon->GetWidth() != GetItemSize().cx || icon->GetHeight() != GetItemSize().cy)
        CThumbControlWnd::RecalcLayout(false);
    // An item at the end needs one new entry; one inserted earlier shifts those behind it, so the
    // index is built again.
    if (last)
        AppendToIndex(*icon);
    else
        RebuildIndex();
    return true;
}

bool CThumbControlEx::DeleteItem(int index) {
    Flush();
    const int32_t slot = m_index.SlotOfIndex(index);
    if (slot < 0)
        return false;
    // As in Flush, the index drops the entry first, so it already answers for the shorter list
    // while the grid deletes the cell.
    m_index.Remove({slot});
    return CThumbControlWnd::DeleteItems({index});
}

void CThumbControlEx::RecalcLayout(bool keepSizes) {
    Flush();
    // A request to measure again is dropped when the sampled cells already fit. InsertItem calls
    // the base class directly, because an odd-sized cell outside the shown range would go
    // unnoticed here.
    CThumbControlWnd::RecalcLayout(keepSizes || CellsKeepTheirSize());
}

// The cells of a list share one layout and grow only while they are drawn, so a grid whose
// shown cells all have the cell size has it everywhere; measuring a million cells again
// would change nothing.
bool CThumbControlEx::CellsKeepTheirSize() const {
    const int count = CThumbControlWnd::GetItemCount();
    // An empty list has no cell to judge by, so the base class does the full layout.
    if (count == 0)
        return false;
    const CSize cell = GetItemSize();
    const auto [first, end] = ShownRange();
    auto sized = [&cell](const CThumbItem* item) {
        return item->GetWidth() == cell.cx && item->GetHeight() == cell.cy;
    };
    // The first cell is checked as well, which leaves one sample even if the shown range is empty.
    if (!sized(CThumbControlWnd::GetItem(0)))
        return false;
    for (int i = first; i < end; ++i) {
        if (!sized(CThumbControlWnd::GetItem(i)))
            return false;
    }
    return true;
}

// Flushing first, here and in the overrides below, makes the base class work on a list without the
// gathered items.
void CThumbControlEx::ClearItemStates() {
    Flush();
    CThumbControlWnd::ClearItemStates();
}

void CThumbControlEx::ClearFocusMarks() {
    Flush();
    CThumbControlWnd::ClearFocusMarks();
}

// The index counts in the list as it is after the flush, so a caller must not use one obtained
// before removals were gathered.
void CThumbControlEx::SetItemSelected(int index, bool select) {
    Flush();
    CThumbControlWnd::SetItemSelected(index, select);
}

void CThumbControlEx::EnsureVisible(int index) {
    Flush();
    CThumbControlWnd::EnsureVisible(index);
}
