/*
 * Checks how a save-settings record derives its format fields and how it is stored and read back.
 * SetupVovaSaveFormat works out the file format, bit depth and progressive flag from the kind and
 * sub-format, and for a few pairs changes the quality too. The streaming tests send a record
 * through both CTQMemFile and CArchive, which must agree on one layout: a two-byte version, a
 * four-byte size and the body. Damaged or oversized records may end only in a normal read or in
 * code 10203.
 */
#include "foundation/VovaSaveSettings.h"
#include "foundation/VovaSaveFormat.h"

#include "Archive.h"
#include "ByteMutations.h"
#include "QStringPrinter.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A default record put through the set-up once more. That changes nothing, as the last test shows,
// so it serves as the expected value and as the starting value for the readers.
SVovaSaveSettings EditorDefault() {
    SVovaSaveSettings settings;
    SetupVovaSaveFormat(settings);
    return settings;
}

// The thirteen fields in their stored order.
std::array<int32_t, 13> Fields(const SVovaSaveSettings& s) {
    // Flattening the two arrays among the single fields lets one comparison cover the whole
    // record. Thirteen fields of four bytes make the 52 bytes that the stored size states.
    return {s.FileFormat, s.FormatKind, s.SubFormat, s.QualityFactor, s.EditorValues[0],
            s.EditorValues[1], s.EditorValues[2], s.Progressive, s.BitsPerPixel,
            s.EditorOptions[0], s.EditorOptions[1], s.EditorOptions[2], s.EditorOptions[3]};
}

TEST(VovaSaveFormat, EveryKindAndSubFormatPair) {
    // Kind and sub go in, the other four must come out. Sub-formats are single-bit values: {3, 8,
    // 10, 24, 1, 2} means that kind 3 with sub-format 8 gives format 10 at 24 bits with
    // progressive on. A format of -1 marks a pair that has none, and the bit depth can still
    // follow from the kind, as in {67, 2, -1, 12, 0, 2}.
    struct SCase {
        int32_t kind, sub, format, bits, progressive, quality;
    };
    // quality 2 is the factor the record had: only lossless sub-formats change it.
    const SCase cases[] = {
        {0, 4, 5, 24, 0, 2}, {1, 4, 5, 8, 0, 2}, {2, 4, 26, 1, 0, 2},
        {3, 1, 10, 24, 0, 2}, {3, 2, 23, 24, 0, 2}, {3, 4, 21, 24, 0, 2}, {3, 8, 10, 24, 1, 2},
        {3, 16, 23, 24, 1, 2}, {3, 32, 21, 24, 1, 2}, {3, 64, 10, 24, 0, 0}, {3, 128, -1, 24, 0, 2},
        {4, 1, -1, 0, 0, 2},
        {6, 1, 10, 8, 0, 2}, {6, 2, 10, 8, 1, 2}, {6, 4, 10, 8, 0, 2},
        {7, 4, 50, 0, 0, 2}, {17, 4, 16, 0, 0, 2}, {21, 4, 52, 0, 0, 2}, {30, 4, 118, 0, 0, 2},
        {36, 4, 51, 0, 0, 2}, {37, 4, 99, 0, 0, 2}, {38, 4, 53, 0, 0, 2}, {101, 4, 108, 0, 0, 2},
        {119, 4, 122, 0, 0, 2},
        {8, 1, 75, 1, 0, 2}, {9, 1, 75, 4, 0, 2}, {10, 1, 75, 8, 0, 2}, {11, 1, 75, 24, 0, 2},
        {12, 1, 75, 32, 0, 2},
        {16, 1, 66, 0, 0, 2}, {16, 2, 67, 0, 0, 2}, {16, 4, 68, 0, 0, 2},
        {31, 1, 77, 0, 0, 2}, {31, 2, 78, 0, 0, 2}, {31, 4, 79, 0, 0, 2},
        {77, 1, 69, 0, 0, 2}, {77, 2, 70, 0, 0, 2},
        {18, 1, 96, 0, 0, 2}, {18, 2, 97, 0, 0, 2}, {18, 4, 101, 0, 0, 2}, {18, 8, 98, 0, 0, 2},
        {19, 1, 80, 24, 0, 2}, {19, 2, 81, 24, 0, 2}, {19, 4, 82, 24, 0, 2}, {19, 8, 83, 24, 0, 2},
        {20, 1, 80, 8, 0, 2}, {20, 2, 81, 8, 0, 2}, {20, 4, 82, 8, 0, 2}, {20, 8, 83, 8, 0, 2},
        {32, 1, 56, 1, 0, 2}, {33, 1, 56, 4, 0, 2}, {34, 1, 56, 8, 0, 2}, {35, 1, 56, 24, 0, 2},
        {39, 1, 14, 1, 0, 2}, {40, 2, 74, 4, 0, 2}, {41, 1, 14, 8, 0, 2}, {42, 2, 74, 24, 0, 2},
        {43, 1, 1, 1, 0, 2}, {44, 1, 1, 4, 0, 2}, {45, 1, 1, 8, 0, 2}, {46, 1, 1, 24, 0, 2},
        {47, 1, 76, 1, 0, 2}, {48, 1, 76, 8, 0, 2}, {49, 1, 76, 24, 0, 2},
        {50, 1, 55, 1, 0, 2}, {51, 1, 55, 4, 0, 2}, {52, 1, 55, 8, 0, 2}, {53, 1, 55, 24, 0, 2},
        {54, 1, 55, 32, 0, 2},
        {55, 1, 4, 8, 0, 2}, {56, 1, 4, 16, 0, 2}, {57, 1, 4, 24, 0, 2}, {58, 1, 4, 32, 0, 2},
        {59, 1, 25, 1, 0, 2}, {59, 2, 27, 1, 0, 2}, {59, 4, 28, 1, 0, 2}, {59, 8, 29, 1, 0, 2},
        {59, 16, 3, 1, 0, 2}, {59, 32, 87, 1, 0, 2}, {59, 64, 17, 1, 0, 2},
        {60, 1, 3, 2, 0, 2}, {62, 2, 87, 4, 0, 2}, {65, 4, 17, 7, 0, 2},
        {66, 1, 3, 8, 0, 2}, {66, 2, 87, 8, 0, 2}, {66, 4, 11, 8, 0, 2}, {66, 8, 11, 8, 0, 0},
        {66, 16, 17, 8, 0, 2},
        {67, 1, 3, 12, 0, 2}, {67, 2, -1, 12, 0, 2}, {67, 4, 11, 12, 0, 0}, {67, 8, 11, 12, 0, 2},
        {67, 16, 17, 12, 0, 2},
        {68, 1, 3, 16, 0, 2}, {68, 2, 87, 16, 0, 2}, {68, 4, 11, 16, 0, 0}, {68, 8, 17, 16, 0, 2},
        {69, 1, 3, 24, 0, 2}, {69, 2, 85, 24, 0, 2}, {69, 4, 93, 24, 0, 2}, {69, 8, 87, 24, 0, 2},
        {69, 16, 88, 24, 0, 2}, {69, 32, 95, 24, 0, 2}, {69, 64, 11, 24, 0, 2}, {69, 128, 24, 24, 0, 2},
        {69, 256, 22, 24, 0, 2}, {69, 512, 11, 24, 0, 0}, {69, 1024, 17, 24, 0, 2},
        {69, 2048, 86, 24, 0, 2}, {69, 4096, 94, 24, 0, 2},
        {70, 1, 3, 32, 0, 2}, {70, 2, 85, 32, 0, 2}, {70, 4, 87, 32, 0, 2}, {70, 8, 88, 32, 0, 2},
        {70, 16, 17, 32, 0, 2}, {70, 32, 86, 32, 0, 2},
        {71, 1, 6, 1, 0, 2}, {72, 1, 6, 4, 0, 2}, {72, 2, 84, 4, 0, 2}, {73, 1, 6, 8, 0, 2},
        {73, 2, 84, 8, 0, 2}, {74, 1, 6, 16, 0, 2}, {75, 1, 6, 24, 0, 2}, {76, 1, 6, 32, 0, 2},
        {78, 1, 15, 8, 0, 2}, {79, 1, 15, 24, 0, 2}, {80, 1, 116, 8, 0, 2}, {81, 1, 116, 24, 0, 2},
        {82, 1, 54, 1, 0, 2}, {83, 1, 54, 4, 0, 2}, {84, 1, 54, 8, 0, 2},
        {85, 1, 91, 1, 0, 2}, {86, 1, 91, 4, 0, 2}, {87, 1, 91, 8, 0, 2}, {88, 1, 91, 24, 0, 2},
        {89, 1, 92, 1, 0, 2}, {90, 1, 92, 4, 0, 2}, {91, 1, 92, 8, 0, 2}, {92, 1, 92, 24, 0, 2},
        {93, 1, 115, 1, 0, 2}, {96, 1, 115, 4, 0, 2}, {100, 1, 115, 8, 0, 2},
        {102, 1, 106, 0, 0, 2}, {102, 2, 107, 0, 0, 2}, {103, 1, 104, 0, 0, 2},
        {103, 2, 105, 0, 0, 2}, {104, 1, 102, 0, 0, 2}, {104, 2, 103, 0, 0, 2},
        {105, 2, 111, 1, 0, 2}, {105, 8, 112, 1, 0, 2}, {109, 2, 111, 5, 0, 2},
        {112, 8, 112, 8, 0, 2}, {113, 2, 111, 24, 0, 2}, {113, 1, -1, 24, 0, 2},
        {114, 1, 110, 1, 0, 2}, {115, 1, 109, 8, 0, 2}, {116, 1, 109, 16, 0, 2},
        {117, 1, 109, 24, 0, 2}, {118, 1, 109, 32, 0, 2}, {122, 1, 134, 8, 0, 2},
        {123, 1, 119, 1, 0, 2}, {124, 1, 119, 4, 0, 2}, {125, 1, 119, 8, 0, 2}, {126, 1, 119, 24, 0, 2},
        {127, 1, 132, 1, 0, 2}, {128, 1, 132, 4, 0, 2}, {129, 1, 132, 8, 0, 2},
        {130, 1, 133, 1, 0, 2}, {131, 1, 133, 4, 0, 2}, {132, 1, 133, 8, 0, 2},
        {133, 1, 133, 16, 0, 2}, {134, 1, 133, 24, 0, 2}, {135, 1, 133, 32, 0, 2},
        {136, 1, -1, 0, 0, 2},
    };
    for (const SCase& c : cases) {
        // A new record for each row, so the quality starts at 2 again and a row that sets it to 0
        // cannot affect the next.
        SVovaSaveSettings settings;
        settings.FormatKind = c.kind;
        settings.SubFormat = c.sub;
        // Progressive starts switched on and the depth at 99, which no row expects. A set-up that
        // left either field alone instead of writing it would fail.
        settings.Progressive = 1;
        settings.BitsPerPixel = 99;
        SetupVovaSaveFormat(settings);
        EXPECT_EQ(settings.FileFormat, c.format) << c.kind << "/" << c.sub;
        EXPECT_EQ(settings.BitsPerPixel, c.bits) << c.kind << "/" << c.sub;
        EXPECT_EQ(settings.Progressive, c.progressive) << c.kind << "/" << c.sub;
        EXPECT_EQ(settings.QualityFactor, c.quality) << c.kind << "/" << c.sub;
    }
}

TEST(VovaSaveFormat, ExtensionsTakeAPoint) {
    // Several formats share an extension: 3, 86 and 97 all give .tif, 10 and 101 both give .jpg.
    // An empty result means there is none to offer, which includes 52, the format of the default
    // record.
    const std::pair<int32_t, const char*> cases[] = {
        {97, ".tif"}, {58, ".dxf"}, {10, ".jpg"}, {200, ""}, {3, ".tif"}, {86, ".tif"},
        {6, ".bmp"}, {2, ".gif"}, {75, ".png"}, {76, ".psd"}, {4, ".tga"}, {101, ".jpg"},
        {52, ""}, {0, ""},
    };
    for (const auto& [format, extension] : cases)
        EXPECT_EQ(GetVovaFormatExtension(format), QString::fromLatin1(extension)) << format;
}

TEST(VovaSaveSettings, EditorDefaultStreamsAsVersionOneOfFiftyTwoBytes) {
    const SVovaSaveSettings settings = EditorDefault();
    // The leading 52 is derived, not stored as a default: kind 21 with sub-format 4 gives format
    // 52 in the table above.
    EXPECT_EQ(Fields(settings), (std::array<int32_t, 13>{52, 21, 4, 2, 0, 1, -1, 0, 0, 0, 100, 100, 8}));
    CTQMemFile mem(false, 0, 0);
    mem << settings;
    const QByteArray bytes = StoredBytes(mem);
    // 2 bytes of version, 4 of size and 52 of body. A different length would make the slices below
    // compare the wrong places, so the test stops here.
    ASSERT_EQ(bytes.size(), 58);
    // Version 1, then the size 52, which is 0x34, both little-endian.
    EXPECT_EQ(bytes.left(6).toHex(' '), QByteArray("01 00 34 00 00 00"));
    // The same four bytes again, but this time they are the first field of the body, FileFormat,
    // which happens to be 52 as well.
    EXPECT_EQ(bytes.mid(6, 4).toHex(), QByteArray("34000000"));
    CTQMemFile archived(false, 0, 0);
    {
        // The archive is gone before the file's bytes are looked at, so nothing it might hold back
        // is missed.
        CArchive archive(archived, CArchive::Store);
        archive << settings;
    }
    EXPECT_EQ(StoredBytes(archived), bytes);

    SVovaSaveSettings changed;
    // Makes the target differ first; otherwise the equality after reading would hold even if
    // nothing had been read.
    changed.QualityFactor = 77;
    EXPECT_NE(changed, settings);
    CTQMemFile in(false, 0, 0);
    LoadBytes(in, bytes);
    in >> changed;
    EXPECT_EQ(changed, settings);
}

// A record of another size is passed over whole, so the next field is read from its
// own place; a short one keeps what the record held.
TEST(VovaSaveSettings, ReadersConsumeTheStoredSize) {
    const SVovaSaveSettings defaults = EditorDefault();
    SVovaSaveSettings other = defaults;
    // The first and the last field are changed, bytes 0 to 3 and 48 to 51, so a record that is cut
    // off or shifted at either end is noticed.
    other.FileFormat = 10;
    other.EditorOptions[3] = 24;
    // Takes the record's memory as its stored body. This relies on thirteen four-byte fields
    // without gaps and on a little-endian machine.
    const QByteArray record(reinterpret_cast<const char*>(&other), 52);
    // Size and body are passed separately so that the header can state a size the body does not
    // have. The closing 7 is the field that follows the record; reading it correctly proves that
    // the reader stopped in the right place.
    const auto stored = [](uint32_t size, const QByteArray& body) {
        QByteArray bytes = QByteArray::fromHex("0100");
        bytes.append(QByteArray(4, '\0'));
        qToLittleEndian(size, bytes.data() + 2);
        return bytes + body + QByteArray::fromHex("07000000");
    };
    struct SCase {
        const char* what;
        QByteArray bytes;
        SVovaSaveSettings expected;
    };
    // The first 40 bytes already hold the changed FileFormat, so getting the defaults back shows
    // that a short record is not taken over in part. The longer one gives its first 52 bytes to
    // the record, and the 8 after them are skipped.
    const SCase cases[] = {
        {"short", stored(40, record.left(40)), defaults},
        {"empty", stored(0, {}), defaults},
        {"longer", stored(60, record + QByteArray(8, 'x')), other},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, c.bytes);
        SVovaSaveSettings read = defaults;
        int32_t next = 0;
        mem >> read >> next;
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(next, 7);
        CTQMemFile held(false, 0, 0);
        LoadBytes(held, c.bytes);
        CArchive archive(held, CArchive::Load);
        SVovaSaveSettings archived = defaults;
        archive >> archived >> next;
        EXPECT_EQ(archived, c.expected);
        EXPECT_EQ(next, 7);
    }
    // After the header come 52 bytes of record and the 4 of the closing field, 56 in all. A size
    // of 57 is therefore one byte more than there is, and 0xFFFFFFFF is the largest that can be
    // stated.
    for (const uint32_t wild : {0xFFFFFFFFu, 53u + 4u}) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, stored(wild, record));
        SVovaSaveSettings read = defaults;
        EXPECT_EQ(ThrownCode([&] { mem >> read; }), 10203u) << wild;
        CTQMemFile held(false, 0, 0);
        LoadBytes(held, stored(wild, record));
        CArchive archive(held, CArchive::Load);
        EXPECT_EQ(ThrownCode([&] { archive >> read; }), 10203u) << wild;
        // Neither failed read may have touched the record.
        EXPECT_EQ(read, defaults);
    }
}

TEST(VovaSaveSettings, DamagedRecordsEndWithACode) {
    CTQMemFile mem(false, 0, 0);
    mem << EditorDefault();
    const QByteArray valid = StoredBytes(mem);
    // A changed byte in the body can still make a readable record, so 0, meaning that nothing was
    // thrown, is as good as 10203. Any other code fails the test.
    for (const QByteArray& damaged : ByteMutations(valid, {2})) {
        CTQMemFile in(false, 0, 0);
        LoadBytes(in, damaged);
        SVovaSaveSettings read;
        const uint32_t code = ThrownCode([&] { in >> read; });
        EXPECT_TRUE(code == 0 || code == 10203) << code;
        CTQMemFile held(false, 0, 0);
        LoadBytes(held, damaged);
        CArchive archive(held, CArchive::Load);
        const uint32_t archived = ThrownCode([&] { archive >> read; });
        EXPECT_TRUE(archived == 0 || archived == 10203) << archived;
    }
}

} // namespace

TEST(VovaSaveSettings, ANewRecordHasItsDefaultsWithTheDerivedFieldsSetUp) {
    // Made without a call to the set-up, so the format below has to come from the constructor.
    const SVovaSaveSettings fresh;
    EXPECT_EQ(fresh.FormatKind, 21);
    EXPECT_EQ(fresh.SubFormat, 4);
    EXPECT_EQ(fresh.QualityFactor, 2);
    EXPECT_EQ(fresh.EditorValues, (std::array<int32_t, 3>{0, 1, -1}));
    EXPECT_EQ(fresh.EditorOptions, (std::array<int32_t, 4>{0, 100, 100, 8}));
    // Derived from kind 21 as the set-up derives it, not left at -1.
    SVovaSaveSettings derived = fresh;
    // Spoils the derived field so that the set-up must work it out again for the two records to be
    // equal.
    derived.FileFormat = -1;
    SetupVovaSaveFormat(derived);
    EXPECT_EQ(fresh, derived);
    EXPECT_EQ(fresh.FileFormat, 52);
}
