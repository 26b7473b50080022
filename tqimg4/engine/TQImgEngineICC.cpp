// Thumbnails shown through the display's colour profile (Little CMS).
#include "TQImgEngine.h"

#include "TQICC.h"

#include <QFile>
#include <lcms2.h>
#include <memory>

namespace {

// Profiles are a few kilobytes to a few megabytes; a larger file is not one.
constexpr qint64 kMaxProfileBytes = qint64(64) << 20;

// The two deleters give profiles and transforms different pointer types, although Little CMS
// handles both as void pointers. A unique_ptr does not call its deleter for null, so a failed open
// or create needs no special care.
struct SProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct STransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using ProfilePtr = std::unique_ptr<void, SProfileCloser>;
using TransformPtr = std::unique_ptr<void, STransformDeleter>;

// Null stands for a file that does not open, is too large or is not a profile. The size is checked
// before anything is read. Little CMS copies a memory block it opens for reading, so the profile
// may outlive the bytes.
ProfilePtr OpenProfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProfileBytes)
        return nullptr;
    const QByteArray bytes = file.readAll();
    return ProfilePtr(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
}

cmsUInt32Number PixelType(const QImage& pixels) {
    switch (pixels.format()) {
    case QImage::Format_RGB888:
        return TYPE_RGB_8;
    // On a little-endian machine Format_RGB32 lies in memory as blue, green, red and a filler
    // byte, hence BGRA here.
    case QImage::Format_RGB32:
        return TYPE_BGRA_8;
    case QImage::Format_RGBX8888:
        return TYPE_RGBA_8;
    default:
        return TYPE_BGR_8;
    }
}

} // namespace

// Treats the pixels as sRGB and converts them to the display's colours. Without a display profile
// this succeeds and changes nothing.
uint32_t CTQImgEngine::ApplyICCProfile(LBitmap& bitmap) const {
    if (!bitmap.IsAllocated())
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorNoBitmap));
    const QString path = CTQICC().GetDisplayProfile();
    if (path.isEmpty())
        return MapVOVAErrorCode(LBase::Success);
    const ProfilePtr display = OpenProfile(path);
    const ProfilePtr srgb(cmsCreate_sRGBProfile());
    if (!display || !srgb)
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorDecoder));
    // Eight-bit pixels are a single channel or palette indexes, which the three-colour transform
    // cannot take, so they are widened first.
    if (bitmap.GetBitsPerPixel() == 8)
        if (int code = bitmap.ColorRes(24, LBitmap::OrderBGR); code != LBase::Success)
            return MapVOVAErrorCode(code);
    QImage pixels = bitmap.Image();
    const cmsUInt32Number type = PixelType(pixels);
    // Input and output share one pixel type, which lets each row be converted in place.
    const TransformPtr transform(
        cmsCreateTransform(srgb.get(), type, display.get(), type, INTENT_PERCEPTUAL, 0));
    if (!transform)
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorDecoder));
    // Rows go one at a time because QImage pads each to a multiple of four bytes: three RGB888
    // pixels take 9 bytes in a 12-byte row.
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* row = pixels.scanLine(y);
        cmsDoTransform(transform.get(), row, row, cmsUInt32Number(pixels.width()));
    }
    // The QImage detached from any shared data on the first scanLine call, so the converted pixels
    // reach the bitmap only through this call.
    return MapVOVAErrorCode(bitmap.SetImage(pixels));
}
