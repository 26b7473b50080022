/*
 * Refills its whole rectangle on each paint, reading the palette afresh so that a changed colour
 * shows.
 */
#include "imageeditor/TQImgCtrlContainer.h"

#include <QPainter>

CTQImgCtrlContainer::CTQImgCtrlContainer() = default;

CTQImgCtrlContainer::~CTQImgCtrlContainer() = default;

void CTQImgCtrlContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}
