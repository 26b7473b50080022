/*
 * Damages small valid image files in a repeatable way and runs them through the fuzzing entry
 * points, one test for each pair of decoder and shard. DecoderRuns lists the pairs, ValidFiles
 * builds the undamaged files, and the test joins the two by extension. A seeded generator supplies
 * the damaged copies. The test itself compares no output: a run succeeds by returning from every
 * call, so a crash or a sanitizer report is what makes it fail.
 */
#include "ImgDngFixtures.h"
#include "ImgFixtures.h"
#include "ImgGifFixtures.h"
#include "ImgHeifFixtures.h"
#include "ImgMutation.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"
#include "fuzz/ImgFuzzEntry.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SValidFile {
    const char* extension;  // the name the loader sees; the parser of our own, if any
    QByteArray bytes;
};

QByteArray SmallTiff(int spp, int bps, int photometric, int compression, int tile, int pages = 1,
                     const char* mode = "w") {
    fixtures::STiffOptions o;
    o.width = 9, o.height = 7, o.spp = spp, o.bps = bps, o.photometric = photometric;
    // Only four-sample RGB is marked as having alpha; in a separated image the fourth sample is an
    // ink.
    o.compression = compression, o.tile = tile, o.alpha = spp == 4 && photometric == PHOTOMETRIC_RGB;
    return fixtures::MakeTiff(o, pages, mode);
}

// ARGB32 keeps the alpha of the colour, so a translucent fill reaches the encoder as translucent.
QImage Solid(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray SmallHeif(heif_compression_format compression, bool alpha, int thumbnail) {
    fixtures::SHeifOptions options;
    options.compression = compression;
    options.alpha = alpha;
    options.thumbnail = thumbnail;
    options.exif = fixtures::MakeExif(1);
    return fixtures::MakeHeif(fixtures::Pattern(16, 16), options);
}

// Each call encodes the whole list again, including files that the running decoder skips, so large
// images here would slow every run. A new extension needs an entry here as well as in DecoderRuns,
// since a run without a matching file does nothing and passes.
std::vector<SValidFile> ValidFiles() {
    fixtures::SJpegOptions progressive;
    progressive.progressive = true;
    // Gives the damage an EXIF block and a JPEG nested inside it to hit, besides the main image.
    progressive.exif = fixtures::MakeExif(6, fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    return {
        {"jpg", fixtures::MakeJpeg(fixtures::Pattern(24, 16))},
        {"jpg", fixtures::MakeJpeg(fixtures::Pattern(24, 16), progressive)},
        {"png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_PALETTE, 4, false, false)},
        {"png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 16, true)},
        {"bmp", fixtures::MakeBmp(9, 7, 4).bytes},
        {"bmp", fixtures::MakeBmp(9, 7, 32, true).bytes},
        {"ico", fixtures::MakeIco({{8, fixtures::MakeIconDib(8, 8).bytes},
                                   {9, fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8)}})},
        {"tga", fixtures::MakeTga(9, 7, 1, 8, true).bytes},
        {"tga", fixtures::MakeTga(9, 7, 2, 32, true, true).bytes},
        {"psd", fixtures::MakePsd(9, 7, 3, 8, true, true).bytes},
        {"psd", fixtures::MakePsd(9, 7, 4, 16, false).bytes},
        {"psd", fixtures::MakePsd(9, 7, 1, 8, true, false, fixtures::MakeJpeg(fixtures::Pattern(6, 4)), 6, 4).bytes},
        {"tif", SmallTiff(1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 16)},
        {"tif", SmallTiff(4, 8, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS, 0, 2)},
        {"tif", SmallTiff(4, 8, PHOTOMETRIC_SEPARATED, COMPRESSION_ADOBE_DEFLATE, 0)},
        {"tif", SmallTiff(3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 0)},
        {"tif", SmallTiff(4, 16, PHOTOMETRIC_RGB, COMPRESSION_NONE, 0)},
        {"tif", SmallTiff(3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 16, 1, "w8")},
        {"gif", fixtures::MakeGif(9, 7, {{0, 0, 9, 7, true}, {2, 1, 5, 5, false, 3, DISPOSE_PREVIOUS, 4},
                                         {1, 1, 4, 4, false, NO_TRANSPARENT_COLOR, DISPOSE_BACKGROUND, 9}})},
        {"webp", fixtures::MakeWebp(fixtures::Pattern(9, 7), false, fixtures::MakeExif(3), 80)},
        {"webp", fixtures::MakeWebp(fixtures::Pattern(9, 7), true)},
        {"dng", fixtures::MakeDng(32, 24, 16, 12)},
        {"heic", SmallHeif(heif_compression_HEVC, false, 8)},
        {"avif", SmallHeif(heif_compression_AV1, true, 0)},
        {"webp", fixtures::MakeAnimatedWebp({fixtures::Pattern(9, 7), Solid(9, 7, qRgba(1, 2, 3, 4))})},
    };
}

} // namespace

struct SDecoderRun {
    const char* extension;
    // Applies to each valid file of the extension: two jpg files at 5,000 make 10,000 damaged
    // copies.
    int mutations;
    int shard = 0;  // shards of one decoder draw from different seeds and run side by side
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SDecoderRun; without it a failure would print the parameter as raw bytes.
void PrintTo(const SDecoderRun& run, std::ostream* os) {
    *os << run.extension << " x " << run.mutations << " shard " << run.shard;
}

// Every decoder meets 5,000 damaged files. A HEIF or AVIF decode starts libheif's decoder
// plug-in with its threads, a raw file sets up LibRaw's whole state (each some
// milliseconds in the sanitizer build), so their runs are cut into shards that the test
// runner starts in parallel, each within seconds.
std::vector<SDecoderRun> DecoderRuns() {
    std::vector<SDecoderRun> runs;
    for (const char* extension : {"jpg", "png", "bmp", "ico", "tga", "psd", "tif", "gif", "webp"})
        runs.push_back({extension, 5000});
    // The division below is in integers, so a shard count must divide 5,000 or some copies are
    // lost: 5 shards take 1,000 each, 10 take 500.
    for (const auto& [extension, shards] : {std::pair{"heic", 5}, std::pair{"dng", 10}, std::pair{"avif", 10}})
        for (int shard = 0; shard < shards; ++shard)
            runs.push_back({extension, 5000 / shards, shard});
    return runs;
}

class ImgDamagedFiles : public testing::TestWithParam<SDecoderRun> {};

// Every decoder meets damaged copies of valid files, through the loader and, for the
// parsers of our own, past the signature test; each run must end with a result.
TEST_P(ImgDamagedFiles, EndWithAResult) {
    // The fixed seed makes a rerun meet the same damage. One generator serves all files of the
    // run, so adding a file or changing the count shifts the damage of the files after it.
    ImgMutation mutation(20240611 + uint32_t(GetParam().shard));
    for (const SValidFile& valid : ValidFiles()) {
        // Compares the characters, as equal literals need not share an address.
        if (qstrcmp(valid.extension, GetParam().extension) != 0)
            continue;
        for (int i = 0; i < GetParam().mutations; ++i) {
            // Next works on a copy, so damage does not pile up from round to round. A cut may
            // leave no bytes at all, and size 0 is then passed on.
            const QByteArray bytes = mutation.Next(valid.bytes);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
            ImgFuzzAs(valid.extension, data, size_t(bytes.size()));
            ImgFuzzParser(valid.extension, data, size_t(bytes.size()));
        }
    }
}

// Test names must be unique within the suite, and shards share an extension, so the name joins
// both, as in heic_3. Only letters, digits and underscores may appear in it.
INSTANTIATE_TEST_SUITE_P(EachDecoder, ImgDamagedFiles, testing::ValuesIn(DecoderRuns()),
                         [](const testing::TestParamInfo<SDecoderRun>& info) {
                             return std::string(info.param.extension) + "_" + std::to_string(info.param.shard);
                         });
