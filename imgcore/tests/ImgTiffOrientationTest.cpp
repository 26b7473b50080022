// TIFF pixels come back in their stored order, and a requested turn follows the file's own
// Orientation tag exactly once, on libtiff's RGBA path as on the direct path.
#include "ImgFixtures.h"
#include "ImgLoader.h"
#include "ImgResampler.h"
#include "ImgThumbnailer.h"
#include "ImgTiffFixtures.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The values serve as numbers too: they are the palette indices in CornerTiff and match the order
// of the points in ExpectCorners.
enum ECorner { TL, TR, BL, BR };

// The stored 3 x 2 image: one colour in each corner, grey in the middle column.
QRgb StoredCorner(ECorner corner) {
    switch (corner) {
    case TL: return qRgb(255, 0, 0);
    case TR: return qRgb(0, 255, 0);
    case BL: return qRgb(0, 0, 255);
    default: return qRgb(255, 255, 0);
    }
}

QRgb StoredPixel(int x, int y) {
    if (x == 1)
        return qRgb(128, 128, 128);
    return StoredCorner(y == 0 ? (x == 0 ? TL : TR) : (x == 0 ? BL : BR));
}

// A 4-bit palette is not read directly, so those files go through libtiff's RGBA reader.
QByteArray CornerTiff(int orientation, bool palette) {
    // The pixel data is the same for every orientation and only the tag differs, so any difference
    // between decoded images comes from how the tag was handled.
    return fixtures::WriteTiff(1, [&](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, palette ? 4 : 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
        // Palette entries: the four corners in their order, then the grey of the middle.
        const QRgb entries[] = {StoredCorner(TL), StoredCorner(TR), StoredCorner(BL), StoredCorner(BR),
                                qRgb(128, 128, 128)};
        // A 4-bit palette needs all 16 entries in its colour map. The five colours fill the first
        // ones and the rest stay black.
        uint16_t r[16] = {}, g[16] = {}, b[16] = {};
        for (int i = 0; i < 5; ++i)
            r[i] = uint16_t(qRed(entries[i]) * 257), g[i] = uint16_t(qGreen(entries[i]) * 257),
            b[i] = uint16_t(qBlue(entries[i]) * 257);
        if (palette)
            TIFFSetField(tif, TIFFTAG_COLORMAP, r, g, b);
        for (int y = 0; y < 2; ++y) {
            // Sized for three RGB pixels. The palette rows use only the first two bytes, and they
            // must start at zero because the indices are merged in with OR.
            uchar row[9] = {};
            for (int x = 0; x < 3; ++x) {
                const QRgb c = StoredPixel(x, y);
                if (palette) {
                    const int index = x == 1 ? 4 : (y == 0 ? (x == 0 ? TL : TR) : (x == 0 ? BL : BR));
                    // Two pixels share a byte, the left one in the high half. Row 0 holds indices
                    // 0, 4, 1 and becomes 0x04 0x10; row 1 holds 2, 4, 3 and becomes 0x24 0x30.
                    row[x / 2] = uchar(row[x / 2] | (x % 2 ? index : index << 4));
                } else {
                    row[x * 3] = uchar(qRed(c)), row[x * 3 + 1] = uchar(qGreen(c)), row[x * 3 + 2] = uchar(qBlue(c));
                }
            }
            TIFFWriteScanline(tif, row, uint32_t(y), 0);
        }
    });
}

// The stored corners that show at the top left, top right, bottom left and bottom right once
// the image stands as its orientation says (0th row and column: 1 top/left, 2 top/right,
// 3 bottom/right, 4 bottom/left, 5 left/top, 6 right/top, 7 right/bottom, 8 left/bottom).
constexpr std::array<std::array<ECorner, 4>, 9> kShown = {{
    {TL, TR, BL, BR},  // unused
    {TL, TR, BL, BR}, {TR, TL, BR, BL}, {BR, BL, TR, TL}, {BL, BR, TL, TR},
    {TL, BL, TR, BR}, {BL, TL, BR, TR}, {BR, TR, BL, TL}, {TR, BR, TL, BL},
}};

// Takes the corners from the image's own width and height, so the same check works for 3 x 2 and
// for 2 x 3 after a quarter turn. corners lists the stored corner expected at the top left, top
// right, bottom left and bottom right.
void ExpectCorners(const CImgImage& image, const std::array<ECorner, 4>& corners, const std::string& what) {
    const int w = image.Width(), h = image.Height();
    const QPoint at[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.Pixels().pixel(at[i]), StoredCorner(corners[size_t(i)])) << what << " corner " << i;
}

// palette selects the kind of file and with it the route through the decoder; name only labels
// failures.
struct SPath {
    const char* name;
    bool palette;
};
constexpr SPath kPaths[] = {{"direct", false}, {"rgba", true}};

// Builds the label that tells which of the many loop rounds failed.
std::string Name(const SPath& path, int orientation, const char* how) {
    return std::string(path.name) + " orientation " + std::to_string(orientation) + " " + how;
}

} // namespace

TEST(ImgTiffOrientation, DecodedPixelsKeepTheStoredOrderWithoutATurn) {
    for (const SPath& path : kPaths)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            CImgImage image;
            ASSERT_EQ(CImgLoader::LoadBytes(CornerTiff(orientation, path.palette), "tif", {}, image),
                      EImgStatus::Ok);
            const std::string what = Name(path, orientation, "as stored");
            EXPECT_EQ(image.Pixels().size(), QSize(3, 2)) << what;
            // Entry 1 is the upright order. It is expected for all eight tags, since without
            // autoRotate the orientation must not move a pixel. libtiff's RGBA reader can flip
            // rows according to the tag, which is what the palette files would reveal.
            ExpectCorners(image, kShown[1], what);
            EXPECT_EQ(image.Pixels().pixel(1, 0), qRgb(128, 128, 128)) << what;
            // A caller that turns the image itself relies on this flag to know that the turn is
            // still to be done.
            EXPECT_FALSE(image.Facts().orientationApplied) << what;
        }
}

TEST(ImgTiffOrientation, AutoRotateTurnsOnceByTheOrientationTag) {
    for (const SPath& path : kPaths)
        for (int orientation = 1; orientation <= 8; ++orientation)
            for (bool metadata : {true, false}) {
                SImgDecodeRequest request;
                request.autoRotate = true;
                // Without metadata the orientation still has to be read, because the turn depends
                // on it.
                request.metadata = metadata;
                CImgImage image;
                ASSERT_EQ(CImgLoader::LoadBytes(CornerTiff(orientation, path.palette), "tif", request, image),
                          EImgStatus::Ok);
                const std::string what = Name(path, orientation, metadata ? "turned" : "turned without metadata");
                // Orientations 5 to 8 swap rows and columns, so 3 x 2 becomes 2 x 3.
                const QSize shown = orientation >= 5 ? QSize(2, 3) : QSize(3, 2);
                EXPECT_EQ(image.Pixels().size(), shown) << what;
                // The full size is reported as it stands after the turn, not as stored.
                EXPECT_EQ(QSize(image.Facts().fullWidth, image.Facts().fullHeight), shown) << what;
                // Orientation 6 shows BL, TL, BR, TR: the stored bottom left, blue, moves to the
                // top left in a clockwise quarter turn. Turning twice would also be caught: it
                // brings 2, 3, 4, 5 and 7 back to the stored order and makes 6 and 8 a half turn.
                ExpectCorners(image, kShown[size_t(orientation)], what);
                EXPECT_TRUE(image.Facts().orientationApplied) << what;
            }
}

TEST(ImgTiffOrientation, ThumbnailsStandAsTheOrientationSays) {
    for (const SPath& path : kPaths)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SImgDecodeRequest request;
            request.autoRotate = true;
            CImgImage thumb;
            // The box of 64 is larger than the image, and the expected size shows that it must not
            // be enlarged. The corners therefore keep their exact colours, with no blending by the
            // filter.
            ASSERT_EQ(CImgThumbnailer::LoadBytes(CornerTiff(orientation, path.palette), "tif", 64, 64,
                                                 CImgResampler::Bilinear, true, request, thumb),
                      EImgStatus::Ok);
            const std::string what = Name(path, orientation, "thumbnail");
            EXPECT_EQ(thumb.Pixels().size(), orientation >= 5 ? QSize(2, 3) : QSize(3, 2)) << what;
            ExpectCorners(thumb, kShown[size_t(orientation)], what);
        }
}

// The turn reads the EXIF orientation of a JPEG also when the metadata is not wanted.
TEST(ImgTiffOrientation, JpegTurnsWithoutMetadata) {
    // The two quarter turns, clockwise and counterclockwise. Both change 48 x 16 into 16 x 48, so
    // the size alone shows that a turn took place.
    for (int orientation : {6, 8}) {
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(orientation);
        SImgDecodeRequest request;
        request.autoRotate = true;
        request.metadata = false;
        CImgImage image;
        ASSERT_EQ(CImgLoader::LoadBytes(fixtures::MakeJpeg(fixtures::Pattern(48, 16), options), "jpg", request, image),
                  EImgStatus::Ok);
        EXPECT_EQ(image.Pixels().size(), QSize(16, 48)) << orientation;
        EXPECT_TRUE(image.Facts().orientationApplied) << orientation;
        // The turn must not bring metadata back in: the facts stay without XMP, as the request
        // asked.
        EXPECT_TRUE(image.Facts().xmp.isEmpty());
    }
}
