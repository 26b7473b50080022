/*
 * Draws a tool bar's pictures into one image, encodes it as PNG and registers the bytes as a
 * bitmap resource.
 */
#include "editors/common/ToolBarStrip.h"

#include "KSBlob.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <map>

namespace tqeditors {

namespace {

QByteArray DrawStrip(int buttons, QSize picture, const CToolBarStrip::Painter& paint) {
    QImage strip(picture.width() * buttons, picture.height(), QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    QPainter painter(&strip);
    // The painter is not moved between buttons: with 16-pixel pictures, paint must itself draw
    // button 2 from x = 32.
    for (int i = 0; i < buttons; ++i)
        paint(painter, i);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void CToolBarStrip::Register(uint32_t bitmapId, int buttons, QSize picture, const Painter& paint) {
    // The registry keeps a pointer to the bytes: they stay here, at a stable place.
    static std::map<uint32_t, QByteArray> strips;
    // The first strip for an id wins; replacing it would free bytes the registry still points to.
    // Map nodes do not move when others are added.
    if (strips.count(bitmapId))
        return;
    const QByteArray& strip = strips.emplace(bitmapId, DrawStrip(buttons, picture, paint)).first->second;
    KSBlob::RegisterResource(QStringLiteral("tqiptc4"), QStringLiteral("2"), bitmapId,
                             reinterpret_cast<const unsigned char*>(strip.constData()), uint32_t(strip.size()));
}

} // namespace tqeditors
