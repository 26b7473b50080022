#include "TransparentBitmap.h"

#include <QBitmap>
#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <memory>

namespace {

// The masked pixmaps of the images last drawn, by the image's cache key (which changes
// whenever its pixels do) and the transparent colour; the cost is the pixel count.
using MaskKey = std::pair<qint64, COLORREF>;

QCache<MaskKey, QPixmap>& MaskedPixmaps() {
    static QCache<MaskKey, QPixmap> cache(4 * 1024 * 1024);
    return cache;
}

// The image made opaque, so that only the transparent colour lets the target through,
// with a mask that leaves out that colour.
QPixmap MaskedPixmap(const QImage& image, COLORREF transparent) {
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    QPixmap pixmap = QPixmap::fromImage(opaque);
    const QRgb colour = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    pixmap.setMask(QBitmap::fromImage(opaque.createMaskFromColor(colour, Qt::MaskInColor)));
    return pixmap;
}

} // namespace

void DrawTransparentBitmap(QPainter* painter, const QImage& image, int x, int y,
                           COLORREF transparent) {
    if (painter == nullptr || image.isNull())
        return;
    const MaskKey key{image.cacheKey(), transparent};
    QCache<MaskKey, QPixmap>& cache = MaskedPixmaps();
    if (const QPixmap* kept = cache.object(key)) {
        painter->drawPixmap(x, y, *kept);
        return;
    }
    const QPixmap pixmap = MaskedPixmap(image, transparent);
    painter->drawPixmap(x, y, pixmap);
    const qint64 pixels = qint64(image.width()) * image.height();
    // An image larger than the whole cache is not kept (the cache refuses and frees it).
    cache.insert(key, std::make_unique<QPixmap>(pixmap).release(),
                 qsizetype(std::clamp<qint64>(pixels, 1, cache.maxCost() + 1)));
}
