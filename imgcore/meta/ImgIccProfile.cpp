/*
 * Checks ICC profiles held in memory and reads their description through Little CMS; both methods
 * open the profile with OpenProfile, whose smart pointer closes it again.
 */
#include "ImgIccProfile.h"

#include <lcms2.h>
#include <memory>

namespace {

struct SProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, SProfileCloser>;

ProfilePtr OpenProfile(const QByteArray& icc) {
    if (icc.isEmpty())
        return nullptr;
    return ProfilePtr(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

} // namespace

bool CImgIccProfile::IsValid(const QByteArray& icc) {
    return OpenProfile(icc) != nullptr;
}

QString CImgIccProfile::Description(const QByteArray& icc) {
    const ProfilePtr profile = OpenProfile(icc);
    if (!profile)
        return {};
    // Without a buffer the call returns the size needed in bytes, terminator included. Where
    // wchar_t has 4 bytes, "sRGB" needs 20, which makes a string of 5, cut to 4 at the terminator.
    const cmsUInt32Number size =
        cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (size < sizeof(wchar_t))
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(), size);
    text.resize(wcsnlen(text.c_str(), text.size()));
    return QString::fromStdWString(text);
}
