/*
 * Opens the generated profiles with Little CMS and checks their header bytes, their colours and
 * the Adobe RGB tone curve. Colours are compared as XYZ values from ToXyz, so two profiles count
 * as equal when they give nearly the same colours, even if their bytes differ.
 */
#include "IccProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <memory>

namespace {

struct SProfileDeleter {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, SProfileDeleter>;

// Little CMS copies the block it opens, so the vector may be a temporary, as in the grey test. The
// result is null when the bytes are no profile, hence the ASSERT_TRUE after each call.
Profile Open(const std::vector<uint8_t>& bytes) {
    return Profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
}

// An 8-bit RGB colour through a profile to XYZ.
cmsCIEXYZ ToXyz(cmsHPROFILE profile, const uint8_t rgb[3]) {
    const Profile xyz(cmsCreateXYZProfile());
    // TYPE_XYZ_DBL writes three doubles per pixel, which is how cmsCIEXYZ is laid out.
    cmsHTRANSFORM t = cmsCreateTransform(profile, TYPE_RGB_8, xyz.get(), TYPE_XYZ_DBL,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCIEXYZ out{};
    cmsDoTransform(t, rgb, &out, 1);
    cmsDeleteTransform(t);
    return out;
}

} // namespace

TEST(IccProfiles, BothAreVersionTwoProfilesWithTheSameBytesEveryTime) {
    for (auto make : {&CIccProfiles::SRgb, &CIccProfiles::AdobeRgb}) {
        const std::vector<uint8_t> bytes = make();
        ASSERT_GT(bytes.size(), 128u);
        // Two calls within the same second could agree even with a live timestamp, so the year
        // bytes are checked as well.
        EXPECT_EQ(make(), bytes);
        EXPECT_EQ(bytes[8], 2);     // major version
        EXPECT_EQ(bytes[9], 0x10);  // minor 1, bug-fix 0
        EXPECT_EQ(bytes[24], 2000 >> 8);
        EXPECT_EQ(bytes[25], 2000 & 0xFF);
        const Profile profile = Open(bytes);
        ASSERT_TRUE(profile);
        EXPECT_EQ(cmsGetColorSpace(profile.get()), cmsSigRgbData);
    }
}

// The generated profiles give the colours of the published profiles of the same spaces.
TEST(IccProfiles, ColoursMatchThePublishedProfiles) {
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {CIccProfiles::AdobeRgb(), TAVORA_COLORD_ICC "/AdobeRGB1998.icc"},
        {CIccProfiles::SRgb(), TAVORA_COLORD_ICC "/sRGB.icc"},
    };
    for (const auto& [bytes, path] : cases) {
        const Profile ours = Open(bytes);
        const Profile published(cmsOpenProfileFromFile(path, "r"));
        ASSERT_TRUE(ours && published) << path;
        // The counter is read as three base-6 digits, each times 51, which covers 0 to 255 in six
        // steps per channel. For v = 100 the digits are 2, 4, 4 and the colour is 102, 204, 204.
        for (int v = 0; v < 6 * 6 * 6; ++v) {
            const uint8_t rgb[3] = {uint8_t(v / 36 * 51), uint8_t(v / 6 % 6 * 51), uint8_t(v % 6 * 51)};
            const cmsCIEXYZ a = ToXyz(ours.get(), rgb), b = ToXyz(published.get(), rgb);
            ASSERT_NEAR(a.X, b.X, 0.003) << path << " " << v;
            ASSERT_NEAR(a.Y, b.Y, 0.003) << path << " " << v;
            ASSERT_NEAR(a.Z, b.Z, 0.003) << path << " " << v;
        }
    }
}

TEST(IccProfiles, AdobeRgbMidGreyFollowsItsGamma) {
    const Profile adobe = Open(CIccProfiles::AdobeRgb());
    ASSERT_TRUE(adobe);
    const uint8_t grey[3] = {128, 128, 128}, white[3] = {255, 255, 255};
    const cmsCIEXYZ g = ToXyz(adobe.get(), grey), w = ToXyz(adobe.get(), white);
    // Dividing by white leaves the curve alone: (128/255)^(563/256) is about 0.220.
    EXPECT_NEAR(g.Y / w.Y, std::pow(128 / 255.0, 563.0 / 256.0), 0.002);
}
