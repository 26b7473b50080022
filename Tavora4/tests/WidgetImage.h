#pragma once

#include <QImage>
#include <QWidget>

// What the widget shows, painted into an image of its size.
inline QImage WidgetImage(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}
