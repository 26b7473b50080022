/*
 * Saves small images with CTQImgEngine::SaveImage and checks what reaches the disk: header fields,
 * page order, pixels and, after a refused save, the old bytes. Info builds the save record and the
 * fixture's Save stores the image in the test's folder, checks the code and returns the path.
 * Small readers then look at the raw bytes or use libtiff, so the file type is judged without the
 * engine, while Loaded takes the file back through the engine to compare pixels. Saves under the
 * same name act on the same file, and the page tests build on that, so their order matters.
 */
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdlib>
#include <sys/stat.h>
#include <tuple>
#include <tiffio.h>

namespace {

using tqimgtest::ProfileTest;

// 192 colours, so the palette of an 8-bit save holds every one of them.
QImage FewColours(int width = 16, int height = 12) {
    QImage image(width, height, QImage::Format_RGB888);
    // Blue adds no colours: 16 and 12 are multiples of 4, so (x + y) % 4 follows from x % 16 and y
    // % 12. That leaves 16 x 12 = 192 combinations at any larger size too, with 240 as the highest
    // channel value.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x % 16) * 16, (y % 12) * 20, ((x + y) % 4) * 60));
    return image;
}

// Tests that need another page action, page or quality change those fields afterwards; for the
// action they set SaveFlags again as 0x13000 combined with it.
CTQImgEngine::SSaveFileInfo Info(int32_t kitFormat, int bits, int passes = 0, uint32_t kitFlags = 0) {
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = kitFormat;
    info.BitsPerPixel = bits;
    info.SaveFlags = 0x13001;
    info.QualityFactor = 60;
    info.SaveOptions.Passes = passes;
    info.SaveOptions.Flags = kitFlags;
    return info;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that index
// fixed positions check for that first.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Loaded(const QString& path) {
    CTQImgEngine engine;
    LBitmap bitmap;
    STQImgFileInfo info;
    int pages = 0;
    // A failed load gives a null image. Its size differs from any real image, so MaxDifference
    // answers 256 and the comparison fails instead of reading pixels.
    if (engine.LoadImageForProcessing(path, bitmap, info, pages, nullptr, 0, false) != 10001)
        return QImage();
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

// The largest difference in a single channel, with alpha left out: (10, 20, 30) against (12, 20,
// 25) gives 5. Images of different sizes give 256, above any possible channel difference and so
// above every tolerance.
int MaxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

struct STiffFacts {
    uint16_t compression = 0, photometric = 0, samples = 0;
};

// Reads the first page only. A file that does not open, or a tag that is absent, leaves zeros,
// which match none of the values the tests expect.
STiffFacts TiffFacts(const QString& path) {
    STiffFacts facts;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return facts;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &facts.compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &facts.photometric);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &facts.samples);
    TIFFClose(tif);
    return facts;
}

// The widths of the TIFF's pages in their order.
std::vector<uint32_t> PageWidths(const QString& path) {
    std::vector<uint32_t> widths;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return widths;
    // TIFFOpen has already read the first directory, so the loop body runs before the first step.
    // TIFFReadDirectory returns 0 at the end and also on an error, so a broken chain shows up as
    // too few widths.
    do {
        uint32_t width = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        widths.push_back(width);
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return widths;
}

// The start-of-frame marker of a JPEG (0xC0 baseline, 0xC2 progressive) and its
// quantisation segments, walking the segments before the scan.
struct SJpegFacts {
    int sof = 0;
    QByteArray tables;
};

SJpegFacts JpegFacts(const QByteArray& bytes) {
    SJpegFacts facts;
    // Starts at 2 to pass the start-of-image marker. The bound keeps the marker and its length
    // readable, so empty or cut data ends the walk with the facts found so far.
    for (qsizetype at = 2; at + 4 <= bytes.size();) {
        const uchar marker = uchar(bytes[at + 1]);
        const int length = qFromBigEndian<uint16_t>(bytes.constData() + at + 2);
        if (marker == 0xDB)
            facts.tables += bytes.mid(at + 4, length - 2);
        if (marker == 0xC0 || marker == 0xC2)
            facts.sof = marker;
        // Entropy-coded data follows the scan header and has no segment lengths to step by.
        if (marker == 0xDA)
            break;
        // The length counts its own two bytes but not the marker. A table segment of length 67 has
        // 65 bytes of payload from at + 4, and the next marker is 69 bytes on.
        at += 2 + length;
    }
    return facts;
}

// The interlace bit of a GIF's first image descriptor.
bool GifInterlaced(const QByteArray& bytes) {
    // The 6-byte signature and the 7-byte screen descriptor. When bit 0x80 of byte 10 is set, a
    // global palette follows: low bits of 7 mean 2 << 7 = 256 entries of 3 bytes, so the blocks
    // begin at 13 + 768 = 781.
    qsizetype at = 13;
    if (uchar(bytes[10]) & 0x80)
        at += 3 * (qsizetype(2) << (uchar(bytes[10]) & 7));
    // Extensions may come before the image. Each is an introducer and a label, then sub-blocks
    // that start with their own length, then a zero byte, which the last increment passes.
    while (at < bytes.size() && bytes[at] == 0x21) {
        at += 2;
        while (at < bytes.size() && bytes[at] != 0)
            at += uchar(bytes[at]) + 1;
        ++at;
    }
    // The packed flags come after the separator byte and four 2-byte fields, at offset 9; 0x40 is
    // the interlace bit.
    return at + 9 < bytes.size() && bytes[at] == 0x2C && (uchar(bytes[at + 9]) & 0x40);
}

class TQImgSaveTest : public ProfileTest {
protected:
    QString Save(const QImage& image, const CTQImgEngine::SSaveFileInfo& info, const char16_t* name,
                 uint32_t expected = 10001) {
        LBitmap bitmap;
        EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
        const QString path = m_folder.Path(name);
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. The path comes back even after a wrong code, so callers must check
        // the file themselves.
        EXPECT_EQ(CTQImgEngine::SaveImage(bitmap, path, info), expected) << QString::fromUtf16(name).toStdString();
        return path;
    }
};

TEST_F(TQImgSaveTest, EveryKitFormatWritesItsFileType) {
    using Check = void (*)(const QString& path, const QByteArray& bytes);
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    struct SCase {
        const char16_t* name;
        int32_t kitFormat;
        int bits;
        int passes;
        uint32_t kitFlags;
        int tolerance;  // of the pixels read back; -1: not compared
        Check check;
    };
    // TIFF compression 1 is none, 5 LZW and 32773 PackBits; photometric 3 is a palette. PNG keeps
    // its colour type in byte 25, 2 for true colour and 3 for palette. TGA keeps its image type in
    // byte 2, where run-length coding adds 8: 2 becomes 10 and 1 becomes 9. BMP keeps its bits per
    // pixel at byte 28.
    const SCase cases[] = {
        {u"std.jpg", 10, 24, 0, 0, -1, [](const QString&, const QByteArray& b) { EXPECT_EQ(JpegFacts(b).sof, 0xC0); }},
        {u"prog.jpg", 10, 24, -1, 0, -1, [](const QString&, const QByteArray& b) { EXPECT_EQ(JpegFacts(b).sof, 0xC2); }},
        {u"plain.tif", 3, 24, 0, 0, 0, [](const QString& p, const QByteArray&) { EXPECT_EQ(TiffFacts(p).compression, 1); }},
        {u"lzw.tif", 17, 24, 0, 0, 0, [](const QString& p, const QByteArray&) { EXPECT_EQ(TiffFacts(p).compression, 5); }},
        {u"rle.tif", 87, 24, 0, 0, 0, [](const QString& p, const QByteArray&) { EXPECT_EQ(TiffFacts(p).compression, 32773); }},
        {u"plain8.tif", 3, 8, 0, 0, 0, [](const QString& p, const QByteArray&) { EXPECT_EQ(TiffFacts(p).photometric, 3); }},
        {u"plain32.tif", 17, 32, 0, 0, 0, [](const QString& p, const QByteArray&) { EXPECT_EQ(TiffFacts(p).samples, 4); }},
        {u"cmyk.tif", 85, 24, 0, 0, 1, [](const QString& p, const QByteArray&) {
             // Photometric 5 is separated ink, that is CMYK. These rows allow a difference of 1
             // per channel, since the colours go to ink values and back.
             EXPECT_EQ(TiffFacts(p).photometric, 5);
             EXPECT_EQ(TiffFacts(p).compression, 1); }},
        {u"cmyklzw.tif", 86, 32, 0, 0, 1, [](const QString& p, const QByteArray&) {
             EXPECT_EQ(TiffFacts(p).photometric, 5);
             EXPECT_EQ(TiffFacts(p).compression, 5); }},
        {u"cmykrle.tif", 88, 24, 0, 0, 1, [](const QString& p, const QByteArray&) {
             EXPECT_EQ(TiffFacts(p).samples, 4);
             EXPECT_EQ(TiffFacts(p).compression, 32773); }},
        {u"inter.gif", 2, 8, 0, 0x10, 0, [](const QString&, const QByteArray& b) { EXPECT_TRUE(GifInterlaced(b)); }},
        {u"plain.gif", 2, 8, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_FALSE(GifInterlaced(b)); }},
        {u"24.png", 75, 24, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[25], 2); }},
        {u"8.png", 75, 8, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[25], 3); }},
        {u"24.psd", 76, 24, 0, 0, 0, [](const QString&, const QByteArray& b) {
             // Byte 25 is the low byte of the big-endian colour mode: 3 is RGB here, 2 is indexed
             // in the 8-bit row below.
             EXPECT_TRUE(b.startsWith("8BPS"));
             EXPECT_EQ(b[25], 3); }},
        {u"8.psd", 76, 8, 0, 0, 0, [](const QString&, const QByteArray& b) {
             EXPECT_TRUE(b.startsWith("8BPS"));
             EXPECT_EQ(b[25], 2); }},
        {u"24.tga", 4, 24, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[2], 2); }},
        {u"24rle.tga", 262, 24, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[2], 10); }},
        {u"8.tga", 4, 8, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[2], 1); }},
        {u"8rle.tga", 262, 8, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[2], 9); }},
        {u"24.bmp", 6, 24, 0, 0, 0, [](const QString&, const QByteArray& b) { EXPECT_EQ(b[28], 24); }},
    };
    const QImage image = FewColours();
    for (const SCase& c : cases) {
        const std::string what = QString::fromUtf16(c.name).toStdString();
        SCOPED_TRACE(what);
        const QString path = Save(image, Info(c.kitFormat, c.bits, c.passes, c.kitFlags), c.name);
        const QByteArray bytes = Bytes(path);
        // Must stop the test before the check runs, because the checks index fixed bytes such as
        // b[28].
        ASSERT_FALSE(bytes.isEmpty());
        c.check(path, bytes);
        if (c.tolerance >= 0) {
            EXPECT_LE(MaxDifference(Loaded(path), image.convertToFormat(QImage::Format_RGB32)), c.tolerance);
        }
    }
    // Formats the engine does not write, and nothing to write.
    Save(image, Info(5, 24), u"other.pcx", 10008);
    EXPECT_FALSE(QFile::exists(m_folder.Path(u"other.pcx")));
    // Saved directly, because the Save helper always gives its bitmap an image first.
    LBitmap empty;
    EXPECT_EQ(CTQImgEngine::SaveImage(empty, m_folder.Path(u"empty.bmp"), Info(6, 24)), 18002u);
}

// The kit's factor 60 is libjpeg's quality 77; 0 is 100.
TEST_F(TQImgSaveTest, JpegQualityFollowsTheKitFactor) {
    const QImage image = fixtures::Pattern(32, 32);
    for (const auto& [factor, quality] : {std::pair{60, 77}, std::pair{0, 100}, std::pair{255, 1}}) {
        CTQImgEngine::SSaveFileInfo info = Info(10, 24);
        info.QualityFactor = factor;
        const QString path = Save(image, info, u"q.jpg");
        fixtures::SJpegOptions options;
        options.quality = quality;
        // A JPEG does not store its quality, only the quantisation tables scaled by it. Equal
        // tables to a fixture made at the expected quality therefore prove the mapping.
        EXPECT_EQ(JpegFacts(Bytes(path)).tables, JpegFacts(fixtures::MakeJpeg(image, options)).tables)
            << factor;
    }
}

TEST_F(TQImgSaveTest, PagesLandWhereAsked) {
    // Pages told apart by their widths.
    const auto page = [](int width) { return tqimgtest::Solid(width, 4, qRgb(width * 10, 40, 90)); };
    struct SCase {
        const char* what;
        uint32_t action;
        int32_t page;
        std::vector<uint32_t> widths;
    };
    // Pages count from 1. An insert beyond the last page appends, and an overwrite drops all old
    // pages even though a page is named.
    const SCase cases[] = {
        {"append", CTQImgEngine::SaveAppend, 0, {11, 12, 13, 20}},
        {"replace 2", CTQImgEngine::SaveReplacePage, 2, {11, 20, 13}},
        {"insert before 1", CTQImgEngine::SaveInsertPage, 1, {20, 11, 12, 13}},
        {"insert beyond the count", CTQImgEngine::SaveInsertPage, 9, {11, 12, 13, 20}},
        {"replace the last", CTQImgEngine::SaveReplacePage, 3, {11, 12, 20}},
        {"overwrite", CTQImgEngine::SaveOverwrite, 2, {20}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags Info sets start the file afresh, so the pages left by the previous case are
        // gone; the width check before the action confirms it.
        CTQImgEngine::SSaveFileInfo info = Info(17, 24);
        const QString path = Save(page(11), info, u"pages.tif");
        info.SaveFlags = 0x13000 | CTQImgEngine::SaveAppend;
        Save(page(12), info, u"pages.tif");
        Save(page(13), info, u"pages.tif");
        ASSERT_EQ(PageWidths(path), (std::vector<uint32_t>{11, 12, 13}));
        info.SaveFlags = 0x13000 | c.action;
        info.Page = c.page;
        Save(page(20), info, u"pages.tif");
        EXPECT_EQ(PageWidths(path), c.widths);
        // The load returns the first page, so this also shows that the page now in front kept its
        // pixels.
        EXPECT_EQ(Loaded(path), page(c.widths.front()).convertToFormat(QImage::Format_RGB32));
    }
    // Pages mean nothing to other types: the file is replaced.
    CTQImgEngine::SSaveFileInfo info = Info(6, 24);
    Save(page(11), info, u"one.bmp");
    info.SaveFlags = 0x13000 | CTQImgEngine::SaveAppend;
    const QString bmp = Save(page(12), info, u"one.bmp");
    EXPECT_EQ(Loaded(bmp).width(), 12);
}

TEST_F(TQImgSaveTest, AFailingWriteLeavesTheOldFile) {
    for (const uint32_t action : {uint32_t(CTQImgEngine::SaveOverwrite), uint32_t(CTQImgEngine::SaveAppend)}) {
        // A folder of its own, so the listing below sees nothing but this file and whatever the
        // save leaves beside it.
        const QDir folder(m_folder.Path(u"locked"));
        ASSERT_TRUE(folder.mkpath(u"."_qs));
        const QString path = folder.filePath(u"old.tif"_qs);
        LBitmap bitmap;
        ASSERT_EQ(bitmap.SetImage(FewColours()), LBase::Success);
        ASSERT_EQ(CTQImgEngine::SaveImage(bitmap, path, Info(3, 24)), 10001u);
        const QByteArray old = Bytes(path);
        // Takes write permission from the file but not from its folder. A save that simply renamed
        // a new file over the old one would succeed here and fail the test.
        ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0444), 0);
        CTQImgEngine::SSaveFileInfo info = Info(17, 24);
        info.SaveFlags = 0x13000 | action;
        EXPECT_NE(CTQImgEngine::SaveImage(bitmap, path, info), 10001u) << action;
        EXPECT_EQ(Bytes(path), old);
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{u"old.tif"_qs});
        // The next action saves to the same path first, which needs the read-only file out of the
        // way.
        chmod(path.toLocal8Bit().constData(), 0644);
        QFile::remove(path);
    }
}

} // namespace

namespace {

// Pixels of every page of a TIFF as libtiff reads them.
std::vector<QImage> TiffPages(const QString& path) {
    std::vector<QImage> pages;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return pages;
    do {
        uint32_t width = 0, height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        // libtiff packs red in the lowest byte, which on a little-endian machine is the byte order
        // of RGBA8888. Four bytes per pixel leave no row padding, so libtiff can fill the buffer
        // in one piece.
        QImage image(int(width), int(height), QImage::Format_RGBA8888);
        // Rows are asked for from the top, as QImage keeps them. A page that cannot be read stays
        // in the list as a null image, so the page count still holds.
        if (!TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                       ORIENTATION_TOPLEFT, 0))
            image = QImage();
        pages.push_back(image.convertToFormat(QImage::Format_RGB32));
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

} // namespace

// A page goes into a big-endian file in that file's byte order.
TEST_F(TQImgSaveTest, PagesGoIntoBigEndianFiles) {
    // Width 20 tells the added pages from the original ones of 11 and 12.
    const QImage added = fixtures::Pattern(20, 6);
    // Plain, LZW and CMYK pages in turn: inserted before the first, the last comes first.
    for (const auto& [action, page, first, cmykAt] : {std::tuple{CTQImgEngine::SaveAppend, 0, 11, 2},
                                                      std::tuple{CTQImgEngine::SaveInsertPage, 1, 20, 0}}) {
        const QString path = m_folder.Path(u"big.tif");
        tqimgtest::WriteBigEndianTiff(path, {11, 12});
        // Inserting before page 1 each time reverses the order: the widths become 20, 20, 20, 11,
        // 12 with the CMYK page in front. Appending keeps the order, so CMYK is the third added
        // page, index 2.
        for (const int32_t kit : {3, 17, 88}) {
            CTQImgEngine::SSaveFileInfo info = Info(kit, 24);
            info.SaveFlags = 0x13000 | action;
            info.Page = page;
            Save(added, info, u"big.tif");
        }
        EXPECT_TRUE(Bytes(path).startsWith("MM"));
        const std::vector<QImage> pages = TiffPages(path);
        ASSERT_EQ(pages.size(), 5u) << action;
        EXPECT_EQ(pages.front().width(), first) << action;
        const QImage expected = added.convertToFormat(QImage::Format_RGB32);
        int at = 0;
        for (const QImage& p : pages) {
            if (p.width() == 20) {
                // The index counts added pages only. The CMYK page may be off by 1 per channel;
                // the plain and LZW pages must match exactly.
                EXPECT_LE(MaxDifference(p, expected), at == cmykAt ? 1 : 0) << action << " page " << at;
                ++at;
            } else {
                // The original pages are grey with their width as the value, so this shows that
                // adding pages left them readable.
                EXPECT_EQ(p.pixel(0, 0), qRgb(p.width(), p.width(), p.width())) << action;
            }
        }
        // Without this count, added pages of a wrong width could miss the pixel comparison.
        EXPECT_EQ(at, 3);
    }
}
