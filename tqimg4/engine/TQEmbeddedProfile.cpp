/*
 * Converts a decoded colour image to sRGB through a source profile and swaps it in only after
 * success. Each early return leaves the caller's image as it was. Only failures other than an
 * unusable or unsupported profile reach the caller.
 */
#include "TQEmbeddedProfile.h"

#include "ImgColorTransform.h"
#include "ImgDecodeRequest.h"
#include "ImgLcms.h"
#include "TQICC.h"
#include "TQImgEngine.h"

namespace {

using Load = CTQImgEngine::SLoadFileInfo;

constexpr int PerceptualIntent = 0;

} // namespace

EImgStatus CTQEmbeddedProfile::Apply(CImgImage& image, uint32_t colorSpaceFlags, const SImgDecodeRequest& request) {
    if ((colorSpaceFlags & (Load::ColorSpaceChosen1 | Load::ColorSpaceChosen2)) || image.IsNull() ||
        image.IsGrey() || !CTQICC().UseEmbeddedProfile())
        return EImgStatus::Ok;
    // Works on a copy, so that an Adobe RGB profile added below does not stay with the caller's
    // image when the conversion fails.
    CImgImage source = image;
    if (source.Facts().icc.isEmpty()) {
        if (!(colorSpaceFlags & Load::ColorSpaceAdobeRGB))
            return EImgStatus::Ok;
        source.Facts().icc = CImgLcms::AdobeRgbBytes();
    }
    CImgImage converted;
    const EImgStatus status = CImgColorTransform::Convert(source, CImgLcms::SRgbBytes(), PerceptualIntent, request, converted);
    // A profile the conversion cannot use leaves the colours as the file stores them.
    if (status == EImgStatus::BadProfile || status == EImgStatus::Unsupported)
        return EImgStatus::Ok;
    if (status != EImgStatus::Ok)
        return status;
    image = std::move(converted);
    return EImgStatus::Ok;
}
