#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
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
// outline of thousands of points.
class LRgnOutline {
public:
    // The dash pattern's length: 4 black pixels, then 4 white.
    static constexpr int kDashCycle = 8;
    static_assert((kDashCycle & (kDashCycle - 1)) == 0, "a step's dash is taken by a mask");

    bool IsOf(const QPainterPath& path, QSize shown) const { return shown == m_shown && path == m_path; }
    // The outline of a path in bitmap coordinates, the bitmap shown at the size shown.
    void Make(const QPainterPath& path, QSize bitmap, QSize shown);
    // Draws the outline, the shown bitmap's top left at origin, inside clip (painter
    // coordinates); dashOffset moves the dashes along the line.
    void Paint(QPainter& painter, QPoint origin, const QRect& clip, int dashOffset);

private:
    // At most this many segments under one bounding box.
    static constexpr int kChunkSegments = 64;
    // Segments from point first to point last, all of one subpath; the first pixel of a
    // chunk that continues its subpath is the previous chunk's last.
    struct SChunk {
        QRect bounds;
        int first;
        int last;
        bool startsPath;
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
    void AddSubpath(const std::vector<QPoint>& points);
    // The pixels of a segment that show; withStart includes its first point.
    void Trace(int segment, bool withStart, const SView& view, SPixels& pixels) const;
    void Plot(int point, const SView& view, SPixels& pixels) const;
    // A pixel of the outline, step counted from its start with the dashes' offset.
    static void Put(const QPoint& at, int64_t step, const SView& view, SPixels& pixels);
    static bool WriteInto(QPainter& painter, const SPixels& pixels);

    QPainterPath m_path;
    QSize m_shown;
    std::vector<QPoint> m_points;
    // The steps along the outline up to each point.
    std::vector<int64_t> m_steps;
    std::vector<SChunk> m_chunks;
    // The pixels of the last paint, kept for their room.
    SPixels m_pixels;
};
