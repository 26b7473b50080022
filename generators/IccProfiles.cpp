/*
 * Builds RGB profiles in memory with Little CMS and serialises them. Both public methods create a
 * profile handle and pass it to Save, which sets version and texts, writes the profile to bytes
 * and then overwrites the date in them. An empty vector stands for failure, and the generator's
 * main tests for it before it writes.
 */
#include "IccProfiles.h"

#include <lcms2.h>
#include <memory>

namespace {

struct SProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, SProfileDeleter>;

struct SMluDeleter {
    void operator()(cmsMLU* mlu) const { cmsMLUfree(mlu); }
};

// The header's creation date: bytes 24 to 35, six big-endian 16-bit numbers.
constexpr size_t kDateOffset = 24;
constexpr uint16_t kDate[6] = {2000, 1, 1, 0, 0, 0};

void SetText(cmsHPROFILE profile, cmsTagSignature tag, const char* text) {
    const std::unique_ptr<cmsMLU, SMluDeleter> mlu(cmsMLUalloc(nullptr, 1));
    cmsMLUsetASCII(mlu.get(), "en", "US", text);
    cmsWriteTag(profile, tag, mlu.get());
}

std::vector<uint8_t> Save(cmsHPROFILE profile, const char* description) {
    cmsSetProfileVersion(profile, 2.1);
    SetText(profile, cmsSigProfileDescriptionTag, description);
    SetText(profile, cmsSigCopyrightTag, "No copyright, use freely");
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed; the second call fills the buffer.
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        return {};
    std::vector<uint8_t> bytes(size);
    // The date patch below writes up to byte 35, so at least 24 + 12 = 36 bytes must exist.
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size) || size < kDateOffset + 12)
        return {};
    for (size_t i = 0; i < 6; ++i) {
        // High byte first: 2000 is 0x07D0, so bytes 24 and 25 become 7 and 208.
        bytes[kDateOffset + 2 * i] = uint8_t(kDate[i] >> 8);
        bytes[kDateOffset + 2 * i + 1] = uint8_t(kDate[i] & 0xFF);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> CIccProfiles::SRgb() {
    const Profile profile(cmsCreate_sRGBProfile());
    return profile ? Save(profile.get(), "sRGB IEC61966-2.1") : std::vector<uint8_t>();
}

std::vector<uint8_t> CIccProfiles::AdobeRgb() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};  // D65
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    if (!gamma)
        return {};
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    // The profile holds its own copy of the curve. The three array slots share one curve, so it is
    // freed once.
    cmsFreeToneCurve(gamma);
    return profile ? Save(profile.get(), "Adobe RGB (1998)") : std::vector<uint8_t>();
}
