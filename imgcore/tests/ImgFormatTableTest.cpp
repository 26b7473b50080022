/*
 * Pins the numbers and texts that the format table gives out, and the byte layout of the signature
 * rows. The expected values are written out as literals instead of being taken from the table, so
 * a renumbered enum or constant fails here. Each test stands alone and works on static lookups or
 * on a tiny image built in place.
 */
#include "ImgFormatTable.h"
#include "ImgImage.h"
#include "ImgSignatureRows.h"

#include <gtest/gtest.h>

#include <set>

// Stored records keep these numbers: every one is pinned here.
TEST(ImgFormatTable, IdsAreFixed) {
    using F = EImgFormatId;
    // The numbers have gaps, 12 to 15 and 41 to 47, so the values cannot be derived from the order
    // of the list.
    const std::pair<F, int> ids[] = {
        {F::Unknown, 0}, {F::JPEG, 1}, {F::TIFF, 2}, {F::PNG, 3}, {F::GIF, 4}, {F::BMP, 5},
        {F::PSD, 6}, {F::TGA, 7}, {F::ICO, 8}, {F::WebP, 9}, {F::HEIF, 10}, {F::AVIF, 11},
        {F::DNG, 16}, {F::CRW, 17}, {F::CR2, 18}, {F::CR3, 19}, {F::NEF, 20}, {F::NRW, 21},
        {F::RAF, 22}, {F::ORF, 23}, {F::ARW, 24}, {F::SR2, 25}, {F::SRF, 26}, {F::PEF, 27},
        {F::RW2, 28}, {F::RWL, 29}, {F::SRW, 30}, {F::DCR, 31}, {F::KDC, 32}, {F::DCS, 33},
        {F::MRW, 34}, {F::X3F, 35}, {F::R3FR, 36}, {F::IIQ, 37}, {F::MEF, 38}, {F::MOS, 39},
        {F::ERF, 40}, {F::Registered, 48}};
    for (const auto& [id, value] : ids)
        EXPECT_EQ(int(id), value);
    EXPECT_EQ(CImgFormatTable::Bit(F::AVIF), uint64_t(1) << 11);
}

// insert().second is false for an id seen before, which catches duplicate rows. Each name needs a
// " (" part, as in "JPEG (JFIF, Exif)".
TEST(ImgFormatTable, EveryEntryIsNamedOnceAndOnlyX3FIsUnreadable) {
    std::set<int> seen;
    for (const SImgFormatInfo& info : CImgFormatTable::All()) {
        EXPECT_TRUE(seen.insert(int(info.id)).second);
        EXPECT_NE(QByteArray(info.name).indexOf(" ("), -1) << info.name;
        EXPECT_EQ(info.readable, info.id != EImgFormatId::X3F) << info.name;
    }
    // 12 lies in the gap after AVIF, so the lookup has to return null.
    EXPECT_EQ(CImgFormatTable::Find(EImgFormatId(12)), nullptr);
    EXPECT_STREQ(CImgFormatTable::Find(EImgFormatId::JPEG)->name, "JPEG (JFIF, Exif)");
    // Upper and lower case are both accepted, without a dot. A known extension that is not raw,
    // such as jpg, gives Unknown.
    EXPECT_EQ(CImgFormatTable::RawIdForExtension("NEF"), EImgFormatId::NEF);
    EXPECT_EQ(CImgFormatTable::RawIdForExtension("3fr"), EImgFormatId::R3FR);
    EXPECT_EQ(CImgFormatTable::RawIdForExtension("jpg"), EImgFormatId::Unknown);
}

TEST(ImgFormatTable, LibraryCodesAreFixed) {
    namespace C = ImgLibraryCode;
    // The GIF and HEIF decoder tests compare against bare numbers from this list, such as 66 and
    // 67 or 81 and 82.
    const std::pair<int, int> codes[] = {
        {C::Bmp, 2}, {C::JpegBaseline, 4}, {C::JpegProgressive, 5}, {C::Png, 11},
        {C::PngInterlaced, 12}, {C::Tga, 16}, {C::TgaRle, 17}, {C::TiffNone, 18},
        {C::TiffLzw, 24}, {C::TiffRle, 27}, {C::Psd, 31}, {C::TiffZip, 54},
        {C::GifInterlaced, 66}, {C::Gif, 67}, {C::Ico, 80}, {C::Heif, 81}, {C::Avif, 82},
        {C::Raw, 83}, {C::TiffOther, 84}, {C::Other, 85}};
    for (const auto& [code, value] : codes)
        EXPECT_EQ(code, value);
}

TEST(ImgFormatTable, ThumbnailQualityFromStoredFactor) {
    // Factors without a quality of their own, here -5 and 0, give 0.
    const std::pair<int, int> qualities[] = {{-1, 95}, {-2, 88}, {-3, 80}, {-4, 70},
                                             {-7, 50}, {-8, 35}, {-5, 0}, {0, 0}};
    for (const auto& [factor, quality] : qualities)
        EXPECT_EQ(CImgFormatTable::ThumbQuality(factor), quality) << factor;
}

// The similarity bitmap copies these rows as they are: R,G,B,0 from the top row, unpadded.
TEST(ImgFormatTable, SignatureRowsAreRgbxTopDownUnpadded) {
    // The source differs from the result in channel order and padding: its rows hold 9 bytes of
    // B,G,R padded to 12, while the result has 3 * 4 = 12 bytes of pixels.
    QImage pixels(3, 2, QImage::Format_BGR888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.setPixel(x, y, qRgb(10 * x + y, 100 + x, 200 + y));
    const QByteArray rows = CImgSignatureRows::FromImage(CImgImage(pixels));
    ASSERT_EQ(rows.size(), 3 * 2 * 4);
    const auto* p = reinterpret_cast<const uchar*>(rows.constData());
    EXPECT_EQ(QByteArray(rows.constData(), 8), QByteArray("\x00\x64\xC8\x00\x0A\x65\xC8\x00", 8));
    EXPECT_EQ(p[12], 1);    // second row starts at byte 12: R of (0, 1)
    EXPECT_EQ(p[14], 201);
    EXPECT_EQ(p[15], 0);
}
