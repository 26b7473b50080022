/*
 * Adds a colour-space flag to the load information from a JPEG's EXIF data. The settings, the
 * caller's choice and the file name are tested first, so the file is read only when its answer can
 * matter.
 */
#include "shell/DCFHelper.h"

#include "TQEXIF.h"
#include "TQICC.h"
#include "TQPathFunctions.h"

namespace {

using Info = CTQImgEngine::SLoadFileInfo;

bool IsJpegName(const QString& path) {
    const qsizetype dot = ExtensionDot(path);
    if (dot < 0)
        return false;
    // The slice keeps the dot, which is why the listed extensions have one.
    const QStringView extension = QStringView(path).sliced(dot);
    for (const char16_t* jpeg : {u".JPG", u".JPEG", u".JPE"}) {
        if (extension.compare(QStringView(jpeg), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void CDCFHelper::CheckColorSpace(const QString& path, Info& info) {
    if (!CTQICC::DoDCF2Check())
        return;
    if (info.ColorSpaceFlags & (Info::ColorSpaceChosen1 | Info::ColorSpaceChosen2))
        return;
    if (!IsJpegName(path))
        return;
    CTQEXIF exif;
    if (exif.LoadFile(path) != CTQEXIF::eOK)
        return;
    // Other values add no flag, and flags already set are kept.
    switch (exif.GetColorSpace()) {
    case 1:
        info.ColorSpaceFlags |= Info::ColorSpaceSRGB;
        break;
    case 2:
        info.ColorSpaceFlags |= Info::ColorSpaceAdobeRGB;
        break;
    default:
        break;
    }
}
