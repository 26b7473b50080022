/*
 * Checks the binary record that KSPIPWndConfig writes and reads, its clamping and its default
 * overlay text. Stored turns a config into bytes through an in-memory file and LoadFrom reads
 * bytes back, so comparing two byte strings stands in for comparing the stored fields. A change of
 * field order or width breaks the layout test and the offsets used for cut and damaged records.
 */
#include "KSPIPWndConfig.h"
#include "TQMemFile.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The bytes are copied out before the file goes out of scope. A failed Store counts as a test
// failure but still returns.
QByteArray Stored(const KSPIPWndConfig& config) {
    CTQMemFile file(false, 4096, 4096);
    EXPECT_TRUE(config.Store(&file));
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
}

// SetSize comes before the copy, which writes straight into the buffer, and Rewind before Load, so
// that reading starts at the first byte.
bool LoadFrom(KSPIPWndConfig& config, const QByteArray& bytes) {
    CTQMemFile file(false, 4096, 4096);
    file.SetSize(uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), file.GetBuffer());
    file.Rewind();
    return config.Load(&file);
}

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Every field off its default.
KSPIPWndConfig Unusual() {
    // A field that Load skipped would keep its default and show up as a difference; a new field
    // needs a non-default value here too.
    KSPIPWndConfig c;
    c.NavigatorPosition = 1, c.HistogramPosition = 0, c.ShowTransparency = false;
    c.BkColor = RGB(1, 2, 3), c.CropOverlayColor = RGB(4, 5, 6), c.CropOverlayOpacity = 7;
    c.Reserved1 = -8, c.PreviewFirst = false, c.UseLowResImage = false, c.Reserved2 = true;
    c.MinThumbnailSize = {9, 10}, c.Transition = 0, c.Reserved3 = 0xFFFFFFF0u, c.Tool = 3;
    c.LinkedWindows = true, c.ShowLoupe = true, c.LoupeShape = 2, c.LoupeSize = 444;
    c.LoupeScale = 2.5, c.TextOverlayExpr = u"<b>{Image.Name}</b> \u00e9"_qs;
    c.ShowTextOverlay = true, c.TextOverlayMargins = {1, 2, 3, 4};
    c.TextOverlayColor = RGB(11, 12, 13), c.TextOverlayBkColor = RGB(14, 15, 16);
    c.TextOverlayBkOpacity = 17, c.TextOverlayOpacity = 18, c.ColorManagement = true;
    c.UseNikonSDK = true, c.NikonThumbnails = true, c.ShowGrid = true, c.GridSize = {19, 20};
    c.GridColor = RGB(21, 22, 23), c.ClippingWarning = true, c.Grayscale = true;
    c.AutoEnhance = true, c.DisplaySharpening = true, c.SharpeningFactor = 24;
    return c;
}

} // namespace

TEST(KSPIPWndConfig, DefaultRecordHasTheStoredLayout) {
    const QByteArray bytes = Stored(KSPIPWndConfig());
    ASSERT_EQ(bytes.size(), 124);
    // Version in 2 bytes, two positions of 4, a flag byte, two colours of 4 and an opacity byte: 2
    // + 8 + 1 + 8 + 1 = 20, little-endian.
    EXPECT_EQ(bytes.left(20), Hex("0100 04000000 03000000 01 30303000 FF000000 80"));
    EXPECT_EQ(bytes.mid(57, 8), Hex("000000000000F03F"));
    // The empty overlay text: four FF bytes, then a length of 0 at offset 69.
    EXPECT_EQ(bytes.mid(65, 8), Hex("FFFFFFFF 00000000"));
    EXPECT_EQ(bytes.right(12), Hex("C080C000 00000000 04000000"));
}

TEST(KSPIPWndConfig, RecordsRoundTripFieldByField) {
    const KSPIPWndConfig original = Unusual();
    const QByteArray bytes = Stored(original);
    KSPIPWndConfig loaded;
    ASSERT_TRUE(LoadFrom(loaded, bytes));
    EXPECT_EQ(Stored(loaded), bytes);
    EXPECT_EQ(loaded.TextOverlayExpr, original.TextOverlayExpr);
    EXPECT_EQ(loaded.Reserved3, 0xFFFFFFF0u);
    EXPECT_EQ(loaded.LoupeScale, 2.5);
    EXPECT_EQ(loaded.TextOverlayMargins, (CRect{1, 2, 3, 4}));
    // A copy carries every field.
    KSPIPWndConfig copy;
    // The object exists already, so this runs the assignment operator and not the copy
    // constructor.
    copy = loaded;
    EXPECT_EQ(Stored(copy), bytes);
}

TEST(KSPIPWndConfig, ACutRecordLoadsFalseKeepingTheFieldsRead) {
    const QByteArray bytes = Stored(Unusual());
    for (int cut = 0; cut < bytes.size(); ++cut) {
        KSPIPWndConfig loaded;
        EXPECT_FALSE(LoadFrom(loaded, bytes.left(cut))) << cut;
    }
    // Version and the first position are there; the second position is cut in half.
    KSPIPWndConfig partial;
    // Eight bytes are 2 of version, 4 of the first position and 2 of the second, so
    // HistogramPosition keeps its default of 3.
    EXPECT_FALSE(LoadFrom(partial, bytes.left(8)));
    EXPECT_EQ(partial.NavigatorPosition, 1);
    EXPECT_EQ(partial.HistogramPosition, 3);
}

TEST(KSPIPWndConfig, DamagedRecordsEndWithAResult) {
    const QByteArray bytes = Stored(Unusual());
    std::mt19937 random(48);
    for (int run = 0; run < 600; ++run) {
        QByteArray damaged = bytes;
        switch (run % 3) {
        case 0:
            for (int i = 0; i < 3; ++i)
                damaged[int(random() % damaged.size())] = char(random());
            break;
        case 1: damaged.truncate(int(random() % damaged.size())); break;
        default: {
            // A wild string length where the text's length lies, or anywhere.
            const uint32_t wild = run % 2 ? 0x7FFFFFFFu - (random() % 16) : uint32_t(random());
            // Run 2 puts an arbitrary 32-bit value at 69, the length's offset; run 5 puts one
            // close to 0x7FFFFFFF at a random offset. The remainder by size - 4 keeps the four
            // written bytes inside the record.
            const int at = run % 4 == 2 ? 69 : int(random() % (damaged.size() - 4));
            std::memcpy(damaged.data() + at, &wild, 4);
        }
        }
        KSPIPWndConfig loaded;
        // The result is ignored, since some damage still leaves a loadable record. Loading,
        // clamping and storing only have to come to an end, with Store succeeding.
        LoadFrom(loaded, damaged);
        Stored(loaded.Sanitized());
    }
}

TEST(KSPIPWndConfig, SanitizedHoldsLoupeAndGridToWhatTheViewDraws) {
    struct SCase {
        int32_t loupeSize;
        double loupeScale;
        int32_t cell;
        int32_t heldSize;
        double heldScale;
        int32_t heldCell;
    };
    // Ranges under test: loupe size 100 to 800, scale 1 to 5, grid cell 1 to 65535. NaN and minus
    // infinity both come out as scale 1.
    const SCase cases[] = {
        {50, 0.0, 0, 100, 1.0, 1},
        {0x7FFFFFFF, 7.0, 0x7FFFFFFF, 800, 5.0, 65535},
        {300, std::nan(""), -5, 300, 1.0, 1},
        {-1, -std::numeric_limits<double>::infinity(), 100, 100, 1.0, 100},
        {450, 2.5, 65536, 450, 2.5, 65535},
    };
    for (const SCase& c : cases) {
        KSPIPWndConfig config;
        config.LoupeSize = c.loupeSize, config.LoupeScale = c.loupeScale;
        config.GridSize = {c.cell, c.cell};
        const KSPIPWndConfig held = config.Sanitized();
        EXPECT_EQ(held.LoupeSize, c.heldSize) << c.loupeSize;
        EXPECT_EQ(held.LoupeScale, c.heldScale) << c.loupeScale;
        EXPECT_EQ(held.GridSize, (CSize{c.heldCell, c.heldCell})) << c.cell;
    }
}

TEST(KSPIPWndConfig, DefaultTextOverlayExpression) {
    const QString e = u"http://ns.adobe.com/exif/1.0/exif:"_qs;
    const QString expected =
        u"<html><body><table align=\"left\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\">"_qs +
        u"<tr><td><b>Created</b></td><td>{Image.XMP."_qs + e + u"DateTimeOriginal}</td></tr>"_qs +
        u"<tr><td><b>Shutter Speed</b></td><td>{^Image.XMP."_qs + e + u"ExposureTime} at {^Image.XMP."_qs +
        e + u"ISOSpeedRatings[1]} ISO</td></tr>"_qs + u"<tr><td><b>F Stops</b></td><td>{^Image.XMP."_qs +
        e + u"FNumber}</td></tr>"_qs + u"<tr><td><b>Focal Length</b></td><td>{^Image.XMP."_qs + e +
        u"FocalLength}</td></tr>"_qs + u"</table></body></html>"_qs;
    EXPECT_EQ(KSPIPWndConfig::GetDefaultTextOverlayExpression(), expected);
}
