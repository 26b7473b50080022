/*
 * Checks the stream form of CTQSelector, its queries and its comparison. FeatureStream turns a
 * settings record into the stream that SetFeature files under a key, Stored and Read carry a whole
 * selector to bytes and back, and the tests compare those bytes or ask the selector that was read.
 * Some tests patch the bytes in between, so they depend on the layout fixed by the first test: 21
 * bytes without name and features, with the feature count in the last four.
 */
#include "SelTestSupport.h"

#include "SelCategories.h"
#include "SelFileName.h"
#include "SelFolders.h"
#include "SelLimits.h"
#include "SelMask.h"
#include "SelMatch.h"
#include "SelProps.h"
#include "TQSelector.h"

#include <gtest/gtest.h>

namespace {

template <class Record> CTQMemFile FeatureStream(Record record) {
    CTQMemFile mem(false, 4096, 4096);
    record.Store(&mem, true);
    return mem;
}

// Reset overwrites the record passed in, so a test has to set its own fields after this call, not
// before it.
template <class Record> Record Active(Record record, bool active = true) {
    record.Reset();
    record.Active = active;
    return record;
}

QByteArray Stored(const CTQSelector& selector) {
    return Written([&](CTQMemFile& mem) { mem << selector; });
}

// A refused stream throws out of here, which the test of an oversized count relies on.
CTQSelector Read(const QByteArray& bytes) {
    CTQSelector selector;
    CTQMemFile mem;
    LoadBytes(mem, bytes);
    mem >> selector;
    return selector;
}

// Lists the keys in the order the selector holds them, which is also what the key order test
// checks.
QStringList Keys(const CTQSelector& selector) {
    QStringList keys;
    for (const auto& feature : selector.Properties().Features)
        keys << feature.first;
    return keys;
}

TEST(CTQSelector, EmptySelectorIs21Bytes) {
    CTQSelector selector;
    selector.Oid() = 5;
    // The folder and the reserved value are set but must leave no trace in the bytes, whereas the
    // OID 5 appears as 05000000, low byte first.
    selector.Properties().ActiveFolder = 3;
    selector.Properties().Reserved[0] = 1;
    EXPECT_EQ(Stored(selector).toHex(), QByteArray("1000"
                                                   "05000000"
                                                   "1000"
                                                   "ffffffff00000000"
                                                   "00"
                                                   "00000000"));
}

TEST(CTQSelector, StreamRoundTripAndKeyOrder) {
    CTQSelector selector;
    selector.Oid() = 9;
    selector.Properties().Name = u"Similar"_qs;
    // Keys sort by UTF-16 code units: a surrogate pair (D83D ...) comes before U+FFFD.
    selector.SetFeature(u"TQSELZ\uFFFD"_qs, FeatureStream(Active(SSelLimits())));
    selector.SetFeature(u"TQSELZ\U0001F600"_qs, FeatureStream(Active(SSelLimits())));
    selector.SetFeature(u"TQSELMatch"_qs, FeatureStream(Active(SSelMatch())));
    selector.SetFeature(u"TQSELLimits"_qs, FeatureStream(Active(SSelLimits(), false)));
    EXPECT_EQ(Keys(selector), (QStringList{u"TQSELLimits"_qs, u"TQSELMatch"_qs,
                                           u"TQSELZ\U0001F600"_qs, u"TQSELZ\uFFFD"_qs}));
    const QByteArray bytes = Stored(selector);
    const CTQSelector back = Read(bytes);
    EXPECT_TRUE(back == selector);
    // Storing the copy again must give the same bytes, which also covers fields that the
    // comparison leaves out.
    EXPECT_EQ(Stored(back), bytes);
    EXPECT_EQ(back.Properties().Name, u"Similar"_qs);
    EXPECT_TRUE(back.NeedsTQShapeData());
    // The limits feature is stored, but switched off, and a feature that is off does not count as
    // present. The active match feature is what makes shape data necessary.
    EXPECT_FALSE(back.HasSelectorForKey(u"TQSELLimits"_qs));
}

TEST(CTQSelector, ReadingTakesNeedsOriginalsFromTheFeatures) {
    CTQSelector selector;
    SSelFileName name = Active(SSelFileName());
    name.Mode = 0;
    selector.SetFeature(u"TQSELFileName"_qs, FeatureStream(name));
    // Cleared after SetFeature, so the true seen after reading can come from nowhere but the file
    // name feature with mode 0.
    selector.Properties().NeedsOriginals = false;
    EXPECT_TRUE(Read(Stored(selector)).Properties().NeedsOriginals);

    name.Mode = 2;
    selector.SetFeature(u"TQSELFileName"_qs, FeatureStream(name));
    EXPECT_FALSE(Read(Stored(selector)).Properties().NeedsOriginals);
    // Mode 2 does not ask for originals, but a stored true is kept: reading can switch the flag on
    // and does not switch it off.
    selector.Properties().NeedsOriginals = true;
    EXPECT_TRUE(Read(Stored(selector)).Properties().NeedsOriginals);
}

TEST(CTQSelector, AKeyStoredTwiceKeepsItsFirstStream) {
    CTQSelector one;
    SSelLimits first = Active(SSelLimits());
    first.MaxResults = 11;
    one.SetFeature(u"TQSELLimits"_qs, FeatureStream(first));
    const QByteArray single = Stored(one);
    // Append a second pair under the same key and raise the count to 2.
    SSelLimits second = Active(SSelLimits());
    second.MaxResults = 22;
    CTQSelector two;
    two.SetFeature(u"TQSELLimits"_qs, FeatureStream(second));
    // Without a name the fixed part is 21 bytes, so mid(21) leaves just the pair of key and
    // stream. A name would move both this offset and the count at byte 17.
    QByteArray doubled = single + Stored(two).mid(21);
    doubled[17] = 2;
    const CTQSelector back = Read(doubled);
    ASSERT_EQ(back.Properties().Features.size(), 1u);
    CTQMemFile stream;
    ASSERT_TRUE(back.GetFeature(u"TQSELLimits"_qs, stream));
    SSelLimits limits;
    limits.Load(&stream, true);
    // 11 is from the first pair; 22 would mean that the later one had replaced it.
    EXPECT_EQ(limits.MaxResults, 11);
}

TEST(CTQSelector, AFeatureCountTheStreamCannotHoldIsRefused) {
    CTQSelector selector;
    selector.SetFeature(u"TQSELLimits"_qs, FeatureStream(Active(SSelLimits())));
    QByteArray bytes = Stored(selector);
    // Bytes 17 to 20 hold the count, low byte first, so this claims 0x0FFFFFFF features, about 268
    // million, in a stream that holds one. Reading has to end with a code rather than try to make
    // room for them.
    bytes[17] = char(0xFF);
    bytes[18] = char(0xFF);
    bytes[19] = char(0xFF);
    bytes[20] = char(0x0F);
    EXPECT_EQ(ThrownCode([&] { Read(bytes); }), 10203u);
}

TEST(CTQSelector, Queries) {
    CTQSelector selector;
    selector.SetFeature(u"TQSELLimits"_qs, FeatureStream(Active(SSelLimits(), false)));
    SSelFolders listed = Active(SSelFolders());
    listed.Mode = 1;
    SSelFolders activeFolder = Active(SSelFolders());
    activeFolder.Mode = 0;
    selector.SetFeature(u"TQSELFolders"_qs, FeatureStream(listed));
    // Sorts after TQSELFolders, so the listed folders with mode 1 decide and the active folder
    // with mode 0 is not looked at, even though its key is found.
    selector.SetFeature(u"TQSELFoldersB"_qs, FeatureStream(activeFolder));
    SSelCategories categories = Active(SSelCategories());
    categories.Mode = 2;
    selector.SetFeature(u"TQSELCategories"_qs, FeatureStream(categories));

    // Switched off, a prefix of a key, and a key that is not there.
    EXPECT_FALSE(selector.HasSelectorForKey(u"TQSELLimits"_qs));
    // Keys must match as a whole, so the start of TQSELFolders does not count.
    EXPECT_FALSE(selector.HasSelectorForKey(u"TQSELFold"_qs));
    EXPECT_FALSE(selector.HasSelectorForKey(u"TQSELMask"_qs));
    EXPECT_TRUE(selector.HasSelectorForKey(u"TQSELFoldersB"_qs));
    // Only the first folder feature counts.
    EXPECT_FALSE(selector.WorksWithActiveFolder());
    EXPECT_TRUE(selector.WorksWithActiveCategory());
    EXPECT_FALSE(selector.HasPropertySelector());
    EXPECT_FALSE(selector.HasActiveMask());
    EXPECT_FALSE(selector.IsInterActive());
    EXPECT_FALSE(selector.NeedsTQShapeData());

    // Property conditions have a key of their own for each set and column, so the query has to
    // recognise the kind of key rather than look up a single one.
    selector.SetFeature(SSelProps::GenerateID(u"Image"_qs, u"ISO"_qs),
                        FeatureStream(Active(SSelProps())));
    EXPECT_TRUE(selector.HasPropertySelector());
    // An active mask is not enough: HasActiveMask turns true once InterActive is set as well.
    // Setting the feature again under its key replaces the earlier stream.
    SSelMask mask = Active(SSelMask());
    selector.SetFeature(u"TQSELMask"_qs, FeatureStream(mask));
    EXPECT_FALSE(selector.HasActiveMask());
    mask.InterActive = true;
    selector.SetFeature(u"TQSELMask"_qs, FeatureStream(mask));
    EXPECT_TRUE(selector.HasActiveMask());
    EXPECT_TRUE(selector.IsInterActive());

    // Set by hand first, to show that Clear resets the flag along with the features.
    selector.Properties().NeedsOriginals = true;
    selector.Clear();
    EXPECT_TRUE(selector.Properties().Features.empty());
    EXPECT_FALSE(selector.Properties().NeedsOriginals);
    EXPECT_FALSE(selector.WorksWithActiveCategory());
}

TEST(CTQSelector, GetFeatureCopiesFromTheStartAndLeavesOutUntouchedWhenMissing) {
    CTQSelector selector;
    const CTQMemFile stored = FeatureStream(Active(SSelLimits()));
    selector.SetFeature(u"TQSELLimits"_qs, stored);
    CTQMemFile out(false, 4096, 4096);
    // Four bytes already in the stream show both outcomes: a missing key leaves them alone, and a
    // found one replaces them instead of adding to them.
    out << int32_t(42);
    EXPECT_FALSE(selector.GetFeature(u"TQSELLimit"_qs, out));
    EXPECT_EQ(out.GetFileSize(), 4);
    ASSERT_TRUE(selector.GetFeature(u"TQSELLimits"_qs, out));
    EXPECT_EQ(StoredBytes(out), StoredBytes(stored));
    SSelLimits limits;
    // Loads straight after GetFeature without a seek, so the copy has to be handed over positioned
    // at its start.
    limits.Load(&out, true);
    EXPECT_TRUE(limits.Active);
    // Reading the copy moved nothing in the selector.
    EXPECT_TRUE(selector.HasSelectorForKey(u"TQSELLimits"_qs));
}

TEST(CTQSelector, EqualityComparesStoredBytesButNotTheViewState) {
    CTQSelector a;
    a.Oid() = 3;
    a.Properties().Name = u"n"_qs;
    a.SetFeature(u"TQSELLimits"_qs, FeatureStream(Active(SSelLimits())));
    CTQSelector b(a);
    // These three fields differ from now on and the selectors still count as equal. The copy does
    // carry them, though, as the check on Reserved shows.
    b.Properties().ActiveFolder = 4;
    b.Properties().ActiveCategory = 5;
    b.Properties().Reserved[1] = 9;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.Properties().Reserved[1], 9);

    SSelLimits other = Active(SSelLimits());
    // A reserved field inside a feature is part of its stored bytes, so here the difference does
    // count, unlike the reserved values of the selector itself.
    other.Reserved[0] = 1;
    b.SetFeature(u"TQSELLimits"_qs, FeatureStream(other));
    EXPECT_FALSE(a == b);

    CTQSelector c;
    c = a;
    EXPECT_TRUE(c == a);
    // Names compare with case, and below a different OID alone also makes two selectors unequal.
    c.Properties().Name = u"N"_qs;
    EXPECT_FALSE(c == a);
    c = a;
    c.Oid() = 4;
    EXPECT_FALSE(c == a);
}

} // namespace
