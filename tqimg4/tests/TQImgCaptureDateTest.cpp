/*
 * Capture dates are read from EXIF text, from XMP text and from whole metadata blocks, and
 * compared as the double that COleDateTime converts to. A result of 0.0 stands for no date. The
 * first two tests pin down which texts each parser accepts, the third fixes which source wins when
 * several hold a date, and the last feeds in damaged blocks. Date and XmpWith build the expected
 * values and the XMP input for them.
 */
#include "ImgFixtures.h"
#include "OleDateTime.h"
#include "TQImgCaptureDate.h"

#include <gtest/gtest.h>

namespace {

// The value counts days from 30 December 1899 with the time as the fraction, so midnight on 1
// January 2000 is 36526.0. Expected values go through the same conversion, which is why the tests
// can compare doubles exactly.
double Date(int year, int month, int day, int hour, int minute, int second) {
    return double(COleDateTime(year, month, day, hour, minute, second));
}

// XMP allows a simple property as an attribute or as a child element. The first argument lands
// inside the opening rdf:Description tag and the second between the tags, so either form can be
// tested alone or both together.
QByteArray XmpWith(const QByteArray& properties, const QByteArray& elements = {}) {
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
           "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" " +
           properties + ">" + elements + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

} // namespace

TEST(CTQImgCaptureDate, ExifTexts) {
    struct SCase {
        const char* text;
        double date;
    };
    // Blanks around the text are ignored, but the form is strict: colons in the date, a time
    // present, and month and hour in range. Month 13 and hour 25 give no date instead of rolling
    // over into the next year or day.
    const SCase cases[] = {
        {"2007:06:15 14:03:09", Date(2007, 6, 15, 14, 3, 9)},
        {" 2007:06:15 14:03:09 ", Date(2007, 6, 15, 14, 3, 9)},
        {"0000:00:00 00:00:00", 0.0},
        {"2007:00:15 14:03:09", 0.0},
        {"2007:13:15 14:03:09", 0.0},
        {"2007:06:15 25:03:09", 0.0},
        {"    :  :     :  :  ", 0.0},
        {"2007-06-15 14:03:09", 0.0},
        {"2007:06:15", 0.0},
        {"", 0.0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTQImgCaptureDate::FromExifText(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(CTQImgCaptureDate, XmpTextsKeepTheClockTimeAsWritten) {
    struct SCase {
        const char* text;
        double date;
    };
    // Zone offsets are read but not applied, so 10:11:12+02:00 stays 10:11:12, and fractions of a
    // second are dropped. Missing parts take their lowest value, as 2011-08 becomes 1 August at
    // midnight. An hour without minutes is refused.
    const SCase cases[] = {
        {"2011-08-09T10:11:12", Date(2011, 8, 9, 10, 11, 12)},
        {"2011-08-09T10:11:12+02:00", Date(2011, 8, 9, 10, 11, 12)},
        {"2011-08-09T10:11:12.345Z", Date(2011, 8, 9, 10, 11, 12)},
        {"2011-08-09T10:11-05:00", Date(2011, 8, 9, 10, 11, 0)},
        {"2011-08-09", Date(2011, 8, 9, 0, 0, 0)},
        {"2011-08", Date(2011, 8, 1, 0, 0, 0)},
        {"2011", Date(2011, 1, 1, 0, 0, 0)},
        {"0000-00-00T00:00:00", 0.0},
        {"2011-13-09", 0.0},
        {"2011-08-09T10", 0.0},
        {"2011-08-09 10:11:12", 0.0},
        {"yesterday", 0.0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTQImgCaptureDate::FromXmpText(QString::fromLatin1(c.text)), c.date) << c.text;
}

// EXIF DateTimeOriginal, DateTimeDigitized, then the XMP dates in their order, then the EXIF
// DateTime; a field that holds no valid date is passed over.
TEST(CTQImgCaptureDate, SourcesInTheirOrder) {
    // Every source carries a year of its own, 2000 to 2002 in EXIF and 2003 to 2005 in XMP, so the
    // year of the result tells which field was used.
    const QByteArray allXmp = XmpWith("exif:DateTimeOriginal=\"2003-01-01T01:01:01\" "
                                      "xmp:CreateDate=\"2004-01-01T01:01:01\" "
                                      "photoshop:DateCreated=\"2005-01-01\"");
    struct SCase {
        const char* name;
        QByteArray exif;
        QByteArray xmp;
        double date;
    };
    // MakeExifDates takes DateTime, then the original date, then the digitized one. In the second
    // row the original is all zeros, so the search moves on to 2002 even though DateTime holds a
    // valid 2000.
    const SCase cases[] = {
        {"original first", fixtures::MakeExifDates("2000:01:01 00:00:00", "2001:01:01 00:00:00", "2002:01:01 00:00:00"),
         allXmp, Date(2001, 1, 1, 0, 0, 0)},
        {"digitized next", fixtures::MakeExifDates("2000:01:01 00:00:00", "0000:00:00 00:00:00", "2002:01:01 00:00:00"),
         allXmp, Date(2002, 1, 1, 0, 0, 0)},
        {"XMP original", fixtures::MakeExifDates("2000:01:01 00:00:00", {}), allXmp, Date(2003, 1, 1, 1, 1, 1)},
        {"XMP create date", {},
         XmpWith("xmp:CreateDate=\"2004-01-01T01:01:01\" photoshop:DateCreated=\"2005-01-01\""),
         Date(2004, 1, 1, 1, 1, 1)},
        {"Photoshop date as an element", {}, XmpWith({}, "<photoshop:DateCreated>2005-01-01</photoshop:DateCreated>"),
         Date(2005, 1, 1, 0, 0, 0)},
        {"XMP original as an element", {},
         XmpWith("xmp:CreateDate=\"2004-01-01\"", "<exif:DateTimeOriginal>2003-01-01T01:01:01</exif:DateTimeOriginal>"),
         Date(2003, 1, 1, 1, 1, 1)},
        {"EXIF DateTime last", fixtures::MakeExifDates("2000:01:01 00:00:00", {}), XmpWith("xmp:CreateDate=\"bad\""),
         Date(2000, 1, 1, 0, 0, 0)},
        {"none", {}, {}, 0.0},
        {"only a zero date", fixtures::MakeExifDates({}, "0000:00:00 00:00:00"), {}, 0.0},
        {"damaged blocks", QByteArray("II*\0\xff\xff\xff\xff", 8), QByteArray("<x:xmpmeta><rdf:RDF"), 0.0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTQImgCaptureDate::Of(c.exif, c.xmp), c.date) << c.name;
}

// Blocks from damaged files: flipped bytes, cuts and lengths that point past the end give a
// date or none, never a fault.
TEST(CTQImgCaptureDate, DamagedBlocksGiveADateOrNone) {
    const QByteArray exif =
        fixtures::MakeExifDates("2000:01:01 00:00:00", "2001:01:01 00:00:00", "2002:01:01 00:00:00");
    const QByteArray xmp = XmpWith("exif:DateTimeOriginal=\"2003-01-01T01:01:01\"",
                                   "<photoshop:DateCreated>2005-01-01</photoshop:DateCreated>");
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition, and each call moves the seed on.
    uint32_t seed = 20261219;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const auto check = [](const QByteArray& e, const QByteArray& x) {
        const double date = CTQImgCaptureDate::Of(e, x);
        // The limits enclose the years 100 to 9999, the range of an OLE date. A NaN fails as well,
        // since each of the comparisons is false for it.
        EXPECT_TRUE(date == 0.0 || (date > -657435.0 && date < 2958466.0)) << date;
    };
    for (int round = 0; round < 400; ++round) {
        QByteArray e = exif;
        QByteArray x = xmp;
        for (int flips = 1 + int(next() % 4); flips > 0; --flips) {
            e[int(next() % uint32_t(e.size()))] = char(next());
            x[int(next() % uint32_t(x.size()))] = char(next());
        }
        check(e, x);
        // The remainder is always less than the size, so each cut drops at least the last byte and
        // may leave nothing at all.
        check(exif.left(int(next() % uint32_t(exif.size()))), xmp.left(int(next() % uint32_t(xmp.size()))));
    }
    // Counts and offsets of the first directory's entries set to wild values.
    for (const uint32_t wild : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u, 0u}) {
        QByteArray e = exif;
        // Each variant changes a single four-byte word and leaves the rest intact. Starting at 4
        // keeps the first four bytes, so the block is not turned away for its signature before the
        // wild value is reached.
        for (int at = 4; at + 4 <= qMin<int>(e.size(), 64); at += 4) {
            QByteArray wide = e;
            memcpy(wide.data() + at, &wild, 4);
            check(wide, {});
        }
    }
}
