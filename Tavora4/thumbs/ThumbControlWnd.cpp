// The grid's life, its items, its layout and the numbers derived from it.
#include "thumbs/ThumbControlWnd.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "TQToolTip.h"
#include "TQWnd.h"

#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>

// The number is registered by name once and then kept. A parent compares incoming messages with it
// to recognise those sent by Notify.
uint32_t CThumbControlWnd::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"QDL_ThumbControl_Message"_qs);
    return message;
}

// The viewport is declared opaque, so Qt doesn't clear it first and the painting has to cover its
// whole area. Mouse tracking delivers moves without a pressed button, which hovering needs.
CThumbControlWnd::CThumbControlWnd()
    : m_bkColor(GetSysColor(COLOR_WINDOW)), m_tip(std::make_unique<CTQToolTip>()) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setRange(0, 0);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(action); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { OnBarValue(value); });
    m_input.Watch(this);
}

// A control that was never created skips OnDestroy but still frees its items.
CThumbControlWnd::~CThumbControlWnd() {
    if (m_created)
        OnDestroy();
    m_items.clear();
}

// The control is laid out by OnCreate before it is shown. If that returns -1, m_created stays
// false.
bool CThumbControlWnd::Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id) {
    CTQWnd::Place(this, style, rect, parent, id);
    if (OnCreate() == -1)
        return false;
    m_created = true;
    if (style & WS_VISIBLE)
        show();
    return true;
}

int CThumbControlWnd::OnCreate() {
    m_bkColor = GetSysColor(COLOR_WINDOW);
    m_tip->CreateInstance(0, this);
    m_tip->Activate(true, false);
    RecalcLayout(false);
    return 0;
}

void CThumbControlWnd::OnDestroy() {
    // Runs while m_created is still set, because DeleteAllItems resets the scroll bar only then.
    DeleteAllItems();
    m_tip->DestroyWindow();
    m_created = false;
}

// Without a parent the message is dropped.
void CThumbControlWnd::Notify(uint32_t code, intptr_t lParam) {
    if (QWidget* parent = parentWidget())
        KSWindowMessageEvent::Send(QPointer<QObject>(parent), Message(), code, lParam);
}

void CThumbControlWnd::Invalidate() {
    if (m_redraw)
        viewport()->update();
}

// Paints at once unless paints are deferred; then it queues an update, which Qt can merge with
// others. With redraw off it does nothing.
void CThumbControlWnd::UpdateNow() {
    if (!m_redraw)
        return;
    if (m_deferPaints)
        viewport()->update();
    else
        viewport()->repaint();
}

void CThumbControlWnd::SetDocument(TQDatabaseDocument* document) {
    m_document = document;
}

void CThumbControlWnd::SetBkColor(COLORREF colour) {
    m_bkColor = colour;
    Invalidate();
}

// The items get the size too, because RecalcLayout(false) derives the cell from them and would
// otherwise undo the change.
void CThumbControlWnd::SetItemSize(const CSize& size) {
    m_cellWidth = size.cx;
    m_cellHeight = size.cy;
    for (const auto& item : m_items)
        item->SetSize(size);
    Invalidate();
}

void CThumbControlWnd::SetItemSpacing(const CSize& spacing) {
    m_hSpacing = spacing.cx;
    m_vSpacing = spacing.cy;
    Invalidate();
}

bool CThumbControlWnd::GetToolTipText(int, QString&) {
    return false;
}

int CThumbControlWnd::GetDisplaySettingsIndex() {
    return 0;
}

bool CThumbControlWnd::BeginDrag() {
    return false;
}

int CThumbControlWnd::AdjustFocusForKey(uint32_t) {
    return m_focusIndex;
}

// Sends no messages to the parent, unlike DeleteItems.
void CThumbControlWnd::DeleteAllItems() {
    m_items.clear();
    if (m_created)
        SetScrollInfo(0, m_scrollPage, 0);
    m_topRow = 0;
    m_focusIndex = -1;
}

int CThumbControlWnd::AddItem(std::unique_ptr<CThumbItem> item) {
    const int index = GetItemCount();
    return InsertItem(index, std::move(item)) ? index : -1;
}

// An index equal to the count appends. The layout keeps the cell size, so a larger item doesn't
// widen the grid here.
bool CThumbControlWnd::InsertItem(int index, std::unique_ptr<CThumbItem> item) {
    if (!item || index < 0 || index > GetItemCount())
        return false;
    try {
        m_items.insert(m_items.begin() + index, std::move(item));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RecalcLayout(true);
    return true;
}

bool CThumbControlWnd::DeleteItem(int index) {
    return DeleteItems({index});
}

// Takes indexes in any order, with duplicates or out of range. For A B C D E and {3, 1, 3, 9}, the
// list becomes {1, 3}, A C E remain and the focus goes to C at 1.
bool CThumbControlWnd::DeleteItems(std::vector<int> indexes) {
    const int count = GetItemCount();
    std::erase_if(indexes, [count](int i) { return i < 0 || i >= count; });
    if (indexes.empty())
        return false;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // One pass takes the items out of the list; they live until their messages are sent.
    std::vector<std::unique_ptr<CThumbItem>> removed;
    // With the room reserved, the pass below doesn't allocate and can't stop halfway with emptied
    // slots in the list.
    removed.reserve(indexes.size());
    size_t next = 0, kept = size_t(indexes.front());
    for (size_t i = kept; i < m_items.size(); ++i) {
        if (next < indexes.size() && size_t(indexes[next]) == i) {
            removed.push_back(std::move(m_items[i]));
            ++next;
        } else {
            m_items[kept++] = std::move(m_items[i]);
        }
    }
    m_items.resize(kept);
    // Messages go from the highest index down, so a parent that keeps its own list can remove the
    // entries one by one: taking out 1 first would make 3 point at the wrong entry.
    for (size_t k = removed.size(); k-- > 0;) {
        Notify(TCN_DELETING, reinterpret_cast<intptr_t>(removed[k].get()));
        removed[k].reset();
        Notify(TCN_DELETED, indexes[k]);
    }
    const int lowest = indexes.front();
    // The focus takes the lowest freed position, or the last item if the tail was deleted.
    const int focus = lowest < GetItemCount() ? lowest : GetItemCount() - 1;
    if (focus >= 0) {
        SetFocusItem(focus, true);
        EnsureVisible(focus);
    }
    // With redraw off the layout is left to a later call, which spares the work during a series of
    // changes.
    if (m_redraw)
        RecalcLayout(true);
    return true;
}

CThumbItem* CThumbControlWnd::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].get() : nullptr;
}

// The stored index can lie past the end once items are gone, so it is checked here and reported as
// -1.
int CThumbControlWnd::GetFocusIndex() const {
    return m_focusIndex >= 0 && m_focusIndex < GetItemCount() ? m_focusIndex : -1;
}

// Each column needs its cell plus one gap, and one more gap stands at the left. With cells of 150
// and gaps of 10, a width of 800 holds 4 columns and 810 holds 5.
int CThumbControlWnd::GetColumnCount() const {
    const int columns =
        (viewport()->width() - m_hSpacing) / std::max(1, m_cellWidth + m_hSpacing);
    return std::max(1, columns);
}

// Counts whole rows only, and at least one.
int CThumbControlWnd::GetVisibleRowCount() const {
    return std::max(1, viewport()->height() / std::max(1, m_cellHeight + m_vSpacing));
}

// Rounds up: 10 items in 4 columns need 3 rows. The sum is made in 64 bits so that it can't
// overflow, and an empty list still counts one row.
int CThumbControlWnd::GetRowCount() const {
    const int columns = GetColumnCount();
    return std::max(1, int((int64_t(GetItemCount()) + columns - 1) / columns));
}

// An index out of range gives the last row.
int CThumbControlWnd::GetRowOfIndex(int index) const {
    if (index >= 0 && index < GetItemCount())
        return index / GetColumnCount();
    return std::max(0, GetRowCount() - 1);
}

// The rectangle is relative to the view, so rows above the top row get negative positions. With 4
// columns, cells of 150 by 120, gaps of 10 and top row 1, index 6 starts at 330, 10.
CRect CThumbControlWnd::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount())
        return {};
    const int columns = GetColumnCount();
    CRect rect;
    rect.left = m_hSpacing + (index % columns) * (m_cellWidth + m_hSpacing);
    rect.top = m_vSpacing + (GetRowOfIndex(index) - m_topRow) * (m_cellHeight + m_vSpacing);
    rect.right = rect.left + m_cellWidth;
    rect.bottom = rect.top + m_cellHeight;
    return rect;
}

CRect CThumbControlWnd::GetItemRect(const CThumbItem* item) const {
    return GetItemRect(FindItem(item));
}

// Compares addresses without touching the item, in a walk over the list.
int CThumbControlWnd::FindItem(const CThumbItem* item) const {
    if (!item)
        return -1;
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [item](const auto& own) { return own.get() == item; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

// A row cut off at the bottom doesn't count as visible.
bool CThumbControlWnd::IsItemVisible(int index) {
    if (index < 0 || index >= GetItemCount())
        return false;
    const int row = GetRowOfIndex(index);
    return m_topRow <= row && row < m_topRow + GetVisibleRowCount();
}

int CThumbControlWnd::FirstVisibleIndex() const {
    const int64_t first = int64_t(GetColumnCount()) * m_topRow;
    return int(std::min<int64_t>(first, GetItemCount()));
}

// Without keepSizes the cell becomes the greatest width by the greatest height, which may come
// from different items, and each item is then set to it.
void CThumbControlWnd::RecalcLayout(bool keepSizes) {
    if (!keepSizes) {
        m_cellWidth = 0;
        m_cellHeight = 0;
        for (const auto& item : m_items) {
            m_cellWidth = std::max(m_cellWidth, item->GetWidth());
            m_cellHeight = std::max(m_cellHeight, item->GetHeight());
        }
        for (const auto& item : m_items)
            item->SetSize({m_cellWidth, m_cellHeight});
    }
    const int visible = GetVisibleRowCount();
    // The first item of the top row under the columns of the last layout stays on top.
    const int64_t formerFirst = int64_t(m_layoutColumns) * m_topRow;
    m_layoutColumns = GetColumnCount();
    if (m_items.empty()) {
        SetScrollInfo(0, visible, 0);
        return;
    }
    const int rows = GetRowCount();
    const int first = int(std::min<int64_t>(formerFirst, GetItemCount() - 1));
    // From 4 columns to 6 with top row 5, the first item was 20, so the top row becomes 3. The
    // check below then pulls it back so that the last page is filled: 10 rows with 4 visible allow
    // at most 6.
    m_topRow = GetRowOfIndex(first);
    if (m_topRow + visible >= rows)
        m_topRow = std::max(0, rows - visible);
    SetScrollInfo(std::max(0, rows - 1), visible, m_topRow);
}

// The focus is brought into view after the layout, since its row depends on the new number of
// columns.
void CThumbControlWnd::OnSize() {
    RecalcLayout(false);
    if (m_focusIndex >= 0)
        EnsureVisible(m_focusIndex);
}
