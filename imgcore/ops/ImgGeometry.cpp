/*
 * Mirrors, flips, rotates and enlarges images and copies rectangles between them. Rotate moves
 * whole pixels for multiples of 90 degrees and otherwise interpolates into a larger canvas whose
 * uncovered area takes the background colour. Enlarge fills a new canvas and places the old image
 * on it through CopyRect, which also does the clipping, format matching and alpha handling.
 * Throughout, the alpha plane is a second image that must undergo the same geometry as the pixels,
 * or the two no longer line up.
 */
#include "ImgGeometry.h"

#include "ImgDepth.h"
#include "ImgLayout.h"
#include "ImgLimits.h"
#include "ImgRows.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Neighbours in an output row come from different input rows, so a full-width pass would touch a
// new cache line for nearly every pixel. Tiles of 64 by 64 limit the rows in use at a time.
constexpr int kTile = 64;

// A pixel of bytes bytes moved as one value.
template <int bytes> struct SPixel { uchar b[bytes]; };

// out(x', y') = in(x, y): a quarter turn clockwise (x = y', y = h - 1 - x') or
// counter-clockwise (x = w - 1 - y', y = x'), in tiles that stay in the cache.
template <int bytes> void TurnPixels(const QImage& in, QImage& out, bool clockwise, int threads) {
    using P = SPixel<bytes>;
    const int w = in.width(), h = in.height();
    // Fetched once before the bands start, since bits() may detach. Each band then writes only its
    // own output rows.
    uchar* const outBits = out.bits();
    const uchar* const inBits = in.constBits();
    const qsizetype inStride = in.bytesPerLine(), outStride = out.bytesPerLine();
    CImgRows::ForBands(out.height(), threads, [&](int first, int end) {
        for (int ty = first; ty < end; ty += kTile)
            for (int tx = 0; tx < out.width(); tx += kTile)
                for (int y = ty; y < std::min(end, ty + kTile); ++y) {
                    P* row = reinterpret_cast<P*>(outBits + outStride * y);
                    const int x = clockwise ? y : w - 1 - y;
                    for (int ox = tx; ox < std::min(out.width(), tx + kTile); ++ox) {
                        // For a 3 by 2 input turned clockwise, output pixel (0, 0) reads x = 0, y
                        // = 1: the bottom left corner moves to the top left.
                        const int iy = clockwise ? h - 1 - ox : ox;
                        std::memcpy(&row[ox], inBits + inStride * iy + qsizetype(x) * bytes, bytes);
                    }
                }
    });
}

QImage Turned(const QImage& in, bool clockwise, int threads) {
    // Width and height change places. A null input also gives a null result here, so an absent
    // alpha plane stays absent.
    QImage out(in.height(), in.width(), in.format());
    if (out.isNull())
        return out;
    // A new indexed image has no colours of its own, and the moved indices mean nothing without
    // the table.
    if (in.format() == QImage::Format_Indexed8)
        out.setColorTable(in.colorTable());
    switch (in.depth()) {
    case 8:
        TurnPixels<1>(in, out, clockwise, threads);
        break;
    case 16:
        TurnPixels<2>(in, out, clockwise, threads);
        break;
    case 24:
        TurnPixels<3>(in, out, clockwise, threads);
        break;
    case 32:
        TurnPixels<4>(in, out, clockwise, threads);
        break;
    default:
        TurnPixels<8>(in, out, clockwise, threads);
        break;
    }
    return out;
}

// The quarter turns of an exact multiple of 90 degrees (0..3), or -1.
int QuarterTurns(double degrees) {
    const double turns = degrees / 90;
    if (turns != std::floor(turns))
        return -1;
    // The inner fmod keeps the sign, so 4 is added before the second one: -90 degrees is -1 turns
    // and becomes 3, while 450 degrees is 5 turns and becomes 1.
    return int(std::fmod(std::fmod(turns, 4) + 4, 4));
}

QImage TurnedBy(const QImage& in, int quarters, int threads) {
    switch (quarters) {
    case 1:
        return Turned(in, true, threads);
    case 2:
        // A half turn equals mirroring on both axes and keeps the size, so the tiled copy is not
        // needed.
        return in.mirrored(true, true);
    case 3:
        return Turned(in, false, threads);
    default:
        return in;
    }
}

// The samples of one pixel of a layout in the colour.
template <typename T>
std::vector<T> BackgroundPixel(QImage::Format format, QColor colour, const SImgLayout& l) {
    // Filling a single pixel lets Qt turn the colour into the samples of this format, with the
    // right channel order and depth.
    QImage one(1, 1, format);
    one.fill(colour);
    const T* px = reinterpret_cast<const T*>(one.constBits());
    return std::vector<T>(px, px + l.step);
}

// Bilinear sampling with 8-bit fractions of source positions kept in 16.16 fixed point;
// every row starts from its own exact position, so rows do not depend on each other.
template <typename T>
void RotateSamples(const QImage& in, QImage& out, const SImgLayout& l,
                   const std::vector<T>& background, double cosine, double sine, int threads) {
    const int w = in.width(), h = in.height();
    const double cx = out.width() / 2.0, cy = out.height() / 2.0;
    // Walks the output and looks up the source, so no output pixel is left unset. One step to the
    // right in the output moves the source position by (cosine, -sine), stored here times 65536.
    const auto dx = int64_t(std::llround(cosine * 65536)),
               dy = int64_t(std::llround(-sine * 65536));
    uchar* const outBits = out.bits();
    CImgRows::ForBands(out.height(), threads, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // Pixel centres lie at half coordinates. The 0.5 is added to rotate about the true
            // centre and subtracted again below to return to sample indices.
            const double oy = y + 0.5 - cy, ox = 0.5 - cx;
            const auto sx0 =
                int64_t(std::llround((ox * cosine + oy * sine + w / 2.0 - 0.5) * 65536));
            const auto sy0 =
                int64_t(std::llround((-ox * sine + oy * cosine + h / 2.0 - 0.5) * 65536));
            T* row = reinterpret_cast<T*>(outBits + out.bytesPerLine() * y);
            for (int x = 0; x < out.width(); ++x) {
                // Multiplying by x instead of adding up steps keeps the error to the rounding of
                // the start plus at most half a 65536th per column.
                const int64_t sx = sx0 + dx * x, sy = sy0 + dy * x;
                const int64_t ix = sx >> 16, iy = sy >> 16;
                T* px = row + x * l.step;
                // Index -1 is let through because such a position still lies between the
                // background and the first row or column, which gives a soft edge.
                if (ix < -1 || iy < -1 || ix >= w || iy >= h) {
                    std::copy(background.begin(), background.end(), px);
                    continue;
                }
                // The shift rounds down for negative positions as well: -0.25 is -16384, giving ix
                // = -1 and fx = 192, three quarters of the way to column 0.
                const int64_t fx = (sx >> 8) & 255, fy = (sy >> 8) & 255;
                // The four weights always add up to 65536, so a flat area keeps its exact value
                // after the shift by 16.
                const int64_t weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy),
                                            (256 - fx) * fy, fx * fy};
                const T* corners[4];
                for (int k = 0; k < 4; ++k) {
                    // Bit 0 of k selects the right neighbour and bit 1 the lower one, matching the
                    // order of the weights. Corners outside the image read the background pixel.
                    const int64_t cxk = ix + (k & 1), cyk = iy + (k >> 1);
                    corners[k] =
                        cxk < 0 || cyk < 0 || cxk >= w || cyk >= h
                            ? background.data()
                            : reinterpret_cast<const T*>(in.constScanLine(int(cyk))) + cxk * l.step;
                }
                for (int c = 0; c < l.step; ++c) {
                    // Half of 65536, for rounding to nearest. With 16-bit samples the sum can
                    // exceed a signed 32-bit integer, hence int64_t.
                    int64_t acc = 32768;
                    for (int k = 0; k < 4; ++k)
                        acc += weights[k] * corners[k][c];
                    px[c] = T(acc >> 16);
                }
            }
        }
    });
}

QImage RotatedFine(const QImage& in, double degrees, QColor background, int threads) {
    const double radians = qDegreesToRadians(degrees);
    const double cosine = std::cos(radians), sine = std::sin(radians);
    // The size of the box around the turned image: 400 by 300 at 30 degrees gives 346.4 + 150, so
    // 496 wide, and 200 + 259.8, so 460 high. At least one pixel remains on each side.
    const int width = std::max(
        1, int(std::lround(std::fabs(in.width() * cosine) + std::fabs(in.height() * sine))));
    const int height = std::max(
        1, int(std::lround(std::fabs(in.width() * sine) + std::fabs(in.height() * cosine))));
    if (!CImgGeometry::FitsLimits(width, height, in.depth()))
        return {};
    QImage out(width, height, in.format());
    if (out.isNull())
        return out;
    CImgLayout::Dispatch(in, [&](auto sample, const SImgLayout& l) {
        using T = decltype(sample);
        RotateSamples<T>(in, out, l, BackgroundPixel<T>(in.format(), background, l), cosine, sine,
                         threads);
    });
    return out;
}

} // namespace

// The 64-bit parameters keep the product of two int sizes from overflowing. The pixel count is
// tested first, then the bytes, with at least one byte counted per pixel; row padding is not
// included.
bool CImgGeometry::FitsLimits(int64_t width, int64_t height, int bitsPerPixel) {
    const SImgLimits limits;
    return width >= 0 && height >= 0 && width * height <= limits.maxPixels &&
           width * height * std::max(1, bitsPerPixel / 8) <= limits.maxPixelBytes;
}

namespace {

EImgStatus Mirrored(CImgImage& image, bool horizontal, bool vertical) {
    if (image.IsNull())
        return EImgStatus::Unsupported;
    // Held before SetPixels, so the mirrored plane does not depend on what that call does to the
    // image.
    const QImage alpha = image.AlphaPlane();
    image.SetPixels(image.Pixels().mirrored(horizontal, vertical));
    image.SetAlphaPlane(alpha.mirrored(horizontal, vertical));
    return EImgStatus::Ok;
}

} // namespace

EImgStatus CImgGeometry::Mirror(CImgImage& image) {
    return Mirrored(image, true, false);
}

EImgStatus CImgGeometry::Flip(CImgImage& image) {
    return Mirrored(image, false, true);
}

EImgStatus CImgGeometry::Rotate(const CImgImage& image, double degrees, QColor background,
                                CImgImage& out, int threads) {
    // NaN and infinity must stop here, because the size and the fixed-point positions could not be
    // computed from them.
    if (image.IsNull() || !std::isfinite(degrees))
        return EImgStatus::Unsupported;
    CImgImage result = image;
    if (const int quarters = QuarterTurns(degrees); quarters >= 0) {
        result.SetPixels(TurnedBy(image.Pixels(), quarters, threads));
        result.SetAlphaPlane(TurnedBy(image.AlphaPlane(), quarters, threads));
    } else {
        // Palette indices cannot be interpolated, as the mean of two indices is an unrelated
        // colour, so the pixels go through Workable first.
        result.SetPixels(
            RotatedFine(CImgLayout::Workable(image.Pixels()), degrees, background, threads));
        // The plane is turned by the same angle from its own size, with black, which is 0, as
        // background, so the new corners become transparent.
        if (!image.AlphaPlane().isNull())
            result.SetAlphaPlane(RotatedFine(image.AlphaPlane(), degrees, Qt::black, threads));
    }
    if (result.IsNull())
        return EImgStatus::OutOfMemory;
    out = std::move(result);
    return EImgStatus::Ok;
}

EImgStatus CImgGeometry::Enlarge(CImgImage& image, int width, int height, int anchor,
                                 QColor colour) {
    if (image.IsNull())
        return EImgStatus::Unsupported;
    // Only growth is accepted; an equal size passes and gives a copy on a new canvas.
    if (width < image.Width() || height < image.Height())
        return EImgStatus::Unsupported;
    if (!FitsLimits(width, height, image.BitsPerPixel()))
        return EImgStatus::TooLarge;
    const QImage pixels = CImgLayout::Workable(image.Pixels());
    QImage canvas(width, height, pixels.format());
    if (canvas.isNull())
        return EImgStatus::OutOfMemory;
    canvas.fill(colour);
    // Anchor 1 centres the image and other values place it at the top left. An odd remainder goes
    // to the right and bottom: width 5 in 10 starts at 2.
    const QPoint at = anchor == 1
                          ? QPoint((width - pixels.width()) / 2, (height - pixels.height()) / 2)
                          : QPoint(0, 0);
    CImgImage result(std::move(canvas));
    result.Facts() = image.Facts();
    // CopyRect also carries over the alpha plane. If there is one, the added border gets an opaque
    // plane, so the fill colour shows.
    if (const EImgStatus status = CopyRect(result, at, image, image.Pixels().rect());
        status != EImgStatus::Ok)
        return status;
    image = std::move(result);
    return EImgStatus::Ok;
}

namespace {

// Nothing is checked here: both images need the same depth in whole bytes, and the rectangle must
// already fit in both.
void CopyRows(QImage& to, QPoint at, const QImage& from, const QRect& rect) {
    const int bytes = to.depth() / 8;
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(to.scanLine(at.y() + y) + qsizetype(at.x()) * bytes,
                    from.constScanLine(rect.top() + y) + qsizetype(rect.left()) * bytes,
                    size_t(rect.width()) * size_t(bytes));
}

QImage OpaquePlane(QSize size) {
    QImage plane(size, QImage::Format_Grayscale8);
    plane.fill(255);
    return plane;
}

} // namespace

EImgStatus CImgGeometry::CopyRect(CImgImage& target, QPoint at, const CImgImage& source,
                                  const QRect& rect) {
    if (target.IsNull() || source.IsNull())
        return EImgStatus::Unsupported;
    if (target.Pixels().format() == QImage::Format_Indexed8)
        target.SetPixels(CImgLayout::Workable(target.Pixels()));
    // A source point p lands on p + shift; the rectangle is clipped to both images.
    const QPoint shift = at - rect.topLeft();
    // With rect (10, 10) sized 20 by 20 and at = (-5, 0) the shift is (-15, -10). In large enough
    // images the target part is (0, 0) sized 15 by 20, and shifting back gives the source part
    // (15, 10) of that size.
    const QRect to = rect.intersected(source.Pixels().rect())
                         .translated(shift)
                         .intersected(target.Pixels().rect());
    if (to.isEmpty())
        return EImgStatus::Ok;
    const QRect from = to.translated(-shift);
    // Only the needed part is converted, and as a separate copy, so source and target may be the
    // same image with overlapping rectangles. The part has no alpha plane; that is copied on its
    // own below.
    CImgImage sourcePart(source.Pixels().copy(from));
    const QImage pixels = CImgDepth::PixelsLike(target, sourcePart);
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    QImage targetPixels = target.Pixels();
    QImage alpha = target.AlphaPlane();
    CopyRows(targetPixels, to.topLeft(), pixels, pixels.rect());
    // One plane on either side is enough to need a result plane. The side without one counts as
    // opaque, so its pixels stay fully visible.
    if (!alpha.isNull() || !source.AlphaPlane().isNull()) {
        if (alpha.isNull())
            alpha = OpaquePlane(targetPixels.size());
        const QImage plane = source.AlphaPlane().isNull() ? OpaquePlane(from.size())
                                                          : source.AlphaPlane().copy(from);
        CopyRows(alpha, to.topLeft(), plane, plane.rect());
    }
    target.SetPixels(std::move(targetPixels));
    target.SetAlphaPlane(std::move(alpha));
    return EImgStatus::Ok;
}
