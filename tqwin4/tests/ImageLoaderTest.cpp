/*
 * Exercises CTQImageLoader from end to end: loading a file, converting it to a CTQBitmap, making a
 * stored thumbnail from it, and extracting that thumbnail again with scaling, gamma, sharpening
 * and a transform. Load and convert share state, because the loader holds the last image loaded
 * until the next load or Clear; extraction takes its input from the thumbnail passed in. The
 * fixture's helpers write generated pictures to a temporary folder and return the loader's codes,
 * 10001 being success. A last test covers the format flags the engine derives from a path.
 */
#include "ByteMutations.h"
#include "ImgFixtures.h"
#include "LBuffer.h"
#include "LMemoryFile.h"
#include "TQBitmap.h"
#include "TQCatFileTransform.h"
#include "TQEngineRecords.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQThumb.h"
#include "TempFolder.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// PNG is lossless, so tests that load these bytes can compare pixels exactly, where those loading
// a JPEG need a tolerance.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// Wraps bytes as a thumbnail whether or not they are an image, which is how damaged and foreign
// data reach ExtractThumb. The 200 x 200 is only what gets recorded and need not match the bytes.
CTQThumb StoredThumb(const QByteArray& bytes) {
    CTQThumb thumb(17);
    thumb.Create(200, 200, 0, uint32_t(bytes.size()),
                 reinterpret_cast<const unsigned char*>(bytes.constData()));
    return thumb;
}

// Decodes the stored bytes without going through the loader, which gives the tests an independent
// picture to hold its output against.
QImage Decoded(const CTQThumb& thumb) {
    LBitmap bitmap;
    LMemoryFile file(bitmap);
    EXPECT_EQ(file.LoadBitmap(LBuffer(thumb.Data(), thumb.DataSize()), 24, LBitmap::OrderBGR),
              LBase::Success);
    return bitmap.Image();
}

// One loader over one engine, a folder for its files and a profile of its own.
class ImageLoaderTest : public ::testing::Test {
protected:
    // The profile file is set through a static call and so outlasts the test; TearDown has to take
    // it back, or later tests would be left with a path inside a removed folder.
    void SetUp() override { CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    // Loads a file written from bytes.
    uint32_t LoadBytes(const char16_t* name, const QByteArray& bytes, int size = 0,
                       bool embedded = false) {
        WriteFile(m_dir.Path(name), bytes);
        return m_loader.LoadImageForProcessing(m_dir.Path(name), nullptr, size, embedded);
    }
    uint32_t LoadJpeg(const QImage& image, int size = 0, bool grey = false) {
        fixtures::SJpegOptions options;
        options.grey = grey;
        return LoadBytes(u"image.jpg", fixtures::MakeJpeg(image, options), size);
    }
    // The stored thumbnail of an image, made through the loader.
    CTQThumb MakeThumb(const QImage& image, uint32_t quality = 90) {
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(LoadBytes(u"thumb.png", Png(image)), 10001u);
        STQThumbInfoNew settings;
        // The box is larger than the pictures passed in, and thumbnails are not enlarged, so a 40
        // x 20 image gives a 40 x 20 thumbnail. Several tests below count on those sizes.
        settings.MaxWidth = settings.MaxHeight = 1000;
        settings.Quality = quality;
        CTQThumb thumb(17);
        EXPECT_EQ(m_loader.Thumbnail(thumb, settings, {}), 10001u);
        return thumb;
    }
    uint32_t Extract(const CTQThumb& thumb, QImage& out, const CTQWinEngine::SScaleInfo& scale = {},
                     const CTQCatFileTransform* transform = nullptr, unsigned gamma = 100) {
        CTQImgBitmap bitmap;
        const uint32_t code = m_loader.ExtractThumb(thumb, bitmap, gamma, scale, transform, nullptr);
        // One fixed format lets tests compare whole images with ==, which would fail on a
        // difference in format alone.
        out = bitmap.Image().convertToFormat(QImage::Format_RGB888);
        return code;
    }

    // Members are destroyed in reverse order, so the loader goes before the engine it points to,
    // and the folder goes last.
    TempFolder m_dir;
    CTQImgEngine m_engine;
    CTQImageLoader m_loader{&m_engine};
};

} // namespace

TEST_F(ImageLoaderTest, SimilarityBitmapIsRgbxTopDownAndKnowsGrey) {
    struct SCase {
        QRgb colour;
        bool greyFile;
        bool grey;
    };
    const SCase cases[] = {
        {qRgb(255, 0, 0), false, false},
        {qRgb(128, 128, 128), true, true},
        {qRgb(0, 0, 255), false, false},
    };
    for (const SCase& c : cases) {
        // 1600 x 1000 does not have the shape of the 200 x 200 result, so the picture is squeezed
        // to fit. One solid colour makes every position comparable all the same.
        ASSERT_EQ(LoadJpeg(Solid(1600, 1000, c.colour), 200, c.greyFile), 10001u);
        CTQBitmap bitmap;
        ASSERT_EQ(m_loader.Convert(bitmap, 200), 10001u);
        ASSERT_EQ(bitmap.GetWidth(), 200u);
        ASSERT_EQ(bitmap.GetHeight(), 200u);
        EXPECT_EQ(bitmap.IsGrayScale(), c.grey);
        const unsigned char* data = bitmap.GetData();
        // The first pixel, one in the middle of row 100 and the last one: a wrong row length or
        // bottom-up order in a larger picture would surface in the size, these catch gaps in the
        // filling. Each pixel takes 4 bytes, hence the factor.
        for (const size_t at : {size_t(0), size_t(200 * 100 + 17), size_t(200 * 200 - 1)}) {
            EXPECT_NEAR(data[at * 4], qRed(c.colour), 3);
            EXPECT_NEAR(data[at * 4 + 1], qGreen(c.colour), 3);
            EXPECT_NEAR(data[at * 4 + 2], qBlue(c.colour), 3);
            EXPECT_EQ(data[at * 4 + 3], 0);
        }
    }
}

// A 24-bit image is converted before its rows are copied: 3 x 2 pixels give 24 bytes in
// R,G,B,0 order, with nothing read past a row.
TEST_F(ImageLoaderTest, UnresizedConvertOfTwentyFourBitsTakesEveryPixel) {
    const QImage pattern = fixtures::Pattern(3, 2);
    ASSERT_EQ(LoadBytes(u"small.png", Png(pattern)), 10001u);
    ASSERT_EQ(m_loader.FileInfo().BitsPerPixel, 24);
    QByteArray expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // The expected bytes are built from the source pattern, row by row from the top, and
            // not from anything the loader returned.
            const QRgb p = pattern.pixel(x, y);
            expected += char(qRed(p));
            expected += char(qGreen(p));
            expected += char(qBlue(p));
            expected += '\0';
        }
    CTQBitmap bitmap;
    ASSERT_EQ(m_loader.Convert(bitmap, 0), 10001u);
    ASSERT_EQ(bitmap.GetDataSize(), 24u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.GetData()), 24), expected);

    // Asking for the image's own width takes the path without resampling, so the bytes must be the
    // same as those of the plain conversion.
    CTQBitmap sized;
    ASSERT_EQ(m_loader.Convert(sized, 3, 0, false), 10001u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sized.GetData()), 24), expected);
}

TEST_F(ImageLoaderTest, ConvertToAGivenSize) {
    ASSERT_EQ(LoadBytes(u"wide.png", Png(fixtures::Pattern(100, 50))), 10001u);
    struct SCase {
        int width;
        int height;
        uint32_t outWidth;
        uint32_t outHeight;
    };
    // When one side is 0 it follows from the other by the image's 2:1 ratio: width 50 gives height
    // 25, height 10 gives width 20. Two sides that both differ from the image's are taken as they
    // are, so 40 x 40 distorts the picture.
    const SCase cases[] = {
        {100, 37, 100, 50}, // the image's own width: its own size
        {60, 50, 100, 50},  // its own height
        {50, 0, 50, 25},    {0, 10, 20, 10}, {0, 0, 100, 50}, {40, 40, 40, 40},
    };
    for (const SCase& c : cases) {
        CTQBitmap bitmap;
        ASSERT_EQ(m_loader.Convert(bitmap, c.width, c.height, false), 10001u);
        EXPECT_EQ(bitmap.GetWidth(), c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(bitmap.GetHeight(), c.outHeight) << c.width << "x" << c.height;
    }
    CTQBitmap grey;
    ASSERT_EQ(m_loader.Convert(grey, 40, 20, true), 10001u);
    EXPECT_TRUE(grey.IsGrayScale());
    // Pixel 7 lies in the first row of the 40 x 20 result. The check on it shows that the colours
    // themselves were made grey and not just the flag.
    const STQColor* pixel = grey.GetColorMatrix() + 7;
    EXPECT_TRUE(pixel->Red == pixel->Green && pixel->Green == pixel->Blue);
}

TEST_F(ImageLoaderTest, WithoutAnImage) {
    CTQBitmap bitmap;
    // The two forms of Convert report a missing image with different codes, and Thumbnail returns
    // 0. Callers cannot test for one common value.
    EXPECT_EQ(m_loader.Convert(bitmap, 200), 10003u);
    EXPECT_EQ(m_loader.Convert(bitmap, 20, 20, false), 10901u);
    CTQThumb thumb;
    EXPECT_EQ(m_loader.Thumbnail(thumb, {}, {}), 0u);
    ASSERT_EQ(LoadJpeg(Solid(20, 20, qRgb(1, 2, 3))), 10001u);
    // Clear brings the loader back to the state of having no image, so the same code as at the
    // start is expected.
    m_loader.Clear();
    EXPECT_EQ(m_loader.Convert(bitmap, 200), 10003u);
    // image.jpg exists by now, written by LoadJpeg above, so the code comes from the null engine
    // and not from a missing file.
    CTQImageLoader none(nullptr);
    EXPECT_EQ(none.LoadImageForProcessing(m_dir.Path(u"image.jpg"), nullptr, 0, false), 10000u);
}

TEST_F(ImageLoaderTest, ThumbnailFitsWithoutEnlargingAndRecordsTheBox) {
    struct SCase {
        int width;
        int height;
        uint32_t boxWidth;
        uint32_t boxHeight;
        int outWidth;
        int outHeight;
    };
    // The image is scaled by the tighter side: 1000 x 800 in 200 x 200 gives 200 x 160, and 400 x
    // 100 in 160 x 120 gives 160 x 40. The 100 x 50 one fits already and keeps its size. 4000 x
    // 2700 at 3 bytes a pixel is 32.4 million bytes, which sends it through an intermediate size.
    const SCase cases[] = {
        {100, 50, 200, 200, 100, 50}, {1000, 800, 200, 200, 200, 160},
        {800, 1000, 200, 200, 160, 200}, {400, 100, 160, 120, 160, 40},
        {300, 300, 0, 0, 200, 200}, // an unset box is the default 200 x 200
        {4000, 2700, 200, 200, 200, 135}, // above 30 MB: through ten times the box first
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_EQ(LoadJpeg(fixtures::Pattern(c.width, c.height)), 10001u);
        STQThumbInfoNew settings;
        settings.MaxWidth = c.boxWidth;
        settings.MaxHeight = c.boxHeight;
        CTQThumb thumb;
        ASSERT_EQ(m_loader.Thumbnail(thumb, settings, {}), 10001u);
        // The thumbnail records the box it was made for, not the size of its picture: the 100 x 50
        // image is stored as 200 x 200. The real size is only known after decoding, as checked at
        // the end of the loop.
        EXPECT_EQ(thumb.Width(), c.boxWidth ? c.boxWidth : 200);
        EXPECT_EQ(thumb.Height(), c.boxHeight ? c.boxHeight : 200);
        EXPECT_EQ(thumb.Format(), 0u);
        const QByteArray bytes(reinterpret_cast<const char*>(thumb.Data()), int(thumb.DataSize()));
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
        // Baseline (SOF0) with three components, the first sampled 2 x 2: 4:2:0.
        const qsizetype sof = bytes.indexOf("\xFF\xC0");
        // The offsets below count from the marker: 2 bytes of marker, 2 of length, 1 of precision
        // and 4 of size put the component count at 9. Each component then takes 3 bytes with its
        // sampling in the second, at 11 and 14. Without a marker they would index at random, so
        // the test stops here.
        ASSERT_GT(sof, 0);
        EXPECT_EQ(bytes.indexOf("\xFF\xC2"), -1);
        EXPECT_EQ(bytes[sof + 9], 3);
        EXPECT_EQ(uchar(bytes[sof + 11]), 0x22);
        EXPECT_EQ(uchar(bytes[sof + 14]), 0x11);
        const QImage decoded = Decoded(thumb);
        EXPECT_EQ(decoded.size(), QSize(c.outWidth, c.outHeight));
    }
}

// Where a picture is transparent the thumbnail shows the options' background colour laid
// under it, never the colour stored under the transparent pixels.
TEST_F(ImageLoaderTest, ThumbnailLaysTransparentPixelsOverTheBackgroundColour) {
    struct SCase {
        int alpha;
        uint32_t colorref; // red in the low byte
    };
    // 16777215 is white. In 0x00336699 the low byte comes first, so the background is red 153,
    // green 102 and blue 51; reading it the other way round would swap red and blue.
    const SCase cases[] = {{0, 16777215}, {128, 16777215}, {255, 16777215},
                           {0, 0x00336699}, {128, 0x00336699}, {255, 0x00336699}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " background " << c.colorref);
        // The upper half stores red under the alpha, the lower half is opaque blue.
        QImage image(4, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, y < 2 ? qRgba(255, 0, 0, c.alpha) : qRgba(0, 0, 255, 255));
        ASSERT_EQ(LoadBytes(u"alpha.png", Png(image)), 10001u);
        STQThumbInfoNew settings;
        settings.MaxWidth = settings.MaxHeight = 200;
        settings.Quality = 100;
        CTQWinEngine::SThumbOptions options;
        options.Color = c.colorref;
        CTQThumb thumb(17);
        ASSERT_EQ(m_loader.Thumbnail(thumb, settings, options), 10001u);
        const QImage decoded = Decoded(thumb);
        ASSERT_EQ(decoded.size(), QSize(4, 4));
        const int background[3] = {int(c.colorref & 0xFF), int((c.colorref >> 8) & 0xFF),
                                   int((c.colorref >> 16) & 0xFF)};
        const int red[3] = {255, 0, 0};
        // Rows 0 and 3 lie farthest from the border between the two halves, where JPEG blurs the
        // colours least.
        const QRgb upper = decoded.pixel(1, 0);
        const int got[3] = {qRed(upper), qGreen(upper), qBlue(upper)};
        for (int channel = 0; channel < 3; ++channel) {
            // The usual blend by alpha, with 127 added to round to the nearest value. For alpha
            // 128 over red 153 it gives (255 * 128 + 153 * 127 + 127) / 255 = 204. The wide
            // tolerance takes up the loss of the JPEG.
            const int expected = (red[channel] * c.alpha + background[channel] * (255 - c.alpha) + 127) / 255;
            EXPECT_NEAR(got[channel], expected, 24) << "channel " << channel;
        }
        const QRgb lower = decoded.pixel(1, 3);
        EXPECT_GT(qBlue(lower), 200);
        EXPECT_LT(qRed(lower), 40);
    }
}

TEST_F(ImageLoaderTest, QualityFactors) {
    // Both edges of each band are listed, so a limit moved by one shows: 89 still gives -1, 88
    // already -2. Closer to zero means better quality and more bytes.
    const std::pair<uint32_t, int> cases[] = {
        {100, -1}, {89, -1}, {88, -2}, {79, -2}, {78, -3}, {65, -3}, {64, -4},
        {45, -4},  {44, -7}, {25, -7}, {24, -8}, {0, -8},
    };
    for (const auto& [quality, factor] : cases)
        EXPECT_EQ(CTQImageLoader::QualityFactor(quality), factor) << quality;
    // A higher factor makes larger bytes from the same image.
    EXPECT_GT(MakeThumb(fixtures::Pattern(120, 90), 95).DataSize(),
              MakeThumb(fixtures::Pattern(120, 90), 24).DataSize());
}

TEST_F(ImageLoaderTest, ThumbnailOfAPreviewIsMarked) {
    fixtures::SJpegOptions options;
    // The preview has to be asked for: the size of 160 matches its width, and the last argument
    // allows the embedded picture to be used in place of the full image.
    options.exif = fixtures::MakeExif(1, fixtures::MakeJpeg(Solid(160, 120, qRgb(0, 0, 255))));
    ASSERT_EQ(LoadBytes(u"preview.jpg", fixtures::MakeJpeg(Solid(1600, 1200, qRgb(255, 0, 0)), options),
                        160, true),
              10001u);
    EXPECT_NE(m_loader.FileInfo().ThumbMarker, 0u);
    CTQThumb thumb;
    ASSERT_EQ(m_loader.Thumbnail(thumb, {}, {}), 10001u);
    // A thumbnail made from the full image has format 0, so this value tells the two kinds apart
    // in storage.
    EXPECT_EQ(thumb.Format(), 1u);
}

TEST_F(ImageLoaderTest, ExtractAppliesTheTransformSteps) {
    const CTQThumb thumb = MakeThumb(fixtures::Pattern(40, 20));
    QImage loaded;
    // The thumbnail is extracted once without a transform and the expected images are derived from
    // that. The JPEG loss is then the same on both sides and the comparison can be exact.
    ASSERT_EQ(Extract(thumb, loaded), 10001u);
    ASSERT_EQ(loaded.size(), QSize(40, 20));
    struct SCase {
        const char* name;
        void (*build)(CTQCatFileTransform&);
        QImage expected;
    };
    // Cropping is expected to change nothing, as extraction passes over that step. Mirror and flip
    // together equal a half turn.
    const SCase cases[] = {
        {"rotate 90", [](CTQCatFileTransform& t) { t.Rotate(90); },
         loaded.transformed(QTransform().rotate(90))},
        {"mirror", [](CTQCatFileTransform& t) { t.Mirror(); }, loaded.mirrored(true, false)},
        {"flip", [](CTQCatFileTransform& t) { t.Flip(); }, loaded.mirrored(false, true)},
        {"crop", [](CTQCatFileTransform& t) { t.Crop(1, 2, 10, 10); }, loaded},
        {"mirror then flip", [](CTQCatFileTransform& t) { t.Mirror(); t.Flip(); },
         loaded.mirrored(true, true)},
    };
    for (const SCase& c : cases) {
        CTQCatFileTransform transform;
        c.build(transform);
        QImage out;
        ASSERT_EQ(Extract(thumb, out, {}, &transform), 10001u) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// A turn whose canvas exceeds the kit's pixel limit fails: the thumbnail comes back as
// loaded, without the mirror that went before it.
TEST_F(ImageLoaderTest, FailingStepLeavesTheThumbnailAsLoaded) {
    const CTQThumb thumb = MakeThumb(fixtures::Pattern(100, 50));
    QImage loaded;
    ASSERT_EQ(Extract(thumb, loaded), 10001u);
    CTQCatFileTransform transform;
    transform.Mirror();
    transform.Rotate(45);
    QImage turned;
    ASSERT_EQ(Extract(thumb, turned, {}, &transform), 10001u);
    // A 100 x 50 picture turned by 45 degrees needs (100 + 50) * 0.7071 = 106.07 pixels each way,
    // rounded up to 107.
    EXPECT_EQ(turned.size(), QSize(107, 107));

    // The limit still has to admit the 100 x 50 thumbnail itself, 5,000 pixels, or loading would
    // fail before any transform step is reached.
    LBitmapBase::SetMaxPixels(100 * 100); // the 107 x 107 canvas is beyond it
    QImage out;
    const uint32_t code = Extract(thumb, out, {}, &transform);
    // The limit is static and would carry over into other tests. It is put back before the first
    // assertion that could leave the function.
    LBitmapBase::SetMaxPixels(0);
    ASSERT_EQ(code, 10001u);
    EXPECT_EQ(out, loaded);
}

TEST_F(ImageLoaderTest, ExtractScales) {
    const CTQThumb thumb = MakeThumb(fixtures::Pattern(40, 20));
    struct SCase {
        int box;
        double factor;
        bool enlarge;
        QSize size;
    };
    // A box scales the longer side to its size: 160 / 40 = 4 gives 160 x 80, but only with
    // enlarging allowed. Shrinking to a box of 10 happens either way. A factor with no box applies
    // even when it enlarges, and the sign of box or factor does not alter the size.
    const SCase cases[] = {
        {0, 2.0, false, {80, 40}},    {0, -0.5, false, {20, 10}},   {0, 1.0, false, {40, 20}},
        {-160, 1.0, false, {40, 20}}, {160, 1.0, false, {40, 20}},  {-160, 1.0, true, {160, 80}},
        {10, 1.0, false, {10, 5}},    {10, 1.0, true, {10, 5}},
    };
    for (const SCase& c : cases) {
        QImage out;
        ASSERT_EQ(Extract(thumb, out, {c.box, c.factor, c.enlarge}), 10001u);
        EXPECT_EQ(out.size(), c.size) << c.box << " " << c.factor << " " << c.enlarge;
    }
}

TEST_F(ImageLoaderTest, GammaAndSharpening) {
    const CTQThumb thumb = MakeThumb(fixtures::Pattern(40, 20));
    QImage plain;
    ASSERT_EQ(Extract(thumb, plain), 10001u); // gamma 100
    // Gamma 100 leaves the pixels as they are, so the result must equal a plain decode of the
    // stored bytes.
    EXPECT_EQ(plain, Decoded(thumb).convertToFormat(QImage::Format_RGB888));
    QImage brighter;
    ASSERT_EQ(Extract(thumb, brighter, {}, nullptr, 180), 10001u);
    EXPECT_NE(brighter, plain);
    EXPECT_GE(qGray(brighter.pixel(5, 5)), qGray(plain.pixel(5, 5)));
    CTQImgBitmap sharpened;
    const CTQWinEngine::SThumbUSMParams usm{2, 150, 0};
    // A null pointer in the last argument means no sharpening, which is how Extract calls it; here
    // the same thumbnail gets the parameters.
    ASSERT_EQ(m_loader.ExtractThumb(thumb, sharpened, 100, {}, nullptr, &usm), 10001u);
    EXPECT_NE(sharpened.Image().convertToFormat(QImage::Format_RGB888), plain);
}

TEST_F(ImageLoaderTest, ExtractRefusesWhatIsNoStoredThumbnail) {
    QImage out;
    // This PNG is a valid image, so the refusal depends on the kind of data and not on whether it
    // can be decoded.
    EXPECT_EQ(Extract(StoredThumb(Png(fixtures::Pattern(8, 8))), out), 10900u);
    EXPECT_EQ(Extract(StoredThumb(QByteArray("GIF89a....")), out), 10900u);
    EXPECT_EQ(Extract(CTQThumb(), out), 10900u);
    QByteArray cut = fixtures::MakeJpeg(fixtures::Pattern(64, 64));
    // Half a JPEG still begins like a stored thumbnail. It is accepted as one and fails later, in
    // decoding, hence the other code.
    EXPECT_EQ(Extract(StoredThumb(cut.left(cut.size() / 2)), out), 10901u);
}

TEST_F(ImageLoaderTest, ScreenImageIsANewRgb32Image) {
    const CTQThumb thumb = MakeThumb(fixtures::Pattern(40, 20));
    std::unique_ptr<QImage> screen;
    ASSERT_EQ(m_loader.ExtractThumb(thumb, screen, 100, {0, 2.0, false}, nullptr, nullptr), 10001u);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->format(), QImage::Format_RGB32);
    EXPECT_EQ(screen->size(), QSize(80, 40));
    std::unique_ptr<QImage> none;
    EXPECT_EQ(m_loader.ExtractThumb(StoredThumb("foreign"), none, 100, {}, nullptr, nullptr), 10900u);
    // On failure the pointer stays empty, so a caller can test it as well as the code.
    EXPECT_FALSE(none);
}

TEST_F(ImageLoaderTest, DamagedStoredThumbnailsGiveACodeOrAnImage) {
    const CTQThumb valid = MakeThumb(fixtures::Pattern(48, 32));
    const QByteArray bytes(reinterpret_cast<const char*>(valid.Data()), int(valid.DataSize()));
    // The turn, together with the gamma and the enlarging box passed below, sends damaged pictures
    // that still decode through the later steps too.
    CTQCatFileTransform transform;
    transform.Rotate(30);
    for (const QByteArray& damaged : ByteMutations(bytes, {}, 38, 1000)) {
        CTQImgBitmap bitmap;
        const uint32_t code = m_loader.ExtractThumb(StoredThumb(damaged), bitmap, 120,
                                                    {100, 1.0, true}, &transform, nullptr);
        ASSERT_TRUE(code == 10001 || code == 10900 || code == 10901 || code == 18001) << code;
        // The bitmap holds an image exactly when the code is success; a failure may not leave a
        // half-made one behind.
        EXPECT_EQ(bitmap.IsAllocated(), code == 10001);
    }
}

TEST(ImageFileFormats, FlagsByExtension) {
    // Only the last extension of the file name counts, whatever its case: x.nef.jpg is treated as
    // jpg. Dots in folder names are ignored with either separator, so C:\Raw.nef\x has no
    // extension and gets the same flags as jpg.
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"x.cam", 0x8001},   {u"x.NEF", 0x8021},   {u"x.psp", 0x8001}, {u"x.jpg", 0x800C},
        {u"x.pmp", 0x8001},   {u"/a/b.dng", 0x8021}, {u"x.Cr2", 0x8021}, {u"noextension", 0x800C},
        {u"x.nef.jpg", 0x800C}, {u"C:\\Raw.d\\x.nef", 0x8021}, {u"C:\\Raw.nef\\x", 0x800C},
        {u"/a.cam/x", 0x800C},
    };
    for (const auto& [path, flags] : cases) {
        CTQWinEngine::SFileFormatInfo info;
        // The paths name no real files, yet the call succeeds, so the flags come from the text of
        // the path alone.
        EXPECT_EQ(CTQWinEngine::GetFileFormatInfo(QString::fromUtf16(path), info), 10001u);
        EXPECT_EQ(info.Flags, flags) << QString::fromUtf16(path).toStdString();
    }
    CTQWinEngine::SFileFormatInfo raw{0x8021};
    EXPECT_TRUE(raw.IsSpecial() && raw.IsColorCut() && raw.AllowEdit() && !raw.IsWriteable());
    // Reset clears every bit, including 0x8000, which is set in all the results above.
    raw.Reset();
    EXPECT_EQ(raw.Flags, 0u);
}
