/*
 * Loads the editors' pictures from the Qt resources by number and recolours them, both as RGB32
 * images.
 */
#include "EditorBitmaps.h"

#include <QColor>
#include <QString>

namespace tqeditors {

QImage LoadEditorBitmap(uint32_t id) {
    return QImage(QStringLiteral(":/tqiptc4/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

QImage MapBitmapColour(const QImage& image, COLORREF from, COLORREF to) {
    QImage mapped = image.convertToFormat(QImage::Format_RGB32);
    // qRgb sets alpha to 255, so the comparison below masks alpha out and matches on red, green
    // and blue alone.
    const QRgb source = qRgb(GetRValue(from), GetGValue(from), GetBValue(from));
    const QRgb target = qRgb(GetRValue(to), GetGValue(to), GetBValue(to));
    for (int y = 0; y < mapped.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (source & 0xFFFFFF))
                line[x] = target;
    }
    return mapped;
}

} // namespace tqeditors
