// The operations whose loops were tuned for speed keep the bytes they gave before: each
// result on a few images is checked against the fingerprint recorded from the earlier,
// straightforward loops.
#include "LBitmap.h"
#include "LBitmapRgn.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <random>

namespace {

// A width by height image of colour(x, y, generator), the generator seeded with `seed`.
QImage Generated(int width, int height, unsigned seed,
                 const std::function<QRgb(int, int, std::mt19937&)>& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    // The pixels are visited row by row, left to right, and the generator's state carries over
    // from one to the next. Swapping the loops would hand the random numbers to other pixels and
    // change every recorded fingerprint. The C++ standard fixes the sequence of std::mt19937 for a
    // given seed, so the images are the same on every platform.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y, random));
    return image;
}

// An odd width leaves padding at each row's end; the noise spreads the levels and colours
// over 20..219, so that a stretch has work to do.
QImage Noisy(QImage::Format format) {
    // At 24 bits a row of 37 pixels holds 111 bytes and is stored in 112; at 8 bits it holds 37
    // and is stored in 40. At 32 bits there is no padding.
    return Generated(37, 23, 1234,
                     [](int x, int y, std::mt19937& random) {
                         // One draw serves all three channels, scaled by 1, 2 and 3, so they
                         // differ but stay tied together. At (0, 0) a noise of 10 gives the colour
                         // (30, 40, 50).
                         const int noise = int(random() % 64);
                         return qRgb(20 + (x * 7 + noise) % 200, 20 + (y * 11 + noise * 2) % 200,
                                     20 + (x * y + noise * 3) % 200);
                     })
        .convertToFormat(format);
}

// A picture of noise inside a frame whose colour wavers by up to 4, with a dark speck in
// the frame's lower left.
QImage Framed(QImage::Format format) {
    QImage image = Generated(41, 29, 99, [](int x, int y, std::mt19937& random) {
        // Each pixel draws its waver first, even inside the picture where it goes unused, and an
        // inside pixel then draws a second number for its red. Skipping the unused draw would
        // shift the sequence for all later pixels.
        const int waver = int(random() % 5);
        // The picture covers 27 by 17 pixels and leaves a frame of 6 columns on the left, 8 on the
        // right, 4 rows on top and 8 below. The frame's red runs over 200..204 and its blue over
        // 216..220, while green stays at 210.
        const bool inside = x >= 6 && x < 33 && y >= 4 && y < 21;
        return inside ? qRgb(int(random() % 256), 40, 200) : qRgb(200 + waver, 210, 220 - waver);
    });
    // The speck is set after the noise, so it takes no draw from the generator. It lies in both
    // the left and the bottom strip of the frame, where a trim that looks for an even border meets
    // it.
    image.setPixel(2, 25, qRgb(0, 0, 0));
    return image.convertToFormat(format);
}

// One input of the tests. When `ellipse` is set, the fingerprint test gives the bitmap an
// elliptical region before it runs the operation.
struct SImage {
    const char* name;
    QImage pixels;
    bool ellipse;
};

// The order of this list is a contract: the expected arrays below are matched to it by index. A
// new image has to go at the end, with a new value in each of those arrays.
const std::array<SImage, 6>& Images() {
    // Built on the first call and kept, so every case starts from the same pixels.
    static const std::array<SImage, 6> images = {{
        {"bgr24", Noisy(QImage::Format_BGR888), false},
        {"rgb24", Noisy(QImage::Format_RGB888), false},
        {"rgb32", Noisy(QImage::Format_RGB32), false},
        {"grey8", Noisy(QImage::Format_Grayscale8), false},
        {"bgr24 in an ellipse", Noisy(QImage::Format_BGR888), true},
        {"framed bgr24", Framed(QImage::Format_BGR888), false},
    }};
    return images;
}

// FNV-1a over the size, the format and each row's pixel bytes (not its padding).
uint64_t Fingerprint(const QImage& image) {
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](uint8_t byte) {
        // The byte goes in before the multiplication, which makes the result depend on the order
        // of the bytes. The product wraps modulo 2^64, which is well defined for an unsigned type.
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // Each number goes in as four bytes, low byte first. A result with the right bytes but another
    // shape or pixel format therefore gets another fingerprint.
    for (const int value : {image.width(), image.height(), int(image.format())})
        for (int shift = 0; shift < 32; shift += 8)
            add(uint8_t(value >> shift));
    // Padding is left out because its content is not part of the picture and may differ from run
    // to run. In a 32-bit image the fourth byte of each pixel does count, so an operation that
    // alters it is noticed.
    const int bytes = image.width() * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < bytes; ++x)
            add(row[x]);
    }
    return hash;
}

} // namespace

// Runs every operation on every image, each time on a fresh bitmap, so no result depends on the
// case before it. A change to an image, the ellipse or the fingerprint makes all the recorded
// values it touches useless.
TEST(LBitmapSameBytes, TunedOperationsGiveTheBytesOfTheEarlierLoops) {
    struct SCase {
        const char* name;
        std::function<int(LBitmap&)> run;
        // One fingerprint for each entry of Images(), in the same order.
        std::array<uint64_t, 6> expected;
    };
    // Some values repeat for a reason. AutoTrim gives the ellipse entry the same result as the
    // plain bgr24 one, so the region plays no part in it. On the framed image 4 and 10 agree,
    // since the frame wavers by no more than 4, while 0 gives a different result.
    const SCase cases[] = {
        {"Posterize 5",
         [](LBitmap& b) { return b.Posterize(5); },
         {2197192029286699713ull, 6459127109313764901ull, 12194343695591754915ull,
          6259054294536782548ull, 9090028935705703869ull, 12610474896724283503ull}},
        {"Solarize 100",
         [](LBitmap& b) { return b.Solarize(100); },
         {1091920992711241481ull, 16891087879661959157ull, 7966074732702923839ull,
          1542711760404580457ull, 9356089512887045561ull, 6665198768533100670ull}},
        {"HistoEqualize",
         [](LBitmap& b) { return b.HistoEqualize(0); },
         {12365433566304454660ull, 1295122189974209796ull, 8860226266936148278ull,
          16452353188103852703ull, 4990113771838451592ull, 5010103995630353619ull}},
        {"StretchIntensity",
         [](LBitmap& b) { return b.StretchIntensity(); },
         {2851460981775557925ull, 1650210389786573889ull, 14579377824952745411ull,
          9019521463531831271ull, 18258867557301103485ull, 209237138659860058ull}},
        {"HistoContrast 400",
         [](LBitmap& b) { return b.HistoContrast(400); },
         {937409350297817488ull, 7770612171617211940ull, 11083377560053230358ull,
          2057008422952787547ull, 11809987650653155207ull, 11143576396456080019ull}},
        {"GammaCorrect 150",
         [](LBitmap& b) { return b.GammaCorrect(150); },
         {15151575177147458253ull, 12983829551480750169ull, 6240524693655843273ull,
          6805611573696293964ull, 3728791521473272961ull, 12295374994953356273ull}},
        {"IntensityDetect 60..170",
         [](LBitmap& b) { return b.IntensityDetect(60, 170); },
         {13677554607663480624ull, 12801806275053227776ull, 17147101680404659272ull,
          16188532959295213445ull, 4809897649086924066ull, 11612871142668313214ull}},
        {"Emboss north 300",
         [](LBitmap& b) { return b.Emboss(0, 300); },
         {9605084210925053977ull, 10789928976330072873ull, 6369492862027809985ull,
          15480045595096768670ull, 10613231271496113138ull, 16817174710658173956ull}},
        {"Emboss north-east 100",
         [](LBitmap& b) { return b.Emboss(1, 100); },
         {12833830104113242638ull, 12014998963331963230ull, 4478396791135685782ull,
          5204418732218422716ull, 890108544530778119ull, 12175591623860116589ull}},
        {"Emboss west 750",
         [](LBitmap& b) { return b.Emboss(6, 750); },
         {13798413958158001101ull, 14396256601804102237ull, 4371374517171341145ull,
          383607264513631231ull, 7179667839044498984ull, 9512120605291024657ull}},
        {"Mosaic 4",
         [](LBitmap& b) { return b.Mosaic(4); },
         {16379731257083524664ull, 10752368722040078440ull, 3396836269937445112ull,
          3752055438801250276ull, 16098083092866801112ull, 10447885545538969268ull}},
        {"Mosaic 5",
         [](LBitmap& b) { return b.Mosaic(5); },
         {13556639453049657286ull, 13000581395681207222ull, 9367147112074922322ull,
          6953140327724714692ull, 10698767163539687233ull, 4572384668947850673ull}},
        {"AutoTrim 10",
         [](LBitmap& b) { return b.AutoTrim(10); },
         {2261337322352881501ull, 6247298242234904577ull, 13872094444824287689ull,
          12939959348951694617ull, 2261337322352881501ull, 8557118311835805817ull}},
        {"AutoTrim 4",
         [](LBitmap& b) { return b.AutoTrim(4); },
         {2261337322352881501ull, 6247298242234904577ull, 13872094444824287689ull,
          12939959348951694617ull, 2261337322352881501ull, 8557118311835805817ull}},
        {"AutoTrim 0",
         [](LBitmap& b) { return b.AutoTrim(0); },
         {2261337322352881501ull, 6247298242234904577ull, 13872094444824287689ull,
          12939959348951694617ull, 2261337322352881501ull, 209237138659860058ull}},
    };
    for (const SCase& c : cases)
        for (size_t i = 0; i < Images().size(); ++i) {
            const SImage& image = Images()[i];
            LBitmap bitmap;
            ASSERT_EQ(bitmap.SetImage(image.pixels), LBase::Success);
            if (image.ellipse) {
                LBitmapRgn ellipse;
                // The region is made for the full image size, and the ellipse spans columns 5..29
                // and rows 3..19 of the 37 by 23 pixels. Pixels thus remain outside it on all
                // sides, and the fingerprint covers those too.
                ASSERT_EQ(ellipse.SetEllipse(image.pixels.size(), QRect(5, 3, 25, 17)),
                          LBase::Success);
                ASSERT_EQ(bitmap.SetRgn(ellipse), LBase::Success);
            }
            // A failed operation ends the whole test here, while a wrong fingerprint below is only
            // noted and the remaining cases still run.
            ASSERT_EQ(c.run(bitmap), LBase::Success) << c.name << " on " << image.name;
            EXPECT_EQ(Fingerprint(bitmap.Image()), c.expected[i]) << c.name << " on " << image.name;
        }
}

TEST(LBitmapSameBytes, CountColorsGivesTheCountsOfTheEarlierLoop) {
    // 851 is 37 times 23: in the noisy colour images no two pixels share a colour. The grey
    // version can hold at most 256 levels and has 172. No region is set in this test, so the
    // ellipse entry counts like plain bgr24.
    const int64_t expected[] = {851, 851, 851, 172, 851, 220};
    for (size_t i = 0; i < Images().size(); ++i) {
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(Images()[i].pixels), LBase::Success);
        // Starts at a value that no count can have, so a call that reports success without writing
        // its result is caught.
        int64_t count = -1;
        ASSERT_EQ(bitmap.CountColors(count), LBase::Success);
        EXPECT_EQ(count, expected[i]) << Images()[i].name;
    }
}
