// The Little CMS conversions of KSColor: images to and from 16-bit Lab planes, and the
// white point of a colour temperature.
#include "KSColor.h"
#include "KSPIP.h"

#include "PolyImagePro.h"

#include "ImgLcms.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Profile = ImgLcmsProfile;
using Transform = ImgLcmsTransform;

void IgnoreError(cmsContext, cmsUInt32Number, const char*) {}

constexpr cmsUInt32Number kLab16Planar = TYPE_Lab_16 | PLANAR_SH(1);

// Absolute colorimetric transforms between 8-bit sRGB and Little CMS's 16-bit Lab (D50):
// to interleaved Lab, and back from rows of three planes side by side.
Transform ToLab(cmsUInt32Number rgbType) {
    const Profile srgb(cmsCreate_sRGBProfile()), lab(cmsCreateLab4Profile(cmsD50_xyY()));
    return Transform(srgb && lab ? cmsCreateTransform(srgb.get(), rgbType, lab.get(), TYPE_Lab_16,
                                                      INTENT_ABSOLUTE_COLORIMETRIC, 0)
                                 : nullptr);
}

// Evaluated per pixel: precalculated into a table, Lab to RGB strays by up to 8 from the
// colours a round trip started from.
Transform FromLab() {
    const Profile srgb(cmsCreate_sRGBProfile()), lab(cmsCreateLab4Profile(cmsD50_xyY()));
    return Transform(srgb && lab ? cmsCreateTransform(lab.get(), kLab16Planar, srgb.get(), TYPE_BGR_8,
                                                      INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE)
                                 : nullptr);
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

// Splits the rows into one band per core; Little CMS transforms may run on several
// threads at once.
template <typename Fn>
void ForRowBands(size_t rows, Fn fn) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(rows, 1));
    const size_t band = (rows + threads - 1) / threads;
    std::vector<std::jthread> workers;
    for (size_t first = band; first < rows; first += band)
        workers.emplace_back([=, &fn] { fn(first, std::min(rows, first + band)); });
    fn(0, std::min(rows, band));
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
    const Transform transform = ToLab(rows.type);
    if (!transform)
        return false;
    KSBlob* const asked[3] = {L, a, b};
    ForRowBands(height, [&](size_t first, size_t end) {
        // Rows are converted to interleaved Lab and split in one pass; a plane not asked
        // for is written to a scratch row.
        std::vector<uint16_t> lab(width * 3), scratch(width);
        for (size_t y = first; y < end; ++y) {
            cmsDoTransform(transform.get(), rows.bits + rows.stride * qsizetype(y), lab.data(),
                           cmsUInt32Number(width));
            uint16_t* out[3];
            for (size_t c = 0; c < 3; ++c)
                out[c] = asked[c] ? reinterpret_cast<uint16_t*>(asked[c]->Buffer()) + y * width
                                  : scratch.data();
            for (size_t x = 0; x < width; ++x) {
                out[0][x] = lab[3 * x];
                out[1][x] = lab[3 * x + 1];
                out[2][x] = lab[3 * x + 2];
            }
        }
    });
    return true;
}

bool KSColor::FromLAB16(KSPIP* image, int width, int height, const KSBlob& L, const KSBlob& a,
                        const KSBlob& b) {
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    if (!image || count == 0 || L.Size() < count * 2 || a.Size() < count * 2 || b.Size() < count * 2)
        return false;
    const Transform transform = FromLab();
    if (!transform)
        return false;
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    std::vector<uint8_t> rows(size_t(stride) * size_t(height));
    const KSBlob* const planes[3] = {&L, &a, &b};
    const size_t rowBytes = size_t(width) * 2;
    std::vector<uint8_t> lab(rowBytes * 3);
    for (size_t y = 0; y < size_t(height); ++y) {
        for (size_t c = 0; c < 3; ++c)
            std::memcpy(lab.data() + c * rowBytes, planes[c]->Buffer() + y * rowBytes, rowBytes);
        cmsDoTransformLineStride(transform.get(), lab.data(), rows.data() + stride * qsizetype(y),
                                 cmsUInt32Number(width), 1, 0, 0, cmsUInt32Number(rowBytes), 0);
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
