/*
 * Checks how a CTQPersistantSelection is created, streamed, compared and searched. Sample builds
 * one filled selection, and the stream, image and removal checks share its values, so a change
 * there changes their expected bytes and lists. The stream check compares the record with a fixed
 * layout and then reads it back.
 */
#include "RecordStreams.h"
#include "SelTestSupport.h"

#include "BitVector.h"
#include "SelLimits.h"
#include "TQPersistantSelection.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

STQResultSetEntry Entry(uint32_t number, uint32_t original, std::vector<uint32_t> matches) {
    STQResultSetEntry entry;
    entry.Number = number;
    entry.Original.Oid = original;
    for (uint32_t oid : matches)
        entry.Matches.push_back({oid, 0, 50.0});
    return entry;
}

// Keeps order and duplicates, so a test can tell which of two equal matches was removed.
std::vector<uint32_t> MatchOids(const STQResultSetEntry& entry) {
    std::vector<uint32_t> oids;
    for (const auto& m : entry.Matches)
        oids.push_back(m.Oid);
    return oids;
}

CTQPersistantSelection Sample() {
    CTQPersistantSelection selection(21);
    auto& d = selection.Properties();
    d.Name = u"Duplicates"_qs;
    d.Updated = 1700000000;
    d.SelectorOid = 4;
    d.Selector.Oid() = 4;
    d.Selector.Properties().Name = u"Identical"_qs;
    SSelLimits limits;
    limits.Reset();
    limits.Active = true;
    CTQMemFile feature(false, 4096, 4096);
    limits.Store(&feature, true);
    d.Selector.SetFeature(QString::fromUtf16(SSelLimits::Key), feature);
    d.ResultSet.Properties().Name = u"Result"_qs;
    d.ResultSet.Properties().Entries = {Entry(1, 10, {11, 12}), Entry(2, 20, {10, 30, 10})};
    d.Dirty = true;
    return selection;
}

TEST(CTQPersistantSelection, NewRecord) {
    // Updated comes from the clock, so it is bounded by a reading on either side of the
    // construction.
    const auto before = std::time(nullptr);
    const CTQPersistantSelection selection(3);
    EXPECT_EQ(selection.Oid(), 3u);
    EXPECT_GE(selection.Properties().Updated, before);
    EXPECT_LE(selection.Properties().Updated, std::time(nullptr));
    EXPECT_FALSE(selection.IsDirty());
    EXPECT_EQ(selection.Properties().SelectorOid, 0u);
    EXPECT_TRUE(selection.Properties().ResultSet.IsEmpty());
    EXPECT_EQ(CTQPersistantSelection().Oid(), 0u);
}

TEST(CTQPersistantSelection, StreamFormAndRoundTrip) {
    const CTQPersistantSelection selection = Sample();
    const QByteArray bytes = RecordBytes(selection);
    // The nested records are compared by their own streamed bytes, which leaves only the outer
    // layout fixed here: 21 is 15000000, low byte first, 1700000000 (0x6553F100) is 00f15365, and
    // the dirty flag is the last byte.
    const QByteArray selector = RecordBytes(selection.Properties().Selector);
    const QByteArray result = RecordBytes(selection.Properties().ResultSet);
    EXPECT_EQ(bytes.toHex().toStdString(),
              "1000" "15000000" "1000" + HexText("Duplicates") + "00f15365" "04000000" +
                  selector.toHex().toStdString() + result.toHex().toStdString() + "01");

    const CTQPersistantSelection back = ReadBack<CTQPersistantSelection>(bytes);
    EXPECT_EQ(back.Oid(), 21u);
    EXPECT_EQ(back.Properties().Name, u"Duplicates"_qs);
    EXPECT_EQ(back.Properties().Updated, 1700000000);
    EXPECT_EQ(back.Properties().SelectorOid, 4u);
    EXPECT_TRUE(back.Properties().Selector == selection.Properties().Selector);
    EXPECT_TRUE(back.IsDirty());
    // Streaming the copy again also covers the result set, which is not compared above.
    EXPECT_EQ(RecordBytes(back), bytes);
}

TEST(CTQPersistantSelection, CopyAndEquality) {
    const CTQPersistantSelection selection = Sample();
    CTQPersistantSelection copy;
    copy = selection;
    EXPECT_EQ(RecordBytes(copy), RecordBytes(selection));
    // Shares only the number with the sample, yet equals it: equality goes by Oid and ignores the
    // contents.
    CTQPersistantSelection other(21);
    EXPECT_TRUE(other == selection);
    other.Oid() = 22;
    EXPECT_FALSE(other == selection);
}

TEST(CTQPersistantSelection, ImagesOfTheStoredResult) {
    CTQPersistantSelection selection = Sample();
    EXPECT_TRUE(selection.HasImage(10));
    EXPECT_TRUE(selection.HasImage(30));
    EXPECT_FALSE(selection.HasImage(99));
    CBitVector bits;
    bits.Set(500, 0);
    selection.GetAllResultImages(bits);
    std::vector<uint32_t> oids;
    bits.Convert(oids);
    // Only matches are collected: 11 and 12 come from entry 1, 10 and 30 from entry 2, and 20 is
    // absent because it is only an original.
    EXPECT_EQ(oids, (std::vector<uint32_t>{10, 11, 12, 30}));

    // An entry with an original and no matches contributes nothing.
    selection.Properties().ResultSet.Properties().Entries = {Entry(1, 7, {})};
    // bits still holds four images from the call above, so a count of 0 shows that the old
    // contents are replaced.
    selection.GetAllResultImages(bits);
    EXPECT_EQ(bits.Count(), 0u);
}

TEST(CTQPersistantSelection, RemoveImage) {
    CTQPersistantSelection selection = Sample();
    // 10 is the original of the first entry and matched twice in the second.
    EXPECT_EQ(selection.RemoveImage(10), 10001u);
    const auto& entries = selection.Properties().ResultSet.Properties().Entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Number, 2u);
    // Of the matches {10, 30, 10} only the first 10 is removed.
    EXPECT_EQ(MatchOids(entries[0]), (std::vector<uint32_t>{30, 10}));
    // An image that is not present gives the same code as a removal, so the code does not tell
    // whether anything changed.
    EXPECT_EQ(selection.RemoveImage(77), 10001u);
    EXPECT_EQ(MatchOids(entries[0]), (std::vector<uint32_t>{30, 10}));
}

TEST(CTQPersistantSelection, DamagedRecordsEndWithACode) {
    ExpectReaderSurvivesDamage({RecordBytes(Sample())}, [](CTQFile& file) {
        CTQPersistantSelection back;
        file >> back;
    });
}

} // namespace
