#include "ToolBarImages.h"

#include "KSBlob.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QToolBar>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr QRgb StripTransparent = qRgb(0, 128, 128);
// A strip wider than this holds more pictures than any tool bar has buttons.
constexpr int MaxStripPixels = 1 << 24;

std::optional<QImage> DecodeStrip(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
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
std::vector<QImage> CutStrip(QImage strip, int width, int height) {
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == StripTransparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    std::vector<QImage> pictures;
    for (int x = 0; x + width <= strip.width(); x += width)
        pictures.push_back(strip.copy(x, 0, width, height));
    return pictures;
}

using StripKey = std::tuple<QByteArray, int, int>;
// More strips than the program has tool bars of different kinds.
constexpr size_t MaxCutStrips = 64;

// The pictures of strip resource id, cut to width x height; none when it is missing or no
// picture. Tool bars of one kind are made again with every window or dialog that holds
// one, so the cut pictures are kept by the strip's bytes, which alone decide them.
std::optional<std::vector<QImage>> StripPictures(const QString& module, uint32_t id, int width,
                                                 int height) {
    KSBlob blob;
    if (!blob.LoadFromResource(module, id, QStringLiteral("2")))
        return std::nullopt;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(blob.Buffer()), blob.Size());
    static std::mutex lock;
    static std::map<StripKey, std::vector<QImage>> cut;
    const std::lock_guard guard(lock);
    const auto kept = cut.find(StripKey(bytes, width, height));
    if (kept != cut.end())
        return kept->second;
    const std::optional<QImage> strip = DecodeStrip(bytes);
    if (!strip)
        return std::nullopt;
    if (cut.size() >= MaxCutStrips)
        cut.clear();
    // The key owns its bytes: the blob's go with it.
    return cut.emplace(StripKey(QByteArray(bytes.constData(), bytes.size()), width, height),
                       CutStrip(*strip, width, height))
        .first->second;
}

} // namespace

bool SetToolBarImages(QToolBar* toolBar, uint32_t hotId, uint32_t normalId, int width, int height,
                      const QString& module) {
    if (toolBar == nullptr || width <= 0 || height <= 0)
        return false;
    const std::optional<std::vector<QImage>> normal = StripPictures(module, normalId, width, height);
    const std::optional<std::vector<QImage>> hot = StripPictures(module, hotId, width, height);
    if (!normal || !hot)
        return false;
    size_t index = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        QIcon icon;
        if (index < normal->size())
            icon.addPixmap(QPixmap::fromImage((*normal)[index]), QIcon::Normal);
        if (index < hot->size())
            icon.addPixmap(QPixmap::fromImage((*hot)[index]), QIcon::Active);
        ++index;
        if (!icon.isNull())
            action->setIcon(icon);
    }
    toolBar->setIconSize(QSize(width, height));
    return true;
}
