/*
 * Draws a 14 by 14 badge, a red disc with a white bar, on a ground of the ReadOnlyBadgeClear
 * colour.
 */
#include "ReadOnlyBadge.h"

#include <QPainter>

QImage ReadOnlyBadge() {
    QImage badge(14, 14, QImage::Format_RGB32);
    badge.fill(QColor(GetRValue(ReadOnlyBadgeClear), GetGValue(ReadOnlyBadgeClear), GetBValue(ReadOnlyBadgeClear)));
    QPainter painter(&badge);
    // Smoothed edges would mix with the ground and leave pixels of neither colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(QColor(200, 0, 0));
    painter.drawEllipse(QRect(0, 0, 13, 13));
    painter.fillRect(QRect(3, 6, 8, 2), QColor(255, 255, 255));
    return badge;
}
