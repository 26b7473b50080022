/*
 * Shows one criterion page at a time and scrolls it when it is taller than the area. ShowPage
 * validates the old page, swaps in the new one and recomputes the scroll range. Both the bar and a
 * drag, caught by an event filter on the page, change the bar's value, and the bar's signal moves
 * the page. The container holds its pages only through QPointers and does not own them by these; a
 * page that is destroyed reports itself through PageDestroyed.
 */
#include "builder/SelDefContainer.h"

#include "builder/PPSelBase.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CSelDefContainer::CSelDefContainer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SDContainer"));
    setFocusPolicy(Qt::TabFocus);
    m_bar.setSingleStep(LineStep);
    m_bar.setPageStep(PageStep);
    m_bar.setRange(0, 0);
    m_bar.hide();
    QObject::connect(&m_bar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
}

CSelDefContainer::~CSelDefContainer() = default;

bool CSelDefContainer::ShowPage(CPPSelBase* page) {
    if (CPPSelBase* old = m_current) {
        // Asked before anything changes, so a refusal leaves the old page current, visible and
        // filtered.
        if (!old->Validate())
            return false;
        old->OnHidePage();
        old->setEnabled(false);
        old->hide();
        old->removeEventFilter(this);
    }
    m_current = page;
    if (page) {
        // A page that was released and is now shown again is not hidden in between. Afterwards
        // m_released is empty, so no page is both current and released.
        if (page != m_released)
            HideReleasedPage();
        m_released = nullptr;
        page->move(0, 0);
        page->show();
        page->setEnabled(true);
        page->installEventFilter(this);
        page->OnShowPage();
        UpdateScrollRange(width(), height());
    } else {
        UpdateScrollRange(width(), height());
        update();
    }
    return true;
}

bool CSelDefContainer::ReleasePage() {
    CPPSelBase* old = m_current;
    if (!old)
        return true;
    if (!old->Validate())
        return false;
    old->OnHidePage();
    old->removeEventFilter(this);
    m_released = old;
    m_current = nullptr;
    return true;
}

void CSelDefContainer::HideReleasedPage() {
    if (CPPSelBase* released = m_released; released && released != m_current) {
        released->setEnabled(false);
        released->hide();
    }
    m_released = nullptr;
}

void CSelDefContainer::DropPage() {
    if (CPPSelBase* old = m_current) {
        old->hide();
        old->removeEventFilter(this);
    }
    m_current = nullptr;
    UpdateScrollRange(width(), height());
    update();
}

void CSelDefContainer::PageDestroyed(CPPSelBase* page) {
    // A released page needs nothing here, since its event filter is already gone and its QPointer
    // clears itself.
    if (m_current.data() != page)
        return;
    page->removeEventFilter(this);
    m_current = nullptr;
    m_dragging = false;
}

void CSelDefContainer::EnablePage(bool enable) {
    setEnabled(enable);
    if (CPPSelBase* page = m_current) {
        page->setEnabled(enable);
        // The flag becomes the criterion's active state, not just the look of its controls. A
        // caller that only wants a refresh passes the page's own IsActive.
        page->SetActiveWithControls(enable);
    }
}

bool CSelDefContainer::GetPageSize(int& width, int& height) const {
    width = height = 0;
    if (!m_current)
        return false;
    width = m_current->width() + (m_bar.maximum() > 0 ? m_bar.sizeHint().width() : 0);
    height = m_current->height();
    return true;
}

void CSelDefContainer::UpdateScrollRange(int width, int height) {
    ScrollTo(0);
    // A page 700 high in an area of 500 gives a range of 200, and position 120 puts the page at y
    // = -120. A page that fits gives 0, which hides the bar and turns dragging off.
    const int range = m_current ? std::max(0, m_current->height() - height) : 0;
    // ScrollTo(0) has already moved the page, so the bar's signal would only move it again.
    const QSignalBlocker quiet(&m_bar);
    m_bar.setRange(0, range);
    m_bar.setValue(0);
    const int barWidth = m_bar.sizeHint().width();
    m_bar.setGeometry(width - barWidth, 0, barWidth, height);
    m_bar.setVisible(range > 0);
    // Pages become children of the container after the bar does and would otherwise lie on top of
    // it.
    m_bar.raise();
    UpdateCursor();
}

void CSelDefContainer::ScrollTo(int position) {
    if (CPPSelBase* page = m_current)
        page->move(0, -position);
}

void CSelDefContainer::UpdateCursor() {
    const bool draggable = m_current && m_bar.maximum() > 0;
    if (draggable) {
        setCursor(Qt::SizeVerCursor);
        m_current->setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
        if (m_current)
            m_current->unsetCursor();
    }
}

void CSelDefContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

void CSelDefContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollRange(width(), height());
}

void CSelDefContainer::focusInEvent(QFocusEvent* event) {
    if (CPPSelBase* page = m_current) {
        page->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::focusInEvent(event);
}

bool CSelDefContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_current && OnMouse(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool CSelDefContainer::OnMouse(QEvent* event) {
    if (!m_current || m_bar.maximum() <= 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        // Measured in the container, because the page moves under the mouse during the drag and
        // its own coordinates move with it.
        m_dragStart = mapFromGlobal(mouse->globalPosition().toPoint());
        m_dragPosition = m_bar.value();
        // Not consumed, so the page still gets the click and takes the focus.
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int y = mapFromGlobal(mouse->globalPosition().toPoint()).y();
        // Dragging up scrolls down: pressed at y = 300 with the bar at 50 and moved to y = 260,
        // the bar goes to 50 + 300 - 260 = 90. The clamp stops the page at either end.
        m_bar.setValue(std::clamp(m_dragPosition + m_dragStart.y() - y, 0, m_bar.maximum()));
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
        m_dragging = false;
        return false;
    default:
        return false;
    }
}
