/*
 * Draws a region's outline as a black and white dashed line, one pixel wide, that can be repainted
 * often as the dashes move. Make scales the path to the shown size, cuts it into chunks with
 * bounds, and stores the traced pixels of chunks that fit its limits. Paint skips chunks out of
 * view, takes stored pixels where it has them and traces the rest, then writes straight into the
 * image if FindTarget allows it and otherwise uses the painter. Positions count from the picture's
 * top left corner and the origin is added while painting, so scrolling needs no new Make. A
 * pixel's colour follows from its step number along the line and the dash offset.
 */
#include "LRgnOutline.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Outline points far outside any window are held here, so that the distance between
// two of them fits an int.
constexpr double kFarOut = 1 << 29;

// Rounds down below zero too, so the remainder Trace takes from it is not negative: -6 by 20 gives
// -1, with 14 left over.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Floor puts -0.5 in pixel -1, where a cast would give 0. The clamp comes before the cast, as
// converting a double outside the range of int is undefined.
QPoint PixelOf(const QPointF& point) {
    return {int(std::clamp(std::floor(point.x()), -kFarOut, kFarOut)),
            int(std::clamp(std::floor(point.y()), -kFarOut, kFarOut))};
}

// A diagonal step counts as one, so the longer axis decides: (0, 0) to (5, 2) is 5 steps, the same
// number Trace walks.
int64_t StepsBetween(const QPoint& a, const QPoint& b) {
    return std::max(std::abs(int64_t(b.x()) - a.x()), std::abs(int64_t(b.y()) - a.y()));
}

// Opaque black and white have the same QRgb value in these three formats, so Write needs no
// conversion.
bool IsWritableFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void LRgnOutline::Make(const QPainterPath& path, QSize bitmap, QSize shown) {
    m_path = path;
    m_shown = shown;
    m_points.clear();
    m_steps.clear();
    m_chunks.clear();
    m_keptPixels.clear();
    m_keptPhases.clear();
    // Everything was cleared above, so an empty size leaves an outline that paints nothing. It
    // also keeps the scale from dividing by zero.
    if (bitmap.isEmpty() || shown.isEmpty())
        return;
    const QTransform scale = QTransform::fromScale(double(shown.width()) / bitmap.width(),
                                                   double(shown.height()) / bitmap.height());
    std::vector<QPoint> pixels;
    for (const QPolygonF& polygon : path.toSubpathPolygons(scale)) {
        // Points that fall on one pixel are one point of the line.
        pixels.clear();
        for (const QPointF& point : polygon) {
            const QPoint pixel = PixelOf(point);
            // Just neighbours in the list are merged; a line that returns to a pixel later keeps
            // both points and their step numbers.
            if (pixels.empty() || pixels.back() != pixel)
                pixels.push_back(pixel);
        }
        AddSubpath(pixels);
    }
    KeepTracedChunks();
}

// Stores for each point its step number along the line, which goes on from the subpath before.
// Points (0, 0), (5, 2) and (5, 9) get 0, 5 and 12 when they come first.
void LRgnOutline::AddSubpath(const std::vector<QPoint>& points) {
    if (points.empty())
        return;
    const int start = int(m_points.size());
    int64_t steps = m_steps.empty() ? 0 : m_steps.back();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            steps += StepsBetween(points[i - 1], points[i]);
        m_points.push_back(points[i]);
        m_steps.push_back(steps);
    }
    const int end = int(m_points.size()) - 1;
    // Each chunk ends on the point where the next one starts, so no segment is lost between them.
    // A subpath of one point still gives a chunk, with first equal to last.
    for (int first = start;; first += kChunkSegments) {
        const int last = std::min(end, first + kChunkSegments);
        const auto [left, right] = std::minmax_element(
            m_points.begin() + first, m_points.begin() + last + 1,
            [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
        const auto [top, bottom] = std::minmax_element(
            m_points.begin() + first, m_points.begin() + last + 1,
            [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
        // The traced pixels stay between the ends of their segment, so the bounds of the points
        // hold the whole line. Only the first chunk is marked as starting the path, as the others
        // begin on a pixel the chunk before has drawn.
        m_chunks.push_back({QRect(QPoint(left->x(), top->y()), QPoint(right->x(), bottom->y())), first, last,
                            first == start});
        if (last == end)
            break;
    }
}

void LRgnOutline::KeepTracedChunks() {
    // Every pixel of the line lies inside this; its sides are taken one by one, never
    // as a width.
    const QRect everywhere(QPoint(-(1 << 30), -(1 << 30)), QPoint(1 << 30, 1 << 30));
    for (SChunk& chunk : m_chunks) {
        // The most pixels the chunk can give, counting both ends: steps 10 to 25 are 16.
        const int64_t steps = m_steps[size_t(chunk.last)] - m_steps[size_t(chunk.first)] + 1;
        // A chunk that is passed over is traced at each paint in which it shows. The loop goes on
        // because a later, shorter chunk may still fit.
        if (steps > kKeptChunkSteps || int64_t(m_keptPixels.size()) + steps > m_keptLimit)
            continue;
        // Paint takes zero or more here as the sign that the chunk's pixels are stored.
        chunk.keptFirst = int(m_keptPixels.size());
        TraceChunk(chunk, everywhere, [this](const QPoint& at, int64_t step) {
            m_keptPixels.push_back(at);
            // One bit stands for one place in the dash cycle: in a cycle of 8, step 13 sets bit 5.
            // The mask needs a cycle that is a power of two, and the byte holds no more than 8
            // places.
            m_keptPhases.push_back(uint8_t(1u << (step & (kDashCycle - 1))));
        });
        chunk.keptEnd = int(m_keptPixels.size());
    }
    FoldRepeatedPixels();
}

void LRgnOutline::FoldRepeatedPixels() {
    // Every chunk that holds a pixel that shows is painted, so the pixel's first entry
    // is always walked when a later one would be.
    std::vector<std::pair<std::pair<int, int>, int>> order;
    order.reserve(m_keptPixels.size());
    for (size_t i = 0; i < m_keptPixels.size(); ++i)
        order.push_back({{m_keptPixels[i].y(), m_keptPixels[i].x()}, int(i)});
    // Sorted by row, column and then index, so entries of one pixel stand together with the
    // earliest in front.
    std::sort(order.begin(), order.end());
    for (size_t i = 1; i < order.size(); ++i) {
        size_t first = i - 1;
        while (i < order.size() && order[i].first == order[first].first) {
            // The first entry collects the bits of the others, and zero marks an entry to skip.
            // Values 2 at index 4 and 32 at index 90, for one pixel, become 34 and 0.
            m_keptPhases[size_t(order[first].second)] |= m_keptPhases[size_t(order[i].second)];
            m_keptPhases[size_t(order[i].second)] = 0;
            ++i;
        }
    }
}

void LRgnOutline::Paint(QPainter& painter, QPoint origin, const QRect& clip, int dashOffset) {
    // The clip moves into the outline's coordinates, where the chunk bounds are. The second
    // remainder brings a negative offset into range: -3 in a cycle of 8 becomes 5.
    const SView view{clip.translated(-origin), origin, ((dashOffset % kDashCycle) + kDashCycle) % kDashCycle};
    SPixels& pixels = m_pixels;
    // The lists are members and are cleared, not made anew, so their memory serves the next paint.
    pixels.black.clear();
    pixels.white.clear();
    m_shownKept.clear();
    for (size_t index = 0; index < m_chunks.size(); ++index) {
        const SChunk& chunk = m_chunks[index];
        if (!chunk.bounds.intersects(view.visible))
            continue;
        if (chunk.keptFirst >= 0)
            m_shownKept.push_back(int(index));
        else
            TraceChunk(chunk, view.visible,
                       [&view, &pixels](const QPoint& at, int64_t step) { Put(at, step, view, pixels); });
    }
    // White wins wherever the line meets itself, on every surface: a kept pixel is
    // written once in its colour, between the traced black pixels and the white ones.
    STarget target;
    if (FindTarget(painter, target)) {
        Write(target, pixels.black, qRgb(0, 0, 0));
        WriteKept(target, view);
        Write(target, pixels.white, qRgb(255, 255, 255));
        return;
    }
    // Without direct access the stored pixels join the same two lists; black is drawn before
    // white, so white wins here too.
    PutKept(view, pixels);
    painter.save();
    for (const auto& [points, colour] : {std::pair{&pixels.black, Qt::black}, std::pair{&pixels.white, Qt::white}}) {
        painter.setPen(QPen(colour, 0));
        painter.drawPoints(points->data(), int(points->size()));
    }
    painter.restore();
}

// Joints are put once: a segment gives its end pixel, and just the first segment of a subpath also
// gives its start. A lone point is put without a look at the visible area, so the callback has to
// check it.
template <class PutPixel>
void LRgnOutline::TraceChunk(const SChunk& chunk, const QRect& visible, PutPixel&& put) const {
    if (chunk.first == chunk.last)
        put(m_points[size_t(chunk.first)], m_steps[size_t(chunk.first)]);
    for (int segment = chunk.first; segment < chunk.last; ++segment)
        Trace(segment, chunk.startsPath && segment == chunk.first, visible, put);
}

// Checks both axes, since Trace trims just along the longer one. The first half of the cycle is
// black: in a cycle of 8 with offset 3, step 0 falls on 3 and is black, step 1 on 4 and is white.
void LRgnOutline::Put(const QPoint& at, int64_t step, const SView& view, SPixels& pixels) {
    const QRect& visible = view.visible;
    if (at.x() >= visible.left() && at.x() <= visible.right() && at.y() >= visible.top() && at.y() <= visible.bottom())
        (((step + view.dashOffset) & (kDashCycle - 1)) < kDashCycle / 2 ? pixels.black : pixels.white)
            .push_back(at + view.origin);
}

// Collects the places in the cycle that are white at this offset, so a stored pixel needs a single
// test. In a cycle of 8 with offset 3, places 1 to 4 are white and the mask is 30.
unsigned LRgnOutline::WhitePhases(const SView& view) {
    unsigned phases = 0;
    for (int phase = 0; phase < kDashCycle; ++phase)
        if (((phase + view.dashOffset) & (kDashCycle - 1)) >= kDashCycle / 2)
            phases |= 1u << phase;
    return phases;
}

void LRgnOutline::PutKept(const SView& view, SPixels& pixels) const {
    const unsigned white = WhitePhases(view);
    const QRect& visible = view.visible;
    for (const int index : m_shownKept) {
        const SChunk& chunk = m_chunks[size_t(index)];
        for (int i = chunk.keptFirst; i < chunk.keptEnd; ++i) {
            const QPoint at = m_keptPixels[size_t(i)];
            const unsigned phases = m_keptPhases[size_t(i)];
            // One white place is enough to make the pixel white: 34 has bits 1 and 5, and with the
            // mask 30 it leaves 2.
            if (phases && visible.contains(at))
                (phases & white ? pixels.white : pixels.black).push_back(at + view.origin);
        }
    }
}

// Puts the segment's pixels in order from its first point to its second, leaving out the first
// unless withStart is set. The step numbers run up to the one stored for the second point, so the
// dashes go on unbroken at the joint.
template <class PutPixel>
void LRgnOutline::Trace(int segment, bool withStart, const QRect& visible, PutPixel&& put) const {
    const QPoint a = m_points[size_t(segment)];
    const QPoint b = m_points[size_t(segment) + 1];
    if (std::max(a.x(), b.x()) < visible.left() || std::min(a.x(), b.x()) > visible.right() ||
        std::max(a.y(), b.y()) < visible.top() || std::min(a.y(), b.y()) > visible.bottom())
        return;
    // Most segments of a dense outline join neighbouring pixels.
    if (std::abs(b.x() - a.x()) <= 1 && std::abs(b.y() - a.y()) <= 1) {
        if (withStart)
            put(a, m_steps[size_t(segment)]);
        put(b, m_steps[size_t(segment) + 1]);
        return;
    }
    // One pixel for each step along the longer axis, the other coordinate the line's
    // rounded; only the steps whose longer-axis coordinate shows are walked.
    const bool alongX = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    const int64_t major = alongX ? a.x() : a.y();
    const int64_t majorDelta = alongX ? int64_t(b.x()) - a.x() : int64_t(b.y()) - a.y();
    const int64_t minorDelta = alongX ? int64_t(b.y()) - a.y() : int64_t(b.x()) - a.x();
    const int64_t steps = std::abs(majorDelta);
    const int64_t low = alongX ? visible.left() : visible.top();
    const int64_t high = alongX ? visible.right() : visible.bottom();
    const int64_t sign = majorDelta > 0 ? 1 : -1;
    // Jumps to the first step that can show. From x = -100 to 300 with columns 0 to 199 visible,
    // the walk runs from step 100 to 299 and not over all 400. Without withStart it begins at 1 at
    // the earliest, so the shared pixel isn't put twice.
    const int64_t from = std::max<int64_t>(withStart ? 0 : 1, sign > 0 ? low - major : major - high);
    const int64_t to = std::min(steps, sign > 0 ? high - major : major - low);
    if (from > to)
        return;
    // The minor coordinate is minor + floor((2 k minorDelta + steps) / (2 steps)), kept
    // as a quotient and remainder that each step moves by at most one.
    const int64_t divisor = 2 * steps;
    // Adding half the divisor rounds to the nearest pixel. From (0, 0) to (5, 2) the divisor is 10
    // and the values for k = 0 to 5 are 5, 9, 13, 17, 21 and 25, so y runs 0, 0, 1, 1, 2, 2.
    const int64_t numerator = 2 * from * minorDelta + steps;
    const int64_t quotient = FloorDiv(numerator, divisor);
    int64_t across = (alongX ? a.y() : a.x()) + quotient;
    int64_t remainder = numerator - quotient * divisor;
    int64_t along = major + sign * from;
    int64_t step = m_steps[size_t(segment)] + from;
    for (int64_t k = from; k <= to; ++k, along += sign, ++step) {
        put(alongX ? QPoint(int(along), int(across)) : QPoint(int(across), int(along)), step);
        // minorDelta is no longer than steps, so this adds at most one divisor either way and a
        // single correction brings the remainder back into range.
        remainder += 2 * minorDelta;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++across;
        } else if (remainder < 0) {
            remainder += divisor;
            --across;
        }
    }
}

// Fills the target only when it returns true; a false sends Paint to the painter instead.
bool LRgnOutline::FindTarget(QPainter& painter, STarget& target) {
    // Only an unscaled, unclipped, opaque paint on a 32-bit image of its own; every other
    // surface gets the same pixels through the painter.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // Raw writes would pass over a clip, an opacity or a composition mode, so any of these rules
    // them out.
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() || painter.opacity() < 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QTransform& toDevice = painter.deviceTransform();
    // Scaling, a pixel ratio or a fractional shift would break the match of one outline pixel to
    // one image pixel. The image must be detached because bits() copies a shared one first, which
    // would move the pixels under the active painter.
    if (toDevice.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0 || !image->isDetached() ||
        !IsWritableFormat(image->format()) || toDevice.dx() != std::trunc(toDevice.dx()) ||
        toDevice.dy() != std::trunc(toDevice.dy()))
        return false;
    QRect area = image->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        // The target holds a single rectangle, so a system clip of several parts is left to the
        // painter.
        if (system.rectCount() != 1)
            return false;
        area &= system.boundingRect();
    }
    target.shift = QPoint(int(toDevice.dx()), int(toDevice.dy()));
    // The area goes back into painter coordinates, in which the points come: with a shift of 30
    // down, image rows 0 to 599 become -30 to 569.
    target.area = area.translated(-target.shift);
    target.bits = image->bits();
    target.stride = image->bytesPerLine();
    return true;
}

// Each point is checked against the area before its write, as nothing else keeps it inside the
// image. The stride counts bytes, so the row is found before the cast to QRgb.
void LRgnOutline::Write(const STarget& target, const std::vector<QPoint>& points, QRgb colour) {
    const QRect& area = target.area;
    for (const QPoint& point : points)
        if (point.x() >= area.left() && point.x() <= area.right() && point.y() >= area.top() &&
            point.y() <= area.bottom())
            reinterpret_cast<QRgb*>(target.bits + (point.y() + target.shift.y()) * target.stride)
                [point.x() + target.shift.x()] = colour;
}

void LRgnOutline::WriteKept(const STarget& target, const SView& view) const {
    // The pixels that show and can be written, in the outline's coordinates.
    const QRect shown = view.visible & target.area.translated(-view.origin);
    if (shown.isEmpty())
        return;
    const unsigned white = WhitePhases(view);
    // The address at which the outline's (0, 0) falls, so the loop adds just each pixel's own row
    // and column.
    uchar* const origin = target.bits + (view.origin.y() + target.shift.y()) * target.stride +
                          (view.origin.x() + target.shift.x()) * qsizetype(sizeof(QRgb));
    for (const int index : m_shownKept) {
        const SChunk& chunk = m_chunks[size_t(index)];
        // A chunk that lies wholly in view needs no check of its single pixels.
        const bool whole = shown.contains(chunk.bounds);
        for (int i = chunk.keptFirst; i < chunk.keptEnd; ++i) {
            const QPoint at = m_keptPixels[size_t(i)];
            const unsigned phases = m_keptPhases[size_t(i)];
            if (!phases || (!whole && !shown.contains(at)))
                continue;
            reinterpret_cast<QRgb*>(origin + at.y() * target.stride)[at.x()] =
                phases & white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
}
