// Colour planes: an image split into one grey bitmap per channel of a colour model, and
// joined again.
#include "LBitmap.h"

#include "ImgChannels.h"

#include <QColor>
#include <cmath>

namespace {

using Sample = std::array<uint8_t, 4>;

// The clamp comes first because a float a little outside 0..1 would otherwise wrap in the byte;
// 0.5 becomes 127.5 and rounds to 128.
uint8_t Level(float unit) { return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

// Hue as a part of the circle (negative for grey) to 0..255 once round it.
uint8_t HueLevel(float hue) { return hue < 0 ? 0 : uint8_t(std::lround(hue * 256.0f) & 0xFF); }

// Divides by 256, not 255, to undo HueLevel: 64 gives 0.25, and the top level 255 stays below 1,
// since a full turn is the same hue as 0.
float HueOf(uint8_t level) { return float(level) / 256.0f; }

// The order of the samples returned here is the order of the planes, and Merge reads them back by
// the same indexes. Models with three channels leave the fourth sample 0.
Sample Separate(QRgb rgb, int model) {
    const QColor c = QColor::fromRgb(rgb);
    float h = 0, s = 0, v = 0;  // v: value or lightness
    switch (model) {
    case LBitmap::SeparateRGB:
        return {uint8_t(qBlue(rgb)), uint8_t(qGreen(rgb)), uint8_t(qRed(rgb)), 0};
    case LBitmap::SeparateCMYK: {
        const uint8_t bgr[3] = {uint8_t(qBlue(rgb)), uint8_t(qGreen(rgb)), uint8_t(qRed(rgb))};
        Sample inks{};
        CImgChannels::BgrToCmyk(bgr, inks.data(), 1);
        return inks;
    }
    case LBitmap::SeparateHSV:
        c.getHsvF(&h, &s, &v);
        return {HueLevel(h), Level(s), Level(v), 0};
    // QColor hands out hue, saturation, lightness, but the planes run hue, lightness, saturation,
    // so the last two change places.
    default:
        c.getHslF(&h, &s, &v);
        return {HueLevel(h), Level(v), Level(s), 0};
    }
}

QRgb Merge(const Sample& p, int model) {
    switch (model) {
    case LBitmap::SeparateRGB:
        return qRgb(p[2], p[1], p[0]);
    case LBitmap::SeparateCMYK: {
        // k is the light that black lets through; each ink then takes its share of that, rounded.
        // With ink 55 and black 55: (200 * 200 + 127) / 255 = 157.
        const auto channel = [k = 255 - p[3]](int ink) { return ((255 - ink) * k + 127) / 255; };
        return qRgb(channel(p[0]), channel(p[1]), channel(p[2]));
    }
    case LBitmap::SeparateHSV:
        // A grey pixel was stored with hue level 0, which does no harm: its saturation is 0, so
        // the hue has no effect on the colour.
        return QColor::fromHsvF(HueOf(p[0]), p[1] / 255.0f, p[2] / 255.0f).rgb();
    default:
        return QColor::fromHslF(HueOf(p[0]), p[2] / 255.0f, p[1] / 255.0f).rgb();
    }
}

int PlaneCount(int model) { return model == LBitmap::SeparateCMYK ? 4 : 3; }

// Separate and Merge send every model without a case of its own to HLS, so both callers must test
// the number here first.
bool KnownModel(int model) { return model >= LBitmap::SeparateRGB && model <= LBitmap::SeparateHLS; }

} // namespace

int LBitmap::ColorSeparate(Planes& planes, int model) const {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    if (!KnownModel(model))
        return Report(ErrorInvalidParameter);
    const int count = PlaneCount(model);
    const QImage source = m_pixels.convertToFormat(QImage::Format_RGB32);
    // The planes are built aside and moved over at the end, so the caller's planes stay as they
    // were when a Create fails.
    Planes made;
    for (int i = 0; i < count; ++i)
        if (int code = made[size_t(i)].Create(GetWidth(), GetHeight(), 8); code != Success)
            return code;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::array<uchar*, 4> out{};
        for (int i = 0; i < count; ++i)
            out[size_t(i)] = made[size_t(i)].m_pixels.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const Sample sample = Separate(in[x], model);
            for (int i = 0; i < count; ++i)
                out[size_t(i)][x] = sample[size_t(i)];
        }
    }
    planes = std::move(made);
    return Success;
}

int LBitmap::ColorMerge(const Planes& planes, int model) {
    if (!KnownModel(model))
        return Report(ErrorInvalidParameter);
    const int count = PlaneCount(model);
    // If the first plane is null this size is empty, but the loop's first round then returns
    // ErrorNoBitmap before the size is used.
    const QSize size = planes[0].m_pixels.size();
    for (int i = 0; i < count; ++i) {
        const QImage& plane = planes[size_t(i)].m_pixels;
        if (plane.isNull())
            return Report(ErrorNoBitmap);
        // The merge loop reads one byte per pixel at the same x and y in each plane, which holds
        // only for grey planes of equal size.
        if (plane.size() != size || plane.format() != QImage::Format_Grayscale8)
            return Report(ErrorInvalidParameter);
    }
    QImage merged;
    if (int code = Allocate(size.width(), size.height(), QImage::Format_RGB32, merged); code != Success)
        return code;
    for (int y = 0; y < size.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(merged.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            Sample sample{};
            for (int i = 0; i < count; ++i)
                sample[size_t(i)] = planes[size_t(i)].m_pixels.constScanLine(y)[x];
            out[x] = Merge(sample, model);
        }
    }
    FreeRgn();
    return ConvertTo(merged, QImage::Format_BGR888, m_pixels);
}
