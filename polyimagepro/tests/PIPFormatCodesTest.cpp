/*
 * Builds one small image in memory for each row of a table, loads it into a session and compares
 * what cGetImageInfo then reports with the values in the row. All rows go through the same
 * session, so each load also has to replace what the row before it left behind.
 */
#include "PolyImagePro.h"

#include "ImgDngFixtures.h"
#include "ImgFixtures.h"
#include "ImgGifFixtures.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <gtest/gtest.h>

// Every file type reports its format code, depth, grey flag and page count through
// cGetImageInfo.
TEST(PIPFormatCodes, EachFileTypeReportsItsCode) {
    fixtures::STiffOptions lzw;
    lzw.compression = COMPRESSION_LZW;
    fixtures::STiffOptions grey16;
    grey16.spp = 1, grey16.bps = 16, grey16.photometric = PHOTOMETRIC_MINISBLACK;
    struct Case { const char* hint; QByteArray bytes; int code; int bpp; int grey; int pages; };
    // The tga and dng rows pass a hint because a TGA file opens with no signature and a DNG opens
    // like any other TIFF. The icon row holds a 32-bit and an 8-bit picture: the depth expected is
    // that of the first, 32, while the page count is 2.
    const Case cases[] = {
        {"", fixtures::MakeBmp(5, 4, 24).bytes, 2, 24, 0, 1},
        {"", fixtures::MakeBmp(5, 4, 8).bytes, 2, 8, 0, 1},
        {"tga", fixtures::MakeTga(5, 4, 3, 8, false).bytes, 16, 8, 1, 1},
        {"tga", fixtures::MakeTga(5, 4, 2, 32, true).bytes, 17, 32, 0, 1},
        {"", fixtures::MakePsd(5, 4, 3, 16, true).bytes, 31, 48, 0, 1},
        {"", fixtures::MakeIco({{5, fixtures::MakeIconDib(5, 32).bytes}, {6, fixtures::MakeIconDib(6, 8).bytes}}),
         80, 32, 0, 2},
        {"", fixtures::MakeTiff(lzw, 2), 24, 24, 0, 2},
        {"", fixtures::MakeTiff(grey16), 18, 16, 1, 1},
        {"", fixtures::MakeGif(5, 4, {{0, 0, 5, 4, true}}), 66, 8, 0, 1},
        {"", fixtures::MakeWebp(fixtures::Pattern(5, 4), false), 85, 24, 0, 1},
        {"dng", fixtures::MakeDng(32, 24, 16, 12), 83, 48, 0, 1},
    };
    const uint32_t session = cNewSession();
    for (const Case& c : cases) {
        ASSERT_EQ(cLoadDataEx(session, reinterpret_cast<const uint8_t*>(c.bytes.constData()),
                              uint32_t(c.bytes.size()), 0, c.hint, 0, 0, 4, nullptr, 0), 1)
            << c.code << ": " << cLastErrorMessage(session).toStdString();
        // grey starts at -1, so a call that left it untouched could not pass for the expected 0.
        int32_t format = 0, pages = 0, grey = -1;
        uint8_t bpp = 0;
        ASSERT_EQ(cGetImageInfo(session, nullptr, nullptr, &bpp, nullptr, nullptr, &format, &pages, &grey,
                                nullptr), 1);
        EXPECT_EQ(format, c.code);
        EXPECT_EQ(bpp, c.bpp) << c.code;
        EXPECT_EQ(grey, c.grey) << c.code;
        EXPECT_EQ(pages, c.pages) << c.code;
    }
    EXPECT_EQ(cDestroySession(session), 1);
}
