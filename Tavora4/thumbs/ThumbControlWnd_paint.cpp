// Painting, hit testing, the tool tip and the way Qt's events reach the grid's handlers.
#include "thumbs/ThumbControlWnd.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"
#include "TQToolTip.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>

namespace {

const char16_t kSource[] = u"ThumbControlWnd";

// Half-open like a Windows rectangle: the right and bottom edges lie outside. A cell of width 100
// at x 4 takes 4 to 103, and 104 is already the gap.
bool Contains(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// The line is the caller's, so the log names the place of the call and not this handler. Nothing
// thrown leaves here, so a caller's clean-up after the call still runs.
void CThumbControlWnd::Guarded(int line, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, kSource);
    } catch (...) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"...", line, kSource);
    }
}

void CThumbControlWnd::paintEvent(QPaintEvent*) {
    // In a scroll area the paint event belongs to the viewport, so the painter must open on that
    // and not on the grid itself.
    QPainter painter(viewport());
    OnPaint(painter);
}

// The whole visible rows and the partly visible one below them. An item that grew while
// it drew has the cells measured again and everything painted once more.
void CThumbControlWnd::OnPaint(QPainter& painter) {
    painter.fillRect(viewport()->rect(), QColorOf(m_bkColor));
    const int columns = GetColumnCount();
    const int visible = GetVisibleRowCount();
    int column = 0, row = 0;
    int32_t widest = 0, tallest = 0;
    // The test row <= visible lets in one row more than the whole ones. With 3 columns and 2 whole
    // rows, at most 9 items are drawn.
    for (int i = FirstVisibleIndex(); i < GetItemCount() && row <= visible; ++i) {
        CThumbItem* item = m_items[size_t(i)].get();
        // With spacing 4 and cells 100 wide, column 2 starts at 4 + 2 * 104 = 212. HitTest repeats
        // this arithmetic, so the two must change together.
        const int32_t x = m_hSpacing + column * (m_cellWidth + m_hSpacing);
        const int32_t y = m_vSpacing + row * (m_cellHeight + m_vSpacing);
        // Whatever pen, clip or transform an item sets is undone before the next one draws, also
        // when Draw threw, since Guarded returns normally.
        painter.save();
        Guarded(__LINE__, [&] { item->Draw(x, y, &painter); });
        painter.restore();
        // The size is read after Draw, because drawing is what may have changed it.
        widest = std::max(widest, item->GetWidth());
        tallest = std::max(tallest, item->GetHeight());
        if (++column >= columns) {
            column = 0;
            ++row;
        }
    }
    // An item exactly as large as the cell asks for nothing, so the repainting stops once the
    // cells hold the largest item. The new paint is queued, as this one is still running.
    if (widest > m_cellWidth || tallest > m_cellHeight) {
        RecalcLayout(false);
        Invalidate();
    }
}

int CThumbControlWnd::HitTest(const CPoint& point, CPoint* itemPoint) const {
    return HitTest(point, itemPoint, nullptr);
}

int CThumbControlWnd::HitTest(const CPoint& point, CPoint* itemPoint, CThumbItem** found) const {
    if (found)
        *found = nullptr;
    // Without this test a point below the client area could still hit the hidden part of the last,
    // partly visible row. On a miss itemPoint keeps its old value, while found is already null.
    if (!Contains(CRect::FromQRect(viewport()->rect()), point))
        return -1;
    const int columns = GetColumnCount();
    const int visible = GetVisibleRowCount();
    int column = 0, row = 0;
    for (int i = FirstVisibleIndex(); i < GetItemCount() && row <= visible; ++i) {
        CThumbItem* item = m_items[size_t(i)].get();
        const int32_t w = item->GetWidth(), h = item->GetHeight();
        // Just the left and top are used from here; the right and bottom are built from the item's
        // own size in the test below.
        const CRect r{m_hSpacing + column * (w + m_hSpacing), m_vSpacing + row * (h + m_vSpacing),
                      0, 0};
        if (Contains({r.left, r.top, r.left + w, r.top + h}, point)) {
            if (itemPoint)
                *itemPoint = {point.x - r.left, point.y - r.top};
            if (found)
                *found = item;
            return i;
        }
        if (++column >= columns) {
            column = 0;
            ++row;
        }
    }
    return -1;
}

// Every item is stepped through with its own size: the rule is that of the cells when all
// items have the cell size, which measuring gives them.
void CThumbControlWnd::ItemIndicesInRect(const CRect& rect, std::vector<int>& indices) const {
    indices.clear();
    const int columns = GetColumnCount();
    int column = 0;
    // Rows above the top row give negative tops, and a long list gives large ones, hence 64 bits.
    // With top row 2, height 100 and spacing 4, row 0 lies at 4 - 208 = -204.
    int64_t row = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const CThumbItem* item = m_items[size_t(i)].get();
        const int32_t w = item->GetWidth(), h = item->GetHeight();
        const int64_t left = m_hSpacing + int64_t(column) * (w + m_hSpacing);
        const int64_t top = m_vSpacing + (row - m_topRow) * (h + m_vSpacing);
        // This is the width the item shares with the rectangle. For a rectangle from 0 to 150 and
        // an item at 108 of width 100 it is 150 - 108 = 42, less than 100, so the item is left
        // out.
        const int64_t width = std::min<int64_t>(rect.right, left + w) - std::max<int64_t>(rect.left, left);
        const int64_t height = std::min<int64_t>(rect.bottom, top + h) - std::max<int64_t>(rect.top, top);
        if (width >= w && height >= h)
            indices.push_back(i);
        if (++column >= columns) {
            column = 0;
            ++row;
        }
    }
}

void CThumbControlWnd::GetItemsInRect(const CRect& rect, std::vector<CThumbItem*>& items) const {
    std::vector<int> indices;
    ItemIndicesInRect(rect, indices);
    items.clear();
    // The pointers are borrowed: m_items goes on owning the items, so the result must not outlive
    // a deletion.
    for (const int i : indices)
        items.push_back(m_items[size_t(i)].get());
}

intptr_t CThumbControlWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CTQGUIMessages::Tooltip())
        return OnToolTipMessage(wParam, lParam);
    return 0;
}

// Code 0 asks for the tip of the item under the cursor; code 1 reports a command link
// clicked in the tip of the item whose index the record carries, which is then selected.
intptr_t CThumbControlWnd::OnToolTipMessage(uintptr_t code, intptr_t record) {
    auto* msg = reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(record);
    if (!msg)
        return 0;
    if (code == 1) {
        // The ID is the index stored when the tip was requested. Items may have gone since then,
        // so it is checked again before use.
        const int index = int(int32_t(msg->ID));
        if (!GetItem(index))
            return 0;
        ClearItemStates();
        SetItemSelected(index, true);
        SetFocusItem(index, true);
        return 1;
    }
    if (!CTQToolTip::TextRequest(code, record))
        return 0;
    // The record carries a screen point, while HitTest expects one relative to the viewport.
    const CPoint at = CPoint::FromQPoint(viewport()->mapFromGlobal(msg->Point.ToQPoint()));
    const int index = HitTest(at);
    if (index < 0)
        return 0;
    // Set before the text is asked for, so that an override of GetToolTipText can read the point
    // through GetToolTipPoint.
    m_tipPoint = at;
    GetToolTipText(index, msg->Text);
    msg->ID = uint32_t(index);
    return 1;
}

bool CThumbControlWnd::PreTranslateMessage(MSG* msg) {
    m_tip->RelayEvent(msg);
    if (msg->message == WM_CANCELMODE)
        OnCancelMode();
    // False lets the message go on to its normal handler; the grid merely looks at it here.
    return false;
}

bool CThumbControlWnd::event(QEvent* e) {
    if (e->type() == KSWindowMessageEvent::EventType()) {
        auto& m = static_cast<KSWindowMessageEvent&>(*e);
        // The result travels back inside the event, where the sender reads it.
        m.SetReply(WindowProc(m.Message(), m.WParam(), m.LParam()));
        return true;
    }
    if (e->type() == QEvent::ContextMenu) {
        // Every context menu the grid is sent reaches its handler, the one it sends itself
        // after a right press on an item among them.
        contextMenuEvent(static_cast<QContextMenuEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Tab is a key of the grid, not a move to the next widget.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool CThumbControlWnd::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Resize:
        OnSize();
        break;
    // A menu asked for by keyboard has another reason and passes, even if the last right press was
    // on an item.
    case QEvent::ContextMenu:
        // A right press on an item has given its menu already.
        if (static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse &&
            m_rightPressOnItem)
            return true;
        break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void CThumbControlWnd::mousePressEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void CThumbControlWnd::mouseReleaseEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void CThumbControlWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void CThumbControlWnd::mouseMoveEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void CThumbControlWnd::OnMouseEvent(QMouseEvent* e) {
    e->accept();
    const std::optional<MSG> msg = CTQMessageTranslator::Translate(viewport(), e);
    if (!msg)
        return;
    const uint32_t flags = uint32_t(msg->wParam);
    // The macros keep the sign: a drag that leaves the viewport by 5 pixels on the left gives -5,
    // not 65531.
    const CPoint point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    switch (msg->message) {
    case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, point); break;
    case WM_MBUTTONDOWN: OnMButtonDown(flags, point); break;
    case WM_MBUTTONUP: OnMButtonUp(flags, point); break;
    case WM_MBUTTONDBLCLK: OnMButtonDblClk(flags, point); break;
    default: break;
    }
}

void CThumbControlWnd::wheelEvent(QWheelEvent* e) {
    const std::optional<MSG> msg = CTQMessageTranslator::Translate(viewport(), e);
    if (!msg || msg->message != WM_MOUSEWHEEL) {
        e->ignore();
        return;
    }
    const CPoint point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    // The handler's answer decides whether the parent gets the wheel too; the base handler always
    // returns true. A delta of -120 is one notch down, which it turns into -120 / -120 = 1 row.
    e->setAccepted(OnMouseWheel(uint32_t(GET_KEYSTATE_WPARAM(msg->wParam)),
                                GET_WHEEL_DELTA_WPARAM(msg->wParam), point));
}

void CThumbControlWnd::keyPressEvent(QKeyEvent* e) {
    e->accept();
    // Escape during a band drag ends here, so OnKeyDown does not run and the parent gets no
    // TCN_KEYDOWN for it.
    if (m_band && e->key() == Qt::Key_Escape) {
        EndBand(false);
        return;
    }
    const std::optional<MSG> msg = CTQMessageTranslator::Translate(this, e);
    if (!msg || msg->message != WM_KEYDOWN || msg->wParam == 0)
        return;
    // The cast drops the upper half of a 64-bit lParam before the shift. For the Down key,
    // 0x01500001 gives flags 0x0150, which OnKeyDown packs with key 0x28 into 0x01500028.
    OnKeyDown(uint32_t(msg->wParam), uint32_t(msg->lParam) >> 16,
              e->modifiers() & Qt::ShiftModifier);
}

void CThumbControlWnd::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    OnSetFocus();
}

void CThumbControlWnd::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // A band must not outlive the focus, since Escape would no longer reach the grid to end it.
    EndBand(false);
    OnKillFocus(QApplication::focusWidget());
}

// The focus item gets its mark back; with none yet, item 0 gets it without being selected.
void CThumbControlWnd::OnSetFocus() {
    if (CThumbItem* item = GetItem(m_focusIndex)) {
        // The bit is added straight to the state, so a selected item stays selected and no
        // notification is sent from here.
        item->GetItemInfo().state |= TIS_FOCUSED;
        Invalidate();
    } else if (!m_items.empty()) {
        m_focusIndex = 0;
        SetFocusItem(0, true);
    }
}

void CThumbControlWnd::OnKillFocus(QWidget* gaining) {
    QWidget* tip = m_tip->Window();
    // Focus moving into the tip or one of its children keeps the tip alive, so that it can be
    // used. A null gaining widget, as when the application loses the focus, switches it off.
    if (!tip || !gaining || (gaining != tip && !tip->isAncestorOf(gaining)))
        m_tip->Activate(false, false);
    ClearFocusMarks();
}

// Reached through PreTranslateMessage. The tip goes whatever has the focus, unlike in OnKillFocus.
void CThumbControlWnd::OnCancelMode() {
    EndBand(false);
    m_tip->Pop();
    ClearFocusMarks();
}
