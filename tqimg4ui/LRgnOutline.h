#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

class QPainter;

// A region's outline at the size its bitmap is shown, drawn as a moving dashed line of
// black and white pixels. The scaled path is kept as pixel points with the steps counted
// along it, so that the dashes follow the line, and its segments are grouped under
// bounding boxes, so that a repaint walks only the part of a long outline that shows.
// The pixels go straight into a raster image when the painter draws on one without
// scaling, since a painter's lines cost several times the picture's own drawing for an
// outline of thousands of points. The pixels of short groups are traced once, when the
// outline is made, since a scroll repaints the same line at every step; long segments,
// whose pixels could be far more than ever show, are traced at each paint for the part
// that shows.
class LRgnOutline {
public:
    // The dash pattern's length: 4 black pixels, then 4 white.
    static constexpr int kDashCycle = 8;
    static_assert((kDashCycle & (kDashCycle - 1)) == 0, "a step's dash is taken by a mask");
    // At most this many traced pixels are kept for an outline (9 bytes each).
    static constexpr int kKeptPixels = 1 << 20;

    explicit LRgnOutline(int keptPixels = kKeptPixels) : m_keptLimit(keptPixels) {}

    bool IsOf(const QPainterPath& path, QSize shown) const { return shown == m_shown && path == m_path; }
    // The outline of a path in bitmap coordinates, the bitmap shown at the size shown.
    void Make(const QPainterPath& path, QSize bitmap, QSize shown);
    // Draws the outline, the shown bitmap's top left at origin, inside clip (painter
    // coordinates); dashOffset moves the dashes along the line.
    void Paint(QPainter& painter, QPoint origin, const QRect& clip, int dashOffset);

private:
    // At most this many segments under one bounding box.
    static constexpr int kChunkSegments = 64;
    // A group whose line is longer than this many steps is traced at each paint.
    static constexpr int64_t kKeptChunkSteps = 1024;
    // Segments from point first to point last, all of one subpath; the first pixel of a
    // chunk that continues its subpath is the previous chunk's last. Its traced pixels,
    // when kept, are [keptFirst, keptEnd) of the kept ones.
    struct SChunk {
        QRect bounds;
        int first;
        int last;
        bool startsPath;
        int keptFirst = -1;
        int keptEnd = -1;
    };
    // One paint: the part that shows (outline coordinates), where the outline's origin
    // lies for the painter, and the dashes' offset.
    struct SView {
        QRect visible;
        QPoint origin;
        int dashOffset;
    };
    struct SPixels {
        std::vector<QPoint> black;
        std::vector<QPoint> white;
    };
    // A raster image the pixels can be written into: its bits, and the part that may be
    // written (painter coordinates) with the painter's shift to the device.
    struct STarget {
        uchar* bits = nullptr;
        qsizetype stride = 0;
        QRect area;
        QPoint shift;
    };
    void AddSubpath(const std::vector<QPoint>& points);
    void KeepTracedChunks();
    void FoldRepeatedPixels();
    // Calls put(pixel, step) for the pixels of a chunk, or of a segment, whose longer
    // axis lies inside visible; withStart includes the segment's first point.
    template <class PutPixel>
    void TraceChunk(const SChunk& chunk, const QRect& visible, PutPixel&& put) const;
    template <class PutPixel>
    void Trace(int segment, bool withStart, const QRect& visible, PutPixel&& put) const;
    // A pixel of the outline that shows, its step counted from the outline's start.
    static void Put(const QPoint& at, int64_t step, const SView& view, SPixels& pixels);
    // The places in the dash cycle whose pixels are white, as bits.
    static unsigned WhitePhases(const SView& view);
    void PutKept(const SView& view, SPixels& pixels) const;
    static bool FindTarget(QPainter& painter, STarget& target);
    static void Write(const STarget& target, const std::vector<QPoint>& points, QRgb colour);
    void WriteKept(const STarget& target, const SView& view) const;

    QPainterPath m_path;
    QSize m_shown;
    std::vector<QPoint> m_points;
    // The steps along the outline up to each point.
    std::vector<int64_t> m_steps;
    std::vector<SChunk> m_chunks;
    int m_keptLimit;
    // The traced pixels of the kept chunks and, as bits, the places in the dash cycle of
    // the steps that fall on each: a pixel the line passes more than once has all its
    // places on its first entry and none on the others, so that it is written once, white
    // when any of its steps is white.
    std::vector<QPoint> m_keptPixels;
    std::vector<uint8_t> m_keptPhases;
    // The pixels traced at the last paint and the kept chunks it showed, kept for their room.
    SPixels m_pixels;
    std::vector<int> m_shownKept;
};
