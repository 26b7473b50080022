/*
 * Accepts a drag of database files over the thumbnail grid and turns the cursor position into an
 * item index and a side. Entering resets that pair and lets the base class take the payload;
 * moving hit-tests the cursor, stores the pair and places the marker; dropping hands the pair and
 * the payload's file ids to the control's MoveFiles. The marker is just a rectangle kept here:
 * changing it asks the viewport to repaint, and the control reads it back while painting.
 * Exceptions caught on the way are logged and answered with IgnoreAction.
 */
#include "thumbs/ThumbControlExDropTarget.h"

#include "TQGUIWinDefs.h"
#include "thumbs/ThumbControlEx.h"
#include "thumbs/ThumbLog.h"

#include <utility>

namespace {

constexpr char16_t Source[] = u"ThumbControlEx";

} // namespace

CThumbControlExDropTarget::CThumbControlExDropTarget() = default;

CThumbControlExDropTarget::~CThumbControlExDropTarget() = default;

bool CThumbControlExDropTarget::HandlesKind(int32_t kind) const {
    return kind == STransferItems::KindFiles;
}

void CThumbControlExDropTarget::LogCaught(int line) const {
    LogThumbException(line, Source);
}

// A record of another version may lay its lists out otherwise, so it moves nothing.
bool CThumbControlExDropTarget::HoldsFiles() const {
    return GetPayload().Kind == STransferItems::KindFiles && GetPayload().Version == STransferItems::kVersion;
}

bool CThumbControlExDropTarget::WindowTakesDrops() const {
    return m_pControl && m_pControl->IsLightTableShown();
}

Qt::DropAction CThumbControlExDropTarget::OnDragEnter(QWidget* window, const QMimeData* data,
                                                      Qt::KeyboardModifiers keys, const QPoint& point) {
    m_targetIndex = -1;
    m_side = 0;
    try {
        // Without data the base keeps no payload, so that neither a move nor a drop takes it.
        const Qt::DropAction action =
            CTQOleDropTarget::OnDragEnter(window, WindowTakesDrops() ? data : nullptr, keys, point);
        return HoldsFiles() ? action : Qt::IgnoreAction;
    } catch (...) {
        LogCaught(__LINE__);
        return Qt::IgnoreAction;
    }
}

Qt::DropAction CThumbControlExDropTarget::OnDragOver(QWidget* window, const QMimeData*,
                                                     Qt::KeyboardModifiers keys, const QPoint& point) {
    if (!HoldsFiles() || !m_pControl)
        return Qt::IgnoreAction;
    // Scrolling comes before the hit test, so that Hover looks for the item in the scrolled grid.
    // The action it returns is not needed here.
    OnDragScroll(window, keys, point);
    try {
        return Hover(point);
    } catch (...) {
        LogCaught(__LINE__);
        // Clearing both marker and index makes a drop that follows a failed hover end without
        // moving anything.
        EraseMarker();
        m_targetIndex = -1;
        return Qt::IgnoreAction;
    }
}

// Over the left half of a cell the files go before the item, else after it.
Qt::DropAction CThumbControlExDropTarget::Hover(const QPoint& point) {
    CPoint inside;
    m_targetIndex = m_pControl->HitTest(CPoint::FromQPoint(point), &inside);
    if (m_targetIndex < 0) {
        EraseMarker();
        return Qt::IgnoreAction;
    }
    const CRect cell = m_pControl->GetItemRect(m_targetIndex);
    // In a cell 100 wide, x 49 gives side 0 and x 50 gives side 1. With the cell's left edge at
    // 200 the left marker spans 196 to 200.
    if (inside.x < (cell.right - cell.left) / 2) {
        m_side = 0;
        SetMarker(CRect{cell.left - MarkerWidth, cell.top - MarkerOverhang, cell.left, cell.bottom + MarkerOverhang}
                      .ToQRect());
    } else {
        m_side = 1;
        SetMarker(CRect{cell.right, cell.top - MarkerOverhang, cell.right + MarkerWidth, cell.bottom + MarkerOverhang}
                      .ToQRect());
    }
    return Qt::MoveAction;
}

void CThumbControlExDropTarget::SetMarker(const QRect& marker) {
    // Moves within one half of a cell give the same rectangle, so they cause no repaint.
    if (marker == m_marker)
        return;
    // The old rectangle has to be queued for repainting before it is overwritten, or the marker
    // drawn there would stay on screen.
    EraseMarker();
    m_marker = marker;
    m_pControl->viewport()->update(m_marker);
}

void CThumbControlExDropTarget::EraseMarker() {
    if (m_marker.isEmpty())
        return;
    if (m_pControl)
        m_pControl->viewport()->update(m_marker);
    m_marker = QRect();
}

Qt::DropAction CThumbControlExDropTarget::OnDragScroll(QWidget*, Qt::KeyboardModifiers keys, const QPoint& point) {
    if (!HoldsFiles() || !m_pControl)
        return Qt::IgnoreAction;
    const int height = m_pControl->viewport()->height();
    const int position = m_pControl->ScrollPosition();
    // In a viewport 400 high, y from 0 to 10 scrolls up and from 390 to 400 down; a point outside
    // the viewport scrolls nothing. Where the two bands overlap in a very low viewport, up wins.
    if (point.y() >= 0 && point.y() <= ScrollZone)
        m_pControl->OnVScroll(SB_LINEUP, position);
    else if (point.y() >= height - ScrollZone && point.y() <= height)
        m_pControl->OnVScroll(SB_LINEDOWN, position);
    return EffectFor(keys);
}

// The side may keep its old value, as OnDrop uses it only with a valid index and Hover sets the
// two together.
void CThumbControlExDropTarget::OnDragLeave(QWidget*) {
    EraseMarker();
    m_targetIndex = -1;
}

// The marker goes with the drop, which repaints the moved cells anyway.
Qt::DropAction CThumbControlExDropTarget::OnDrop(QWidget*, const QMimeData*, Qt::DropAction action, const QPoint&) {
    EraseMarker();
    const int target = std::exchange(m_targetIndex, -1);
    // The count is compared again because the list may have become shorter since the last hover
    // set the index.
    if (!HoldsFiles() || !m_pControl || target < 0 ||
        target >= m_pControl->GetItemCount())
        return Qt::IgnoreAction;
    try {
        const bool moved = m_pControl->MoveFiles(target, m_side, GetPayload().FileOids);
        // The index dates from before the move and now means whatever stands there. With A B C D,
        // dropping A after C gives B C A D, and index 2 is A.
        m_pControl->SetFocusItem(target, true);
        return moved ? action : Qt::IgnoreAction;
    } catch (...) {
        LogCaught(__LINE__);
        return Qt::IgnoreAction;
    }
}
