#include "KSPIPTestSupport.h"

#include "ImgExifBlock.h"
#include "ImgFixtures.h"
#include "ImgMutation.h"
#include "ImgOwnFixtures.h"

#include <QBuffer>
#include <lcms2.h>

namespace {

class KSPIPMutationTest : public KSPIPTestBase {};

const uint8_t* Bytes(const QByteArray& data) { return reinterpret_cast<const uint8_t*>(data.constData()); }

QByteArray SRGBProfile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// EXIF that declares the DCF optional colour space the way cameras do.
QByteArray OptionalSpaceExif() {
    CImgExifBlock block(fixtures::MakeExif(1));
    block.SetInteger({EImgExifIfd::Exif, 0xA001}, CImgExifBlock::Short, 0xFFFF);
    block.SetText({EImgExifIfd::Interop, 0x0001}, u"R03"_qs);
    return block.ToBytes();
}

QByteArray Ppm() {
    QImage image(5, 4, QImage::Format_RGB888);
    image.fill(QColor(1, 2, 3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PPM");
    return bytes;
}

} // namespace

TEST_F(KSPIPMutationTest, ProfileNameAndDeclaredSpaceComeWithTheImageAndItsCopies) {
    fixtures::SJpegOptions options;
    options.icc = SRGBProfile();
    options.exif = OptionalSpaceExif();
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.Load(Write(u"tagged.jpg", fixtures::MakeJpeg(fixtures::Pattern(8, 8), options))));
    EXPECT_TRUE(pip.ImageInfo().hasICCProfile);
    EXPECT_EQ(pip.ImageInfo().iccProfileName, u"sRGB built-in"_qs);
    EXPECT_TRUE(pip.ImageInfo().adobeRGBByExif);
    const KSPIP copy(pip);
    EXPECT_EQ(copy.ImageInfo().iccProfileName, u"sRGB built-in"_qs);
    EXPECT_TRUE(copy.ImageInfo().adobeRGBByExif);
    pip.RemoveMetaData();
    pip.FillImageInfo(false, nullptr, 0, true);
    EXPECT_FALSE(pip.ImageInfo().adobeRGBByExif);
    EXPECT_TRUE(pip.ImageInfo().hasICCProfile);
}

// Damaged files, bytes, DIBs and profiles end with a result, never a crash or a hang.
TEST_F(KSPIPMutationTest, DamagedInputsEndWithAResult) {
    fixtures::SJpegOptions tagged;
    tagged.icc = SRGBProfile();
    tagged.exif = OptionalSpaceExif();
    const QByteArray dib = fixtures::MakeBmp(6, 5, 8).bytes.mid(14);
    const QByteArray valid[] = {
        fixtures::MakeJpeg(fixtures::Pattern(24, 16), tagged),
        fixtures::MakePng(9, 7, PNG_COLOR_TYPE_PALETTE, 8),
        fixtures::MakeBmp(7, 5, 24).bytes,
        Ppm(),
    };
    KSPIP pip(&m_log);
    ASSERT_TRUE(pip.AddWICFileType(u"ppm"_qs));
    ImgMutation mutation(2909);
    const QString path = m_folder.Path(u"damaged.ppm");
    for (int round = 0; round < 150; ++round) {
        for (const QByteArray& bytes : valid) {
            const QByteArray damaged = mutation.Next(bytes);
            pip.LoadData(Bytes(damaged), uint32_t(damaged.size()));
            WriteFile(path, damaged);
            pip.Load(path);
            int32_t format = 0;
            uint32_t width = 0, height = 0, pages = 0;
            uint8_t bpp = 0;
            QString name;
            pip.GetImageFileInfo(path, 0, format, width, height, bpp, pages, &name);
        }
        const QByteArray damagedDib = mutation.Next(dib);
        KSBlob blob;
        ASSERT_TRUE(blob.Create(uint32_t(damagedDib.size()), Bytes(damagedDib)));
        pip.LoadDIB(blob, false);
        const uint32_t header = uint32_t(std::min<qsizetype>(damagedDib.size(), 40));
        pip.LoadDIBitmap(Bytes(damagedDib), header, Bytes(damagedDib) + header,
                         uint32_t(damagedDib.size()) - header, false, false);
        pip.FillImageInfo(true, nullptr, 0, false);
    }
    SUCCEED();
}
