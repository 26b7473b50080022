// Resizing, turning, mirroring, the canvas, copies between images, merging, slices,
// blending and filling.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

// A value outside the enumeration gets the bicubic code 4. A new resample type therefore needs its
// own case, or it will silently resize as bicubic.
int16_t KSPIP::LibraryResampleCode(EResampleType type) {
    switch (type) {
    case eBilinear:
        return 3;
    case eBicubic:
        return 4;
    case eLanczos:
        return 5;
    case eNearest:
        return 0;
    }
    return 4;
}

// The usual first test of an operation: callers simply return false, and the reason is left in the
// last error.
bool KSPIP::NeedsImage() const {
    if (HasImage())
        return true;
    SetLastError(eErrNoImage);
    return false;
}

bool KSPIP::Resize(int width, int height, EResampleType resample, bool keepAspect) {
    return Guarded(__LINE__, [&] {
        if (cOpResizeExL(m_session, width, height, LibraryResampleCode(resample), keepAspect) == 0)
            return false;
        // The info is read again only after success, since the sides have changed; the name tells
        // that the premultiplied state is carried over.
        RefreshKeepingPremultiplied();
        return true;
    });
}

// The sides are cut to whole pixels, not rounded: 50 percent of 101 gives 50. A small percentage
// of a small image can reach 0.
bool KSPIP::Resize(double percent, EResampleType resample, bool keepAspect) {
    return Resize(int(percent * Width() / 100), int(percent * Height() / 100), resample,
                  keepAspect);
}

bool KSPIP::IncreaseBPP(uint8_t bitsPerPixel) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        const bool done = cOpIncreaseBitsPerPixel(m_session, bitsPerPixel) == 1;
        // Read again even when the library refuses, so the info follows the session in either
        // case.
        FillImageInfo(false, nullptr, 0, false);
        return done;
    });
}

// Uses the same library call as Rotate, but makes no coverage mask for the corners a slanted turn
// lays bare.
bool KSPIP::RotateFix(int degrees) {
    return Guarded(__LINE__, [&] {
        if (cOpRotateFine(m_session, double(degrees)) != 1)
            return false;
        RefreshKeepingPremultiplied();
        return true;
    });
}

bool KSPIP::Flip() {
    return Guarded(__LINE__, [&] {
        if (cOpFlip(m_session) != 1)
            return false;
        RefreshKeepingPremultiplied();
        return true;
    });
}

// Mirroring keeps size and depth, so no info is read again; any nonzero result counts as success.
bool KSPIP::Mirror() {
    return Guarded(__LINE__, [&] { return cOpMirror(m_session) != 0; });
}

bool KSPIP::Rotate(double degrees, bool withMask) {
    return Guarded(__LINE__, [&] {
        // Where the turned picture lies: white on black, turned the same way.
        KSBlob mask;
        KSPIP coverage(m_log);
        // GetAlphaMask comes first so that an image with a mask is covered even when withMask is
        // false.
        const bool covered = GetAlphaMask(mask) || withMask;
        if (covered) {
            // Must be made while Width and Height still give the size before the turn, so that
            // both pictures turn into the same shape. The black background then marks the corners
            // that open up.
            coverage.Create(Width(), Height(), 24, RGB(255, 255, 255));
            coverage.SetBackgroundColor(RGB(0, 0, 0));
            // Turned before the image itself, so a failure here leaves the image as it was.
            if (cOpRotateFine(coverage.m_session, degrees) != 1)
                return false;
        }
        if (cOpRotateFine(m_session, degrees) != 1)
            return false;
        RefreshKeepingPremultiplied();
        if (covered) {
            // SetAlphaMask takes the raw samples of the picture, and a mask has one byte per
            // pixel, so the coverage must be gray first.
            coverage.GrayScale();
            SetAlphaMask(coverage);
            SetPreMultiplyAlpha(true);
        }
        return true;
    });
}

bool KSPIP::CanvasSize(int width, int height, ECanvasPosition anchor, COLORREF colour) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        // Growing, or keeping the size, is left to the library. In the unsigned comparison a
        // negative side counts as huge, so two negative sides also go this way and the library
        // decides; one negative side beside a smaller one is refused below.
        if (uint32_t(width) >= uint32_t(Width()) && uint32_t(height) >= uint32_t(Height())) {
            const int code = anchor == eCanvasCentre ? 1 : anchor == eCanvasTopLeftToo ? 2 : 0;
            if (cEnlargeImage(m_session, width, height, code, colour) == 0)
                return false;
            RefreshKeepingPremultiplied();
            return true;
        }
        if (width < 0 || height < 0)
            return false;
        // A smaller side: the canvas takes the top left, or with anchor 1 the centre.
        KSPIP canvas(m_log);
        canvas.Create(width, height, BPP(), colour);
        if (!canvas.HasImage())
            return false;
        CRect rect{0, 0, width, height};
        QPoint at(0, 0);
        if (anchor == eCanvasCentre) {
            // Each axis is centred by itself. From 100 to 60 wide, dx is -20, so columns 20 to 80
            // are taken and placed at 0. From 50 to 90 high, dy is 20, so the picture is taken
            // from row 0 and placed at row 20; Copy clips the rectangle's extra rows.
            const int dx = (width - Width()) / 2, dy = (height - Height()) / 2;
            rect = CRect{std::max(0, -dx), std::max(0, -dy), std::max(0, -dx) + width,
                         std::max(0, -dy) + height};
            at = QPoint(std::max(0, dx), std::max(0, dy));
        }
        if (!canvas.Copy(*this, rect, at))
            return false;
        // Taken before the swap, because the info must afterwards be filled with this object's own
        // file name and page, not those of the temporary canvas.
        const QString name = m_info.fileName;
        const int16_t page = m_info.page;
        if (!Swap(canvas))
            return false;
        FillImageInfo(true, &name, page, true);
        return true;
    });
}

// Copies from the top left of the source onto this image, which must exist and is never enlarged
// here. The point is clamped to the image and handed back to the caller as used.
bool KSPIP::Copy(const KSPIP& src, QPoint& at) {
    if (!NeedsImage() || !src.NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        at = QPoint(std::clamp(at.x(), 0, Width()), std::clamp(at.y(), 0, Height()));
        if (cCopyRectFrom(m_session, at.x(), at.y(), std::min(Width(), src.Width()),
                          std::min(Height(), src.Height()), src.m_session, 0, 0) == 0)
            return false;
        FillImageInfo(true, &src.m_info.fileName, 0, true);
        SetPreMultiplyAlpha(src.m_info.preMultipliedAlpha);
        return true;
    });
}

bool KSPIP::Copy(const KSPIP& src, const CRect& rect, QPoint& at) {
    return Guarded(__LINE__, [&] {
        // An empty rectangle empties this object as well, session and info, and reports false. The
        // test is made before clipping, on the rectangle as given.
        if (RectWidth(rect) == 0 || RectHeight(rect) == 0) {
            cNewImage(m_session, 0, 0, 0);
            m_info.Reset();
            return false;
        }
        if (!src.NeedsImage())
            return false;
        // Clipping keeps the library from reading beyond the source: columns 32 to 64 of a picture
        // 50 wide become 32 to 50, and the copy is 18 wide.
        const CRect clipped{
            std::clamp(rect.left, 0, src.Width()), std::clamp(rect.top, 0, src.Height()),
            std::clamp(rect.right, 0, src.Width()), std::clamp(rect.bottom, 0, src.Height())};
        const int width = RectWidth(clipped), height = RectHeight(clipped);
        // An existing image grows just enough: 30 columns placed at 40 need a width of 70. Both
        // sides passed are at least the present ones, so CanvasSize takes its enlarging path and
        // doesn't call back into Copy.
        if (HasImage()) {
            if (Width() < at.x() + width || Height() < at.y() + height)
                CanvasSize(std::max(Width(), at.x() + width), std::max(Height(), at.y() + height),
                           eCanvasTopLeft, RGB(0, 0, 0));
        } else {
            // The clipped rectangle: a slice past the strip's end is only as wide as what is left.
            Create(width + at.x(), height + at.y(), 24, RGB(0, 0, 0));
        }
        // Clamped only now, since the image may just have been made or enlarged; clamping earlier
        // would pull the point back to the old edge.
        at = QPoint(std::clamp(at.x(), 0, Width()), std::clamp(at.y(), 0, Height()));
        if (cCopyRectFrom(m_session, at.x(), at.y(), width, height, src.m_session, clipped.left,
                          clipped.top) == 0)
            return false;
        FillImageInfo(true, &src.m_info.fileName, 0, true);
        SetPreMultiplyAlpha(src.m_info.preMultipliedAlpha);
        return true;
    });
}

// Places the rectangle at the top left; the point as adjusted is not reported.
bool KSPIP::Copy(const KSPIP& src, const CRect& rect) {
    QPoint at(0, 0);
    return Copy(src, rect, at);
}

namespace {

// A mask of one byte per pixel: 255 inside the region, 0 outside.
KSBlob RegionMask(const QRegion& region, int width, int height) {
    KSBlob mask;
    mask.Create(uint32_t(int64_t(width) * height), nullptr);
    mask.Fill(0);
    // The intersection keeps the writes inside the buffer. QRect's bottom is the last row itself,
    // hence the inclusive comparison.
    for (const QRect& r : region.intersected(QRect(0, 0, width, height)))
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(mask.Buffer() + int64_t(y) * width + r.left(), r.width(), uint8_t(255));
    return mask;
}

} // namespace

// Copies the whole source first, then treats what lies outside the region, and crops last. The
// mask is laid out in full-image coordinates, so cropping earlier would shift it against the
// picture.
bool KSPIP::Copy(const KSPIP& src, const QRegion* region, bool crop, bool soft, int16_t radius) {
    if (!region)
        return false;
    return Guarded(__LINE__, [&] {
        if (!Copy(src))
            return false;
        KSBlob inside = RegionMask(*region, Width(), Height());
        KSPIP shape(m_log);
        if (!shape.SetImage16(inside, Width(), Height(), 8))
            return false;
        if (soft) {
            // The edge graded by the blur: inside opaque, outside transparent.
            if (radius != 0)
                shape.GaussianBlur(radius);
            SetAlphaMask(shape);
        } else {
            // The outside painted with the background colour.
            KSPIP outside(m_log);
            outside.Create(Width(), Height(), 24, m_backgroundColor);
            // Turned round, the mask is 255 outside the region, so the merge paints the background
            // colour there and leaves the inside alone.
            InvertAlphaMask(inside);
            outside.SetAlphaMask(inside);
            if (cMergeImage(m_session, outside.m_session, 0, 0, 255, 0) == 0)
                return false;
            FillImageInfo(false, nullptr, 0, true);
        }
        if (crop) {
            const QRect box = region->boundingRect();
            KSPIP part(m_log);
            // QRect's right and bottom are the last pixels inside, while CRect ends one past them,
            // hence the added 1.
            part.Copy(*this, CRect{box.left(), box.top(), box.right() + 1, box.bottom() + 1});
            *this = part;
        }
        return true;
    });
}

bool KSPIP::Copy(const KSPIP& src, const QPoint* polygon, int count, bool crop, bool soft,
                 int16_t radius) {
    if (!polygon || count < 1)
        return false;
    // With the odd-even rule, parts of a self-crossing polygon that are enclosed twice count as
    // outside.
    const QRegion region(QPolygon(QList<QPoint>(polygon, polygon + count)), Qt::OddEvenFill);
    return Copy(src, &region, crop, soft, radius);
}

bool KSPIP::Merge(KSPIP& src, const CRect& rect, QPoint& at, int a, int b) {
    return Guarded(__LINE__, [&] {
        // If the rectangle is larger than this image on either side, the image first moves to a
        // 32-bit black canvas with the larger of each side: 100 by 80 with a rectangle of 120 by
        // 50 gives 120 by 80. An empty object starts from the bare canvas.
        if (Width() < RectWidth(rect) || Height() < RectHeight(rect)) {
            KSPIP larger(m_log);
            larger.Create(std::max(Width(), RectWidth(rect)), std::max(Height(), RectHeight(rect)),
                          32, RGB(0, 0, 0));
            if (HasImage())
                larger.Copy(*this, at);
            Copy(larger);
        }
        KSPIP part(m_log);
        // Only the wanted rectangle is cut out, so the merge can take the part from its origin.
        part.Copy(src, rect);
        if (cMergeImage(m_session, part.m_session, at.x(), at.y(), a, b) == 0)
            return false;
        FillImageInfo(true, &src.m_info.fileName, 0, false);
        return true;
    });
}

bool KSPIP::Merge(KSPIP& src, const CRect& rect, int a, int) {
    QPoint at(0, 0);
    return Merge(src, rect, at, a, 0);
}

bool KSPIP::GetSlice(int index, int itemWidth, KSPIP& out) const {
    if (!NeedsImage())
        return false;
    const int width = itemWidth < 1 ? m_itemWidth : itemWidth;
    // Multiplied in 64 bits, so a large index can't overflow and slip through the range test.
    const int64_t x = int64_t(index) * width;
    if (index < 0 || width < 1 || x >= Width()) {
        SetLastError(eErrOutOfRange);
        return false;
    }
    // In a strip 70 wide with items of 32, index 2 asks for 64 to 96 and gets 64 to 70, while
    // index 3 was refused above. If out already holds an image, the slice is laid on its top left
    // and a larger out keeps its size.
    return out.Copy(*this, CRect{int32_t(x), 0, int32_t(x + width), Height()});
}

// Blends other into this image in place, with opacity in percent and values over 100 taken as 100.
// Below 1 there is nothing to do and it reports success. Size and depth must match beforehand;
// then both images are raised to 24 bits, so other is changed too.
bool KSPIP::Blend(KSPIP& other, EBlendMode mode, int opacity) {
    if (opacity < 1)
        return true;
    return Guarded(__LINE__, [&] {
        if (!HasImage() || !other.HasImage() || Width() != other.Width() ||
            Height() != other.Height() || BPP() != other.BPP())
            return false;
        const double f = std::min(opacity, 100) / 100.0;
        if (!IncreaseBPP(24) || !other.IncreaseBPP(24))
            return false;
        QByteArray theirs;
        if (cGetImage16(other.m_session, &theirs) != 1)
            return false;
        const auto* blendWith = reinterpret_cast<const uint8_t*>(theirs.constData());
        for (int y = 0; y < Height(); ++y) {
            uint8_t* row = nullptr;
            // Rows are changed directly in the session, so a failure halfway leaves the rows above
            // already blended.
            if (cGetWritableRow(m_session, y, &row) != 1)
                return false;
            // These samples are packed at three bytes a pixel without row padding, unlike the rows
            // of a DIB.
            const uint8_t* with = blendWith + int64_t(y) * Width() * 3;
            for (int i = 0; i < Width() * 3; ++i) {
                const double mine = row[i], others = with[i];
                // Multiply with 200 here and 128 in the other gives 128 / 255 * 200 = 100 after
                // truncation; at 50 percent the pixel becomes 100 + 50 = 150. Modes other than the
                // two multiplies simply mix in the other picture.
                const double blend = mode == eBlendMultiply ? std::trunc(others / 255 * mine)
                                     : mode == eBlendMultiplyReverse
                                         ? std::trunc(mine / 255 * others)
                                         : others;
                row[i] = uint8_t(std::trunc(std::min(255.0, (1 - f) * mine + f * blend)));
            }
        }
        return true;
    });
}

bool KSPIP::Fill(COLORREF colour) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        // The mask is read before the merge and put back after it, so filling changes the colour
        // but keeps the transparency. CreateAlphaSoftShadow depends on this.
        const bool masked = GetAlphaMask(mask);
        KSPIP plain(m_log);
        plain.Create(Width(), Height(), 24, colour);
        if (cMergeImage(m_session, plain.m_session, 0, 0, 255, 0) == 0)
            return false;
        if (masked)
            SetAlphaMask(mask);
        FillImageInfo(false, nullptr, 0, true);
        return true;
    });
}
