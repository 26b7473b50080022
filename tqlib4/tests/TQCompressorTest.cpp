/*
 * Checks CTQCompressor's buffer and stream calls against zlib's own output and against known-bad
 * input. The tests share SampleData for the text and Compress for a packed form of it, then
 * inflate, cut or damage that form. In the buffer calls the length argument works both ways: it
 * brings the room in and takes the number of bytes produced out, so it has to be set again before
 * it is reused. The stream calls take a separate limit and write into a CTQMemFile.
 */
#include "TQCompressor.h"

#include "StreamTestUtil.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Gives the same 21780 bytes on each call. Since 7919 leaves 919 modulo 1000 and shares no factor
// with it, the numbers run 0, 919, 838 and so on through all of 0 to 999 before repeating, so the
// second 1000 records equal the first.
std::vector<unsigned char> SampleData() {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "record " + std::to_string(i * 7919 % 1000) + ";";
    return {text.begin(), text.end()};
}

// Packs src into a buffer with 1024 bytes to spare and cuts the result to the length reported
// back. EXPECT_EQ is used because the fatal ASSERT macros cannot stand in a function that returns
// a value; a failure here therefore lets the calling test go on.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& src, int level) {
    std::vector<unsigned char> dst(src.size() + 1024);
    uint32_t len = uint32_t(dst.size());
    EXPECT_EQ(
        CTQCompressor::CompressBuffer(src.data(), uint32_t(src.size()), dst.data(), len, level),
        CTQCompressor::Ok);
    dst.resize(len);
    return dst;
}

} // namespace

TEST(CTQCompressor, RoundTripsAtEveryLevel) {
    const auto src = SampleData();
    for (int level = 0; level <= 9; ++level) {
        const auto packed = Compress(src, level);
        // Fatal, because the next check reads packed[0].
        ASSERT_GE(packed.size(), 2u);
        // 0x78 names deflate with a 32 KB window and is the same at all levels; the level shows
        // only in the second header byte.
        EXPECT_EQ(packed[0], 0x78) << "zlib header, level " << level;
        // Room for exactly the original size, so an inflate that asked for even one spare byte
        // would fail here.
        std::vector<unsigned char> out(src.size());
        uint32_t len = uint32_t(out.size());
        EXPECT_EQ(CTQCompressor::UnCompressBuffer(packed.data(), uint32_t(packed.size()),
                                                  out.data(), len),
                  CTQCompressor::Ok);
        EXPECT_EQ(len, src.size());
        EXPECT_EQ(out, src) << "level " << level;
    }
}

// One thread compresses many buffers with one deflate state: each buffer still gets the
// bytes of zlib's one-shot compress at its level, also after a change of level and after a
// buffer that did not fit.
TEST(CTQCompressor, BuffersInARowGiveTheBytesOfAFreshStream) {
    const auto sample = SampleData();
    struct SCase {
        size_t size;
        int level;
        uint32_t room; // 0: enough
    };
    // The order matters, since each case meets whatever state the one before left behind: level 0
    // at three sizes, a change to 1 and then 9, a buffer of 40 bytes that overflows, and the same
    // 5000 bytes at level 9 again right after it. The refused level 10 is likewise followed by an
    // ordinary case.
    const SCase cases[] = {{sample.size(), 0, 0}, {100, 0, 0},       {0, 0, 0},
                           {sample.size(), 1, 0}, {5000, 9, 0},      {sample.size(), 9, 40},
                           {5000, 9, 0},          {sample.size(), 0, 0}, {1, 3, 0},
                           {sample.size(), 10, 0}, {300, 6, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, level " << c.level);
        const std::vector<unsigned char> src(sample.begin(), sample.begin() + ptrdiff_t(c.size));
        std::vector<unsigned char> ours(src.size() + 1024);
        uint32_t length = c.room != 0 ? c.room : uint32_t(ours.size());
        const CTQCompressor::EResult result =
            CTQCompressor::CompressBuffer(src.data(), uint32_t(src.size()), ours.data(), length, c.level);
        std::vector<unsigned char> zlibs(src.size() + 1024);
        uLongf zlibLength = c.room != 0 ? c.room : uLongf(zlibs.size());
        // zlib's level 0 means stored without compression, whereas CompressBuffer takes 0 as the
        // default level, so 0 is translated before the two are compared.
        const int z = compress2(zlibs.data(), &zlibLength, src.data(), uLong(src.size()),
                                c.level == 0 ? Z_DEFAULT_COMPRESSION : c.level);
        // Checked before the room and before z, because no output exists to compare for a level
        // outside zlib's range.
        if (c.level > 9) {
            EXPECT_EQ(result, CTQCompressor::OtherError);
            continue;
        }
        if (c.room != 0) {
            EXPECT_EQ(z, Z_BUF_ERROR);
            EXPECT_EQ(result, CTQCompressor::BufferTooSmall);
            continue;
        }
        // Both results must be good before the lengths are used to trim the buffers.
        ASSERT_EQ(z, Z_OK);
        ASSERT_EQ(result, CTQCompressor::Ok);
        ours.resize(length);
        zlibs.resize(zlibLength);
        EXPECT_EQ(ours, zlibs);
    }
}

TEST(CTQCompressor, LevelZeroIsTheDefaultLevel) {
    const auto src = SampleData();
    EXPECT_EQ(Compress(src, 0), Compress(src, 6));
    // Shows that the level has an effect at all; if it were ignored, the comparison with level 6
    // above would pass too.
    EXPECT_NE(Compress(src, 0), Compress(src, 1));
}

TEST(CTQCompressor, FailuresAreMapped) {
    const auto src = SampleData();
    // One byte cannot hold even the two-byte zlib header.
    unsigned char one[1];
    uint32_t len = 1;
    EXPECT_EQ(CTQCompressor::CompressBuffer(src.data(), uint32_t(src.size()), one, len, 0),
              CTQCompressor::BufferTooSmall);

    // Twice the source size leaves ample room, so level 10 is the only reason left for the
    // failure.
    std::vector<unsigned char> big(src.size() * 2);
    len = uint32_t(big.size());
    EXPECT_EQ(CTQCompressor::CompressBuffer(src.data(), uint32_t(src.size()), big.data(), len, 10),
              CTQCompressor::OtherError);

    auto packed = Compress(src, 0);
    std::vector<unsigned char> out(src.size());
    // The vector is large enough, but the call is told of 100 bytes only and has to go by that
    // number.
    len = 100;
    EXPECT_EQ(
        CTQCompressor::UnCompressBuffer(packed.data(), uint32_t(packed.size()), out.data(), len),
        CTQCompressor::BufferTooSmall);

    // XOR with a non-zero value is certain to change a byte. The header stays whole, so the damage
    // is met only in the deflate data or by the checksum at the end.
    packed[packed.size() / 2] ^= 0xFF;
    packed[packed.size() / 2 + 1] ^= 0x55;
    // Set again because len still holds the 100 of the earlier call or what that call put there.
    len = uint32_t(out.size());
    EXPECT_EQ(
        CTQCompressor::UnCompressBuffer(packed.data(), uint32_t(packed.size()), out.data(), len),
        CTQCompressor::DataError);

    const unsigned char garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    len = uint32_t(out.size());
    EXPECT_EQ(CTQCompressor::UnCompressBuffer(garbage, sizeof garbage, out.data(), len),
              CTQCompressor::DataError);
}

TEST(CTQCompressor, StreamInflateHoldsToItsLimitAndReportsDamage) {
    const auto src = SampleData();
    const auto packed = Compress(src, 0);
    const auto size = uint32_t(src.size());
    auto damaged = packed;
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() / 2 + 1] ^= 0x55;
    // Keeps the header and the start of the data but not the end of the stream, which must count
    // as damage and not as a short success.
    const auto cut = std::vector<unsigned char>(packed.begin(), packed.begin() + 40);
    const unsigned char garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Limits of 1u << 30 are far above the 21780 bytes needed, so in those rows the limit plays no
    // part. The two rows around size pin the border: 21780 is accepted, 21779 is too small.
    const struct {
        const char* what;
        const unsigned char* data;
        size_t length;
        uint32_t limit;
        CTQCompressor::EResult result;
    } cases[] = {
        {"whole", packed.data(), packed.size(), 1u << 30, CTQCompressor::Ok},
        {"exactly at the limit", packed.data(), packed.size(), size, CTQCompressor::Ok},
        {"one byte past the limit", packed.data(), packed.size(), size - 1,
         CTQCompressor::BufferTooSmall},
        {"damaged", damaged.data(), damaged.size(), 1u << 30, CTQCompressor::DataError},
        {"cut short", cut.data(), cut.size(), 1u << 30, CTQCompressor::DataError},
        {"not zlib", garbage, sizeof garbage, 1u << 30, CTQCompressor::DataError},
        {"empty", packed.data(), 0, 1u << 30, CTQCompressor::DataError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTQMemFile out(false, 0, 0);
        uint32_t length = 0;
        EXPECT_EQ(CTQCompressor::UnCompressStream(c.data, uint32_t(c.length), out, c.limit, length),
                  c.result);
        // Holds for failures as well: whatever was inflated before the error stays within the
        // limit, and length tells exactly how much of it the stream received.
        EXPECT_LE(length, c.limit);
        EXPECT_EQ(out.GetFileSize(), length);
        if (c.result == CTQCompressor::Ok) {
            EXPECT_EQ(StoredBytes(out),
                      QByteArray(reinterpret_cast<const char*>(src.data()), size));
        }
    }
}

TEST(CTQCompressor, StreamInflateWritesAtThePositionThroughTheStream) {
    const auto src = SampleData();
    const auto packed = Compress(src, 0);
    CTQMemFile out(true, 0, 0);
    // Four bytes ahead of the data, written before the checksum begins: the inflated bytes must
    // land behind them, and neither length nor the sum may count them.
    out.Write("head", 4);
    out.BeginCheckSum();
    uint32_t length = 0;
    ASSERT_EQ(CTQCompressor::UnCompressStream(packed.data(), uint32_t(packed.size()), out, 1u << 30,
                                              length),
              CTQCompressor::Ok);
    EXPECT_EQ(length, src.size());
    // The checksum and the scramble of the stream apply as to any other write.
    CTQMemFile plain(false, 0, 0);
    plain.BeginCheckSum();
    plain.Write(src.data(), uint32_t(src.size()));
    EXPECT_EQ(out.EndCheckSum(), plain.EndCheckSum());
    // Skips the four leading bytes; reading back through the stream undoes the scramble, so the
    // plain source is expected.
    out.Seek(4, CTQFile::SeekBegin);
    std::vector<unsigned char> back(src.size());
    out.Read(back.data(), uint32_t(back.size()));
    EXPECT_EQ(back, src);

    // The packed data is good here, so the error comes from the target stream and is told apart
    // from DataError.
    CTQMemFile closed;
    EXPECT_EQ(CTQCompressor::UnCompressStream(packed.data(), uint32_t(packed.size()), closed,
                                              1u << 30, length),
              CTQCompressor::OtherError);
}
