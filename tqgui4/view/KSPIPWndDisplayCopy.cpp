#include "KSPIPWndDisplayCopy.h"

#include "ImgImage.h"
#include "ImgResampler.h"
#include "ImgRows.h"
#include "KSPIP.h"
#include "KSPIPWndMath.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Threads for making a display copy: enough to keep a repaint short, few enough that
// starting them costs little.
constexpr int kThreads = 8;

// For every zoomed pixel of the span the image pixel it shows: the one whose block holds
// the pixel's centre.
std::vector<int> BlockMap(int64_t begin, int64_t end, double zoom, int size) {
    std::vector<int> map(size_t(std::max<int64_t>(0, end - begin)));
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = std::min(size - 1, KSPIPWndMath::Trunc((double(begin + int64_t(i)) + 0.5) / zoom));
    return map;
}

// The opaque colour of a pixel of a 24-bit row.
struct SBgr888 {
    QRgb operator()(const uchar* row, int x) const {
        const uchar* p = row + 3 * x;
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // A run of pixels side by side, four at a time from three words: the run at zoom 1
    // is most of a repaint after a zoom change.
    void Run(const uchar* row, int first, size_t count, QRgb* target) const {
        const uchar* p = row + 3 * size_t(first);
        size_t c = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; c + 4 <= count; c += 4, p += 12) {
                uint32_t w[3];
                std::memcpy(w, p, sizeof w);
                target[c] = 0xFF000000u | w[0];
                target[c + 1] = 0xFF000000u | w[0] >> 24 | w[1] << 8;
                target[c + 2] = 0xFF000000u | w[1] >> 16 | w[2] << 16;
                target[c + 3] = 0xFF000000u | w[2] >> 8;
            }
        }
        for (; c < count; ++c, p += 3)
            target[c] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// Each output row from its image row through the column map, in bands of rows over a few
// threads; rows that show the same image row as the one before in their band are copied.
// read gives the opaque colour of a pixel of a row.
template <class Read>
void FillBlocks(QImage& out, const QImage& bits, const std::vector<int>& columns,
                const std::vector<int>& rows, Read read) {
    // At zoom 1 the columns follow each other and need no map.
    const bool straight = columns.back() - columns.front() + 1 == int(columns.size());
    const int first = columns.front();
    // Row addresses are taken once: scanLine() may not be called from several threads.
    uchar* const outBits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    CImgRows::ForBands(int(rows.size()), kThreads, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            auto* target = reinterpret_cast<QRgb*>(outBits + r * stride);
            if (r > begin && rows[size_t(r)] == rows[size_t(r - 1)]) {
                // Only the row's own pixels: out may be a part of a wider image.
                std::memcpy(target, outBits + (r - 1) * stride, columns.size() * sizeof(QRgb));
                continue;
            }
            const uchar* row = bits.constScanLine(rows[size_t(r)]);
            if (!straight) {
                for (size_t c = 0; c < columns.size(); ++c)
                    target[c] = read(row, columns[c]);
            } else if constexpr (requires { read.Run(row, first, columns.size(), target); }) {
                read.Run(row, first, columns.size(), target);
            } else {
                for (size_t c = 0; c < columns.size(); ++c)
                    target[c] = read(row, first + int(c));
            }
        }
    });
}

// Image pixels as blocks of out's pixels, out as large as the maps.
void FillBlocks(QImage& out, const QImage& bits, const std::vector<int>& columns,
                const std::vector<int>& rows) {
    if (bits.format() == QImage::Format_BGR888) {
        FillBlocks(out, bits, columns, rows, SBgr888());
    } else if (bits.format() == QImage::Format_RGB32) {
        FillBlocks(out, bits, columns, rows, [](const uchar* row, int x) {
            return reinterpret_cast<const QRgb*>(row)[x] | 0xFF000000u;
        });
    } else {
        const QList<QRgb> table = bits.colorTable();
        FillBlocks(out, bits, columns, rows, [&table](const uchar* row, int x) {
            return row[x] < table.size() ? table[row[x]] | 0xFF000000u : 0xFF000000u;
        });
    }
}

// Image pixels as blocks of view pixels, in the memory of store: kept from copy to copy,
// it is not touched for the first time again while the zoom changes in a view of one size.
QImage Enlarged(const QImage& bits, const std::vector<int>& columns, const std::vector<int>& rows,
                std::vector<QRgb>& store) {
    if (columns.empty() || rows.empty())
        return {};
    store.resize(std::max(store.size(), columns.size() * rows.size()));
    QImage out(reinterpret_cast<uchar*>(store.data()), int(columns.size()), int(rows.size()),
               qsizetype(columns.size() * sizeof(QRgb)), QImage::Format_RGB32);
    FillBlocks(out, bits, columns, rows);
    return out;
}

// The image the painter draws into when it only shifts what it draws onto it and nothing
// but its device's own clip may mask it; else none. Drawing an opaque RGB32 picture there
// writes the picture's words as they are.
QImage* PlainTarget(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* target = static_cast<QImage*>(device);
    const QTransform shift = painter.deviceTransform();
    const bool plain = target->format() == QImage::Format_RGB32 ||
                       target->format() == QImage::Format_ARGB32_Premultiplied;
    const bool opaque = painter.opacity() >= 1 &&
                        (painter.compositionMode() == QPainter::CompositionMode_SourceOver ||
                         painter.compositionMode() == QPainter::CompositionMode_Source);
    // A shared target would be detached by writing to it, away from the painter's pixels.
    if (!plain || !opaque || painter.hasClipping() || !target->isDetached() ||
        shift.type() > QTransform::TxTranslate || shift.dx() != std::trunc(shift.dx()) ||
        shift.dy() != std::trunc(shift.dy()))
        return nullptr;
    return target;
}

// The image rectangle as it is, in RGB32.
QImage Converted(const QImage& bits, const QRect& area, std::vector<QRgb>& store) {
    if (bits.format() != QImage::Format_BGR888)
        return (area == bits.rect() ? bits : bits.copy(area)).convertToFormat(QImage::Format_RGB32);
    return Enlarged(bits, BlockMap(area.left(), area.left() + area.width(), 1.0, bits.width()),
                    BlockMap(area.top(), area.top() + area.height(), 1.0, bits.height()),
                    store);
}

// The image rectangle averaged down to width x height.
QImage Reduced(const QImage& bits, const QRect& area, int width, int height,
               std::vector<QRgb>& store) {
    // A view into the rows and columns of the area; its start stays 4-byte aligned.
    const int bytesPerPixel = bits.depth() / 8;
    const uchar* start = bits.constScanLine(area.top()) + qsizetype(area.left()) * bytesPerPixel;
    QImage part(start, area.width(), area.height(), bits.bytesPerLine(), bits.format());
    if (bits.format() == QImage::Format_Indexed8)
        part.setColorTable(bits.colorTable());
    CImgImage reduced;
    if (CImgResampler::Resize(CImgImage(part), width, height, CImgResampler::Bilinear, reduced) !=
        EImgStatus::Ok)
        return {};
    const QImage pixels = reduced.Pixels();
    return Converted(pixels, pixels.rect(), store);
}

// The image the display copy is made from: the stretched bitmap shows colours only, alpha
// was composited before, if at all.
QImage ShownBits(KSPIP& image) {
    QImage bits = image.GetDisplayView();
    if (bits.format() == QImage::Format_ARGB32)
        bits.reinterpretAsFormat(QImage::Format_RGB32);
    return bits;
}

} // namespace

KSPIPWndDisplayCopy::SSpan KSPIPWndDisplayCopy::Around(const SSpan& needed, int64_t margin,
                                                       int64_t limit) {
    return {std::max<int64_t>(0, needed.begin - margin), std::min(limit, needed.end + margin)};
}

bool KSPIPWndDisplayCopy::Covers(const SSpan& x, const SSpan& y) const {
    return !m_copy.isNull() && x.begin >= m_x.begin && x.end <= m_x.end && y.begin >= m_y.begin &&
           y.end <= m_y.end;
}

void KSPIPWndDisplayCopy::Clear() {
    m_copy = QImage();
    m_store = {};
    m_image = nullptr;
}

bool KSPIPWndDisplayCopy::Enlarges(const QImage& bits, double zoom, int64_t zoomedWidth,
                                   int64_t zoomedHeight) {
    return zoom >= 1 || zoomedWidth >= bits.width() || zoomedHeight >= bits.height();
}

void KSPIPWndDisplayCopy::Paint(QPainter& painter, KSPIP& image, uint64_t serial, double zoom,
                                const CRect& target, const CRect& source,
                                const QColor& background) {
    QRegion uncovered(target.ToQRect());
    const QRect drawn = Draw(painter, image, serial, zoom, target, source);
    uncovered -= drawn;
    for (const QRect& part : uncovered)
        painter.fillRect(part, background);
}

QRect KSPIPWndDisplayCopy::Draw(QPainter& painter, KSPIP& image, uint64_t serial, double zoom,
                                const CRect& target, const CRect& source) {
    const int64_t tw = RectWidth(target), th = RectHeight(target);
    if (tw <= 0 || th <= 0 || !image.HasImage() || !(zoom > 0))
        return {};
    const int64_t zoomedWidth = KSPIPWndMath::Trunc(zoom * image.Width() + 0.5);
    const int64_t zoomedHeight = KSPIPWndMath::Trunc(zoom * image.Height() + 0.5);
    const int64_t zx = KSPIPWndMath::Trunc(zoom * source.left);
    const int64_t zy = KSPIPWndMath::Trunc(zoom * source.top);
    const SSpan x{std::max<int64_t>(0, zx), std::min(zoomedWidth, zx + tw)};
    const SSpan y{std::max<int64_t>(0, zy), std::min(zoomedHeight, zy + th)};
    if (x.end <= x.begin || y.end <= y.begin)
        return {};
    const QPoint at(target.left + int(x.begin - zx), target.top + int(y.begin - zy));
    const QRect part(int(x.begin), int(y.begin), int(x.end - x.begin), int(y.end - y.begin));
    const bool changed = &image != m_image || serial != m_serial || zoom != m_zoom;
    if (changed || !Covers(x, y)) {
        m_image = &image;
        m_serial = serial;
        m_zoom = zoom;
        const QImage bits = ShownBits(image);
        if (!bits.isNull() && Enlarges(bits, zoom, zoomedWidth, zoomedHeight) &&
            DrawStraight(painter, bits, x, y, QRect(at, part.size()))) {
            m_copy = QImage();
            return QRect(at, part.size());
        }
        // A new zoom or picture is shown at once for the visible part alone; a scroll
        // that leaves the copy takes one view more on each side, less where the copy
        // would pass its memory bound.
        const double room = std::sqrt(double(kMaxPixels) / double(tw * th));
        const double share = changed ? 0.0 : std::clamp((room - 1) / 2, 0.0, 1.0);
        Make(bits, Around(x, int64_t(double(tw) * share), zoomedWidth),
             Around(y, int64_t(double(th) * share), zoomedHeight), zoomedWidth, zoomedHeight);
        if (!Covers(x, y))
            return {};
    }
    painter.drawImage(at, m_copy, part.translated(int(-m_x.begin), int(-m_y.begin)));
    return QRect(at, part.size());
}

bool KSPIPWndDisplayCopy::DrawStraight(QPainter& painter, const QImage& bits, const SSpan& x,
                                       const SSpan& y, const QRect& area) const {
    QImage* target = PlainTarget(painter);
    if (!target)
        return false;
    const QTransform shift = painter.deviceTransform();
    const QRect placed = area.translated(int(shift.dx()), int(shift.dy()));
    QRegion region = QRegion(placed) & target->rect();
    if (const QRegion clip = painter.paintEngine()->systemClip(); !clip.isEmpty())
        region &= clip;
    uchar* const pixels = target->bits();
    const qsizetype stride = target->bytesPerLine();
    for (const QRect& r : region) {
        QImage out(pixels + r.top() * stride + r.left() * qsizetype(sizeof(QRgb)), r.width(),
                   r.height(), stride, QImage::Format_RGB32);
        const int64_t left = x.begin + (r.left() - placed.left());
        const int64_t top = y.begin + (r.top() - placed.top());
        FillBlocks(out, bits, BlockMap(left, left + r.width(), m_zoom, bits.width()),
                   BlockMap(top, top + r.height(), m_zoom, bits.height()));
    }
    return true;
}

void KSPIPWndDisplayCopy::Make(const QImage& bits, const SSpan& x, const SSpan& y,
                               int64_t zoomedWidth, int64_t zoomedHeight) {
    ++m_remakes;
    // The copy lives in m_store, which it is made into again.
    m_copy = QImage();
    if (bits.isNull())
        return;
    if (Enlarges(bits, m_zoom, zoomedWidth, zoomedHeight)) {
        m_x = x;
        m_y = y;
        m_copy = Enlarged(bits, BlockMap(x.begin, x.end, m_zoom, bits.width()),
                          BlockMap(y.begin, y.end, m_zoom, bits.height()), m_store);
        return;
    }
    // Far below zoom 1 the reduction starts from a halved copy of the image.
    m_halves.Follow(m_serial);
    const int level = KSPIPWndHalfSizes::LevelFor(m_zoom);
    const QImage& from = m_halves.Level(bits, level);
    if (from.isNull())
        return;
    const double scale = m_zoom * double(int64_t(1) << level);
    // The pixels under the span, their left edge on a multiple of 4 pixels.
    auto imageSpan = [scale](const SSpan& s, int size, int align) {
        const int begin = std::clamp(KSPIPWndMath::Trunc(double(s.begin) / scale), 0, size - 1);
        const int end = std::clamp(KSPIPWndMath::Trunc(std::ceil(double(s.end) / scale)),
                                   begin + 1, size);
        return std::pair<int, int>{begin - begin % align, end};
    };
    const auto [left, right] = imageSpan(x, from.width(), 4);
    const auto [top, bottom] = imageSpan(y, from.height(), 1);
    m_x = {KSPIPWndMath::Trunc(scale * left),
           std::min(zoomedWidth, int64_t(KSPIPWndMath::Trunc(scale * right + 0.5)))};
    m_y = {KSPIPWndMath::Trunc(scale * top),
           std::min(zoomedHeight, int64_t(KSPIPWndMath::Trunc(scale * bottom + 0.5)))};
    if (m_x.end <= m_x.begin || m_y.end <= m_y.begin)
        return;
    const QRect area(left, top, right - left, bottom - top);
    const QSize size(int(m_x.end - m_x.begin), int(m_y.end - m_y.begin));
    // At 1/2, 1/4 ... the level itself is the reduced image.
    m_copy = area.size() == size
                 ? Converted(from, area, m_store)
                 : Reduced(from, area, size.width(), size.height(), m_store);
}
