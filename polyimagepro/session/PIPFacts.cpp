/*
 * Fills in the facts that need a parse of the raw ICC and EXIF bytes, so that later queries only
 * read stored results. Missing or unreadable metadata yields an empty name or false, not an error.
 */
#include "PIPFacts.h"

#include "ImgExifBlock.h"

#include <lcms2.h>
#include <memory>

void CPIPFacts::Complete(SImgFileFacts& facts) {
    facts.iccName = ProfileName(facts.icc);
    facts.dcfOptionalSpace = DeclaresOptionalSpace(facts.exif);
}

QString CPIPFacts::ProfileName(const QByteArray& icc) {
    if (icc.isEmpty())
        return {};
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
        cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())), &cmsCloseProfile);
    if (!profile)
        return {};
    // Called without a buffer, this returns the size in bytes, terminator included: 20 bytes make
    // 5 characters where wchar_t has 4. c_str() below then stops at the terminator.
    const cmsUInt32Number length =
        cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length < sizeof(wchar_t))
        return {};
    std::wstring text(length / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromWCharArray(text.c_str()).trimmed();
}

bool CPIPFacts::DeclaresOptionalSpace(const QByteArray& exif) {
    if (exif.isEmpty())
        return false;
    const CImgExifBlock block(exif);
    int64_t space = 0;
    if (!block.Integer({EImgExifIfd::Exif, 0xA001}, space))
        return false;
    if (space == 2)
        return true;
    QString index;
    return space == 0xFFFF && block.Text({EImgExifIfd::Interop, 0x0001}, index) &&
           index.trimmed() == QLatin1String("R03");
}
