/*
 * Turns one top-level image of a HEIF file, or a thumbnail embedded in it, into Qt pixels plus the
 * file's facts. The container has to pass the structure check before libheif parses it. The page's
 * handle then supplies the size, the metadata and the thumbnails, and DecodeHandle does the pixel
 * work for whichever handle is chosen. Smart pointers release libheif's objects on the early
 * returns too. The source bytes must stay in place throughout, because the context reads them
 * without a copy.
 */
#include "ImgHeifDecoder.h"

#include "ImgByteReader.h"
#include "ImgHeifStructureCheck.h"

#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace {

using ContextPtr = std::unique_ptr<heif_context, void (*)(heif_context*)>;
using HandlePtr = std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)>;
using ImagePtr = std::unique_ptr<heif_image, void (*)(const heif_image*)>;
using OptionsPtr = std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)>;

// The deleter is a function pointer, so even an empty handle has to be given one; the type has no
// default constructor.
HandlePtr NoHandle() { return HandlePtr(nullptr, heif_image_handle_release); }

// Top-level images with the primary one first.
std::vector<heif_item_id> Pages(heif_context* ctx) {
    const int count = heif_context_get_number_of_top_level_images(ctx);
    std::vector<heif_item_id> ids(size_t(std::max(0, count)));
    heif_context_get_list_of_top_level_image_IDs(ctx, ids.data(), int(ids.size()));
    heif_item_id primary = 0;
    // The other pages keep their order: ids 3, 5, 7 with primary 5 become 5, 3, 7. Without a
    // listed primary image the order stays as libheif gives it.
    if (heif_context_get_primary_image_ID(ctx, &primary).code == heif_error_Ok)
        if (auto it = std::find(ids.begin(), ids.end(), primary); it != ids.end())
            std::rotate(ids.begin(), it, it + 1);
    return ids;
}

// Returns an empty array on failure, which ReadMetadata treats like a missing block.
QByteArray MetadataBlock(const heif_image_handle* handle, heif_item_id id) {
    QByteArray block(qsizetype(heif_image_handle_get_metadata_size(handle, id)), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    return block;
}

void ReadMetadata(const heif_image_handle* handle, SImgFileFacts& facts) {
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    std::vector<heif_item_id> ids(size_t(std::max(0, count)));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), int(ids.size()));
    // The first usable block of each kind wins, because later ones are looked at only while the
    // fact is still empty.
    for (heif_item_id id : ids) {
        const QByteArray type = heif_image_handle_get_metadata_type(handle, id);
        const QByteArray contentType = heif_image_handle_get_metadata_content_type(handle, id);
        if (type == "Exif" && facts.exif.isEmpty()) {
            // The block starts with the offset of the TIFF header behind its 4 bytes.
            const QByteArray block = MetadataBlock(handle, id);
            CImgByteReader in(block, true);
            // The offset is big-endian and counts from behind its own four bytes: a value of 6
            // makes the TIFF data start at byte 10. A block too short for the field, or an offset
            // past its end, leaves exif empty.
            const uint32_t offset = in.U32();
            if (in.Ok() && offset <= uint64_t(in.Remaining()))
                facts.exif = block.mid(4 + qsizetype(offset));
        } else if (type == "mime" && contentType == "application/rdf+xml" && facts.xmp.isEmpty()) {
            facts.xmp = MetadataBlock(handle, id);
        }
    }
    QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
    // The profile is stored only after a successful read, so the uninitialized buffer never
    // reaches the facts.
    if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
        facts.icc = icc;
}

// The smallest thumbnail that covers the box, else the largest; none without thumbnails.
HandlePtr ChooseThumbnail(const heif_image_handle* image, int minWidth, int minHeight) {
    const int count = heif_image_handle_get_number_of_thumbnails(image);
    std::vector<heif_item_id> ids(size_t(std::max(0, count)));
    heif_image_handle_get_list_of_thumbnail_IDs(image, ids.data(), int(ids.size()));
    HandlePtr covering = NoHandle(), largest = NoHandle();
    // Computed in 64 bits, since the product of two int sides can exceed an int.
    auto area = [](const heif_image_handle* h) {
        return int64_t(heif_image_handle_get_width(h)) * heif_image_handle_get_height(h);
    };
    for (heif_item_id id : ids) {
        heif_image_handle* raw = nullptr;
        // A thumbnail that cannot be opened is passed over and the others still compete.
        if (heif_image_handle_get_thumbnail(image, id, &raw).code != heif_error_Ok)
            continue;
        HandlePtr thumb(raw, heif_image_handle_release);
        // A side of 0 or less sets no limit. For a 200 x 200 box, 320 x 240 covers and 160 x 120
        // does not; without limits each thumbnail covers, so the smallest one is taken.
        const bool covers = (minWidth <= 0 || heif_image_handle_get_width(raw) >= minWidth) &&
                            (minHeight <= 0 || heif_image_handle_get_height(raw) >= minHeight);
        // The strict comparison keeps the earlier of two thumbnails of equal area.
        if (covers && (!covering || area(raw) < area(covering.get())))
            covering = std::move(thumb);
        else if (!covers && (!largest || area(raw) > area(largest.get())))
            largest = std::move(thumb);
    }
    return covering ? std::move(covering) : std::move(largest);
}

void CopyRows(const heif_image* image, bool alpha, QImage& pixels) {
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < pixels.height(); ++y) {
        // Rows are stride bytes apart, which may be more than the pixels need, so the offset
        // cannot be derived from the width.
        const uint8_t* src = plane + qsizetype(y) * stride;
        uchar* dst = pixels.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (alpha) {
                reinterpret_cast<QRgb*>(dst)[x] = qRgba(src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]);
            } else {
                // libheif delivers R, G, B and the target layout is B, G, R, so the outer two
                // samples change places.
                dst[x * 3] = src[x * 3 + 2];
                dst[x * 3 + 1] = src[x * 3 + 1];
                dst[x * 3 + 2] = src[x * 3];
            }
        }
    }
}

// The size is checked before libheif allocates the decoded planes.
EImgStatus DecodeHandle(const heif_image_handle* handle, CImgDecodeContext& context, QImage& pixels) {
    const int width = heif_image_handle_get_width(handle), height = heif_image_handle_get_height(handle);
    if (EImgStatus s = context.CheckSize(width, height, 8); s != EImgStatus::Ok)
        return s;
    // Alpha decides both the layout asked of libheif and the QImage format below; CopyRows relies
    // on the two matching.
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const OptionsPtr options(heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        return EImgStatus::OutOfMemory;
    // Images with more than 8 bits per channel are brought down to 8, as CopyRows reads one byte
    // per sample.
    options->convert_hdr_to_8bit = 1;
    heif_image* raw = nullptr;
    const heif_error error = heif_decode_image(handle, &raw, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options.get());
    // Ownership is taken before the tests below, so an abort or an error still frees the image.
    const ImagePtr image(raw, heif_image_release);
    // An abort is tested before the decode error, so a cancelled load does not fall through to
    // another decode in the caller.
    if (context.AbortRequested())
        return EImgStatus::Aborted;
    if (error.code != heif_error_Ok || !image)
        return error.code == heif_error_Memory_allocation_error ? EImgStatus::OutOfMemory : EImgStatus::Corrupt;
    // The buffer follows the decoded plane's size rather than the handle's, so CopyRows stays
    // within the rows that libheif produced.
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (EImgStatus s = context.Allocate(decodedWidth, decodedHeight,
                                        alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888, pixels);
        s != EImgStatus::Ok)
        return s;
    CopyRows(image.get(), alpha, pixels);
    // The decode counts as a single band: it reports completion and gives a last chance to abort.
    return context.Band(1, 1) ? EImgStatus::Ok : EImgStatus::Aborted;
}

int32_t LibraryCode(const QByteArray& bytes, EImgFormatId id) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int length = int(std::min<qsizetype>(bytes.size(), 4096));
    // A file listing both the avif and heic brands counts as HEIF unless its format id already
    // says AVIF. The id is only read here, so it must be set in the facts before Decode runs.
    const bool avif = id == EImgFormatId::AVIF || (heif_has_compatible_brand(data, length, "avif") &&
                                                   !heif_has_compatible_brand(data, length, "heic"));
    return avif ? ImgLibraryCode::Avif : ImgLibraryCode::Heif;
}

} // namespace

EImgStatus CImgHeifDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                   CImgImage& out) {
    const ContextPtr ctx(heif_context_alloc(), heif_context_free);
    if (!ctx)
        return EImgStatus::OutOfMemory;
    const SImgDecodeRequest& request = context.Request();
    heif_context_set_maximum_image_size_limit(ctx.get(), int(std::min<int64_t>(request.limits.maxPixels, INT32_MAX)));
    // This runs before libheif reads the container, so a broken or oversized grid is refused
    // before it gets there.
    if (EImgStatus s = CImgHeifStructureCheck::Check(bytes, request.limits.maxPixels); s != EImgStatus::Ok)
        return s;
    const heif_error read = heif_context_read_from_memory_without_copy(ctx.get(), bytes.constData(),
                                                                       size_t(bytes.size()), nullptr);
    if (read.code != heif_error_Ok)
        return read.subcode == heif_suberror_Security_limit_exceeded ? EImgStatus::TooLarge : EImgStatus::Corrupt;
    const std::vector<heif_item_id> pages = Pages(ctx.get());
    // No pages at all means a corrupt file; a page number out of range, such as 2 in a file with
    // two pages, is unsupported.
    if (request.page < 0 || size_t(request.page) >= pages.size())
        return pages.empty() ? EImgStatus::Corrupt : EImgStatus::Unsupported;
    heif_image_handle* raw = nullptr;
    if (heif_context_get_image_handle(ctx.get(), pages[size_t(request.page)], &raw).code != heif_error_Ok)
        return EImgStatus::Corrupt;
    const HandlePtr handle(raw, heif_image_handle_release);
    SImgFileFacts& facts = out.Facts();
    // These are the sizes of the image itself, also when a thumbnail supplies the pixels.
    facts.fullWidth = heif_image_handle_get_width(handle.get());
    facts.fullHeight = heif_image_handle_get_height(handle.get());
    facts.pageCount = int32_t(pages.size());
    facts.libraryFormat = LibraryCode(bytes, facts.formatId);
    ReadMetadata(handle.get(), facts);
    const HandlePtr thumbnail = request.allowEmbedded
                                    ? ChooseThumbnail(handle.get(), request.minWidth, request.minHeight)
                                    : NoHandle();
    QImage pixels;
    // Having no thumbnail starts out as Corrupt on purpose: it takes the same path as a failed one
    // and leads to the full decode below.
    EImgStatus status = thumbnail ? DecodeHandle(thumbnail.get(), context, pixels) : EImgStatus::Corrupt;
    // A damaged thumbnail costs only the time it took: the image itself is decoded.
    if (status != EImgStatus::Ok && status != EImgStatus::Aborted)
        status = DecodeHandle(handle.get(), context, pixels);
    if (status != EImgStatus::Ok)
        return status;
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
