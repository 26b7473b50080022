// The Little CMS conversions of KSColor: images to and from 16-bit Lab planes, and the
// white point of a colour temperature.
#include "KSColor.h"
#include "KSPIP.h"

#include "PolyImagePro.h"

#include "ImgLcms.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using Profile = ImgLcmsProfile;
using Transform = ImgLcmsTransform;

void IgnoreError(cmsContext, cmsUInt32Number, const char*) {}

// The absolute colorimetric transform between 8-bit sRGB and Little CMS's 16-bit Lab
// (D50), either way. Lab to RGB is evaluated per pixel: precalculated into a table it
// strays by up to 8 from the colours a round trip started from.
Transform LabTransform(cmsUInt32Number rgbType, bool toLab) {
    const Profile srgb(cmsCreate_sRGBProfile());
    const Profile lab(cmsCreateLab4Profile(cmsD50_xyY()));
    if (!srgb || !lab)
        return {};
    return Transform(toLab ? cmsCreateTransform(srgb.get(), rgbType, lab.get(), TYPE_Lab_16,
                                                INTENT_ABSOLUTE_COLORIMETRIC, 0)
                           : cmsCreateTransform(lab.get(), TYPE_Lab_16, srgb.get(), rgbType,
                                                INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
}

// The image's rows as the library shows them (top-down, padded to 4 bytes) and their
// Little CMS type: 32-bit pixels keep their alpha beside B, G, R, 48-bit ones are read
// as 16-bit B, G, R.
struct SRows {
    const uint8_t* bits = nullptr;
    cmsUInt32Number type = 0;
    qsizetype stride = 0;
};

SRows RowsOf(KSPIP& image) {
    SRows rows;
    const int bpp = image.BPP();
    const int32_t ok = bpp == 48 ? cGetBits16Ptr(image.Session(), &rows.bits)
                                 : cGetBitsPtr(image.Session(), &rows.bits);
    if (ok != 1 || image.IsGray())
        return {};
    rows.type = bpp == 24 ? TYPE_BGR_8 : bpp == 32 ? TYPE_BGRA_8 : bpp == 48 ? TYPE_BGR_16 : 0;
    rows.stride = ((qsizetype(image.Width()) * bpp + 31) / 32) * 4;
    return rows.type ? rows : SRows();
}

bool MakePlane(KSBlob* plane, size_t bytes) {
    return !plane || plane->Create(uint32_t(bytes), nullptr);
}

} // namespace

KSColor::KSColor() {
    cmsSetLogErrorHandler(IgnoreError);
}

KSColor::~KSColor() = default;

bool KSColor::ToLAB16(KSPIP* image, KSBlob* L, KSBlob* a, KSBlob* b) {
    if (!image || !image->HasImage() || image->BPP() < 24)
        return false;
    const SRows rows = RowsOf(*image);
    const size_t width = size_t(image->Width()), height = size_t(image->Height());
    const size_t count = width * height;
    if (!rows.bits || count * 2 > UINT32_MAX || !MakePlane(L, count * 2) || !MakePlane(a, count * 2) ||
        !MakePlane(b, count * 2))
        return false;
    const Transform transform = LabTransform(rows.type, true);
    if (!transform)
        return false;
    uint16_t* planes[3] = {L ? reinterpret_cast<uint16_t*>(L->Buffer()) : nullptr,
                           a ? reinterpret_cast<uint16_t*>(a->Buffer()) : nullptr,
                           b ? reinterpret_cast<uint16_t*>(b->Buffer()) : nullptr};
    std::vector<uint16_t> lab(width * 3);
    for (size_t y = 0; y < height; ++y) {
        cmsDoTransform(transform.get(), rows.bits + rows.stride * qsizetype(y), lab.data(),
                       cmsUInt32Number(width));
        for (size_t c = 0; c < 3; ++c)
            if (uint16_t* plane = planes[c] ? planes[c] + y * width : nullptr)
                for (size_t x = 0; x < width; ++x)
                    plane[x] = lab[x * 3 + c];
    }
    return true;
}

bool KSColor::FromLAB16(KSPIP* image, int width, int height, const KSBlob& L, const KSBlob& a,
                        const KSBlob& b) {
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    if (!image || count == 0 || L.Size() < count * 2 || a.Size() < count * 2 || b.Size() < count * 2)
        return false;
    const Transform transform = LabTransform(TYPE_BGR_8, false);
    if (!transform)
        return false;
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    std::vector<uint8_t> rows(size_t(stride) * size_t(height));
    const std::array<const uint16_t*, 3> planes = {reinterpret_cast<const uint16_t*>(L.Buffer()),
                                                   reinterpret_cast<const uint16_t*>(a.Buffer()),
                                                   reinterpret_cast<const uint16_t*>(b.Buffer())};
    std::vector<uint16_t> lab(size_t(width) * 3);
    for (size_t y = 0; y < size_t(height); ++y) {
        for (size_t x = 0; x < size_t(width); ++x)
            for (size_t c = 0; c < 3; ++c)
                lab[x * 3 + c] = planes[c][y * size_t(width) + x];
        cmsDoTransform(transform.get(), lab.data(), rows.data() + stride * qsizetype(y),
                       cmsUInt32Number(width));
    }
    // A top-down 24-bit bitmap: a negative height in its header.
    const int32_t header[10] = {40, width, -height, 1 | 24 << 16, 0, int32_t(rows.size()), 0, 0, 0, 0};
    if (!image->LoadDIBitmap(reinterpret_cast<const uint8_t*>(header), sizeof header, rows.data(),
                             uint32_t(rows.size()), false, false))
        return false;
    image->FillImageInfo(false, nullptr, 0, false);
    return true;
}

bool KSColor::WhitePointFromTemp(int kelvin, double& x, double& y, double& Y) {
    cmsCIExyY white{};
    if (kelvin < 4000 || kelvin > 25000 || !cmsWhitePointFromTemp(&white, kelvin)) {
        x = y = Y = 0;
        return false;
    }
    x = white.x;
    y = white.y;
    Y = 1;
    return true;
}

bool KSColor::WhitePointFromTemp(int kelvin, uint32_t& rgb) {
    double x = 0, y = 0, Y = 0;
    rgb = 0;
    if (!WhitePointFromTemp(kelvin, x, y, Y))
        return false;
    const Profile xyz(cmsCreateXYZProfile()), srgb(cmsCreate_sRGBProfile());
    const Transform transform(cmsCreateTransform(xyz.get(), TYPE_XYZ_DBL, srgb.get(), TYPE_RGB_8,
                                                 INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    if (!transform)
        return false;
    // The chromaticity goes in as X, Y, Z with Z = 1, as the system has always done.
    const cmsCIEXYZ in = {x, y, 1.0};
    uint8_t out[3] = {};
    cmsDoTransform(transform.get(), &in, out, 1);
    rgb = uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | out[2];
    return true;
}
