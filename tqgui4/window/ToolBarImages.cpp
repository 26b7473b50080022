#include "ToolBarImages.h"

#include "KSBlob.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QToolBar>
#include <optional>
#include <vector>

namespace {

constexpr QRgb StripTransparent = qRgb(0, 128, 128);
// A strip wider than this holds more pictures than any tool bar has buttons.
constexpr int MaxStripPixels = 1 << 24;

std::optional<QImage> LoadStrip(const QString& module, uint32_t id) {
    KSBlob blob;
    if (!blob.LoadFromResource(module, id, QStringLiteral("2")))
        return std::nullopt;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(blob.Buffer()), blob.Size());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxStripPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The strip's pictures, its transparent colour made transparent.
std::vector<QPixmap> CutStrip(QImage strip, int width, int height) {
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == StripTransparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    std::vector<QPixmap> pictures;
    for (int x = 0; x + width <= strip.width(); x += width)
        pictures.push_back(QPixmap::fromImage(strip.copy(x, 0, width, height)));
    return pictures;
}

} // namespace

bool SetToolBarImages(QToolBar* toolBar, uint32_t hotId, uint32_t normalId, int width, int height,
                      const QString& module) {
    if (toolBar == nullptr || width <= 0 || height <= 0)
        return false;
    const std::optional<QImage> normalStrip = LoadStrip(module, normalId);
    const std::optional<QImage> hotStrip = LoadStrip(module, hotId);
    if (!normalStrip || !hotStrip)
        return false;
    const std::vector<QPixmap> normal = CutStrip(*normalStrip, width, height);
    const std::vector<QPixmap> hot = CutStrip(*hotStrip, width, height);
    size_t index = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        QIcon icon;
        if (index < normal.size())
            icon.addPixmap(normal[index], QIcon::Normal);
        if (index < hot.size())
            icon.addPixmap(hot[index], QIcon::Active);
        ++index;
        if (!icon.isNull())
            action->setIcon(icon);
    }
    toolBar->setIconSize(QSize(width, height));
    return true;
}
