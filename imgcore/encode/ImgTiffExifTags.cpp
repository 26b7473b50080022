#include "ImgTiffExifTags.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The IFD0 tags that describe the image; the writer sets its structure itself, and
// the block of a TIFF that was read holds none of that.
constexpr uint16_t kImageTags[] = {269, 270, 271, 272, 274, 305, 306, 315, 316, 318, 319, 33432};
// The interoperability directory is not written, so its link is not either.
constexpr uint16_t kInteropLink = 0xA005;

bool IsFloating(TIFFDataType type) {
    return type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT || type == TIFF_DOUBLE;
}

template <typename T>
void Append(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    memcpy(out.data() + at, &value, sizeof value);
}

// The values as libtiff holds them for a field: `size` bytes each, signed values in
// two's complement.
std::vector<uint8_t> Packed(const std::vector<double>& values, TIFFDataType type, int size) {
    std::vector<uint8_t> out;
    for (double v : values) {
        const auto n = uint64_t(std::llround(v));
        if (IsFloating(type) && size == 4)
            Append(out, float(v));
        else if (IsFloating(type))
            Append(out, v);
        else if (size == 1)
            Append(out, uint8_t(n));
        else if (size == 2)
            Append(out, uint16_t(n));
        else if (size == 4)
            Append(out, uint32_t(n));
        else
            Append(out, n);
    }
    return out;
}

void SetText(TIFF* tif, const CImgExifBlock& block, SImgExifField field) {
    QByteArray text;
    block.Bytes(field, text);
    if (text.contains('\0'))
        text.truncate(text.indexOf('\0'));
    TIFFSetField(tif, field.tag, text.constData());
}

// One value, passed as libtiff's variable arguments take it.
void SetScalar(TIFF* tif, uint32_t tag, TIFFDataType type, int size, double value) {
    if (IsFloating(type))
        TIFFSetField(tif, tag, value);
    else if (size == 8)
        TIFFSetField(tif, tag, uint64_t(std::llround(value)));
    else
        TIFFSetField(tif, tag, uint32_t(std::llround(value)));
}

void SetTag(TIFF* tif, const CImgExifBlock& block, SImgExifField field) {
    const TIFFField* definition = TIFFFindField(tif, field.tag, TIFF_ANY);
    if (!definition)
        return;
    const TIFFDataType type = TIFFFieldDataType(definition);
    if (type == TIFF_ASCII)
        return SetText(tif, block, field);
    std::vector<double> values;
    if (!block.Numbers(field, 1, values) || values.empty())
        return;
    const int size = TIFFFieldSetGetSize(definition);
    const int countSize = TIFFFieldSetGetCountSize(definition);
    const int fixedCount = TIFFFieldReadCount(definition);
    if (countSize == 0 && fixedCount == 1)
        return SetScalar(tif, field.tag, type, size, values[0]);
    if (countSize == 0) {
        // A fixed count: libtiff reads exactly that many values.
        if (fixedCount < 1 || values.size() < size_t(fixedCount))
            return;
        values.resize(size_t(fixedCount));
        TIFFSetField(tif, field.tag, Packed(values, type, size).data());
        return;
    }
    if (countSize == 2 && values.size() > 0xFFFF)
        return;
    const std::vector<uint8_t> packed = Packed(values, type, size);
    if (countSize == 2)
        TIFFSetField(tif, field.tag, int(values.size()), packed.data());
    else
        TIFFSetField(tif, field.tag, uint32_t(values.size()), packed.data());
}

} // namespace

void CImgTiffExifTags::SetTags(TIFF* tif, EImgExifIfd ifd) const {
    for (uint16_t tag : m_block.Tags(ifd)) {
        const bool take = ifd == EImgExifIfd::Main
                              ? std::find(std::begin(kImageTags), std::end(kImageTags), tag) != std::end(kImageTags)
                              : tag != kInteropLink;
        if (take)
            SetTag(tif, m_block, {ifd, tag});
    }
}

bool CImgTiffExifTags::WriteDirectory(TIFF* tif, EImgExifIfd ifd, int (*create)(TIFF*),
                                      uint64_t& offset) {
    if (m_block.Tags(ifd).empty())
        return false;
    if (create(tif) != 0)
        return true;
    SetTags(tif, ifd);
    if (!TIFFWriteCustomDirectory(tif, &offset))
        offset = 0;
    // libtiff's next directory would not free this one's values.
    TIFFFreeDirectory(tif);
    return true;
}

bool CImgTiffExifTags::WriteDirectories(TIFF* tif) {
    const bool exif = WriteDirectory(tif, EImgExifIfd::Exif, TIFFCreateEXIFDirectory, m_exifOffset);
    const bool gps = WriteDirectory(tif, EImgExifIfd::Gps, TIFFCreateGPSDirectory, m_gpsOffset);
    if (!exif && !gps)
        return true;
    // The custom directories leave libtiff on their own field tables.
    return TIFFCreateDirectory(tif) == 0;
}

void CImgTiffExifTags::SetImageTags(TIFF* tif) const {
    SetTags(tif, EImgExifIfd::Main);
    if (m_exifOffset)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, m_exifOffset);
    if (m_gpsOffset)
        TIFFSetField(tif, TIFFTAG_GPSIFD, m_gpsOffset);
}
