/*
 * Pins the byte format of CTQFile's stream operators, first against fixed hex, then by writing and
 * reading back, and then with damaged input. Numbers are little-endian. A wide string is the
 * marker ffffffff, a 32-bit count of UTF-16 units and the units; a narrow string is a 32-bit byte
 * count and the bytes. Most tests run on a CTQMemFile filled by the operators or by LoadBytes, and
 * reading has to follow the order and types of writing.
 */
#include "BitVector.h"
#include "StreamTestUtil.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mman.h>

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Runs one write against an empty unscrambled stream, so the bytes returned are the plain
// encoding.
QByteArray Encode(const std::function<void(CTQFile&)>& write) {
    CTQMemFile mem(false, 0, 0);
    write(mem);
    return StoredBytes(mem);
}

} // namespace

TEST(CTQFile, EncodesValuesExactlyToTheByte) {
    // For example, "AB" gives the marker, 02000000 for two units, then 4100 and 4200. Lists of
    // strings begin with a 16-bit 1 and a 32-bit count, so an empty one still takes six bytes,
    // while an empty id vector takes four.
    const struct {
        const char* what;
        std::function<void(CTQFile&)> write;
        const char* hex;
    } cases[] = {
        {"wide AB", [](CTQFile& f) { f << QStringLiteral("AB"); }, "ffffffff0200000041004200"},
        {"wide C string", [](CTQFile& f) { f << u"AB"; }, "ffffffff0200000041004200"},
        {"empty wide", [](CTQFile& f) { f << QString(); }, "ffffffff00000000"},
        {"narrow AB", [](CTQFile& f) { f << std::string("AB"); }, "020000004142"},
        {"empty narrow", [](CTQFile& f) { f << std::string(); }, "00000000"},
        {"emoji as two units", [](CTQFile& f) { f << QStringLiteral("\U0001F600"); },
         "ffffffff020000003dd800de"},
        {"true", [](CTQFile& f) { f << true; }, "01"},
        {"false", [](CTQFile& f) { f << false; }, "00"},
        {"int", [](CTQFile& f) { f << int32_t(-2); }, "feffffff"},
        {"uint", [](CTQFile& f) { f << uint32_t(0x01020304); }, "04030201"},
        {"short", [](CTQFile& f) { f << int16_t(0x0102); }, "0201"},
        {"signed char", [](CTQFile& f) { f << static_cast<signed char>(-1); }, "ff"},
        {"int64", [](CTQFile& f) { f << int64_t(0x0102030405060708); }, "0807060504030201"},
        {"long long", [](CTQFile& f) { f << 1LL; }, "0100000000000000"},
        {"double", [](CTQFile& f) { f << 1.0; }, "000000000000f03f"},
        {"size",
         [](CTQFile& f) {
             f << CSize{1, -1};
         },
         "01000000ffffffff"},
        {"rect",
         [](CTQFile& f) {
             f << CRect{1, 2, 3, 4};
         },
         "01000000020000000300000004000000"},
        {"empty id vector", [](CTQFile& f) { f << std::vector<uint32_t>{}; }, "00000000"},
        {"id vector",
         [](CTQFile& f) {
             f << std::vector<uint32_t>{1, 0x100};
         },
         "020000000100000000010000"},
        {"empty string vector", [](CTQFile& f) { f << std::vector<QString>{}; }, "010000000000"},
        {"string list", [](CTQFile& f) { f << QStringList{u"A"_qs}; },
         "010001000000ffffffff010000004100"},
        {"bit vector 33 with 0 and 32",
         [](CTQFile& f) {
             // 33 bits need two 32-bit words: the stored count is 8 bytes, and bit 32 is the
             // lowest bit of the second word. The size of 33 itself is not stored.
             CBitVector v(33);
             v.Set(0);
             v.Set(32);
             f << v;
         },
         "080000000100000001000000"},
        {"empty bit vector", [](CTQFile& f) { f << CBitVector(); }, "00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.write).toHex(), Hex(c.hex).toHex()) << c.what;
}

TEST(CTQFile, ScalarsRoundTrip) {
    CTQMemFile mem(false, 0, 0);
    mem << true << static_cast<signed char>(-5) << static_cast<unsigned char>(250) << int16_t(-300)
        << uint16_t(65000) << int32_t(-70000) << uint32_t(4000000000u)
        << std::numeric_limits<int64_t>::min() << std::numeric_limits<uint64_t>::max()
        << 12345678901LL << -0.0 << std::nan("") << CSize{7, -8} << CRect{-1, -2, 3, 4};
    mem.Rewind();
    // The start values differ from what is expected, so an operator that left its target alone
    // would be noticed.
    bool b = false;
    signed char sc = 0;
    unsigned char uc = 0;
    int16_t s = 0;
    uint16_t us = 0;
    int32_t i = 0;
    uint32_t u = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    long long ll = 0;
    double negZero = 1, nan = 0;
    CSize size;
    CRect rect;
    mem >> b >> sc >> uc >> s >> us >> i >> u >> i64 >> u64 >> ll >> negZero >> nan >> size >> rect;
    EXPECT_TRUE(b);
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(uc, 250);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(i, -70000);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(ll, 12345678901LL);
    // -0.0 compares equal to 0, so only the sign bit shows that it survived.
    EXPECT_TRUE(negZero == 0 && std::signbit(negZero));
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(size, (CSize{7, -8}));
    EXPECT_EQ(rect, (CRect{-1, -2, 3, 4}));
}

TEST(CTQFile, AnyNonZeroByteReadsAsTrue) {
    CTQMemFile mem;
    LoadBytes(mem, Hex("0002ff"));
    // Each variable starts as the opposite of what its byte must give.
    bool a = true, b = false, c = false;
    mem >> a >> b >> c;
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(CTQFile, StringReadersAcceptBothFormsIntoEveryStringType) {
    // The columns differ once a zero is inside: from the wide form ReadWString keeps it and >>
    // into a QString cuts there, while from the narrow form both cut. A std::string keeps it in
    // both forms, and a unit it cannot represent becomes "?".
    const struct {
        const char* what;
        const char* hex;
        QString framework; // cut at the first zero unit
        QString wide;      // keeps zero units
        std::string narrow;
    } cases[] = {
        {"wide AB", "ffffffff0200000041004200", u"AB"_qs, u"AB"_qs, "AB"},
        {"narrow AB", "020000004142", u"AB"_qs, u"AB"_qs, "AB"},
        {"empty wide", "ffffffff00000000", {}, {}, {}},
        {"empty narrow", "00000000", {}, {}, {}},
        {"wide with zero", "ffffffff03000000410000004200", u"A"_qs, QString::fromUtf16(u"A\0B", 3),
         std::string("A\0B", 3)},
        {"narrow with zero", "03000000410042", u"A"_qs, u"A"_qs, std::string("A\0B", 3)},
        {"narrow e-acute", "01000000e9", u"\u00e9"_qs, u"\u00e9"_qs, "\xe9"},
        {"wide unmapped", "ffffffff0100000000d8", QString(QChar(0xD800)), QString(QChar(0xD800)),
         "?"},
    };
    for (const auto& c : cases) {
        CTQMemFile mem;
        const QByteArray one = Hex(c.hex);
        // One copy of the encoding for each of the three readers below.
        LoadBytes(mem, one + one + one);
        QString framework = u"old"_qs, wide = u"old"_qs;
        std::string narrow = "old";
        mem >> framework;
        mem.ReadWString(wide);
        mem >> narrow;
        EXPECT_EQ(framework, c.framework) << c.what;
        EXPECT_EQ(wide, c.wide) << c.what;
        EXPECT_EQ(narrow, c.narrow) << c.what;
        int64_t pos = 0;
        mem.GetFilePosition(pos);
        // A string cut at a zero must still consume all its stored bytes, or the next value would
        // be read from the wrong place. For narrow "AB" that is 3 * 6 = 18.
        EXPECT_EQ(pos, 3 * one.size()) << c.what;
    }
}

TEST(CTQFile, UnitsGoOutAsTheyAreIncludingLoneSurrogates) {
    // A surrogate pair, a low surrogate on its own and a zero in the middle. A detour through
    // UTF-8 would not preserve the second; the third is why ReadWString reads back, not >>.
    const QString texts[] = {u"\U0001F600"_qs, QString(QChar(0xDC00)) + u"x"_qs,
                             QString::fromUtf16(u"a\0b", 3)};
    for (const QString& text : texts) {
        CTQMemFile mem(false, 0, 0);
        mem << text;
        mem.Rewind();
        QString back;
        mem.ReadWString(back);
        EXPECT_EQ(back, text);
        EXPECT_EQ(back.size(), text.size());
    }
}

TEST(CTQFile, VectorsRoundTripAndReplaceTheTarget) {
    CTQMemFile mem(false, 0, 0);
    const std::vector<uint32_t> ids{0, 1, 0xFFFFFFFF, 42};
    const std::vector<QString> strings{u"one"_qs, QString(), u"\u00fcber"_qs};
    mem << ids << strings << QStringList{u"x"_qs};
    // A legacy list element in narrow form.
    mem << uint16_t(1) << uint32_t(1) << std::string("narrow");
    mem.Rewind();
    // The targets start with old elements, which must be replaced and not added to.
    std::vector<uint32_t> idsBack{9, 9};
    std::vector<QString> stringsBack{u"stale"_qs};
    QStringList listBack{u"stale"_qs}, legacy;
    mem >> idsBack >> stringsBack >> listBack >> legacy;
    EXPECT_EQ(idsBack, ids);
    EXPECT_EQ(stringsBack, strings);
    EXPECT_EQ(listBack, QStringList{u"x"_qs});
    EXPECT_EQ(legacy, QStringList{u"narrow"_qs});
}

TEST(CTQFile, BitVectorReadsBackRoundedToWholeWords) {
    CBitVector v(33);
    v.Set(0);
    v.Set(32);
    CTQMemFile mem(false, 0, 0);
    mem << v;
    mem.Rewind();
    // Starts larger than the stored vector and with a high bit set, so leftovers would show in the
    // size or the count. The 33 bits written come back as 64, since only whole words are stored.
    CBitVector back(500);
    back.Set(499);
    mem >> back;
    EXPECT_EQ(back.Size(), 64u);
    EXPECT_EQ(back.Count(), 2u);
    EXPECT_TRUE(back.Test(0) && back.Test(32));
    EXPECT_EQ(back.FirstSet(), 0u);
    EXPECT_EQ(back.LastSet(), 32u);

    // An empty stored vector leaves the target's size but clears its bits.
    CTQMemFile empty;
    LoadBytes(empty, Hex("00000000"));
    empty >> back;
    EXPECT_EQ(back.Size(), 64u);
    EXPECT_EQ(back.Count(), 0u);
}

// Each case claims more data than follows, and the reader must find that out from the bytes
// remaining in the stream before it reserves memory.
TEST(CTQFile, DamagedLengthsAreRefusedBeforeAllocating) {
    const struct {
        const char* what;
        const char* hex;
        std::function<void(CTQFile&)> read;
    } cases[] = {
        {"wide", "ffffffff00000080",
         [](CTQFile& f) {
             // 0x80000000 units are 2^32 bytes, which would wrap to 0 in 32-bit arithmetic and
             // look like an empty string.
             QString s;
             f >> s;
         }},
        {"wide one unit short", "ffffffff020000004100",
         [](CTQFile& f) {
             // Two units need four bytes and only two follow.
             QString s;
             f.ReadWString(s);
         }},
        {"wide into narrow", "ffffffffffffff7f",
         [](CTQFile& f) {
             std::string s;
             f >> s;
         }},
        {"narrow", "feffffff41",
         [](CTQFile& f) {
             // 0xFFFFFFFE is the largest length the narrow form can state, as 0xFFFFFFFF is the
             // wide marker.
             std::string s;
             f >> s;
         }},
        {"narrow into wide", "0500000041",
         [](CTQFile& f) {
             QString s;
             f >> s;
         }},
        {"ids", "ffffff3f",
         [](CTQFile& f) {
             // 0x3FFFFFFF ids take 4294967292 bytes, which still fits 32 bits, so here only the
             // comparison with the stream's size can refuse it.
             std::vector<uint32_t> v;
             f >> v;
         }},
        {"ids 4n overflows 32 bits", "0000004001000000",
         [](CTQFile& f) {
             // 0x40000000 ids times 4 is 2^32, or 0 in 32 bits; the product has to be taken in a
             // wider type for the check to hold.
             std::vector<uint32_t> v;
             f >> v;
         }},
        {"strings", "0100ffffffff",
         [](CTQFile& f) {
             std::vector<QString> v;
             f >> v;
         }},
        {"bit vector", "1000000001000000",
         [](CTQFile& f) {
             // Claims 16 bytes where four follow.
             CBitVector v;
             f >> v;
         }},
        {"bit vector too many bits", "fdffff1f",
         [](CTQFile& f) {
             // 0x1FFFFFFD bytes rounded up to whole words are 0x20000000, or 2^32 bits, one more
             // than a 32-bit size can state.
             CBitVector v;
             f >> v;
         }},
        {"memory stream", "0100001000000000ffffff00",
         [](CTQFile& f) {
             // After the 16-bit 1 come a growth step of 4096, a scramble flag of 0 and a length of
             // 0xFFFFFF00, with a single byte behind them.
             CTQMemFile m;
             f >> m;
         }},
    };
    for (const auto& c : cases) {
        CTQMemFile mem;
        LoadBytes(mem, Hex(c.hex));
        EXPECT_EQ(ThrownCode([&] { c.read(mem); }), TQErr::FileRead) << c.what;
    }
}

TEST(CTQFile, EmbeddedMemoryStreamKeepsItsBytesAndSettings) {
    CTQMemFile inner(true, 0, 5000);
    inner << uint16_t(0x4241);
    CTQMemFile outer(false, 0, 0);
    // Writes a 16-bit 1, the growth step (5000 is 88130000), the scramble flag, the length and
    // then the bytes as the inner stream holds them, still scrambled.
    outer << inner;
    EXPECT_EQ(StoredBytes(outer).toHex(),
              Hex("0100881300000102000000").toHex() + StoredBytes(inner).toHex());
    EXPECT_EQ(StoredBytes(inner), Hex("e4e7")); // scrambled as held

    outer.Rewind();
    // Given other settings, other contents and a running checksum, all of which loading must
    // replace.
    CTQMemFile back(false, 100000, 0);
    back << 1.5;
    back.BeginCheckSum();
    back << 7;
    outer >> back;
    EXPECT_EQ(back.GetCheckSum(), 0u);
    EXPECT_EQ(back.GetGrowthStep(), 5000u);
    EXPECT_EQ(back.GetFileSize(), 2);
    EXPECT_EQ(back.GetBufferSize(), 2u);
    uint16_t value = 0;
    // Ends the checksum state before the read. The value comes out right without a Rewind only if
    // loading took over the scramble flag and left the position at the start.
    back.EndCheckSum();
    back >> value;
    EXPECT_EQ(value, 0x4241);
}

TEST(CTQFile, EmbeddedMemoryStreamTakesAGrowthStepWithinItsOwnRange) {
    // A damaged step must not make the first write at the end allocate gigabytes.
    const struct {
        // The step is brought into the range 1024 to MaxGrowthStep when loaded: 1023 becomes 1024,
        // and one past the maximum becomes the maximum.
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {0, 1024},
        {1023, 1024},
        {4096, 4096},
        {CTQMemFile::MaxGrowthStep, CTQMemFile::MaxGrowthStep},
        {CTQMemFile::MaxGrowthStep + 1, CTQMemFile::MaxGrowthStep},
        {0xFFFFFFFF, CTQMemFile::MaxGrowthStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CTQMemFile outer(false, 0, 0);
        // Builds the embedded form by hand, because a stream written the normal way could not
        // carry a step outside the range.
        outer << uint16_t(1) << c.stored << false << uint32_t(3);
        outer.Write("abc", 3);
        outer.Rewind();
        CTQMemFile inner;
        outer >> inner;
        ASSERT_EQ(inner.GetGrowthStep(), c.loaded);
        // Writing at the end forces the buffer to grow, which is where the step takes effect. For
        // a stored 0 the buffer may reach at most 4 + 1024 = 1028 bytes.
        inner.Seek(0, CTQFile::SeekEnd);
        inner.Write("d", 1);
        EXPECT_LE(inner.GetBufferSize(), 4u + c.loaded);
        EXPECT_EQ(StoredBytes(inner).left(3), QByteArray("abc"));
    }
}

TEST(CTQFile, ChecksumCoversPlainBytesOfEveryOperator) {
    const auto record = [](CTQFile& f) {
        // Unscrambled in both runs: an embedded stream goes out as it is held, so a scrambled one
        // would change the bytes the outer checksum sees.
        CTQMemFile inner(false, 0, 0);
        inner << u"embedded"_qs;
        f << 1 << u"text"_qs << std::vector<uint32_t>{1, 2} << inner;
    };
    uint32_t crcs[2] = {};
    for (const bool scramble : {false, true}) {
        CTQMemFile mem(scramble, 0, 0);
        mem.BeginCheckSum();
        record(mem);
        // Stores the sum behind the record and also returns it; the bool picks slot 0 or 1.
        crcs[scramble] = mem.WriteCheckSum();

        mem.Rewind();
        mem.BeginCheckSum();
        int i = 0;
        QString s;
        std::vector<uint32_t> v;
        CTQMemFile inner;
        uint32_t stored = 0;
        mem >> i >> s >> v >> inner;
        // Taken before the stored sum is read, which would otherwise be counted in.
        const uint32_t computed = mem.EndCheckSum();
        mem >> stored;
        EXPECT_EQ(computed, stored);
    }
    // The sum is made over the plain bytes, so scrambling must not change it.
    EXPECT_EQ(crcs[0], crcs[1]);
}

TEST(CTQFile, DamagedLengthInAFileIsMeasuredAgainstTheFileSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"record"_qs);
    {
        CTQFile f;
        f.Create(path, false, 0);
        // Claims 1000 units, or 2000 bytes, and supplies one. The marker, the count and that unit
        // take ten bytes, which is the position the test seeks to later.
        f << uint32_t(0xFFFFFFFF) << uint32_t(1000) << uint16_t(0x41);
        // A stored bit vector whose bytes are cut short.
        f << uint32_t(8) << uint32_t(1);
        f.Close();
    }
    CTQFile f;
    f.Open(path, true, false);
    QString s;
    EXPECT_EQ(ThrownCode([&] { f >> s; }), TQErr::FileRead);
    f.Seek(10, CTQFile::SeekBegin);
    // A failed read clears the bits but keeps the target's size, so neither the old bit 3 nor part
    // of the stored data is left.
    CBitVector v(40);
    v.Set(3);
    EXPECT_EQ(ThrownCode([&] { f >> v; }), TQErr::FileRead);
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.Size(), 40u);
}

namespace {

// A stream that only counts the bytes written to it.
class CCountingFile : public CTQFile {
public:
    uint32_t Write(const void*, uint32_t n) override {
        // The total is 64 bits wide because the test below passes 4 GB, where a 32-bit sum would
        // wrap.
        written += n;
        return n;
    }
    bool IsOpen() const override { return true; }
    uint64_t written = 0;
};

} // namespace

TEST(CTQFile, WideStringsOfFourGigabytesOrMoreKeepEveryUnit) {
    // 2^31 units make 2^32 bytes, one more than a single Write can take. The units are
    // read-only zero pages, so the test needs no real memory for them.
    const qsizetype units = qsizetype(1) << 31;
    const size_t bytes = size_t(units) * 2;
    void* pages =
        ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    {
        // fromRawData does not copy, so the string points into the mapping; the inner block ends
        // its life before the pages are unmapped.
        const QString huge = QString::fromRawData(static_cast<const QChar*>(pages), units);
        CCountingFile sink;
        sink << huge;
        // Marker and count make 8 bytes, so 4294967304 are expected in all, which takes more than
        // one Write.
        EXPECT_EQ(sink.written, 8 + uint64_t(bytes));
    }
    ::munmap(pages, bytes);
}
