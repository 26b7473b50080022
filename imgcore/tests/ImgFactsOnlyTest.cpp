/*
 * Compares loads that stop at the header with full loads of the same bytes, all made in memory.
 * The first test takes one image size through five formats and matches the facts field by field;
 * the second leaves out a JPEG's metadata and then asks for it again. A request is reused from
 * step to step, so its flags are switched between calls.
 */
#include "ImgFixtures.h"
#include "ImgLoader.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"

#include <gtest/gtest.h>

// A facts-only load stops before the pixels: it gives the full decode's facts, no
// pixels, and no size check, so a file whose pixels break the limits still tells them.
TEST(ImgFactsOnly, GiveTheFullDecodesFactsWithoutPixels) {
    fixtures::STiffOptions tiff;
    // Each of the five cases is 40 by 30, which the pixel limit and the size checks below count
    // on.
    tiff.width = 40, tiff.height = 30;
    struct Case { const char* extension; QByteArray bytes; };
    const Case cases[] = {
        {"png", fixtures::MakePng(40, 30, PNG_COLOR_TYPE_RGB, 16, true)},
        {"bmp", fixtures::MakeBmp(40, 30, 24).bytes},
        {"tga", fixtures::MakeTga(40, 30, 2, 32, true).bytes},
        {"psd", fixtures::MakePsd(40, 30, 3, 8, true).bytes},
        {"tif", fixtures::MakeTiff(tiff)},
    };
    for (const Case& c : cases) {
        CImgImage full, facts;
        ASSERT_EQ(CImgLoader::LoadBytes(c.bytes, c.extension, {}, full), EImgStatus::Ok) << c.extension;
        SImgDecodeRequest request;
        request.factsOnly = true;
        // 1199 pixels allowed against 1200 in the file: one too few, so Ok below shows that the
        // limit is not applied to a facts-only load.
        request.limits.maxPixels = 40 * 30 - 1;
        ASSERT_EQ(CImgLoader::LoadBytes(c.bytes, c.extension, request, facts), EImgStatus::Ok) << c.extension;
        EXPECT_TRUE(facts.IsNull()) << c.extension;
        const SImgFileFacts& a = full.Facts();
        const SImgFileFacts& b = facts.Facts();
        EXPECT_EQ(b.fullWidth, 40) << c.extension;
        EXPECT_EQ(b.fullHeight, 30) << c.extension;
        EXPECT_EQ(b.formatId, a.formatId) << c.extension;
        EXPECT_EQ(b.libraryFormat, a.libraryFormat) << c.extension;
        EXPECT_EQ(b.dpiX, a.dpiX) << c.extension;
        EXPECT_EQ(b.dpiY, a.dpiY) << c.extension;
        EXPECT_EQ(b.iptc, a.iptc) << c.extension;
        EXPECT_EQ(b.icc, a.icc) << c.extension;
        EXPECT_EQ(b.exif, a.exif) << c.extension;
        EXPECT_EQ(b.xmp, a.xmp) << c.extension;
        // The same limit with pixels wanted must refuse the file; without this step a limit that
        // never takes effect would go unnoticed.
        request.factsOnly = false;
        EXPECT_EQ(CImgLoader::LoadBytes(c.bytes, c.extension, request, facts), EImgStatus::TooLarge) << c.extension;
    }
}

// Header facts without metadata pass over the JPEG's blocks and tell the same sizes and
// the depth a load gives.
TEST(ImgFactsOnly, JpegSizesWithoutMetadataBlocks) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6);
    // A JPEG segment holds at most 65533 bytes of data, so a 70000-byte profile has to be spread
    // over several; the size check at the end shows they were joined again.
    options.icc = QByteArray(70000, 'p');
    for (bool grey : {false, true}) {
        options.grey = grey;
        const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(40, 30), options);
        SImgDecodeRequest request;
        request.factsOnly = true;
        request.metadata = false;
        CImgImage facts;
        ASSERT_EQ(CImgLoader::LoadBytes(bytes, "jpg", request, facts), EImgStatus::Ok);
        EXPECT_EQ(facts.Facts().fullWidth, 40);
        EXPECT_EQ(facts.Facts().fullHeight, 30);
        EXPECT_TRUE(facts.Facts().exif.isEmpty());
        EXPECT_TRUE(facts.Facts().icc.isEmpty());
        EXPECT_EQ(facts.Facts().headerBitsPerPixel, grey ? 8 : 24);
        request.metadata = true;
        ASSERT_EQ(CImgLoader::LoadBytes(bytes, "jpg", request, facts), EImgStatus::Ok);
        EXPECT_EQ(facts.Facts().icc.size(), 70000);
    }
}
