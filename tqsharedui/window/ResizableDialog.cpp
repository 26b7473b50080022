/*
 * Gives a dialog controls that move and stretch with it, a size grip it draws itself, size limits,
 * and a window position kept in the profile. The first show runs OnInitDialog, which records the
 * current size as the minimum and turns on layout; from then on a resize event places the anchored
 * controls again. An anchor is a percentage of the client size plus a pixel offset fixed in
 * AddAnchor, so dialog and control must already have matching geometry when it is called. With
 * persistence enabled, the position is read at once and written when the dialog is done or
 * destroyed.
 */
#include "ResizableDialog.h"

#include "MultiMonitor.h"
#include "TQProfile.h"
#include "TQWnd.h"
#include "WindowPlacementFunctions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSizeGrip>
#include <QWindow>
#include <optional>

namespace {

// The control's rectangle in the client coordinates of the dialog.
QRect RectInDialog(const QWidget* control, const QWidget* dialog) {
    return QRect(control->mapTo(dialog, QPoint(0, 0)), control->size());
}

// "left,top,right,bottom,show command,flags"; none unless all six are numbers.
std::optional<WINDOWPLACEMENT> ParsePlacement(const QString& text, WINDOWPLACEMENT placement) {
    // The placement came in by value, so fields the text does not carry keep what the caller gave,
    // and a bad number halfway through leaves the caller's own record untouched.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 6)
        return std::nullopt;
    int32_t* fields[] = {&placement.rcNormalPosition.left, &placement.rcNormalPosition.top,
                         &placement.rcNormalPosition.right, &placement.rcNormalPosition.bottom,
                         &placement.showCmd, &placement.flags};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        *fields[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return placement;
}

// The rectangle must lie wholly inside the screen, measured from 0,0. On a 1920 by 1080 screen a
// window from 1700 to 2000 is refused, and so is a negative left or top.
bool FitsTheScreen(const CRect& rect) {
    CRect screen;
    CMultiMonitor().GetMonitorRect(screen, 0);
    const int width = RectWidth(screen);
    const int height = RectHeight(screen);
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height &&
           RectWidth(rect) <= width && RectHeight(rect) <= height;
}

} // namespace

CResizableDialog::CResizableDialog(QWidget* parent) : QDialog(parent) {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_sizeGrip = QSize(extent, extent);
    // The grip is painted and hit-tested by this class, so QDialog's own must not appear as well.
    setSizeGripEnabled(false);
}

CResizableDialog::~CResizableDialog() {
    if (m_bInitDone)
        StorePlacement();
}

void CResizableDialog::setVisible(bool visible) {
    if (visible && !m_bInitDone) {
        // Set before the call, so that a show from within OnInitDialog does not start it a second
        // time.
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CResizableDialog::done(int result) {
    // Stored first, while the window is still up, because QDialog::done hides it.
    StorePlacement();
    QDialog::done(result);
}

void CResizableDialog::OnInitDialog() {
    UpdateGripRect();
    // This is only the recorded value: OnGetMinMaxInfo enforces it while m_bMinTrackSet is on, and
    // a later SetMinTrackSize replaces it.
    m_sizeMinTrack = CSize::FromQSize(size());
    // ApplyTrackLimits and the resize handler do nothing until this flag is set, so it has to come
    // before the call below.
    m_bLayoutReady = true;
    ApplyTrackLimits();
}

void CResizableDialog::AddAnchor(QWidget* control, CSize topLeft, CSize bottomRight) {
    if (control == nullptr)
        return;
    // With one anchor both corners follow the same point: the control moves but keeps its size.
    if (bottomRight == ANCHOR_NONE)
        bottomRight = topLeft;
    const int w = width();
    const int h = height();
    const QRect rect = RectInDialog(control, this);
    // This edge is one past QRect::right(), so that LayoutControls gets the size by plain
    // subtraction.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    // A control from 300 to 380 in a dialog 400 wide, both sides anchored at 100 percent, gets
    // offsets -100 and -20; at width 500 it runs from 400 to 480. Anchored at 0 percent on the
    // left it would keep 300 there and grow to a width of 180.
    m_anchors.push_back({control, topLeft,
                         CSize{rect.x() - topLeft.cx * w / 100, rect.y() - topLeft.cy * h / 100},
                         bottomRight,
                         CSize{right - bottomRight.cx * w / 100, bottom - bottomRight.cy * h / 100}});
}

void CResizableDialog::AddAnchor(uint32_t controlId, CSize topLeft, CSize bottomRight) {
    AddAnchor(CTQWnd::GetDlgItem(this, controlId), topLeft, bottomRight);
}

void CResizableDialog::LayoutControls() {
    const int w = width();
    const int h = height();
    for (const SAnchorItem& anchor : m_anchors) {
        if (!anchor.control)
            continue;
        const int left = anchor.topLeft.cx * w / 100 + anchor.topLeftOffset.cx;
        const int top = anchor.topLeft.cy * h / 100 + anchor.topLeftOffset.cy;
        const int right = anchor.bottomRight.cx * w / 100 + anchor.bottomRightOffset.cx;
        const int bottom = anchor.bottomRight.cy * h / 100 + anchor.bottomRightOffset.cy;
        const QRect wanted(left, top, right - left, bottom - top);
        // Controls already in place are skipped, which saves needless geometry changes and
        // repaints.
        if (wanted == RectInDialog(anchor.control, this))
            continue;
        // setGeometry counts from the direct parent, which may be a widget nested in the dialog,
        // so that parent's origin is taken off.
        const QWidget* parent = anchor.control->parentWidget();
        const QPoint origin = parent == this ? QPoint(0, 0) : parent->mapTo(this, QPoint(0, 0));
        anchor.control->setGeometry(wanted.translated(-origin));
    }
    // The grip's old area is marked for repaint before the rectangle moves and its new area after;
    // with one of the two missing, a stale grip could stay or the new one not appear.
    update(m_rectGrip);
    UpdateGripRect();
    update(m_rectGrip);
}

void CResizableDialog::UpdateGripRect() {
    m_rectGrip = QRect(QPoint(width() - m_sizeGrip.width(), height() - m_sizeGrip.height()), m_sizeGrip);
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!m_bLayoutReady)
        return;
    if (m_bMinTrackSet)
        info->ptMinTrackSize = {m_sizeMinTrack.cx, m_sizeMinTrack.cy};
    if (m_bMaxTrackSet)
        info->ptMaxTrackSize = {m_sizeMaxTrack.cx, m_sizeMaxTrack.cy};
}

// Qt keeps size limits on the widget instead of asking at each drag: they are set anew
// whenever one of them changes.
void CResizableDialog::ApplyTrackLimits() {
    if (!m_bLayoutReady)
        return;
    // A zero minimum and QWIDGETSIZE_MAX mean no limit to Qt. OnGetMinMaxInfo overwrites only the
    // limits that are switched on, so a reset limit falls back to these.
    MINMAXINFO info{};
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    OnGetMinMaxInfo(&info);
    setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
    setMaximumSize(info.ptMaxTrackSize.x, info.ptMaxTrackSize.y);
}

void CResizableDialog::SetMinTrackSize(const CSize& size) {
    m_sizeMinTrack = size;
    m_bMinTrackSet = true;
    ApplyTrackLimits();
}

void CResizableDialog::ResetMinTrackSize() {
    m_bMinTrackSet = false;
    ApplyTrackLimits();
}

void CResizableDialog::SetMaxTrackSize(const CSize& size) {
    m_sizeMaxTrack = size;
    m_bMaxTrackSet = true;
    ApplyTrackLimits();
}

void CResizableDialog::ResetMaxTrackSize() {
    m_bMaxTrackSet = false;
    ApplyTrackLimits();
}

void CResizableDialog::ShowSizeGrip(bool show) {
    if (m_bGripVisible == show)
        return;
    m_bGripVisible = show;
    update(m_rectGrip);
}

bool CResizableDialog::GripHitTest(const QPoint& point) const {
    return m_bGripVisible && point.x() >= 0 && point.y() >= 0 && m_rectGrip.contains(point);
}

void CResizableDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_bLayoutReady)
        LayoutControls();
}

void CResizableDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_bGripVisible || isMaximized())
        return;
    QPainter painter(this);
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.rect = m_rectGrip;
    option.corner = Qt::BottomRightCorner;
    style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
}

void CResizableDialog::mousePressEvent(QMouseEvent* event) {
    // The window system carries out the drag from here on. Without a native window the press goes
    // on to QDialog like any other.
    if (event->button() == Qt::LeftButton && GripHitTest(event->position().toPoint()) && windowHandle()) {
        windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CResizableDialog::EnablePlacementPersistence(const QString& section, const QString& entry) {
    m_strPlacementSection = section;
    m_strPlacementEntry = entry;
    m_bPlacementPersisted = true;
    // This can show the dialog at once, since SetWindowPlacement acts on the stored show command;
    // a first show then runs OnInitDialog from here.
    RestorePlacement();
}

void CResizableDialog::StorePlacement() {
    if (!m_bPlacementPersisted)
        return;
    WINDOWPLACEMENT placement;
    GetWindowPlacement(this, placement);
    const CRect& r = placement.rcNormalPosition;
    CTQProfile::WriteString(m_strPlacementSection, m_strPlacementEntry,
                            QStringLiteral("%1,%2,%3,%4,%5,%6")
                                .arg(r.left)
                                .arg(r.top)
                                .arg(r.right)
                                .arg(r.bottom)
                                .arg(placement.showCmd)
                                .arg(placement.flags));
}

void CResizableDialog::RestorePlacement() {
    const QString text = CTQProfile::GetString(m_strPlacementSection, m_strPlacementEntry);
    if (text.isEmpty())
        return;
    WINDOWPLACEMENT current;
    GetWindowPlacement(this, current);
    const std::optional<WINDOWPLACEMENT> stored = ParsePlacement(text, current);
    // Unreadable text or a rectangle that does not fit leaves the dialog where it is.
    if (stored && FitsTheScreen(stored->rcNormalPosition))
        SetWindowPlacement(this, *stored);
}
