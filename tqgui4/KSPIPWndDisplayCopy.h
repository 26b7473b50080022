#pragma once

#include "TQGeometry.h"
#include "KSPIPWndHalfSizes.h"

#include <QImage>
#include <cstdint>
#include <vector>

class KSPIP;
class QColor;
class QPainter;
class QRect;

// The image as the screen shows it at one zoom, for the visible part and up to one view
// more on each side, so that scrolling and repainting copy pixels instead of stretching
// the image again. Below zoom 1 every image pixel is averaged into the copy; from zoom 1
// up each image pixel becomes a block of view pixels, the blocks starting where
// trunc(zoom x image position) falls. Remade only when the zoom, the image or its
// content change (then for the visible part alone, so that a new zoom shows at once), or
// when a scroll leaves the copy. From zoom 1 up, where the painter draws into an image and
// only shifts, no copy is kept: the visible part is converted straight into that image.
class KSPIPWndDisplayCopy {
public:
    // Upper bound of the copy's pixels (4 bytes each): 64 MiB.
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;

    // Draws the image part that source shows, at zoom, into target on the painter, and
    // what of target the image does not reach in background. serial changes whenever the
    // image's pixels change.
    void Paint(QPainter& painter, KSPIP& image, uint64_t serial, double zoom, const CRect& target,
               const CRect& source, const QColor& background);
    void Clear();
    // How often the copy was made: repaints that only copy pixels or convert straight
    // leave it as it is.
    uint64_t Remakes() const { return m_remakes; }

private:
    // A span of zoomed pixels along one axis.
    struct SSpan {
        int64_t begin = 0;
        int64_t end = 0;
    };
    // Draws what the copy holds of target; the part of target drawn.
    QRect Draw(QPainter& painter, KSPIP& image, uint64_t serial, double zoom, const CRect& target,
               const CRect& source);
    bool Covers(const SSpan& x, const SSpan& y) const;
    // Whether the copy of bits at zoom repeats image pixels instead of averaging them.
    static bool Enlarges(const QImage& bits, double zoom, int64_t zoomedWidth,
                         int64_t zoomedHeight);
    // Writes the zoomed pixels x, y of bits straight into area of the image the painter
    // draws into, when the painter allows it: converting on several threads costs less
    // than drawing a kept copy on one.
    bool DrawStraight(QPainter& painter, const QImage& bits, const SSpan& x, const SSpan& y,
                      const QRect& area) const;
    void Make(const QImage& bits, const SSpan& x, const SSpan& y, int64_t zoomedWidth,
              int64_t zoomedHeight);
    static SSpan Around(const SSpan& needed, int64_t margin, int64_t limit);

    QImage m_copy;  // RGB32, zoomed pixels [m_x.begin, m_x.end) x [m_y.begin, m_y.end)
    // The memory of enlarged copies, kept at the largest size made: a new zoom of one
    // view size writes into memory already in use instead of fresh pages.
    std::vector<QRgb> m_store;
    SSpan m_x;
    SSpan m_y;
    const KSPIP* m_image = nullptr;
    uint64_t m_serial = 0;
    double m_zoom = 0;
    uint64_t m_remakes = 0;
    KSPIPWndHalfSizes m_halves;
};
