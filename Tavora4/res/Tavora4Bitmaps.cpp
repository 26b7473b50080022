/*
 * Loads a PNG picture by id from the resource registry and makes its mask colour transparent.
 */
#include "res/Tavora4Bitmaps.h"

#include "KSBlob.h"

#include <QColor>
#include <QString>

namespace {

// The mask colour of the program's bitmaps: pixels of it are not drawn.
constexpr QRgb kMask = 0xFF008080;

} // namespace

QImage LoadTavora4Bitmap(uint32_t id) {
    RegisterTavora4Bitmaps();
    KSBlob blob;
    if (!blob.LoadFromResource(QStringLiteral("Tavora4"), id, QStringLiteral("2")))
        return QImage();
    QImage image = QImage::fromData(blob.Buffer(), int(blob.Size()), "PNG");
    if (image.isNull())
        return image;
    // Gives every pixel the 32-bit QRgb layout the loop reads. The comparison includes alpha, so
    // only fully opaque mask pixels are cleared.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == kMask)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}
