// The calls that take an image from memory: a bitmap, a DIB, or a new blank image.
#include "PolyImagePro.h"

#include "PIPFacts.h"
#include "PIPSession.h"

#include "ImgDib.h"
#include "ImgLoader.h"

#include <QColor>
#include <QtEndian>

namespace {

// Sizes of the BITMAPINFOHEADER and of the BMP file header, and the compression value
// BI_BITFIELDS, which means that colour masks describe the pixels.
constexpr uint32_t kMinHeader = 40;
constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kBitFields = 3;

// Takes a made image into the session as an in-memory bitmap.
int32_t TakeBitmap(CPIPSession& session, CImgImage image) {
    // A null image is reported as out of memory, because the callers have already refused bad
    // input and only a failed allocation is left.
    if (image.IsNull())
        return session.Fail(EImgStatus::OutOfMemory);
    SImgFileFacts& facts = image.Facts();
    // The image came from no file, so its facts are set to describe a BMP whose full size is its
    // present size.
    facts.formatId = EImgFormatId::BMP;
    facts.libraryFormat = ImgLibraryCode::Bmp;
    facts.fullWidth = image.Width();
    facts.fullHeight = image.Height();
    session.SetImage(std::move(image));
    session.Fail(EImgStatus::Ok);
    return 1;
}

// Where the rows of a packed DIB start, counted from its header; 0 when the header does
// not fit the bytes.
uint32_t RowsOffset(const uint8_t* packed, uint32_t size) {
    // The reads below go up to byte 36, so this check has to come first to keep them inside the
    // data.
    if (size < kMinHeader)
        return 0;
    const uint32_t header = qFromLittleEndian<uint32_t>(packed);
    const uint16_t bits = qFromLittleEndian<uint16_t>(packed + 14);
    const uint32_t compression = qFromLittleEndian<uint32_t>(packed + 16);
    const uint32_t used = qFromLittleEndian<uint32_t>(packed + 32);
    if (header < kMinHeader || header > size || used > 256)
        return 0;
    // Only the 40-byte header is followed by three separate 4-byte masks; longer headers have room
    // for the masks inside.
    const uint64_t masks = header == kMinHeader && compression == kBitFields ? 12 : 0;
    // A count of 0 means the full table for the depth, and above 8 bits no table. A given count is
    // used at any depth, as a 24-bit image may carry a palette too.
    const uint64_t colours = used != 0 ? used : bits <= 8 ? (uint64_t(1) << bits) : 0;
    // With a 40-byte header, 8 bits and no count this is 40 + 0 + 256 * 4 = 1064; for 16 bits with
    // masks it is 40 + 12 = 52. The sum is in 64 bits so that a huge header length cannot wrap
    // round and pass the check below.
    const uint64_t offset = header + masks + colours * 4;
    return offset <= size ? uint32_t(offset) : 0;
}

// A packed DIB is a BMP file without its 14-byte file header: put one in front and let
// the BMP reader, which checks every field, decode it.
int32_t LoadPacked(uint32_t session, const QByteArray& packed) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    const auto* data = reinterpret_cast<const uint8_t*>(packed.constData());
    const uint32_t rows = RowsOffset(data, uint32_t(packed.size()));
    // Callers pass an empty array for missing data; its size of 0 makes RowsOffset return 0, so it
    // ends here as Corrupt.
    if (rows == 0)
        return s->Fail(EImgStatus::Corrupt);
    try {
        QByteArray file(kFileHeader, '\0');
        file[0] = 'B';
        file[1] = 'M';
        // The file header holds the total size at byte 2 and the position of the rows at byte 10,
        // both little-endian. Rows at 1064 in the DIB are at 1078 in the file.
        qToLittleEndian<uint32_t>(uint32_t(kFileHeader + packed.size()), file.data() + 2);
        qToLittleEndian<uint32_t>(kFileHeader + rows, file.data() + 10);
        file += packed;
        // Only the limits are taken from the session; page, progress and abort keep the request's
        // defaults. On failure the session keeps the image it had, unlike in the file loading
        // calls.
        SImgDecodeRequest request;
        request.limits = s->Limits();
        CImgImage image;
        if (EImgStatus status = CImgLoader::LoadBytes(file, "bmp", request, image);
            status != EImgStatus::Ok)
            return s->Fail(status);
        return TakeBitmap(*s, std::move(image));
    } catch (const std::bad_alloc&) {
        return s->Fail(EImgStatus::OutOfMemory);
    }
}

} // namespace

int32_t cLoadBitmap(uint32_t session, const QImage& bitmap) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    if (bitmap.isNull())
        return s->Fail(EImgStatus::Corrupt);
    try {
        return TakeBitmap(*s, CImgImage(bitmap));
    } catch (const std::bad_alloc&) {
        return s->Fail(EImgStatus::OutOfMemory);
    }
}

int32_t cLoadDIBArray(uint32_t session, const uint8_t* packed, uint32_t size, int32_t) {
    if (!packed)
        return LoadPacked(session, {});
    // The bytes are not copied here; LoadPacked copies them when it builds the file, so the
    // caller's buffer is needed only during the call.
    return LoadPacked(session, QByteArray::fromRawData(reinterpret_cast<const char*>(packed),
                                                       qsizetype(size)));
}

int32_t cLoadDIBitmap(uint32_t session, const uint8_t* info, uint32_t infoSize,
                      const uint8_t* bits, uint32_t bitsSize, int32_t, int32_t) {
    if (!info || !bits)
        return LoadPacked(session, {});
    // Header and rows are joined into one packed DIB. RowsOffset works out the start of the rows
    // from the header alone, so infoSize must cover exactly the header, masks and colour table:
    // 1064 bytes for a plain 8-bit image with a full table.
    QByteArray packed(reinterpret_cast<const char*>(info), qsizetype(infoSize));
    packed.append(reinterpret_cast<const char*>(bits), qsizetype(bitsSize));
    return LoadPacked(session, packed);
}

int32_t cNewImage(uint32_t session, int32_t width, int32_t height, uint32_t colour) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // A size below 1 is a request to empty the session, and counts as success.
    if (width < 1 || height < 1) {
        s->Unload();
        return 1;
    }
    // The product is taken in 64 bits, so large sides cannot overflow and slip under the limit.
    // The check comes before the allocation.
    if (int64_t(width) * height > s->Limits().maxPixels)
        return s->Fail(EImgStatus::TooLarge);
    QImage pixels(width, height, QImage::Format_BGR888);
    if (pixels.isNull())
        return s->Fail(EImgStatus::OutOfMemory);
    // Red is in the lowest byte, as in a Windows COLORREF: 0x00FF8000 is red 0, green 128, blue
    // 255.
    pixels.fill(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    return TakeBitmap(*s, CImgImage(std::move(pixels)));
}

int32_t cGetBitmap(uint32_t session, QImage* argb) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !argb)
        return 0;
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    try {
        // Pixels already in ARGB32 are handed out as they are, sharing their data until one side
        // changes it. Other formats go through DisplayPixels first and are then converted.
        const QImage& pixels = s->Image().Pixels();
        *argb = pixels.format() == QImage::Format_ARGB32
                    ? pixels
                    : CImgDib::DisplayPixels(s->Image()).convertToFormat(QImage::Format_ARGB32);
        return argb->isNull() ? s->Fail(EImgStatus::OutOfMemory) : 1;
    } catch (const std::bad_alloc&) {
        return s->Fail(EImgStatus::OutOfMemory);
    }
}

int32_t cPutBitmap(uint32_t session, const QImage& pixels) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // The new pixels must have the size of the present image; this call replaces its content and
    // cannot create one.
    if (!s->HasImage() || pixels.size() != s->Image().Pixels().size())
        return s->Fail(EImgStatus::Unsupported);
    try {
        // The work is done on a copy, which carries the facts of the loaded file along, and the
        // session changes only when SetImage takes it. The alpha plane is dropped because it
        // belonged to the old pixels.
        CImgImage image = s->Image();
        image.SetPixels(pixels);
        image.SetAlphaPlane(QImage());
        if (image.IsNull())
            return s->Fail(EImgStatus::OutOfMemory);
        s->SetImage(std::move(image));
        return 1;
    } catch (const std::bad_alloc&) {
        return s->Fail(EImgStatus::OutOfMemory);
    }
}
