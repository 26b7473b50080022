#include "controls/ControlPictures.h"

#include "KSBlob.h"

QImage ControlPictures::Load(uint32_t id) {
    KSBlob blob;
    QImage image;
    if (!blob.LoadFromResource(QStringLiteral("tqselect4"), id, QStringLiteral("2")) ||
        !image.loadFromData(blob.Buffer(), int(blob.Size()), "PNG"))
        return {};
    return image;
}

QImage ControlPictures::LoadMapped(uint32_t id, const QColor& from, const QColor& to) {
    QImage image = Load(id).convertToFormat(QImage::Format_RGB32);
    const QRgb source = from.rgb();
    const QRgb target = to.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == source)
                line[x] = target;
    }
    return image;
}
