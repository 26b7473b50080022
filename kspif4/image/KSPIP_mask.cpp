// The alpha mask beyond its basics, channel planes, raw samples and the histogram.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <algorithm>

namespace {

// The library hands out its samples as QByteArray while the class deals in KSBlob; this helper and
// FromBlob bridge the two. The size is cut to 32 bits.
bool ToBlob(const QByteArray& bytes, KSBlob& blob) {
    return blob.Create(uint32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
}

QByteArray FromBlob(const KSBlob& blob) {
    return QByteArray(reinterpret_cast<const char*>(blob.Buffer()), qsizetype(blob.Size()));
}

} // namespace

// Changes one rectangle of the mask and leaves the rest. An image without a mask starts from one
// that is 0 throughout, so what lies outside the rectangle becomes transparent.
bool KSPIP::FillAlphaMask(const CRect& rect, uint8_t value) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        if (!GetAlphaMask(mask)) {
            mask.Create(uint32_t(int64_t(Width()) * Height()), nullptr);
            mask.Fill(0);
        }
        // Clamped to the image, with right and bottom exclusive: -10 to 30 on a picture 100 wide
        // fills columns 0 to 29. A rectangle wholly outside fills nothing, but the mask is still
        // set.
        const int left = std::clamp(rect.left, 0, Width()),
                  right = std::clamp(rect.right, 0, Width());
        const int top = std::clamp(rect.top, 0, Height()),
                  bottom = std::clamp(rect.bottom, 0, Height());
        for (int y = top; y < bottom && left < right; ++y)
            std::fill(mask.Buffer() + int64_t(y) * Width() + left,
                      mask.Buffer() + int64_t(y) * Width() + right, value);
        return SetAlphaMask(mask);
    });
}

// If the source has no mask, the result is false and this image's mask stays. Sizes aren't
// compared here.
bool KSPIP::CopyAlphaMask(KSPIP& source) {
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        return source.GetAlphaMask(mask) && SetAlphaMask(mask);
    });
}

// Works in place on a mask of one byte per pixel: 200 becomes 55, and a second call restores it.
void KSPIP::InvertAlphaMask(KSBlob& mask) {
    std::transform(mask.Buffer(), mask.Buffer() + mask.Size(), mask.Buffer(),
                   [](uint8_t v) { return uint8_t(255 - v); });
}

bool KSPIP::InvertAlphaMask() {
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        if (!GetAlphaMask(mask))
            return false;
        InvertAlphaMask(mask);
        return SetAlphaMask(mask);
    });
}

// Gives the mask as a separate 8-bit gray picture of the same size, where white stands for opaque.
bool KSPIP::GetAlphaMask(KSPIP& out) {
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        return GetAlphaMask(mask) && out.SetImage16(mask, Width(), Height(), 8);
    });
}

// Takes the samples of the given picture as they are, without converting. Hand it an 8-bit gray
// picture of this image's size, as Rotate and Copy do.
bool KSPIP::SetAlphaMask(KSPIP& mask) {
    return Guarded(__LINE__, [&] {
        KSBlob samples;
        return mask.GetImage16(samples) && SetAlphaMask(samples);
    });
}

bool KSPIP::MakeAlphaMask(KSPIP& out) {
    Guarded(__LINE__, [&] {
        out.Copy(*this);
        // The library keeps its operations to the operation rectangle, so that is cleared first;
        // otherwise only part of the copy would turn gray.
        out.ClearOpRect();
        return out.GrayScale();
    });
    return true;
}

void KSPIP::FillAlphaMaskFromColor(COLORREF colour, uint8_t tolerance) {
    Guarded(__LINE__, [&] {
        if (!FillAlphaMask(255))
            return false;
        QByteArray planes[3];
        if (cGetImageChannels(m_session, &planes[0], &planes[1], &planes[2], nullptr) != 1)
            return false;
        const int key[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        int low[3], high[3];
        for (int c = 0; c < 3; ++c) {
            // With tolerance 10, a component of 100 matches 90 to 110, and one of 250 matches 240
            // to 255.
            low[c] = std::max(0, key[c] - tolerance);
            high[c] = std::min(255, key[c] + tolerance);
        }
        // 16-bit planes are compared by their 8-bit values.
        const int64_t pixels = int64_t(Width()) * Height();
        // The depth is told from the plane's length: two bytes per pixel mean 16-bit samples.
        const bool sixteen = planes[0].size() == pixels * 2;
        auto sample = [&](int c, int64_t i) {
            const auto* p = reinterpret_cast<const uint8_t*>(planes[c].constData());
            // The two bytes are joined low byte first, and 0 to 65535 is brought to 0 to 255 with
            // rounding: 65535 + 128 over 257 gives 255, and 32896 gives 128.
            return sixteen ? ((p[2 * i] | p[2 * i + 1] << 8) + 128) / 257 : int(p[i]);
        };
        KSBlob mask;
        mask.Create(uint32_t(pixels), nullptr);
        // Pixels start opaque, and only those with all three components in range are cleared to 0.
        // The inner loop stops at the first component that doesn't match.
        mask.Fill(255);
        for (int64_t i = 0; i < pixels; ++i) {
            bool keyed = true;
            for (int c = 0; c < 3 && keyed; ++c)
                keyed = sample(c, i) >= low[c] && sample(c, i) <= high[c];
            if (keyed)
                mask.Buffer()[i] = 0;
        }
        return SetAlphaMask(mask);
    });
}

// Builds a blurred shadow of this image's mask in out: a black silhouette on white is blurred,
// turned gray and inverted, and the result becomes the mask over a plain colour.
bool KSPIP::CreateAlphaSoftShadow(KSPIP& out, COLORREF colour, int radius) {
    return Guarded(__LINE__, [&] {
        KSBlob mask;
        if (!GetAlphaMask(mask) && !(FillAlphaMask(0) && GetAlphaMask(mask)))
            return false;
        KSPIP silhouette(m_log);
        silhouette.Create(Width(), Height(), 24, RGB(0, 0, 0));
        silhouette.SetAlphaMask(mask);
        // A negative radius asks for one twentieth of the shorter side, at least 1: 400 by 300
        // gives 15, and 30 by 10 gives 1.
        if (radius < 0)
            radius = std::max(1, std::min(Width(), Height()) / 20);
        // A margin of one radius on each side gives the blur room to fade: 400 by 300 with radius
        // 15 becomes 430 by 330. The caller has to place the shadow that much further left and up.
        out.Create(Width() + 2 * radius, Height() + 2 * radius, 24, RGB(255, 255, 255));
        if (cMergeImage(out.m_session, silhouette.m_session, radius, radius, 255, 0) == 0)
            return false;
        if (radius > 0)
            out.GaussianBlur(radius);
        // The dark shadow becomes the opaque part of a mask over the colour.
        out.GrayScale();
        KSBlob shadow;
        if (!out.GetImage16(shadow))
            return false;
        InvertAlphaMask(shadow);
        // Gray was needed only to read one byte per pixel; the image must hold colours again
        // before it is filled.
        out.IncreaseBPP(24);
        out.SetAlphaMask(shadow);
        // Comes after SetAlphaMask because Fill keeps an existing mask, so the colour takes on the
        // shadow's shape.
        out.Fill(colour);
        out.SetPreMultiplyAlpha(true);
        return true;
    });
}

// Flattens the transparency onto the object's background colour. The info is read again even if
// the library refuses.
bool KSPIP::MergeTransparency() {
    return Guarded(__LINE__, [&] {
        const bool done = cMergeTransparency(m_session, m_backgroundColor) == 1;
        FillImageInfo(false, nullptr, 0, true);
        return done;
    });
}

// A null pointer means that plane isn't wanted; it is neither asked of the library nor written.
bool KSPIP::GetImageChannels(KSBlob* red, KSBlob* green, KSBlob* blue, KSBlob* alpha) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        QByteArray planes[4];
        KSBlob* outs[4] = {red, green, blue, alpha};
        if (cGetImageChannels(m_session, red ? &planes[0] : nullptr, green ? &planes[1] : nullptr,
                              blue ? &planes[2] : nullptr, alpha ? &planes[3] : nullptr) != 1)
            return false;
        for (int i = 0; i < 4; ++i)
            if (outs[i])
                ToBlob(planes[i], *outs[i]);
        return true;
    });
}

bool KSPIP::SetImageChannels(const KSBlob* red, const KSBlob* green, const KSBlob* blue,
                             const KSBlob* alpha, bool eightBit) {
    return Guarded(__LINE__, [&] {
        QByteArray planes[4];
        const KSBlob* ins[4] = {red, green, blue, alpha};
        for (int i = 0; i < 4; ++i)
            if (ins[i])
                planes[i] = FromBlob(*ins[i]);
        // A plane counts as given by its pointer, not its length, so an empty blob is still passed
        // on and only a null one is left out.
        auto plane = [&](int i) { return ins[i] ? &planes[i] : nullptr; };
        const int32_t result = (eightBit ? cLoadImageChannels8 : cLoadImageChannels16)(
            m_session, plane(0), plane(1), plane(2), alpha != nullptr, plane(3));
        FillImageInfo(false, nullptr, 0, true);
        return result == 1;
    });
}

bool KSPIP::GetImage16(KSBlob& samples) {
    // Cleared first, so a failed call leaves the buffer empty rather than holding old samples.
    samples.Clear();
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        QByteArray bytes;
        return cGetImage16(m_session, &bytes) == 1 && ToBlob(bytes, samples);
    });
}

// Makes the image from raw samples: 8 and 16 bits mean one channel, 24 and 48 mean three. Any
// other depth loads nothing and returns false, though the info is still read again.
bool KSPIP::SetImage16(const KSBlob& samples, int width, int height, uint8_t bitsPerPixel) {
    return Guarded(__LINE__, [&] {
        int32_t result = 0;
        if (bitsPerPixel == 8 || bitsPerPixel == 24)
            result = cLoadImage8(m_session, samples.Buffer(), samples.Size(), width, height,
                                 bitsPerPixel == 8, 0, 0);
        else if (bitsPerPixel == 16 || bitsPerPixel == 48)
            result = cLoadImage16(m_session, samples.Buffer(), samples.Size(), width, height,
                                  bitsPerPixel == 16, 0, 0);
        FillImageInfo(false, nullptr, 0, false);
        return result == 1;
    });
}

bool KSPIP::GetImageHistogram(KSBlob& red, KSBlob& green, KSBlob& blue, KSBlob* luminance) {
    if (!NeedsImage())
        return false;
    Guarded(__LINE__, [&] {
        QByteArray counts[4];
        // Luminance is the optional first table; the three colour tables are always fetched, and
        // the output blobs stay untouched if the call fails.
        if (cGetImageHistogram(m_session, luminance ? &counts[0] : nullptr, &counts[1], &counts[2],
                               &counts[3], 1) != 1)
            return false;
        ToBlob(counts[1], red);
        ToBlob(counts[2], green);
        ToBlob(counts[3], blue);
        if (luminance)
            ToBlob(counts[0], *luminance);
        return true;
    });
    return true;
}
