/*
 * Carries samples between images and plain buffers: interleaved, as separate planes, as counts, or
 * for a single pixel. Images are first brought to a workable layout, whose description says where
 * each colour sits in a pixel and how wide a sample is. Buffers have no padding between rows and
 * hold 16-bit samples in little-endian order, while the alpha plane has one byte per pixel at
 * either depth.
 */
#include "ImgChannels.h"

#include "ImgDepth.h"
#include "ImgLayout.h"
#include "ImgMask.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// 65535 is 255 x 257, so dividing by 257 maps the full range exactly and adding 128 rounds: 1000
// gives 1128 / 257 = 4.
int To8(int v, const SImgLayout& l) {
    return l.sampleBytes == 1 ? v : (v + 128) / 257;
}

// Calls fn(x, y, pixel samples) for every pixel of workable pixels.
template <typename Fn> void ForPixels(const QImage& pixels, Fn fn) {
    // Pixels are visited row by row from the left; Samples and Planes depend on this order because
    // their output pointer simply advances.
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        using T = decltype(sample);
        for (int y = 0; y < pixels.height(); ++y) {
            const T* row = reinterpret_cast<const T*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                fn(x, y, row + x * l.step, l);
        }
    });
}

// Moves the caller's pointer on by one sample, so successive calls fill a buffer without an index.
void Put(uchar*& out, int v, int bytes) {
    if (bytes == 2)
        qToLittleEndian(uint16_t(v), out);
    else
        *out = uchar(v);
    out += bytes;
}

// The index counts samples, not bytes.
int Take(const uchar* in, qsizetype index, int bytes) {
    return bytes == 2 ? qFromLittleEndian<uint16_t>(in + index * 2) : in[index];
}

// A null plane passes, since LoadPlanes takes it to mean that the channel is left alone.
bool Holds(const QByteArray* plane, qsizetype size) {
    return !plane || plane->size() >= size;
}

} // namespace

// Grey images give one sample per pixel, colour images three in the order blue, green, red. A
// layout that is not valid gives an empty array.
QByteArray CImgChannels::Samples(const CImgImage& image) {
    const QImage pixels = CImgLayout::Workable(image.Pixels());
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid)
        return {};
    QByteArray bytes(qsizetype(pixels.width()) * pixels.height() * l.colours * l.sampleBytes,
                     Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    ForPixels(pixels, [&](int, int, const auto* px, const SImgLayout& layout) {
        if (layout.colours == 1)
            return Put(out, px[0], layout.sampleBytes);
        Put(out, px[layout.blue], layout.sampleBytes);
        Put(out, px[layout.green], layout.sampleBytes);
        Put(out, px[layout.red], layout.sampleBytes);
    });
    return bytes;
}

EImgStatus CImgChannels::FromSamples(const uint8_t* data, qsizetype size, int width, int height,
                                     bool grey, bool sixteen, CImgImage& out) {
    const int bytes = sixteen ? 2 : 1, channels = grey ? 1 : 3;
    if (!data || width < 1 || height < 1)
        return EImgStatus::Unsupported;
    // 32768 x 16384 is exactly the limit and passes. At six bytes a pixel that is over 3 GB, so
    // the size check below multiplies in qsizetype.
    if (int64_t(width) * height > (int64_t(1) << 29))
        return EImgStatus::TooLarge;
    // A longer buffer is accepted and its surplus ignored; a 10 x 10 colour image with 16-bit
    // samples needs 600 bytes.
    if (size < qsizetype(width) * height * channels * bytes)
        return EImgStatus::Corrupt;
    const QImage::Format format =
        grey ? (sixteen ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8)
             : (sixteen ? QImage::Format_RGBX64 : QImage::Format_BGR888);
    QImage pixels(width, height, format);
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    const SImgLayout l = CImgLayout::Of(format);
    // Input samples come blue first; this gives the place of each within the image's pixel.
    const int order[3] = {l.blue, l.green, l.red};
    qsizetype index = 0;
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout&) {
        using T = decltype(sample);
        for (int y = 0; y < height; ++y) {
            T* row = reinterpret_cast<T*>(pixels.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // The index runs on across rows, whereas scanLine skips whatever padding the image
                // has at its row ends.
                for (int c = 0; c < channels; ++c)
                    row[x * l.step + (grey ? 0 : order[c])] = T(Take(data, index++, bytes));
                // The fourth sample of a pixel has no input and is set to full.
                if (l.step == 4)
                    row[x * l.step + 3] = T(l.Max());
            }
        }
    });
    out = CImgImage(std::move(pixels));
    return EImgStatus::Ok;
}

// Planes passed as null are skipped, and a grey image gives its one sample to each colour plane
// requested. Colour planes take two bytes per sample for a 16-bit image.
EImgStatus CImgChannels::Planes(const CImgImage& image, QByteArray* red, QByteArray* green,
                                QByteArray* blue, QByteArray* alpha) {
    const QImage pixels = CImgLayout::Workable(image.Pixels());
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid || image.IsNull())
        return EImgStatus::Unsupported;
    const qsizetype count = qsizetype(pixels.width()) * pixels.height();
    QByteArray* planes[3] = {red, green, blue};
    const int index[3] = {l.red, l.green, l.blue};
    for (int c = 0; c < 3; ++c) {
        if (!planes[c])
            continue;
        planes[c]->resize(count * l.sampleBytes);
        auto* out = reinterpret_cast<uchar*>(planes[c]->data());
        ForPixels(pixels, [&](int, int, const auto* px, const SImgLayout& layout) {
            Put(out, px[layout.colours == 1 ? 0 : index[c]], layout.sampleBytes);
        });
    }
    if (alpha) {
        const QImage mask = CImgMask::Of(image);
        // Filled as opaque first, so an image without a mask still gives a complete plane.
        alpha->fill(char(255), count);
        for (int y = 0; !mask.isNull() && y < mask.height(); ++y)
            std::memcpy(alpha->data() + qsizetype(y) * mask.width(), mask.constScanLine(y),
                        size_t(mask.width()));
    }
    return EImgStatus::Ok;
}

// Null planes keep the channel's present samples. Sizes are checked first and the work is done on
// a converted result, so `image` changes only once everything has succeeded.
EImgStatus CImgChannels::LoadPlanes(CImgImage& image, const QByteArray* red,
                                    const QByteArray* green, const QByteArray* blue,
                                    const QByteArray* alpha, bool sixteen) {
    if (image.IsNull())
        return EImgStatus::Unsupported;
    const qsizetype count = qsizetype(image.Width()) * image.Height();
    const int bytes = sixteen ? 2 : 1;
    if (!Holds(red, count * bytes) || !Holds(green, count * bytes) || !Holds(blue, count * bytes) ||
        !Holds(alpha, count))
        return EImgStatus::Corrupt;
    CImgImage result;
    // Converting to 24 or 48 bits gives the pixels the sample width of the incoming planes.
    if (const EImgStatus status = CImgDepth::Convert(image, sixteen ? 48 : 24, result);
        status != EImgStatus::Ok)
        return status;
    QImage pixels = result.Pixels();
    const SImgLayout l = CImgLayout::Of(pixels.format());
    const QByteArray* planes[3] = {red, green, blue};
    const int index[3] = {l.red, l.green, l.blue};
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout&) {
        using T = decltype(sample);
        for (int c = 0; c < 3; ++c) {
            if (!planes[c])
                continue;
            const auto* in = reinterpret_cast<const uchar*>(planes[c]->constData());
            for (int y = 0; y < pixels.height(); ++y) {
                T* row = reinterpret_cast<T*>(pixels.scanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    row[x * l.step + index[c]] =
                        T(Take(in, qsizetype(y) * pixels.width() + x, bytes));
            }
        }
    });
    // QImage copies share memory until written, so the changed pixels have to be handed back to
    // the result.
    result.SetPixels(std::move(pixels));
    if (alpha) {
        QImage plane(result.Width(), result.Height(), QImage::Format_Grayscale8);
        // Copied by row because QImage aligns its rows to four bytes while the plane is tight.
        for (int y = 0; y < plane.height(); ++y)
            std::memcpy(plane.scanLine(y), alpha->constData() + qsizetype(y) * plane.width(),
                        size_t(plane.width()));
        CImgMask::Set(result, plane);
    }
    image = std::move(result);
    return EImgStatus::Ok;
}

EImgStatus CImgChannels::Histogram(const CImgImage& image, Counts* luminance, Counts* red,
                                   Counts* green, Counts* blue) {
    const QImage pixels = CImgLayout::Workable(image.Pixels());
    if (image.IsNull() || !CImgLayout::Of(pixels.format()).valid)
        return EImgStatus::Unsupported;
    // Cleared only after the image has been accepted, so a refused call leaves earlier counts
    // alone.
    for (Counts* counts : {luminance, red, green, blue})
        if (counts)
            counts->fill(0);
    const QImage mask = CImgMask::Of(image);
    ForPixels(pixels, [&](int x, int y, const auto* px, const SImgLayout& l) {
        // Fully transparent pixels are not counted; partly transparent ones count as much as
        // opaque ones.
        if (!mask.isNull() && mask.constScanLine(y)[x] == 0)
            return;
        const int r = To8(px[l.red], l), g = To8(px[l.green], l), b = To8(px[l.blue], l);
        if (red)
            ++(*red)[size_t(r)];
        if (green)
            ++(*green)[size_t(g)];
        if (blue)
            ++(*blue)[size_t(b)];
        // The weights add up to 65536, so white stays 255; pure red gives 255 x 19595 >> 16 = 76.
        if (luminance)
            ++(*luminance)[size_t(std::min(255, (19595 * r + 38470 * g + 7471 * b) >> 16))];
    });
    return EImgStatus::Ok;
}

EImgStatus CImgChannels::Pixel(const CImgImage& image, int x, int y, int& red, int& green,
                               int& blue) {
    if (image.IsNull() || x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        return EImgStatus::Unsupported;
    // Cutting out the one pixel first avoids converting the whole image for it.
    const QImage pixels = CImgLayout::Workable(image.Pixels().copy(x, y, 1, 1));
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid)
        return EImgStatus::Unsupported;
    ForPixels(pixels, [&](int, int, const auto* px, const SImgLayout&) {
        red = To8(px[l.red], l);
        green = To8(px[l.green], l);
        blue = To8(px[l.blue], l);
    });
    return EImgStatus::Ok;
}

// Black takes what the brightest channel lacks and the other inks are scaled to that channel: B
// 50, G 100, R 200 gives K 55, C 0, M 127, Y 191. The buffers must not overlap, as four bytes are
// written for three read.
void CImgChannels::BgrToCmyk(const uint8_t* bgr, uint8_t* cmyk, int pixels) {
    for (int i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
        const int brightest = std::max({bgr[0], bgr[1], bgr[2]});
        cmyk[3] = uint8_t(255 - brightest);
        // Pure black has no brightest value to divide by and uses black ink alone; 2 - c pairs
        // cyan with red, which is stored last.
        for (int c = 0; c < 3; ++c)
            cmyk[c] = brightest == 0 ? 0 : uint8_t(255 - (bgr[2 - c] * 255 + brightest / 2) / brightest);
    }
}
