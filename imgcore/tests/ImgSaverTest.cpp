/*
 * Encodes synthetic images to memory through CImgSaver and checks the bytes in one of two ways: by
 * reading header fields at fixed offsets, or by loading them again and comparing pixels and facts.
 * Layout makes the source, Encode and Decode make the round trip, and ExpectSamePixels compares
 * its ends. These helpers report a failure without ending the calling test, which goes on with
 * whatever came back. Other tests drive the refusals, a failing write callback, the abort flag and
 * the order of progress calls.
 */
#include "ImgExifBlock.h"
#include "ImgExiv2.h"
#include "ImgFixtures.h"
#include "ImgLcms.h"
#include "ImgLoader.h"
#include "ImgSaver.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <lcms2.h>

namespace {

namespace Code = ImgLibraryCode;

// Every pixel of a small image distinct in each layout the core keeps; alpha varies too.
CImgImage Layout(QImage::Format format, int width = 37, int height = 23) {
    QImage image(width, height, format);
    // The palette needs all 256 entries, because the pixel loop stores any byte value as an index.
    // Red equals the index, so no two entries are the same colour and a wrong index shows up as a
    // wrong pixel.
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> colors;
        for (int i = 0; i < 256; ++i)
            colors.append(qRgb(i, 255 - i, (i * 7) & 255));
        image.setColorTable(colors);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The value wraps at 256 but differs between direct neighbours: pixel (36, 22) gives
            // 252 + 286 = 538, which is stored as 26.
            const int v = (x * 7 + y * 13) & 255;
            switch (format) {
            case QImage::Format_Indexed8:
            case QImage::Format_Grayscale8:
                image.scanLine(y)[x] = uchar(v);
                break;
            case QImage::Format_Grayscale16:
                // Stays inside 16 bits: the widest grey image here has 300 columns, so the largest
                // value is 255 * 251 + 299 = 64304. High and low bytes mostly differ, so a sample
                // cut to 8 bits and widened again would not match.
                reinterpret_cast<uint16_t*>(image.scanLine(y))[x] = uint16_t(v * 251 + x);
                break;
            case QImage::Format_RGBX64:
                // The casts wrap on purpose-sized ranges: x = 66 gives 66000, stored as 464. Alpha
                // stays at 65535 because this layout is opaque.
                image.setPixelColor(x, y, QColor::fromRgba64(uint16_t(v * 257 + y), uint16_t(x * 1000),
                                                             uint16_t(y * 2000 + 3), 65535));
                break;
            case QImage::Format_ARGB32:
                // Alpha runs from 128 to 255, so no pixel becomes fully transparent and its colour
                // keeps its meaning; pixel (1, 0) gets 255 - 3 = 252.
                image.setPixel(x, y, qRgba(v, x * 5, y * 9, 255 - ((x * 3 + y * 11) & 127)));
                break;
            default:
                image.setPixel(x, y, qRgb(v, x * 5, y * 9));
                break;
            }
        }
    return CImgImage(image);
}

QByteArray Encode(const CImgImage& image, int32_t code, int quality = 80) {
    SImgEncodeRequest request;
    request.formatCode = code;
    request.quality = quality;
    QByteArray bytes;
    // A failure is reported with the format code, and the bytes are returned all the same.
    EXPECT_EQ(CImgSaver::EncodeToBytes(image, request, bytes), EImgStatus::Ok) << code;
    return bytes;
}

// TGA has no signature: its files are told by their extension.
CImgImage Decode(const QByteArray& bytes, int32_t code = Code::None) {
    const bool tga = code == Code::Tga || code == Code::TgaRle;
    CImgImage image;
    // Apart from TGA, the extension is left empty, so the loader has to recognise the format from
    // the content alone.
    EXPECT_EQ(CImgLoader::LoadBytes(bytes, tga ? "tga" : "", {}, image), EImgStatus::Ok);
    return image;
}

// Deep layouts compare at 16 bits a sample, the others as ARGB32.
void ExpectSamePixels(const CImgImage& got, const CImgImage& expected, const char* what) {
    // The sizes must agree before the row loop, which walks both images by the size of the first.
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(got.Width(), expected.Width()) << what;
    ASSERT_EQ(got.Height(), expected.Height()) << what;
    // The expected image picks the depth. If the decoded one lost its low bytes, widening it to 16
    // bits would not bring them back, and the rows would differ.
    const bool deep = expected.BitsPerPixel() == 16 || expected.BitsPerPixel() == 48;
    const QImage::Format common = deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    const QImage a = got.Pixels().convertToFormat(common);
    const QImage b = expected.Pixels().convertToFormat(common);
    for (int y = 0; y < a.height(); ++y)
        ASSERT_EQ(memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width() * a.depth() / 8)), 0)
            << what << " row " << y;
}

uint16_t U16At(const QByteArray& b, qsizetype at) {
    // The uchar casts keep bytes from 0x80 up from being sign-extended where char is signed. The
    // bytes 18 00 (hex) read as 24. The caller keeps at + 1 inside the array.
    return uint16_t(uchar(b[at]) | uchar(b[at + 1]) << 8);
}

uint32_t U32At(const QByteArray& b, qsizetype at) {
    // The upper half is widened to unsigned before the shift, so a set top bit cannot overflow an
    // int: 00 00 00 80 reads as 0x80000000.
    return U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16;
}

// The value of a SHORT tag of a little-endian TIFF's first directory; -1 when absent.
int TiffShortTag(const QByteArray& tiff, uint16_t tag) {
    if (tiff.size() < 8)
        return -1;
    // The eight header bytes end with the directory's offset, which is why shorter input is turned
    // away first.
    const uint32_t ifd = U32At(tiff, 4);
    // An offset outside the file gives a count of zero, so the loop is skipped and the result is
    // -1.
    const int count = qsizetype(ifd) + 2 <= tiff.size() ? U16At(tiff, ifd) : 0;
    // Entries take 12 bytes each after the two-byte count, and one that is cut off by the end of
    // the file stops the search. With the directory at 8, the first entry starts at 10 and its
    // value at 18.
    for (int i = 0; i < count && qsizetype(ifd) + 2 + (i + 1) * 12 <= tiff.size(); ++i) {
        const qsizetype entry = ifd + 2 + i * 12;
        if (U16At(tiff, entry) == tag)
            return U16At(tiff, entry + 8);
    }
    return -1;
}

// The sampling factors byte of the first component in the frame header.
int LumaSampling(const QByteArray& jpeg) {
    // Starts behind the two-byte start marker and takes the first frame header, baseline (C0) or
    // progressive (C2). Marker, length, precision, height, width and component count fill bytes 0
    // to 9, the component's id is byte 10 and its factors are byte 11.
    for (qsizetype i = 2; i + 11 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2))
            return uchar(jpeg[i + 11]);
    return -1;
}

bool HasMarker(const QByteArray& jpeg, uchar marker) {
    // Compressed scan data gives no false match, since JPEG puts a zero byte after an 0xFF data
    // byte there.
    return jpeg.contains(QByteArray("\xFF", 1) + char(marker));
}

QByteArray SrgbProfile() {
    // The temporary holder lives until the end of the whole expression, so the profile handle is
    // still valid while Save works on it.
    return CImgLcms::Save(ImgLcmsProfile(cmsCreate_sRGBProfile()).get());
}

const QImage::Format kGrey8 = QImage::Format_Grayscale8;
const QImage::Format kPalette8 = QImage::Format_Indexed8;
const QImage::Format kGrey16 = QImage::Format_Grayscale16;
// Three bytes a pixel with blue first in memory; Layout fills it through its default branch.
const QImage::Format kRgb24 = QImage::Format_BGR888;
const QImage::Format kArgb32 = QImage::Format_ARGB32;
// Takes four 16-bit samples a pixel in memory, the fourth being opaque filler.
const QImage::Format kRgb48 = QImage::Format_RGBX64;

} // namespace

TEST(ImgSaver, WrittenBytesNameTheFormatsVariant) {
    const CImgImage rgb = Layout(kRgb24);
    EXPECT_TRUE(HasMarker(Encode(rgb, Code::JpegBaseline), 0xC0));
    EXPECT_FALSE(HasMarker(Encode(rgb, Code::JpegBaseline), 0xC2));
    EXPECT_TRUE(HasMarker(Encode(rgb, Code::JpegProgressive), 0xC2));
    // Chroma goes from halved to full between qualities 89 and 90. The byte holds the horizontal
    // factor in its high half and the vertical one in its low half, so 0x22 means two by two.
    EXPECT_EQ(LumaSampling(Encode(rgb, Code::JpegBaseline, 89)), 0x22);  // 4:2:0
    EXPECT_EQ(LumaSampling(Encode(rgb, Code::JpegBaseline, 90)), 0x11);  // 4:4:4

    // The 8-byte signature, chunk length, chunk type, width and height put the bit depth at byte
    // 24; colour type, compression and filter follow, and the interlace method is byte 28.
    EXPECT_EQ(Encode(rgb, Code::Png).at(28), 0);          // IHDR interlace method
    EXPECT_EQ(Encode(rgb, Code::PngInterlaced).at(28), 1);
    EXPECT_EQ(Encode(Layout(kRgb48), Code::PngInterlaced).at(28), 1);
    EXPECT_EQ(Encode(Layout(kRgb48), Code::Png).at(24), 16);  // IHDR bit depth

    struct TiffCase { int32_t code; int compression; };
    for (const TiffCase c : {TiffCase{Code::TiffNone, 1}, TiffCase{Code::TiffRle, 32773},
                             TiffCase{Code::TiffLzw, 5}, TiffCase{Code::TiffZip, 8}})
        for (QImage::Format f : {kPalette8, kGrey8, kRgb24, kArgb32}) {
            const QByteArray tiff = Encode(Layout(f), c.code);
            // Tag 259 is the compression scheme and tag 262 the photometric interpretation, both
            // stored as SHORT values.
            EXPECT_EQ(TiffShortTag(tiff, 259), c.compression) << c.code;
            // 3 is a palette, 1 is grey with zero as black and 2 is RGB. The ARGB layout is RGB as
            // well, its alpha being an extra sample.
            const int photometric = f == kPalette8 ? 3 : f == kGrey8 ? 1 : 2;
            EXPECT_EQ(TiffShortTag(tiff, 262), photometric) << c.code;
        }

    // Header, screen descriptor, global table of 256 colours, then the image descriptor.
    const QByteArray gif = Encode(Layout(kPalette8), Code::GifInterlaced);
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    // The sum is 781, and the separator there proves that no other block comes first. It is an
    // ASSERT because the flag offsets below build on it.
    ASSERT_EQ(gif.at(6 + 7 + 768), ',');
    // One separator byte and four two-byte fields come before the packed flags at byte 9, where
    // 0x40 marks interlacing.
    EXPECT_TRUE(gif.at(6 + 7 + 768 + 9) & 0x40);
    EXPECT_FALSE(Encode(Layout(kPalette8), Code::Gif).at(6 + 7 + 768 + 9) & 0x40);

    struct TgaCase { QImage::Format format; int32_t code; int type; };
    // Byte 2 is the image type: 1 palette, 2 true colour, 3 grey, with 8 added for the run-length
    // form.
    for (const TgaCase c : {TgaCase{kPalette8, Code::TgaRle, 9}, TgaCase{kPalette8, Code::Tga, 1},
                            TgaCase{kRgb24, Code::TgaRle, 10}, TgaCase{kRgb24, Code::Tga, 2},
                            TgaCase{kGrey8, Code::TgaRle, 11}, TgaCase{kGrey8, Code::Tga, 3}})
        EXPECT_EQ(Encode(Layout(c.format), c.code).at(2), c.type) << c.code;

    const QByteArray bmp = Encode(rgb, Code::Bmp);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(U16At(bmp, 28), 24);
    // The height is signed, and a negative one, meaning top-down rows, would read here as
    // 0x80000000 or more.
    EXPECT_LT(U32At(bmp, 22), 0x80000000u);  // bottom-up

    // The explicit length of 6 keeps the zero byte of the big-endian version number in the
    // comparison.
    for (QImage::Format f : {kGrey8, kPalette8, kRgb24})
        EXPECT_TRUE(Encode(Layout(f), Code::Psd).startsWith(QByteArray("8BPS\0\1", 6)));

    const QByteArray webp = Encode(rgb, Code::WebP);
    EXPECT_TRUE(webp.startsWith("RIFF"));
    EXPECT_EQ(webp.mid(8, 8), "WEBPVP8 ");  // lossy, no metadata: the simple form
}

TEST(ImgSaver, LosslessFormatsReadBackPixelEqualWithTheirCode) {
    // The loaded code is listed apart from the written one because an interlaced PNG comes back as
    // plain Png, while the other entries return their own code.
    struct Case { int32_t code; int32_t loadedCode; std::vector<QImage::Format> formats; };
    const std::vector<QImage::Format> all{kGrey8, kPalette8, kGrey16, kRgb24, kArgb32, kRgb48};
    const Case cases[] = {
        {Code::Png, Code::Png, all},
        {Code::PngInterlaced, Code::Png, all},
        {Code::TiffNone, Code::TiffNone, all},
        {Code::TiffRle, Code::TiffRle, all},
        {Code::TiffLzw, Code::TiffLzw, all},
        {Code::TiffZip, Code::TiffZip, all},
        {Code::Gif, Code::Gif, {kGrey8, kPalette8}},
        {Code::GifInterlaced, Code::GifInterlaced, {kGrey8, kPalette8}},
        {Code::Tga, Code::Tga, {kGrey8, kPalette8, kRgb24, kArgb32}},
        {Code::TgaRle, Code::TgaRle, {kGrey8, kPalette8, kRgb24, kArgb32}},
        {Code::Bmp, Code::Bmp, {kRgb24}},
        {Code::Psd, Code::Psd, {kGrey8, kPalette8, kRgb24}},
    };
    for (const Case& c : cases)
        for (QImage::Format f : c.formats) {
            // Sizes that end interlace passes, strips and run-length packets unevenly.
            for (QSize size : {QSize(37, 23), QSize(1, 1), QSize(300, 3)}) {
                const CImgImage source = Layout(f, size.width(), size.height());
                const std::string what = std::to_string(c.code) + "/" + std::to_string(int(f)) +
                                         " " + std::to_string(size.width());
                // The code goes to Decode too, since TGA needs its extension to be recognised.
                const CImgImage back = Decode(Encode(source, c.code), c.code);
                ExpectSamePixels(back, source, what.c_str());
                // The pixel comparison converts both sides to a common format, so a changed depth,
                // such as grey returned as RGB, is caught only here.
                EXPECT_EQ(back.BitsPerPixel(), source.BitsPerPixel()) << what;
                EXPECT_EQ(back.Facts().libraryFormat, c.loadedCode) << what;
            }
        }
}

TEST(ImgSaver, RunLengthRowsOfEqualAndChangingPixels) {
    // Long runs, runs of two, single pixels and a run past the 128-pixel packet limit.
    QImage image(300, 2, kRgb24);
    for (int x = 0; x < 300; ++x) {
        // Row 0 holds 200 equal pixels, which need at least two packets (128 + 72), then pairs
        // from 100, 100 up to 124, 124, then single values. In row 1 no pixel equals its
        // neighbour.
        const int v = x < 200 ? 9 : x < 250 ? x / 2 : x;
        image.setPixel(x, 0, qRgb(v, v, v));
        image.setPixel(x, 1, qRgb(x, 255 - x, 0));
    }
    const CImgImage source(image);
    for (int32_t code : {Code::TgaRle, Code::TiffRle, Code::Psd})
        ExpectSamePixels(Decode(Encode(source, code), code), source, "runs");
}

TEST(ImgSaver, SmoothJpegAtQuality90KeepsForty_dB) {
    QImage image(256, 192, kRgb24);
    // No channel wraps: the largest values are 255, 221 and 223. The image therefore has no sharp
    // edge that would cost JPEG quality.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y + 30, (x + y) / 2));
    const CImgImage source(image);
    for (int32_t code : {Code::JpegBaseline, Code::JpegProgressive}) {
        const CImgImage back = Decode(Encode(source, code, 90));
        ASSERT_EQ(back.Facts().libraryFormat, code);
        const QImage got = back.Pixels().convertToFormat(kRgb24);
        double squares = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() * 3; ++x) {
                // Both images have the same three-byte layout, so equal offsets hold the same
                // channel.
                const double d = double(got.constScanLine(y)[x]) - image.constScanLine(y)[x];
                squares += d * d;
            }
        const double mse = squares / (image.width() * image.height() * 3.0);
        // Peak signal-to-noise ratio: 40 dB allows a mean squared error of about 6.5. The floor of
        // 1e-9 avoids a division by zero when the images are identical.
        EXPECT_GE(10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9)), 40.0) << code;
    }
}

TEST(ImgSaver, DepthsTheFileTypeCannotCarryAreRefused) {
    struct Case { int32_t code; QImage::Format format; };
    // Layout's palette is coloured, which is why JPEG refuses it here and accepts the grey palette
    // further down.
    for (const Case c : {Case{Code::JpegBaseline, kArgb32}, Case{Code::JpegBaseline, kPalette8},
                         Case{Code::JpegProgressive, kRgb48}, Case{Code::Gif, kRgb24},
                         Case{Code::Bmp, kGrey8}, Case{Code::Bmp, kArgb32}, Case{Code::Tga, kRgb48},
                         Case{Code::Psd, kArgb32}, Case{Code::WebP, kGrey8}}) {
        QByteArray bytes;
        SImgEncodeRequest request;
        request.formatCode = c.code;
        EXPECT_EQ(CImgSaver::EncodeToBytes(Layout(c.format), request, bytes),
                  EImgStatus::DepthNotWritable) << c.code << " " << int(c.format);
    }
    EXPECT_EQ(CImgSaver::Check(Layout(kRgb24), 99), EImgStatus::UnknownFormat);
    // An empty image is refused even for a known format, with a status of its own.
    EXPECT_EQ(CImgSaver::Check(CImgImage(), Code::Png), EImgStatus::Unsupported);
    // A grey palette is grey: JPEG takes it as one component.
    QImage greyPalette(8, 8, kPalette8);
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys.append(qRgb(i, i, i));
    greyPalette.setColorTable(greys);
    greyPalette.fill(77);
    const CImgImage back = Decode(Encode(CImgImage(greyPalette), Code::JpegBaseline));
    EXPECT_TRUE(back.IsGrey());
    // The tolerance of 1 leaves room for JPEG rounding.
    EXPECT_NEAR(qRed(back.Pixels().pixel(3, 3)), 77, 1);
}

TEST(ImgSaver, MetadataBlocksAreWrittenBack) {
    CImgImage image = Layout(kRgb24);
    // A reference into the image, so the fields set below are the ones the encoder sees.
    SImgFileFacts& facts = image.Facts();
    facts.exif = fixtures::MakeExif(1);
    facts.xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    // One IPTC dataset: marker 1C, record 2, dataset 5, a two-byte length of 5, then the text, ten
    // bytes in all. The length is passed because the data contains a zero byte.
    facts.iptc = QByteArray("\x1C\x02\x05\x00\x05Title", 10);
    facts.icc = SrgbProfile();
    // The two resolutions differ so that swapped axes would be noticed.
    facts.dpiX = 300;
    facts.dpiY = 150;
    struct Case { int32_t code; bool iptc; bool exif; };
    // PNG and WebP are expected to come back without the IPTC block, the others with it unchanged.
    for (const Case c : {Case{Code::JpegBaseline, true, true}, Case{Code::Png, false, true},
                         Case{Code::TiffLzw, true, true}, Case{Code::WebP, false, true},
                         Case{Code::Psd, true, true}})
        for (bool icc : {true, false}) {
            SImgEncodeRequest request;
            request.formatCode = c.code;
            request.writeIcc = icc;
            QByteArray bytes;
            ASSERT_EQ(CImgSaver::EncodeToBytes(image, request, bytes), EImgStatus::Ok);
            // Full decodes and the header-only reads of file queries find them alike.
            SImgDecodeRequest factsOnly;
            factsOnly.factsOnly = true;
            CImgImage header;
            ASSERT_EQ(CImgLoader::LoadBytes(bytes, "", factsOnly, header), EImgStatus::Ok);
            // The braced list holds copies of both facts, so they stay valid after the decoded
            // image is gone.
            for (const SImgFileFacts& back : {Decode(bytes).Facts(), header.Facts()}) {
                EXPECT_EQ(back.xmp, facts.xmp) << c.code;
                EXPECT_EQ(back.iptc, c.iptc ? facts.iptc : QByteArray()) << c.code;
                // A TIFF's block is its descriptive tags, resolution among them.
                if (c.code == Code::TiffLzw)
                    EXPECT_EQ(CImgExifBlock(back.exif).Tags(EImgExifIfd::Main),
                              (std::vector<uint16_t>{0x0112, 0x011A, 0x011B, 0x0128}));
                else
                    EXPECT_EQ(back.exif, c.exif ? facts.exif : QByteArray()) << c.code;
                // With writeIcc off the profile must be missing from the file, although the image
                // still carries one.
                EXPECT_EQ(back.icc, icc ? facts.icc : QByteArray()) << c.code;
            }
            const SImgFileFacts back = header.Facts();
            if (c.code != Code::WebP) {
                EXPECT_EQ(back.dpiX, 300) << c.code;
                EXPECT_EQ(back.dpiY, 150) << c.code;
            }
        }
}

// A TIFF keeps its EXIF through a save: the descriptive tags in its own directory, the
// EXIF and GPS directories linked from it. The core and Exiv2 read back the same values
// (rationals as libtiff writes them: equal in value).
TEST(ImgSaver, TiffKeepsItsExifAndGpsDirectories) {
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = "Maker";
    data["Exif.Image.Model"] = "Model 7";
    data["Exif.Image.DateTime"] = "2024:02:29 12:34:56";
    data["Exif.Image.Orientation"] = uint16_t(1);
    data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    data["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    data["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    data["Exif.Photo.DateTimeOriginal"] = "2023:03:01 00:00:01";
    // Matches the default width of Layout.
    data["Exif.Photo.PixelXDimension"] = uint32_t(37);
    data["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 3);
    Exiv2::ExifKey version("Exif.Photo.ExifVersion");
    Exiv2::Value::AutoPtr bytes = Exiv2::Value::create(Exiv2::undefined);
    // The numbers are the character codes of 0231; the value is built by hand to give it the
    // undefined type.
    bytes->read("48 50 51 49");
    data.add(version, bytes.get());
    data["Exif.GPSInfo.GPSVersionID"] = "2 2 0 0";
    data["Exif.GPSInfo.GPSLatitudeRef"] = "S";
    Exiv2::Value::AutoPtr latitude = Exiv2::Value::create(Exiv2::unsignedRational);
    // Degrees, minutes and seconds: 48 + 30/60 + 36/3600 = 48.51, south by the reference tag
    // above.
    latitude->read("48/1 30/1 36/1");
    data.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"), latitude.get());
    data["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(10001, 2);

    CImgImage image = Layout(kRgb24);
    image.Facts().exif = CImgExiv2::EncodeExif(data, Exiv2::littleEndian);
    for (int32_t code : {Code::TiffNone, Code::TiffLzw}) {
        const QByteArray tiff = Encode(image, code);
        EXPECT_EQ(Decode(tiff).Pixels(), image.Pixels());
        // Two independent readings: the block the loader extracted, and below it the TIFF opened
        // by Exiv2 itself.
        const Exiv2::ExifData core = CImgExiv2::DecodeExif(Decode(tiff).Facts().exif);
        const CImgExiv2::ImagePtr file = CImgExiv2::Open(tiff);
        // Refers into the opened file, which has to stay alive through the loop.
        const Exiv2::ExifData& read = file->exifData();
        for (const Exiv2::ExifData* back : {&core, &read}) {
            // Walks the tags put in, so further ones that a TIFF directory needs, such as its size
            // and strips, do not matter.
            for (const Exiv2::Exifdatum& datum : data) {
                SCOPED_TRACE(datum.key());
                const auto found = back->findKey(Exiv2::ExifKey(datum.key()));
                ASSERT_NE(found, back->end());
                if (datum.typeId() == Exiv2::unsignedRational || datum.typeId() == Exiv2::signedRational) {
                    ASSERT_EQ(found->count(), datum.count());
                    for (long i = 0; i < datum.count(); ++i)
                        EXPECT_NEAR(found->toFloat(i), datum.toFloat(i), 1e-6);
                } else {
                    EXPECT_EQ(found->toString(), datum.toString());
                }
            }
        }
        // Read and saved again, the file keeps the same EXIF.
        EXPECT_EQ(Decode(Encode(Decode(tiff), code)).Facts().exif, Decode(tiff).Facts().exif);
    }
}

TEST(ImgSaver, OrientationIsOneOnlyWhenThePixelsWereTurned) {
    CImgImage image = Layout(kRgb24);
    image.Facts().exif = fixtures::MakeExif(6);
    for (bool turned : {false, true}) {
        // Only the flag changes, not the pixels. Orientation 6 asks a viewer to turn the image, so
        // once the turn is marked as done the file must say 1, or the image would be turned twice.
        image.Facts().orientationApplied = turned;
        const QByteArray exif = Decode(Encode(image, Code::JpegBaseline)).Facts().exif;
        EXPECT_EQ(exif, turned ? fixtures::MakeExif(1) : fixtures::MakeExif(6));
    }
}

TEST(ImgSaver, FailingWritesAndAbortsEndEverySave) {
    const std::pair<int32_t, QImage::Format> cases[] = {
        {Code::JpegBaseline, kRgb24}, {Code::JpegProgressive, kRgb24}, {Code::Png, kRgb24},
        {Code::PngInterlaced, kRgb48}, {Code::TiffLzw, kArgb32}, {Code::GifInterlaced, kPalette8},
        {Code::TgaRle, kRgb24}, {Code::Bmp, kRgb24}, {Code::Psd, kRgb24}, {Code::WebP, kRgb24}};
    for (const auto& [code, format] : cases) {
        // Large enough that encoders write more than one gathered buffer.
        const CImgImage image = Layout(format, 1200, 1000);
        // The first limit refuses the first chunk that holds data, the second fails after 1 MiB
        // has been accepted.
        for (qsizetype failAt : {qsizetype(0), qsizetype(1) << 20}) {
            SImgEncodeRequest request;
            request.formatCode = code;
            qsizetype written = 0;
            const EImgStatus status = CImgSaver::Encode(image, request, [&](QByteArrayView chunk) {
                written += chunk.size();
                // The total keeps growing after a refusal, so any later call is refused too.
                return written <= failAt;
            });
            // A file that fits in the first buffer never meets the failure at 1 MiB.
            if (failAt == 0 || written > failAt) {
                EXPECT_EQ(status, EImgStatus::WriteFailed) << code << " at " << failAt;
            }
        }
        // The encoder gets a pointer to this flag, so it has to outlive the save.
        std::atomic<bool> abort{false};
        std::vector<int> percents;
        SImgEncodeRequest request;
        request.formatCode = code;
        request.abort = &abort;
        request.progress = [&](int percent) {
            percents.push_back(percent);
            // Raised from inside the progress callback, so the save is stopped while under way, at
            // the first report of 10 percent or more.
            abort = percent >= 10;
        };
        QByteArray bytes;
        EXPECT_EQ(CImgSaver::EncodeToBytes(image, request, bytes), EImgStatus::Aborted) << code;
        // An aborted save leaves no partial output behind.
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_LT(percents.back(), 100) << code;
    }
}

TEST(ImgSaver, ProgressRisesInWholePercentsToHundred) {
    std::vector<int> percents;
    SImgEncodeRequest request;
    request.formatCode = Code::Png;
    request.progress = [&](int percent) { percents.push_back(percent); };
    QByteArray bytes;
    // With 400 rows there are more rows than percents, so repeated values have to be held back.
    ASSERT_EQ(CImgSaver::EncodeToBytes(Layout(kRgb24, 50, 400), request, bytes), EImgStatus::Ok);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // Looks for a neighbouring pair that does not rise; a sequence like 3, 3 would be found, and
    // reaching the end means strictly rising.
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end(),
                                 [](int a, int b) { return b <= a; }), percents.end());
}
