/*
 * Pins the byte layout of a save format choice in its two stored forms and what reading does with
 * older or damaged records. The stream form carries all six fields, the archive form leaves out
 * action and page. Most tests write to or load a memory file, then compare bytes or whole records,
 * so a change in field order or width shows at once.
 */
#include "foundation/TQSaveFormatChoice.h"

#include "Archive.h"
#include "ByteMutations.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"

#include <gtest/gtest.h>

namespace {

QByteArray Stream(const SSaveFormatChoice& choice) {
    CTQMemFile mem(false, 0, 0);
    mem << choice;
    return StoredBytes(mem);
}

// The choice passed in is the state before reading; filling it with odd values shows which fields
// a record sets and which it leaves.
SSaveFormatChoice ReadStream(const QByteArray& bytes, SSaveFormatChoice choice = {}) {
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, bytes);
    mem >> choice;
    return choice;
}

TEST(SaveFormatChoice, StreamFormIsVersionTwoWithActionAndPageLast) {
    // Fields are listed as action, format, passes, quality, extra flags, page, but stored in
    // another order: a two-byte version, then format (107 is 6b), passes, quality (60 is 3c),
    // extra flags, action and page, four bytes each, low byte first. That makes 26 bytes.
    const SSaveFormatChoice choice{2, 107, 0, 60, 0, 3};
    const QByteArray bytes = Stream(choice);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("02 00 6b 00 00 00 00 00 00 00 3c 00 00 00 00 00 00 00 "
                                           "02 00 00 00 03 00 00 00"));
    EXPECT_EQ(ReadStream(bytes), choice);
    EXPECT_EQ(SSaveFormatChoice(), (SSaveFormatChoice{0, 103, 0, 60, 0, 0}));
}

TEST(SaveFormatChoice, OlderAndOverwritingRecordsReadNoPage) {
    struct SCase {
        const char* what;
        QByteArray bytes;
        SSaveFormatChoice expected;
    };
    // Version 1 ends after the extra flags, so action and page become 0 and do not keep the 3 and
    // 9 set beforehand. In version 2 a page of 5 is dropped for action 0 but kept for action 1.
    const SCase cases[] = {
        {"version 1", QByteArray::fromHex("0100 02000000 05000000 50000000 08000000"), {0, 2, 5, 80, 8, 0}},
        {"overwrite with a page", QByteArray::fromHex("0200 01000000 00000000 3c000000 00000000 00000000 05000000"),
         {0, 1, 0, 60, 0, 0}},
        {"append with a page", QByteArray::fromHex("0200 01000000 00000000 3c000000 00000000 01000000 05000000"),
         {1, 1, 0, 60, 0, 5}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadStream(c.bytes, {3, 9, 9, 9, 9, 9}), c.expected) << c.what;
}

TEST(SaveFormatChoice, ArchiveFormLeavesActionAndPageAlone) {
    CTQMemFile mem(false, 0, 0);
    {
        // The inner block destroys the archive before the bytes are taken from mem, so that
        // nothing is still held back in it.
        CArchive archive(mem, CArchive::Store);
        archive << SSaveFormatChoice{2, 107, 4, 70, 0x20, 3};
    }
    const QByteArray bytes = StoredBytes(mem);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("02 00 6b 00 00 00 04 00 00 00 46 00 00 00 20 00 00 00"));
    CTQMemFile in(false, 0, 0);
    LoadBytes(in, bytes);
    CArchive archive(in, CArchive::Load);
    // Action 3 and page 9 are not in the 18 bytes and have to survive the load.
    SSaveFormatChoice read{3, 1, 0, 60, 0, 9};
    archive >> read;
    EXPECT_EQ(read, (SSaveFormatChoice{3, 107, 4, 70, 0x20, 9}));
}

// Damaged records end with a record or 10203, never more.
TEST(SaveFormatChoice, DamagedRecordsEndWithACode) {
    const QByteArray valid = Stream({2, 107, 0, 60, 0, 3});
    for (const QByteArray& damaged : ByteMutations(valid, {})) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, damaged);
        SSaveFormatChoice choice;
        const uint32_t code = ThrownCode([&] { mem >> choice; });
        EXPECT_TRUE(code == 0 || code == 10203) << code;
        // A second file is needed because the first read has moved the position in mem. The
        // archive form shares the layout up to the extra flags, so the same damaged bytes serve
        // both.
        CTQMemFile held(false, 0, 0);
        LoadBytes(held, damaged);
        CArchive archive(held, CArchive::Load);
        const uint32_t archived = ThrownCode([&] { archive >> choice; });
        EXPECT_TRUE(archived == 0 || archived == 10203) << archived;
    }
}

} // namespace

TEST(SaveFormatChoice, ResetGivesEveryFieldItsDefault) {
    // The start values differ from the defaults, for example quality 95 against 60, so a field
    // that Reset missed would show.
    SSaveFormatChoice choice{SSaveFormatChoice::ActionInsert, 10, 4, 95, 0x40, 7};
    choice.Reset();
    const SSaveFormatChoice expected{0, 103, 0, 60, 0, 0};
    EXPECT_EQ(choice, expected);
    EXPECT_EQ(SSaveFormatChoice(), expected);
}
