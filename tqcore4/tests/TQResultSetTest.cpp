/*
 * Checks the streaming, lookup and removal of result set entries, each made of a number, an
 * original and a list of scored matches. ThreeEntries supplies a small set in which images 10 and
 * 20 are both original and match, so the order of the search decides what a lookup reports. The
 * stream checks fix the byte layout, show which fields are lost on the way, and feed in counts
 * larger than the data. The removal checks depend on the folder numbers given to originals and
 * matches in ThreeEntries.
 */
#include "TQResultSet.h"

#include "RecordStreams.h"

#include <gtest/gtest.h>

namespace {

STQResultSetEntry Entry(uint32_t number, uint32_t original, uint32_t folder,
                        std::vector<STQRSEntry> matches) {
    STQResultSetEntry entry;
    entry.Number = number;
    entry.Original.Oid = original;
    entry.Original.FolderOid = folder;
    entry.Matches = std::move(matches);
    return entry;
}

// Entry 1: original 10 in folder 1 with matches 11 (folder 1) and 20 (folder 2);
// entry 2: original 20 in folder 2 with match 10 (folder 1); entry 3 without original.
CTQResultSet ThreeEntries() {
    CTQResultSet set(5);
    auto& entries = set.Properties().Entries;
    entries.push_back(Entry(1, 10, 1, {{11, 1, 90.0}, {20, 2, 80.0}}));
    entries.push_back(Entry(2, 20, 2, {{10, 1, 70.0}}));
    entries.push_back(Entry(3, 0, 0, {{30, 3, 100.0}}));
    return set;
}

std::vector<uint32_t> Numbers(const CTQResultSet& set) {
    std::vector<uint32_t> numbers;
    for (const auto& e : set.Properties().Entries)
        numbers.push_back(e.Number);
    return numbers;
}

std::vector<uint32_t> MatchOids(const STQResultSetEntry& entry) {
    std::vector<uint32_t> oids;
    for (const auto& m : entry.Matches)
        oids.push_back(m.Oid);
    return oids;
}

TEST(CTQResultSet, StreamsEntriesWithoutFolderOids) {
    CTQResultSet set;
    // The folders 7 and 9 are non-zero on purpose: neither may turn up in the expected bytes.
    STQResultSetEntry entry = Entry(1, 0, 7, {{2, 9, 50.0}, {3, 9, 100.0}});
    // The block of the file record is expected as zero bytes, so both times are set to zero first.
    entry.File.Properties().Added = 0;
    entry.File.Properties().Modified = 0;
    set.Properties().Entries.push_back(entry);
    // The parts are 28 bytes up to and including the entry count, 21 for the entry's own fields,
    // 16 before the block, the block, and 28 for the matches: a count of 2, then a number and an
    // 8-byte double for each. The total of 159 therefore also fixes the block size at 66.
    const QByteArray expected =
        QByteArray::fromHex("1000 00000000 1000 FFFFFFFF00000000 FFFFFFFF00000000 01000000"
                            "01000000 00000000 00000000 00 FFFFFFFF00000000"
                            "1000 00000000 1000 FFFFFFFF00000000") +
        QByteArray(CTQCatFile::kBlockSize, '\0') +
        QByteArray::fromHex("02000000 02000000 0000000000004940 03000000 0000000000005940");
    const QByteArray bytes = RecordBytes(set);
    EXPECT_EQ(bytes.size(), 159);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(CTQResultSet, ReadBackKeepsWhatIsStored) {
    CTQResultSet set = ThreeEntries();
    set.Properties().Name = u"Similar"_qs;
    set.Properties().Description = u"run 1"_qs;
    set.Properties().LimitFlag = true;
    auto& first = set.Properties().Entries[0];
    first.Original.URI.Set(u"C:\\A\\x.jpg"_qs, false);
    first.File = CTQCatFile(10, u"x.jpg"_qs, 1);
    first.File.Properties().CRC = 0x1234;

    CTQResultSet read;
    // This entry must be gone after the assignment below, which replaces the entries and does not
    // add to them.
    read.Properties().Entries.push_back(Entry(9, 9, 9, {}));
    read = ReadBack<CTQResultSet>(RecordBytes(set));
    EXPECT_EQ(read.Oid(), 5u);
    EXPECT_EQ(read.Properties().Name, u"Similar"_qs);
    EXPECT_EQ(read.Properties().Description, u"run 1"_qs);
    // LimitFlag was set before streaming but is not part of the record, so it comes back false.
    EXPECT_FALSE(read.Properties().LimitFlag);
    ASSERT_EQ(Numbers(read), (std::vector<uint32_t>{1, 2, 3}));
    const auto& readFirst = read.Properties().Entries[0];
    EXPECT_EQ(readFirst.Original.Oid, 10u);
    EXPECT_EQ(readFirst.Original.FolderOid, 0u);
    EXPECT_EQ(readFirst.Original.URI, first.Original.URI);
    EXPECT_EQ(RecordBytes(readFirst.File), RecordBytes(first.File));
    ASSERT_EQ(MatchOids(readFirst), (std::vector<uint32_t>{11, 20}));
    EXPECT_EQ(readFirst.Matches[1].Score, 80.0);
    EXPECT_EQ(readFirst.Matches[1].FolderOid, 0u);
    // The bytes agree although LimitFlag and the folders were lost, because neither is written.
    EXPECT_EQ(RecordBytes(read), RecordBytes(set));
}

TEST(CTQResultSet, AHugeEntryCountIsRefusedBeforeAnythingIsAllocated) {
    const QByteArray bytes = QByteArray::fromHex(
        "1000 00000000 1000 FFFFFFFF00000000 FFFFFFFF00000000 FFFFFFFF");
    // Runs once with an empty set and once with a filled one, since the target's old entries must
    // not survive a failed read either.
    for (CTQResultSet set : {CTQResultSet(), ThreeEntries()}) {
        // An unchanged capacity shows that no room was reserved for the claimed 0xFFFFFFFF
        // entries.
        const size_t capacity = set.Properties().Entries.capacity();
        CTQMemFile file;
        LoadBytes(file, bytes);
        try {
            file >> set;
            ADD_FAILURE() << "no exception";
        } catch (const CTQException& e) {
            EXPECT_EQ(e.GetCode(), TQErr::FileRead);
        }
        EXPECT_TRUE(set.IsEmpty());
        EXPECT_EQ(set.Properties().Entries.capacity(), capacity);
    }

    // A match count beyond the data is refused the same way.
    CTQResultSet one;
    one.Properties().Entries.push_back(Entry(1, 2, 0, {}));
    QByteArray damaged = RecordBytes(one);
    // An entry without matches ends with its match count, so the last four bytes become
    // 0x01000000, that is 16777216 matches with no data behind them.
    damaged.replace(damaged.size() - 4, 4, QByteArray::fromHex("00000001"));
    EXPECT_EQ(ReadCode(damaged, [](CTQFile& f) { CTQResultSet s; f >> s; }), TQErr::FileRead);
}

TEST(CTQResultSet, EntryAndReferenceQueries) {
    CTQResultSet set = ThreeEntries();
    // Repeats number 2, so the lookup below shows that the first entry with a number is the one
    // returned.
    set.Properties().Entries.push_back(Entry(2, 40, 4, {}));
    CTQResultSet::ConstEntry at;
    ASSERT_TRUE(std::as_const(set).GetEntry(2, at));
    EXPECT_EQ(at->Original.Oid, 20u);
    CTQResultSet::Entry mutableAt;
    EXPECT_FALSE(set.GetEntry(8, mutableAt));
    // A failed lookup sets the iterator to end(), which callers must not dereference.
    EXPECT_TRUE(mutableAt == set.Properties().Entries.end());

    std::vector<uint32_t> originals{99};
    set.GetOriginals(originals);
    // The old 99 is dropped, and entry 3 is left out because its original is 0.
    EXPECT_EQ(originals, (std::vector<uint32_t>{10, 20, 40}));

    CTQResultSet::ERefType type = CTQResultSet::RefOriginal;
    ASSERT_TRUE(set.HasReference(20, type));
    EXPECT_EQ(type, CTQResultSet::RefMatch); // a match of entry 1 before the original of entry 2
    ASSERT_TRUE(set.HasReference(10, type));
    EXPECT_EQ(type, CTQResultSet::RefOriginal);
    type = CTQResultSet::RefOriginal;
    EXPECT_FALSE(set.HasReference(77, type));
    // A failed lookup leaves the type as it was, so it means something only after a true result.
    EXPECT_EQ(type, CTQResultSet::RefOriginal);
    ASSERT_TRUE(set.HasFolderReference(3, type));
    EXPECT_EQ(type, CTQResultSet::RefMatch);
    // Folder 2 is met first in match 20 of entry 1, before the original of entry 2.
    ASSERT_TRUE(set.HasFolderReference(2, type));
    EXPECT_EQ(type, CTQResultSet::RefMatch);
    ASSERT_TRUE(set.HasFolderReference(1, type));
    EXPECT_EQ(type, CTQResultSet::RefOriginal);
}

TEST(CTQResultSet, AddressReferencesConcernOriginalsOnly) {
    CTQResultSet set = ThreeEntries();
    set.Properties().Entries[1].Original.URI.Set(u"/p/B.jpg"_qs, false);
    // Starts as RefMatch so that the change to RefOriginal can be seen.
    CTQResultSet::ERefType type = CTQResultSet::RefMatch;
    EXPECT_FALSE(set.HasReference(CTQURI(u"/p/b.jpg"_qs, false), type));
    // A plain path and its file address are the same reference, while the case of the letters
    // counts.
    ASSERT_TRUE(set.HasReference(CTQURI(u"file:///p/B.jpg"_qs, false), type));
    EXPECT_EQ(type, CTQResultSet::RefOriginal);
    // The flag is part of the comparison: the same path with true does not meet the stored one
    // with false.
    EXPECT_FALSE(set.RemoveFileReferences(CTQURI(u"/p/B.jpg"_qs, true)));
    EXPECT_TRUE(set.RemoveFileReferences(CTQURI(u"/p/B.jpg"_qs, false)));
    EXPECT_EQ(Numbers(set), (std::vector<uint32_t>{1, 3}));
}

TEST(CTQResultSet, RemovalKeepsTheOrderOfWhatRemains) {
    CTQResultSet set = ThreeEntries();
    // Entry 2 goes because 20 is its original, while entry 1 only loses its match 20. The result
    // tells whether anything was removed, so a second call gives false.
    EXPECT_TRUE(set.RemoveFileReferences(20));
    ASSERT_EQ(Numbers(set), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(MatchOids(set.Properties().Entries[0]), (std::vector<uint32_t>{11}));
    EXPECT_FALSE(set.RemoveFileReferences(20));

    set = ThreeEntries();
    // Entry 1 goes with its original. Entry 2 loses its only match, 10, but stays with an empty
    // list.
    EXPECT_TRUE(set.RemoveFolderReferences(1));
    ASSERT_EQ(Numbers(set), (std::vector<uint32_t>{2, 3}));
    EXPECT_TRUE(set.Properties().Entries[0].Matches.empty());
    EXPECT_FALSE(set.RemoveFolderReferences(1));
    EXPECT_TRUE(set.RemoveFolderReferences(3));
    EXPECT_TRUE(set.Properties().Entries[1].Matches.empty());

    set.Properties().Name = u"kept"_qs;
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.Properties().Name, u"kept"_qs);
}

TEST(CTQResultSet, DamagedRecordsEndWithAResultCode) {
    CTQResultSet set = ThreeEntries();
    set.Properties().Name = u"n"_qs;
    set.Properties().Entries[0].Original.URI.Set(u"/a/b.jpg"_qs, false);
    // The filled record and the bare default one are both damaged, so the reader meets strings and
    // entries as well as their absence.
    ExpectReaderSurvivesDamage({RecordBytes(set), RecordBytes(CTQResultSet())}, [](CTQFile& f) {
        CTQResultSet read;
        f >> read;
    });
}

} // namespace
