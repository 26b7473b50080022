/*
 * Writes small JPEG files into the test's home folder and checks which colour space flag
 * CheckColorSpace adds to the flags of a load request. A profile value switches the whole check;
 * the fixture turns it on for each test, and the last test turns it off again.
 */
#include "ShellTestEnvironment.h"

#include "DcfJpegFixtures.h"
#include "shell/DCFHelper.h"

#include <gtest/gtest.h>

namespace {

using Info = CTQImgEngine::SLoadFileInfo;

class DCFHelperTest : public testing::Test {
protected:
    // Members are built before this body runs, so m_env is in place when the profile value is
    // written.
    DCFHelperTest() { SetCheck(true); }

    static void SetCheck(bool on) {
        CTQProfile::WriteInt(u"ColorManagement"_qs, u"CheckDCF2ColorSpaceInfo"_qs, on ? 1 : 0);
    }
    QString Write(const char16_t* name, const QByteArray& bytes) {
        const QString path = m_env.Home() + u'/' + QString::fromUtf16(name);
        WriteFile(path, bytes);
        return path;
    }
    static uint32_t Checked(const QString& path, uint32_t flags) {
        Info info;
        info.ColorSpaceFlags = flags;
        CDCFHelper::CheckColorSpace(path, info);
        return info.ColorSpaceFlags;
    }

    ShellTestEnvironment m_env;
};

TEST_F(DCFHelperTest, CameraJpegsGetTheirColourSpace) {
    // A found colour space is added to the flags already present, so 0x10 survives. The extension
    // is matched without regard to case, yet jfif is passed over although its bytes equal those of
    // adobe.JPE. Flags with a chosen colour space come back unchanged.
    const struct {
        const char16_t* name;
        QByteArray bytes;
        uint32_t before, after;
    } cases[] = {
        {u"srgb.jpg", dcffixtures::SRGBJpeg(), 0, Info::ColorSpaceSRGB},
        {u"adobe.JpEg", dcffixtures::AdobeRGBJpeg(), 0, Info::ColorSpaceAdobeRGB},
        {u"adobe.JPE", dcffixtures::AdobeRGBJpeg(), 0x10, 0x10 | Info::ColorSpaceAdobeRGB},
        {u"uncalibrated.jpg", dcffixtures::UncalibratedJpeg(), 0, 0},
        {u"plain.jpg", dcffixtures::PlainJpeg(), 0, 0},
        {u"adobe.jfif", dcffixtures::AdobeRGBJpeg(), 0, 0},
        {u"chosen.jpg", dcffixtures::AdobeRGBJpeg(), Info::ColorSpaceChosen2,
         Info::ColorSpaceChosen2},
        {u"chosen1.jpg", dcffixtures::SRGBJpeg(), Info::ColorSpaceChosen1, Info::ColorSpaceChosen1},
        {u"missing.jpg", QByteArray(), 0, 0},
    };
    for (const auto& c : cases) {
        QString path = m_env.Home() + u"/missing.jpg"_qs;
        // Empty bytes mean that no file is written, so the path leads nowhere.
        if (!c.bytes.isEmpty())
            path = Write(c.name, c.bytes);
        EXPECT_EQ(Checked(path, c.before), c.after) << path.toStdString();
    }
}

TEST_F(DCFHelperTest, NothingIsLookedAtWhenTheCheckIsOff) {
    const QString path = Write(u"srgb.jpg", dcffixtures::SRGBJpeg());
    SetCheck(false);
    EXPECT_EQ(Checked(path, 0), 0u);
}

} // namespace
