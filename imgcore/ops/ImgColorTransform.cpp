/*
 * Converts an image from its own colour profile to a target ICC profile with Little CMS,
 * optionally simulating a further proof profile on the way. Convert and Proof both end in Run,
 * which opens the profiles, settles the input and output layouts and builds one transform. A
 * palette image then has only its colour table converted, while other images go row by row, in
 * bands, into a newly allocated buffer. Failures come back as a status, and the output image is
 * assigned only after everything has succeeded.
 */
#include "ImgColorTransform.h"

#include "ImgDepth.h"
#include "ImgLcms.h"
#include "ImgPixelBuffer.h"
#include "ImgRowBands.h"

#include <QtEndian>
#include <vector>

// ARGB32 pixels are B, G, R, A in memory only on little-endian machines.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

namespace {

bool IsGreyLayout(QImage::Format format) {
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16;
}

// The lcms type has to name the channels in memory order: BGR888 stores blue first and pairs with
// TYPE_BGR_8, while RGBX64 stores red first and its fourth sample counts as an extra channel.
cmsUInt32Number PixelType(QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale8:
        return TYPE_GRAY_8;
    case QImage::Format_Grayscale16:
        return TYPE_GRAY_16;
    case QImage::Format_BGR888:
        return TYPE_BGR_8;
    case QImage::Format_ARGB32:
        return TYPE_BGRA_8;
    case QImage::Format_RGBX64:
        return TYPE_RGBA_16;
    default:
        return 0;
    }
}

// The layout of the result: the same depth, grey only for a grey image and target.
QImage::Format OutLayout(QImage::Format format, bool greyTarget) {
    if (IsGreyLayout(format) && !greyTarget)
        return format == QImage::Format_Grayscale8 ? QImage::Format_BGR888 : QImage::Format_RGBX64;
    // Grey to grey and colour to colour keep the format. Colour to grey gives Format_Invalid,
    // which Run reports as Unsupported.
    return IsGreyLayout(format) == greyTarget ? format : QImage::Format_Invalid;
}

// The image's own profile when it describes its pixels, else sRGB.
ImgLcmsProfile SourceProfile(const CImgImage& image) {
    ImgLcmsProfile own = CImgLcms::Open(image.Facts().icc);
    if (own) {
        const cmsColorSpaceSignature space = cmsGetColorSpace(own.get());
        // An RGB profile is accepted for grey pixels too, because Run expands them to colour
        // first. A grey profile on colour or palette pixels, or one of another space such as CMYK,
        // gives way to sRGB, since its channels would not match the pixel type.
        if (space == cmsSigRgbData || (space == cmsSigGrayData && IsGreyLayout(image.Pixels().format())))
            return own;
    }
    return ImgLcmsProfile(cmsCreate_sRGBProfile());
}

// The alpha copy needs an extra channel on both sides: BGRA_8 to BGRA_8 has it, GRAY_16 to RGBA_16
// does not, so ConvertRows must fill the X samples itself in that case. A null proof selects the
// plain two-profile transform.
ImgLcmsTransform MakeTransform(void* from, cmsUInt32Number in, void* to, cmsUInt32Number out,
                               int intent, void* proof, int proofIntent) {
    // The alpha (and the X of 64-bit pixels) passes through untouched. A proof chains
    // four profiles into one table: at the usual 33 or 49 points a side it strays by 2 or
    // more from the plain conversion, at 65 by at most 1 (evaluating every pixel instead
    // costs twenty times as long on 24 MP).
    const cmsUInt32Number flags = T_EXTRA(in) && T_EXTRA(out) ? cmsFLAGS_COPY_ALPHA : 0;
    // Without cmsFLAGS_SOFTPROOFING lcms would ignore the proof profile and build a plain
    // conversion.
    if (proof)
        return ImgLcmsTransform(cmsCreateProofingTransform(
            from, in, to, out, proof, cmsUInt32Number(intent), cmsUInt32Number(proofIntent),
            flags | cmsFLAGS_SOFTPROOFING | cmsFLAGS_GRIDPOINTS(65)));
    return ImgLcmsTransform(cmsCreateTransform(from, in, to, out, cmsUInt32Number(intent), flags));
}

EImgStatus ConvertPalette(const CImgImage& image, cmsHTRANSFORM transform, CImgImage& out) {
    const QList<QRgb> colours = image.Pixels().colorTable();
    std::vector<QRgb> table(colours.begin(), colours.end());
    // The entries are QRgb values, so they can be converted in place as BGRA_8 pixels. The pixel
    // indices stay valid because the table keeps its order and size.
    cmsDoTransform(transform, table.data(), table.data(), cmsUInt32Number(table.size()));
    QImage pixels = image.Pixels();
    pixels.setColorTable(QList<QRgb>(table.begin(), table.end()));
    out = image;
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}

EImgStatus ConvertRows(const CImgImage& image, cmsHTRANSFORM transform, QImage::Format layout,
                       const SImgDecodeRequest& request, CImgImage& out) {
    QImage pixels = CImgPixelBuffer::Allocate(image.Width(), image.Height(), layout);
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    if (layout == QImage::Format_RGBX64 && IsGreyLayout(image.Pixels().format()))
        pixels.fill(Qt::white);  // grey input leaves the X channel untouched
    const QImage& in = image.Pixels();
    const uchar* inBits = in.constBits();
    // bits() may detach the image, so it is called once here, and the bands only compute row
    // addresses from the pointer and the stride.
    uchar* outBits = pixels.bits();
    const qsizetype inStride = in.bytesPerLine(), outStride = pixels.bytesPerLine();
    const auto width = cmsUInt32Number(image.Width());
    const EImgStatus status = CImgRowBands::Run(image.Height(), request, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            cmsDoTransform(transform, inBits + inStride * y, outBits + outStride * y, width);
    });
    // On any other status the partly converted buffer is dropped and out keeps its old content.
    if (status != EImgStatus::Ok)
        return status;
    out = image;
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}

} // namespace

EImgStatus CImgColorTransform::Convert(const CImgImage& source, const QByteArray& target,
                                       int intent, const SImgDecodeRequest& request,
                                       CImgImage& out) {
    return Run(source, target, intent, nullptr, 0, request, out);
}

EImgStatus CImgColorTransform::Proof(const CImgImage& source, const QByteArray& target,
                                     int intent, const QByteArray& proof, int proofIntent,
                                     const SImgDecodeRequest& request, CImgImage& out) {
    return Run(source, target, intent, &proof, proofIntent, request, out);
}

EImgStatus CImgColorTransform::Run(const CImgImage& source, const QByteArray& target, int intent,
                                   const QByteArray* proof, int proofIntent,
                                   const SImgDecodeRequest& request, CImgImage& out) {
    if (source.IsNull())
        return EImgStatus::Unsupported;
    const ImgLcmsProfile to = CImgLcms::Open(target);
    const ImgLcmsProfile proofProfile = proof ? CImgLcms::Open(*proof) : ImgLcmsProfile();
    // A null proof pointer means that no proof was asked for. A proof profile that was given but
    // does not open is an error, not a silent plain conversion.
    if (!to || (proof && !proofProfile))
        return EImgStatus::BadProfile;
    const cmsColorSpaceSignature toSpace = cmsGetColorSpace(to.get());
    if (toSpace != cmsSigRgbData && toSpace != cmsSigGrayData)
        return EImgStatus::Unsupported;
    CImgImage image = source;
    ImgLcmsProfile from = SourceProfile(image);
    const bool greyFrom = cmsGetColorSpace(from.get()) == cmsSigGrayData;
    // Grey pixels without a grey profile are read as RGB, so they are widened first at the same
    // sample depth: 16-bit grey becomes 48-bit colour, 8-bit grey becomes 24-bit.
    if (IsGreyLayout(image.Pixels().format()) && !greyFrom) {
        if (const EImgStatus s = CImgDepth::Convert(source, image.BitsPerPixel() == 16 ? 48 : 24, image);
            s != EImgStatus::Ok)
            return s;
    }
    const QImage::Format inLayout = image.Pixels().format();
    const bool palette = inLayout == QImage::Format_Indexed8;
    const QImage::Format outLayout = palette ? inLayout : OutLayout(inLayout, toSpace == cmsSigGrayData);
    if (outLayout == QImage::Format_Invalid || (palette && toSpace != cmsSigRgbData))
        return EImgStatus::Unsupported;
    const cmsUInt32Number inType = palette ? TYPE_BGRA_8 : PixelType(inLayout);
    const cmsUInt32Number outType = palette ? TYPE_BGRA_8 : PixelType(outLayout);
    ImgLcmsTransform transform = MakeTransform(from.get(), inType, to.get(), outType, intent,
                                               proofProfile.get(), proofIntent);
    // The retry is limited to colour sources: with a grey source profile inType is a grey type,
    // which an sRGB profile could not read.
    if (!transform && !greyFrom) {
        // An embedded profile that opens but cannot be used counts as sRGB too.
        from.reset(cmsCreate_sRGBProfile());
        transform = MakeTransform(from.get(), inType, to.get(), outType, intent, proofProfile.get(),
                                  proofIntent);
    }
    if (!transform)
        return EImgStatus::BadProfile;
    CImgImage result;
    const EImgStatus status = palette ? ConvertPalette(image, transform.get(), result)
                                      : ConvertRows(image, transform.get(), outLayout, request, result);
    if (status != EImgStatus::Ok)
        return status;
    // The pixels are now in the target space, after a proof as well, so the old profile must not
    // stay attached.
    result.Facts().icc = target;
    out = std::move(result);
    return EImgStatus::Ok;
}
