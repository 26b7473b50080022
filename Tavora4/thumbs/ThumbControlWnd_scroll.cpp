// Scrolling by whole rows, the redraw switch and keyboard navigation.
#include "thumbs/ThumbControlWnd.h"

#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"

#include <QScrollBar>
#include <algorithm>

void CThumbControlWnd::SetScrollInfo(int maximum, int page, int position) {
    m_scrollMax = maximum;
    m_scrollPage = page;
    m_scrollPos = position;
    ApplyScrollBar();
}

void CThumbControlWnd::SetScrollPos(int position) {
    m_scrollPos = position;
    ApplyScrollBar();
}

// A bar's range ends a page before its maximum, and its position stays inside: a top row
// past the last full page shows as the last position.
void CThumbControlWnd::ApplyScrollBar() {
    if (!m_redraw)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int limit = std::max(0, ScrollLimit());
    m_settingBar = true;
    bar->setRange(0, limit);
    bar->setPageStep(std::max(1, m_scrollPage));
    bar->setValue(std::clamp(m_scrollPos, 0, limit));
    m_settingBar = false;
}

void CThumbControlWnd::OnBarValue(int value) {
    if (m_settingBar || value == std::clamp(m_scrollPos, 0, std::max(0, ScrollLimit())))
        return;
    OnVScroll(SB_THUMBPOSITION, value);
}

int CThumbControlWnd::ScrollLimit() const {
    return m_scrollMax - m_scrollPage + 1;
}

void CThumbControlWnd::scrollContentsBy(int, int) {
    // The top row moves only through the grid's own scrolling, which also sets the bar.
}

void CThumbControlWnd::OnScrollAction(int action) {
    const int code = CTQMessageTranslator::ScrollCode(action);
    if (code < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    OnVScroll(uint32_t(code), bar->sliderPosition());
    // The bar shows what the grid did, not its own step.
    bar->setSliderPosition(std::clamp(m_scrollPos, bar->minimum(), bar->maximum()));
}

void CThumbControlWnd::OnVScroll(uint32_t code, int position) {
    const int limit = ScrollLimit();
    const int page = m_scrollPage;
    int top = m_topRow;
    switch (code) {
    case SB_LINEUP:
        if (top > 0)
            --top;
        break;
    case SB_LINEDOWN:
        if (top < limit)
            ++top;
        break;
    case SB_PAGEUP:
        if (top > 0)
            top = std::max(0, top - page);
        break;
    case SB_PAGEDOWN:
        if (top < limit)
            top = std::min(limit, top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = position; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = limit; break;
    default: break;
    }
    m_topRow = top;
    SetScrollPos(m_topRow);
    Invalidate();
}

// One row per notch. A move that would show blank rows below the last one is refused, but
// one back up from there is taken: the keyboard may have left the top row past the end.
bool CThumbControlWnd::OnMouseWheel(uint32_t, int delta, const CPoint&) {
    const int rows = GetRowCount();
    const int visible = GetVisibleRowCount();
    const int step = delta / -WHEEL_DELTA;
    if (rows <= visible || step == 0)
        return true;
    const int top = m_topRow + step;
    if (top < 0 || (top + visible > rows && top > m_topRow))
        return true;
    m_topRow = top;
    SetScrollPos(m_topRow);
    Invalidate();
    return true;
}

void CThumbControlWnd::SetTopRow(int row) {
    const int rows = GetRowCount();
    const int visible = GetVisibleRowCount();
    m_topRow = std::max(0, row);
    if (m_topRow + visible >= rows)
        m_topRow = std::max(0, rows - visible);
    SetScrollPos(m_topRow);
    UpdateNow();
}

// A row above the top row comes to lie a half page down, one below the page a half page
// up from the bottom; no clamp at the end. With one visible row the row itself is the top
// row, so it is always wholly in view.
void CThumbControlWnd::EnsureVisible(int index) {
    if (index < 0 || index >= GetItemCount())
        return;
    const int row = GetRowOfIndex(index);
    const int visible = GetVisibleRowCount();
    if (row < m_topRow) {
        m_topRow = std::max(0, row - visible / 2);
    } else if (row >= m_topRow + visible) {
        m_topRow = row - visible + visible / 2;
        if (row - m_topRow >= visible)
            m_topRow = row - visible + 1;
    }
    SetScrollPos(m_topRow);
    UpdateNow();
}

void CThumbControlWnd::EnsureVisibleLater(int index) {
    const auto deferred = DeferredPaints();
    EnsureVisible(index);
}

void CThumbControlWnd::SetRedraw(bool redraw) {
    m_redraw = redraw;
    if (!redraw)
        return;
    RecalcLayout(false);
    viewport()->update();
}

int CThumbControlWnd::KeyTarget(uint32_t key, int f) const {
    const int n = GetItemCount();
    const int c = GetColumnCount();
    const int page = c * GetVisibleRowCount();
    switch (key) {
    case VK_PRIOR: return std::max(0, f - page);
    case VK_NEXT: return int(std::min<int64_t>(int64_t(f) + page, n - 1));
    case VK_END: return n - 1;
    case VK_HOME: return 0;
    case VK_LEFT: return f > 0 ? f - 1 : f;
    case VK_UP: return std::max(0, f - c);
    case VK_RIGHT: return f + 1 < n ? f + 1 : f;
    case VK_DOWN: return int64_t(f) + c < n ? f + c : n - 1;
    default: return f;
    }
}

void CThumbControlWnd::OnKeyDown(uint32_t key, uint32_t flags, bool shift) {
    if (m_items.empty())
        return;
    if (m_focusIndex < 0 || m_focusIndex >= GetItemCount()) {
        m_focusIndex = 0;
        ClearItemStates();
        ClearFocusMarks();
        SetItemSelected(0, true);
        SetFocusItem(0, true);
        EnsureVisible(0);
        return;
    }
    const int f = m_focusIndex;
    if (key == VK_TAB)
        Notify(TCN_TAB, 0);
    m_focusIndex = KeyTarget(key, f);
    m_focusIndex = AdjustFocusForKey(key);
    if (m_focusIndex != f)
        MoveFocusByKey(f, m_focusIndex, shift);
    Notify(TCN_KEYDOWN, intptr_t(int32_t(flags << 16 | (key & 0xFFFF))));
}

// With Shift the selection becomes one range from the end it had that lies away from the
// move to the new focus item.
void CThumbControlWnd::MoveFocusByKey(int f, int m, bool shift) {
    if (!shift) {
        ClearItemStates();
        ClearFocusMarks();
    } else {
        const int first = std::max(0, GetFirstSelected());
        const int last = std::max(0, GetLastSelected());
        int from = first, to = last;
        if (m < f) {
            if (m < first)
                from = m, to = last;
            else
                from = first, to = m;
        } else if (m > last) {
            from = first, to = m;
        } else {
            from = m, to = last;
        }
        ClearItemStates();
        ClearFocusMarks();
        SelectRange(from, to);
    }
    SetItemSelected(m, true);
    SetFocusItem(m, true);
    EnsureVisible(m);
}
