/*
 * Picks the encoder for a format code and runs it towards a callback, a byte array or a file.
 * Check decides whether a save can be made at all, and both Encode and SaveFile start with it.
 * EncodeToBytes and SaveFile are wrappers that give Encode a different write callback, and each
 * hands over its result only after an Ok status.
 */
#include "ImgSaver.h"

#include "ImgBmpEncoder.h"
#include "ImgGifEncoder.h"
#include "ImgJpegEncoder.h"
#include "ImgPngEncoder.h"
#include "ImgPsdEncoder.h"
#include "ImgTgaEncoder.h"
#include "ImgTiffEncoder.h"
#include "ImgWebpEncoder.h"

#include "TQException.h"
#include "TQFileReplacer.h"

namespace {

// One constant pair of function pointers for each encoder class, which needs static Takes and
// Encode of the matching signatures. The objects have static storage, so EncoderFor can return
// their addresses.
template <typename T>
constexpr SImgEncoder kEncoder{T::Takes, T::Encode};

const SImgEncoder* EncoderFor(int32_t formatCode) {
    switch (formatCode) {
    case ImgLibraryCode::JpegBaseline:
    case ImgLibraryCode::JpegProgressive:
        return &kEncoder<CImgJpegEncoder>;
    case ImgLibraryCode::Png:
    case ImgLibraryCode::PngInterlaced:
        return &kEncoder<CImgPngEncoder>;
    case ImgLibraryCode::TiffNone:
    case ImgLibraryCode::TiffRle:
    case ImgLibraryCode::TiffLzw:
    case ImgLibraryCode::TiffZip:
        return &kEncoder<CImgTiffEncoder>;
    case ImgLibraryCode::GifInterlaced:
    case ImgLibraryCode::Gif:
        return &kEncoder<CImgGifEncoder>;
    case ImgLibraryCode::Tga:
    case ImgLibraryCode::TgaRle:
        return &kEncoder<CImgTgaEncoder>;
    case ImgLibraryCode::Bmp:
        return &kEncoder<CImgBmpEncoder>;
    case ImgLibraryCode::Psd:
        return &kEncoder<CImgPsdEncoder>;
    case ImgLibraryCode::WebP:
        return &kEncoder<CImgWebpEncoder>;
    default:
        return nullptr;
    }
}

} // namespace

EImgStatus CImgSaver::Check(const CImgImage& image, int32_t formatCode) {
    const SImgEncoder* encoder = EncoderFor(formatCode);
    if (!encoder)
        return EImgStatus::UnknownFormat;
    // Tested before takes, so the encoders are not asked about the depth of a null image.
    if (image.IsNull())
        return EImgStatus::Unsupported;
    return encoder->takes(image) ? EImgStatus::Ok : EImgStatus::DepthNotWritable;
}

EImgStatus CImgSaver::Encode(const CImgImage& image, const SImgEncodeRequest& request,
                             const ImgWriteFn& write) {
    if (EImgStatus s = Check(image, request.formatCode); s != EImgStatus::Ok)
        return s;
    CImgEncodeContext context(image, request, write);
    // EncoderFor cannot return null here, as Check has already found an encoder for the same code.
    if (EImgStatus s = EncoderFor(request.formatCode)->encode(image, context); s != EImgStatus::Ok)
        return s;
    if (!context.Flush())
        return EImgStatus::WriteFailed;
    // Reports completion once everything is flushed; the answer is ignored, as there is nothing
    // left to stop.
    context.Band(1, 1);
    return EImgStatus::Ok;
}

EImgStatus CImgSaver::EncodeToBytes(const CImgImage& image, const SImgEncodeRequest& request,
                                    QByteArray& out) {
    QByteArray bytes;
    const EImgStatus status = Encode(image, request, [&bytes](QByteArrayView chunk) {
        bytes.append(chunk);
        return true;
    });
    // On failure the caller's array keeps its old content.
    if (status == EImgStatus::Ok)
        out = std::move(bytes);
    return status;
}

EImgStatus CImgSaver::SaveFile(const CImgImage& image, const QString& path,
                               const SImgEncodeRequest& request) {
    // Nothing touches the disk for a save that cannot be made.
    if (EImgStatus s = Check(image, request.formatCode); s != EImgStatus::Ok)
        return s;
    try {
        CTQFileReplacer file(path);
        const EImgStatus status = Encode(image, request, [&file](QByteArrayView chunk) {
            // The exception ends here and becomes false, so it does not unwind through the
            // encoder, which may be inside a C library.
            try {
                file.Write(chunk);
                return true;
            } catch (const CTQException&) {
                return false;
            }
        });
        if (status != EImgStatus::Ok)
            return status;
        // Reached only when the whole image was encoded and flushed; an exception from here or
        // from the constructor also ends as WriteFailed.
        file.Commit();
        return EImgStatus::Ok;
    } catch (const CTQException&) {
        return EImgStatus::WriteFailed;
    }
}
