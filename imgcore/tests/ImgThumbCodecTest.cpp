#include "ImgThumbCodec.h"

#include "ImgFixtures.h"
#include "ImgLoader.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The segments before the scan: marker -> payload of its first occurrence, in order.
std::vector<std::pair<int, QByteArray>> Segments(const QByteArray& jpeg) {
    std::vector<std::pair<int, QByteArray>> out;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        out.emplace_back(marker, jpeg.mid(at + 4, length - 2));
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return out;
}

QByteArray Find(const std::vector<std::pair<int, QByteArray>>& segments, int marker) {
    for (const auto& [m, payload] : segments) {
        if (m == marker)
            return payload;
    }
    return {};
}

} // namespace

// The stored form: JFIF first, baseline, 4:2:0, no metadata segments, tables made for
// the image (not the standard ones), the quality of the factor.
TEST(ImgThumbCodec, WritesTheStoredForm) {
    QByteArray jpeg;
    ASSERT_EQ(CImgThumbCodec::Encode(CImgImage(fixtures::Pattern(40, 30)), -1, jpeg), EImgStatus::Ok);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const auto segments = Segments(jpeg);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().first, 0xE0);
    EXPECT_TRUE(segments.front().second.startsWith(QByteArray("JFIF\0", 5)));
    for (const auto& [marker, payload] : segments) {
        EXPECT_TRUE(marker == 0xE0 || marker == 0xDB || marker == 0xC0 || marker == 0xC4 ||
                    marker == 0xDA) << std::hex << marker;
    }
    const QByteArray frame = Find(segments, 0xC0);
    ASSERT_EQ(frame.size(), 6 + 3 * 3);
    EXPECT_EQ(uchar(frame[5]), 3);
    EXPECT_EQ(uchar(frame[6 + 1]), 0x22);  // Y 2x2
    EXPECT_EQ(uchar(frame[9 + 1]), 0x11);
    EXPECT_EQ(uchar(frame[12 + 1]), 0x11);
    // The standard luminance DC table counts 0,1,5,1,1,1,1,1,1 codes per length; an
    // optimised one for this image does not.
    const QByteArray huffman = Find(segments, 0xC4);
    ASSERT_GT(huffman.size(), 17);
    EXPECT_NE(huffman.mid(1, 16), QByteArray("\0\1\5\1\1\1\1\1\1\0\0\0\0\0\0\0", 16));

    CImgImage decoded;
    ASSERT_EQ(CImgLoader::LoadBytes(jpeg, "jpg", {}, decoded), EImgStatus::Ok);
    EXPECT_EQ(QSize(decoded.Width(), decoded.Height()), QSize(40, 30));
    EXPECT_TRUE(decoded.Facts().exif.isEmpty());
}

// Each factor's quality, seen as the first entry of the luminance quantisation table
// (16 at quality 50, scaled by libjpeg's rule).
TEST(ImgThumbCodec, FactorsGiveTheirQualities) {
    const std::map<int, int> table{{-1, 95}, {-2, 88}, {-3, 80}, {-4, 70}, {-7, 50}, {-8, 35}};
    const std::map<int, int> firstEntry{{95, 2}, {88, 4}, {80, 6}, {70, 10}, {50, 16}, {35, 23}};
    for (const auto& [factor, quality] : table) {
        EXPECT_EQ(CImgThumbCodec::QualityOf(factor), quality) << factor;
        QByteArray jpeg;
        ASSERT_EQ(CImgThumbCodec::Encode(CImgImage(fixtures::Pattern(16, 16)), factor, jpeg),
                  EImgStatus::Ok);
        const QByteArray tables = Find(Segments(jpeg), 0xDB);
        ASSERT_GT(tables.size(), 1);
        EXPECT_EQ(uchar(tables[1]), firstEntry.at(quality)) << factor;
    }
    QByteArray none;
    for (int factor : {0, -5, -6, -9, 1})
        EXPECT_EQ(CImgThumbCodec::Encode(CImgImage(fixtures::Pattern(4, 4)), factor, none),
                  EImgStatus::Unsupported);
}

TEST(ImgThumbCodec, GreyImagesHaveOneComponent) {
    QImage grey(9, 7, QImage::Format_Grayscale8);
    grey.fill(100);
    QByteArray jpeg;
    ASSERT_EQ(CImgThumbCodec::Encode(CImgImage(grey), -3, jpeg), EImgStatus::Ok);
    const QByteArray frame = Find(Segments(jpeg), 0xC0);
    ASSERT_EQ(frame.size(), 6 + 3);
    EXPECT_EQ(uchar(frame[5]), 1);
    EXPECT_EQ(uchar(frame[7]), 0x11);
}
