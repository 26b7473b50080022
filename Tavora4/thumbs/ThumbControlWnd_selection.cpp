// The selection model, the mouse and the rubber band.
#include "thumbs/ThumbControlWnd.h"

#include "TQGUIWinDefs.h"
#include "TQToolTip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QRubberBand>
#include <algorithm>
#include <cstdlib>

namespace {

// Notifications carry the item's address as an integer; 0 in its place stands for no item.
intptr_t ItemParam(const CThumbItem* item) {
    return reinterpret_cast<intptr_t>(item);
}

} // namespace

// An index that GetItem finds no item for counts as not selected.
bool CThumbControlWnd::IsSelected(int index) const {
    const CThumbItem* item = GetItem(index);
    return item && (item->GetItemInfo().state & TIS_SELECTED);
}

// The whole state word is replaced, so a focus mark is lost even when the item stays selected: 6
// becomes 2. Callers that want the mark call SetFocusItem afterwards.
void CThumbControlWnd::SetItemSelected(int index, bool select) {
    CThumbItem* item = GetItem(index);
    if (!item)
        return;
    const bool was = item->GetItemInfo().state & TIS_SELECTED;
    WriteState(index, select ? TIS_SELECTED : TIS_NORMAL);
    if (!was)
        Notify(TCN_STATECHANGED, ItemParam(item));
}

// The one place here that changes the selected bit. It indexes m_items unchecked, so the caller
// must pass a valid index. SelectionChanged is called only when the bit flips: 2 to 6 is silent, 6
// to 1 reports false.
void CThumbControlWnd::WriteState(int index, int32_t state) {
    int32_t& word = m_items[size_t(index)]->GetItemInfo().state;
    const bool was = word & TIS_SELECTED;
    word = state;
    if (was != ((state & TIS_SELECTED) != 0))
        SelectionChanged(index, !was);
}

// WriteState calls this after the new word is stored, so the item already shows its new state.
void CThumbControlWnd::SelectionChanged(int, bool) {}

// Adds or removes just the mark and leaves the selected bit alone. The marks of other items stay,
// so callers that want a single mark clear the old ones first.
void CThumbControlWnd::SetFocusItem(int index, bool focus) {
    CThumbItem* item = GetItem(index);
    if (!item)
        return;
    SThumbItemInfo& info = item->GetItemInfo();
    const bool had = info.state & TIS_FOCUSED;
    if (focus) {
        info.state |= TIS_FOCUSED;
        m_focusIndex = index;
    } else {
        info.state &= ~TIS_FOCUSED;
        m_focusIndex = -1;
    }
    if (!had) {
        Notify(TCN_FOCUSCHANGED, ItemParam(item));
        Invalidate();
    }
}

// Resets marked and selected items to normal but leaves m_focusIndex as it was. info is a
// reference into the item, so after the first write the second test sees the new word, and an item
// at 6 is notified once, not twice.
void CThumbControlWnd::ClearItemStates() {
    for (size_t i = 0; i < m_items.size(); ++i) {
        CThumbItem* item = m_items[i].get();
        const SThumbItemInfo& info = item->GetItemInfo();
        if (info.state & TIS_FOCUSED) {
            WriteState(int(i), TIS_NORMAL);
            Notify(TCN_STATECHANGED, ItemParam(item));
        }
        if (info.state & TIS_SELECTED) {
            WriteState(int(i), TIS_NORMAL);
            Notify(TCN_STATECHANGED, ItemParam(item));
        }
    }
    Notify(TCN_FOCUSCHANGED, 0);
    Invalidate();
}

// Takes the marks away without touching the selection or m_focusIndex; the selected bit does not
// change, so SelectionChanged is not needed.
void CThumbControlWnd::ClearFocusMarks() {
    for (size_t i = 0; i < m_items.size(); ++i) {
        SThumbItemInfo& info = m_items[i]->GetItemInfo();
        if (info.state & TIS_FOCUSED) {
            info.state &= ~TIS_FOCUSED;
            Notify(TCN_STATECHANGED, ItemParam(m_items[i].get()));
        }
    }
    Invalidate();
}

// Whole words are written, so the focus marks go too: 6 becomes 1, and 5, a normal item with the
// mark, becomes 2.
void CThumbControlWnd::InvertSelection() {
    for (size_t i = 0; i < m_items.size(); ++i) {
        WriteState(int(i), (m_items[i]->GetItemInfo().state & TIS_SELECTED) ? TIS_NORMAL : TIS_SELECTED);
        Notify(TCN_STATECHANGED, ItemParam(m_items[i].get()));
    }
    Invalidate();
}

// Both ends are included, and a from above to selects nothing, so callers order the ends.
void CThumbControlWnd::SelectRange(int from, int to) {
    for (int j = from; j <= to; ++j)
        SetItemSelected(j, true);
}

int CThumbControlWnd::GetFirstSelected() const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsSelected(i))
            return i;
    return -1;
}

int CThumbControlWnd::GetLastSelected() const {
    // The test comes before the decrement: the walk starts at the last index, ends at 0 and is
    // skipped for an empty grid.
    for (int i = GetItemCount(); i-- > 0;)
        if (IsSelected(i))
            return i;
    return -1;
}

void CThumbControlWnd::GetSelectedIndices(std::vector<int>& indices) const {
    indices.clear();
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsSelected(i))
            indices.push_back(i);
}

void CThumbControlWnd::GetSelectedItems(std::vector<CThumbItem*>& items) const {
    items.clear();
    for (const auto& item : m_items)
        if (item->GetItemInfo().state & TIS_SELECTED)
            items.push_back(item.get());
}

// Stops at the second selected item, so count is 0, 1 or 2, where 2 means more than one.
void CThumbControlWnd::CountSelected(int& count) const {
    count = 0;
    for (const auto& item : m_items)
        if ((item->GetItemInfo().state & TIS_SELECTED) && ++count > 1)
            return;
}

void CThumbControlWnd::TakeFocus() {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

// The item under the point sees the message first. Its index, or -1 off the items (or when
// the hook took the item away).
int CThumbControlWnd::CallHook(Hook hook, uint32_t flags, const CPoint& point) {
    CPoint at;
    const int i = HitTest(point, &at);
    if (i < 0)
        return -1;
    Guarded(__LINE__, [&] { (m_items[size_t(i)].get()->*hook)(flags, at); });
    return i < GetItemCount() ? i : -1;
}

void CThumbControlWnd::OnLButtonDown(uint32_t flags, const CPoint& point) {
    TakeFocus();
    // OnMouseMove measures from this point whether the pointer has moved far enough for a drag.
    m_lastPress = point;
    const int i = CallHook(&CThumbItem::OnLButtonDown, flags, point);
    const bool ctrl = flags & MK_CONTROL;
    if (i >= 0 && ctrl) {
        const bool was = IsSelected(i);
        ClearFocusMarks();
        // The mark has to come after this call, which overwrites the word. A selected item at 6
        // goes to 2, then 1, then 5: deselected, yet carrying the focus.
        SetItemSelected(i, !was);
        SetFocusItem(i, true);
        m_focusIndex = i;
    } else if (i >= 0 && (flags & MK_SHIFT)) {
        ExtendByShiftClick(i);
    } else if (i >= 0) {
        // A click in the selection keeps it for a drag; the release reduces it.
        if (!IsSelected(i)) {
            ClearItemStates();
            SetItemSelected(i, true);
            SetFocusItem(i, true);
        }
        // Set for an already selected item too, because OnMouseMove starts a drag only with a
        // focus index of 0 or more.
        m_focusIndex = i;
    } else {
        if (!ctrl) {
            ClearItemStates();
            ClearFocusMarks();
        }
        StartBand(point);
    }
    Invalidate();
    UpdateNow();
}

// The range runs from the anchor, which stays the focus index for the next Shift click
// while the focus mark sits on the clicked item.
void CThumbControlWnd::ExtendByShiftClick(int i) {
    // With no focus index the range starts at item 0, and an index past the end falls back to the
    // last item. With anchor 3, a click on 7 selects 3 to 7, and a following Shift click on 1
    // selects 1 to 3.
    const int anchor = std::min(m_focusIndex < 0 ? 0 : m_focusIndex, GetItemCount() - 1);
    ClearItemStates();
    SelectRange(std::min(anchor, i), std::max(anchor, i));
    SetItemSelected(i, true);
    SetFocusItem(i, true);
    // SetFocusItem has just moved the index to the clicked item, so the anchor is put back.
    m_focusIndex = anchor;
}

void CThumbControlWnd::OnLButtonUp(uint32_t flags, const CPoint& point) {
    // A release that ends a band returns before the item hook, so an item under the pointer does
    // not see it.
    if (m_band) {
        EndBand(true);
        return;
    }
    const int i = CallHook(&CThumbItem::OnLButtonUp, flags, point);
    if (i >= 0 && !(flags & (MK_CONTROL | MK_SHIFT)) && IsSelected(i))
        ReduceSelectionOnRelease(i);
}

void CThumbControlWnd::ReduceSelectionOnRelease(int i) {
    int selected = 0;
    CountSelected(selected);
    // The caller has found i selected, so a count other than 1 means that other items are selected
    // as well.
    if (selected != 1) {
        ClearItemStates();
        ClearFocusMarks();
        SetItemSelected(i, true);
        SetFocusItem(i, true);
    } else if (m_focusIndex != i) {
        ClearFocusMarks();
        SetFocusItem(i, true);
    }
}

void CThumbControlWnd::OnLButtonDblClk(uint32_t flags, const CPoint& point) {
    TakeFocus();
    if (CallHook(&CThumbItem::OnLButtonDblClk, flags, point) < 0)
        return;
    // Ctrl is tested first and wins when both keys are down.
    if (flags & MK_CONTROL)
        Notify(TCN_DBLCLK_CTRL, 0);
    else if (flags & MK_SHIFT)
        Notify(TCN_DBLCLK_SHIFT, 0);
    else
        Notify(TCN_DBLCLK, 0);
}

void CThumbControlWnd::OnMouseMove(uint32_t flags, const CPoint& point) {
    m_tip->Activate(true, false);
    // The band goes first, so a stale focus index cannot start a drag while a band is open.
    if (m_band) {
        MoveBand(point);
        return;
    }
    // One pixel of jitter is ignored: after a press at 10,10 a move to 11,11 does nothing, one to
    // 12,10 begins the drag.
    const bool away = std::abs(point.x - m_lastPress.x) > 1 || std::abs(point.y - m_lastPress.y) > 1;
    if (m_focusIndex >= 0 && (flags & MK_LBUTTON) && away)
        BeginDrag();
}

void CThumbControlWnd::OnRButtonDown(uint32_t flags, const CPoint& point) {
    TakeFocus();
    m_lastPress = point;
    const int i = CallHook(&CThumbItem::OnRButtonDown, flags, point);
    m_rightPressOnItem = i >= 0;
    if (i < 0)
        return;
    // A right click inside the selection keeps all of it for the menu; one on an unselected item
    // replaces it.
    if (!IsSelected(i))
        ClearItemStates();
    SetItemSelected(i, true);
    SetFocusItem(i, true);
    m_focusIndex = i;
    SendContextMenu(point);
}

void CThumbControlWnd::SendContextMenu(const CPoint& point) {
    const QPoint global = viewport()->mapToGlobal(point.ToQPoint());
    // The point is in viewport coordinates, while the event goes to this widget, so the position
    // is converted by way of the screen. sendEvent returns after delivery, which lets the event
    // live on the stack.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, mapFromGlobal(global), global,
                           QApplication::keyboardModifiers());
    QCoreApplication::sendEvent(this, &menu);
}

void CThumbControlWnd::OnRButtonUp(uint32_t flags, const CPoint& point) {
    CallHook(&CThumbItem::OnRButtonUp, flags, point);
}

void CThumbControlWnd::OnRButtonDblClk(uint32_t flags, const CPoint& point) {
    TakeFocus();
    CallHook(&CThumbItem::OnRButtonDblClk, flags, point);
}

void CThumbControlWnd::OnMButtonDown(uint32_t flags, const CPoint& point) {
    TakeFocus();
    CallHook(&CThumbItem::OnMButtonDown, flags, point);
}

void CThumbControlWnd::OnMButtonUp(uint32_t flags, const CPoint& point) {
    TakeFocus();
    CallHook(&CThumbItem::OnMButtonUp, flags, point);
}

void CThumbControlWnd::OnMButtonDblClk(uint32_t flags, const CPoint& point) {
    CallHook(&CThumbItem::OnMButtonDblClk, flags, point);
}

void CThumbControlWnd::StartBand(const CPoint& point) {
    m_band = std::make_unique<QRubberBand>(QRubberBand::Rectangle, viewport());
    m_bandOrigin = point;
    // The rectangle starts empty at the press, in the viewport's coordinates like the band, its
    // child.
    m_bandRect = {point.x, point.y, point.x, point.y};
    m_bandMoved = false;
    m_band->setGeometry(m_bandRect.ToQRect());
    m_band->show();
}

void CThumbControlWnd::MoveBand(const CPoint& point) {
    // Keeps the corners ordered whichever way the pointer goes: origin 50,40 and pointer 20,90
    // give 20,40,50,90.
    m_bandRect = {std::min(m_bandOrigin.x, point.x), std::min(m_bandOrigin.y, point.y),
                  std::max(m_bandOrigin.x, point.x), std::max(m_bandOrigin.y, point.y)};
    // Once set it stays set, so a band dragged out and back to its origin still counts as moved.
    m_bandMoved = m_bandMoved || !(point == m_bandOrigin);
    m_band->setGeometry(m_bandRect.ToQRect());
}

// A band that was never dragged, or was cancelled, takes nothing.
void CThumbControlWnd::EndBand(bool take) {
    if (!m_band)
        return;
    // The band is gone before the capture sends notifications; m_bandRect still holds its last
    // rectangle.
    m_band.reset();
    if (take && m_bandMoved)
        CaptureBand(m_bandRect);
    Invalidate();
    UpdateNow();
}

// Ctrl at the press kept the selection, so the captured items add to it.
void CThumbControlWnd::CaptureBand(const CRect& rect) {
    std::vector<int> captured;
    ItemIndicesInRect(rect, captured);
    if (captured.empty())
        return;
    for (const int i : captured) {
        // Each item is looked up again, since Notify runs between the steps and WriteState does
        // not check its index.
        if (CThumbItem* item = GetItem(i)) {
            WriteState(i, TIS_SELECTED);
            Notify(TCN_STATECHANGED, ItemParam(item));
        }
    }
    const int last = captured.back();
    if (CThumbItem* item = GetItem(last)) {
        // The last captured item ends at 6 and becomes the anchor of the next Shift click. Its
        // selected bit is already set, so SelectionChanged is not called a second time.
        WriteState(last, TIS_SELECTED | TIS_FOCUSED);
        Notify(TCN_FOCUSCHANGED, ItemParam(item));
        m_focusIndex = last;
    }
}
