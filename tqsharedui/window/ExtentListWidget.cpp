#include "ExtentListWidget.h"

#include <QScrollBar>

CExtentListWidget::CExtentListWidget(QWidget* parent) : QListWidget(parent) {
    // The extent is in pixels, so the list scrolls by pixels, not by lines' widths.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void CExtentListWidget::SetHorizontalExtent(int pixels) {
    m_extent = qMax(0, pixels);
    updateGeometries();
}

void CExtentListWidget::updateGeometries() {
    QListWidget::updateGeometries();
    QScrollBar* bar = horizontalScrollBar();
    const int needed = m_extent - viewport()->width();
    if (needed > bar->maximum()) {
        bar->setRange(0, needed);
        bar->setPageStep(viewport()->width());
    }
}
