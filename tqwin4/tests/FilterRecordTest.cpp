/*
 * Pins down the byte layout of a stored filter and the behaviour of the store that keeps a set of
 * them. Stored and Read pass a filter through a memory file, so the record tests can compare, cut
 * or patch raw bytes without a database. The engine tests go through CTQFilterStore instead and
 * look at the setting it saves. Damage shows in two ways: loading a single filter throws a
 * CTQException, while loading the store returns a code.
 */
#include "ByteMutations.h"
#include "TQException.h"
#include "TQFilterStore.h"
#include "TQMemFile.h"
#include "WinEngineFixture.h"

#include <gtest/gtest.h>

namespace {

QByteArray Stored(const CTQFilter& filter) {
    CTQMemFile file(false, 4096, 4096);
    filter.Store(&file);
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
}

CTQFilter Read(const QByteArray& bytes) {
    CTQMemFile file(false, 4096, 4096);
    file.Write(bytes.constData(), uint32_t(bytes.size()));
    // Writing leaves the position at the end of the data, so Load needs the rewind to start at the
    // version.
    file.Rewind();
    CTQFilter filter;
    filter.Load(&file);
    return filter;
}

QByteArray Int(uint32_t v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

const QByteArray Empty = QByteArray::fromHex("ffffffff00000000");
const QByteArray NameA = QByteArray::fromHex("ffffffff010000004100");

TEST(FilterRecord, ClearedFilterStoresItsNinetyTwoBytes) {
    CTQFilter filter;
    filter.Name() = u"A"_qs;
    filter.HideRO() = true;
    filter.Clear();
    // Two bytes of version (0x14 is 20), a name of 10 bytes, two empty texts of 8 and sixteen
    // numbers of 4 make 2 + 10 + 16 + 64 = 92. The name survives Clear while HideRO falls back to
    // 0. The one number that is not 0 is the sequence delta, 2 by default.
    QByteArray expected = QByteArray::fromHex("1400") + NameA + Empty + Empty;
    for (int i = 0; i < 16; ++i)
        expected += Int(i == 5 ? 2 : 0);
    EXPECT_EQ(Stored(filter).toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(expected.size(), 92);
}

TEST(FilterRecord, Version20RoundTripsAndOlderVersionsTakeTheirDefaults) {
    CTQFilter filter;
    filter.Name() = u"All"_qs;
    filter.FileNameMask() = u"\\.jpg"_qs;
    filter.FileNameMaskNeg() = 1;
    filter.Folders() = {4, 5};
    filter.Groups() = {9};
    filter.GroupMode() = CTQFilter::ModeAnd;
    filter.HideBuddies() = filter.HideOffline() = filter.HideRO() = true;
    filter.ShowBookmarks() = filter.FoldSequence() = filter.Negate() = true;
    filter.SequenceDelta() = 7;
    filter.DateFilterData() = {12, {1.5, 2.5}};
    filter.Orientation() = CTQFilter::Landscape;
    filter.RankMask() = 0x10001;
    filter.LabelMask() = 0x4;
    const QByteArray v20 = Stored(filter);
    EXPECT_TRUE(Read(v20).SameCriteria(filter));

    // A version-6 record ends after negate; a version-1 record after hide buddies.
    QByteArray v6 = v20.left(v20.size() - 5 * 4);
    // The version is two bytes, low byte first, so changing the first one is enough. The five
    // numbers cut off all held other values than the defaults, so what is checked below can only
    // come from the reader's defaults.
    v6[0] = 6;
    const CTQFilter six = Read(v6);
    EXPECT_TRUE(six.Negate());
    EXPECT_EQ(six.GroupMode(), CTQFilter::ModeOr);
    EXPECT_EQ(six.Orientation(), CTQFilter::AnyOrientation);
    EXPECT_EQ(six.RankMask(), 0u);
    EXPECT_EQ(six.LabelMask(), 0u);
    EXPECT_FALSE(six.HideRO());
    // These are the 84 bytes up to and including hide buddies. The two lists near the end are a
    // count plus 4 bytes per id: 12 for the two folders, 8 for the one group. A change to the
    // texts or lists set above changes this sum.
    const qsizetype buddiesEnd = 2 + 2 * 8 + 6 + 8 + 20 + 4 + 12 + 8 + 4 + 4;
    QByteArray v1 = v20.left(buddiesEnd);
    v1[0] = 1;
    const CTQFilter one = Read(v1);
    EXPECT_TRUE(one.HideBuddies());
    EXPECT_FALSE(one.FoldSequence());
    EXPECT_EQ(one.SequenceDelta(), 2);
    EXPECT_EQ(one.DateFilterData(), CTQFilter::SDateFilterData());
    EXPECT_EQ(one.Groups(), std::vector<uint32_t>{9});
}

TEST(FilterRecord, WildDateCountFailsBeforeAllocating) {
    CTQFilter filter;
    // An untouched filter has only empty texts and lists, which puts the date count at the fixed
    // offset 54. Setting a name here would shift it.
    QByteArray bytes = Stored(filter);
    // version, three empty texts, mask negation, two empty lists, four numbers: the count.
    bytes.replace(2 + 24 + 4 + 8 + 16, 4, Int(0xFFFFFFFF));
    try {
        Read(bytes);
        FAIL() << "no exception";
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetCode(), 10203u);
    }
}

TEST_F(WinEngineTest, FilterStoreKeepsNamesSortedAndSavesThemAsSetting104) {
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    CTQFilterStore& store = *engine.Filters();
    std::vector<CTQFilter> defaults;
    store.GetFilters(defaults);
    for (const CTQFilter& f : defaults)
        ASSERT_EQ(store.DeleteFilter(f.Name()), TQErr::Ok);
    // Counted after the deletions above, so that any notice sent for the failed delete would show
    // as a difference.
    const size_t before = m_target.Received().size();
    EXPECT_EQ(store.DeleteFilter(u"none"_qs), TQErr::NotFound);
    EXPECT_EQ(m_target.Received().size(), before);
    CTQFilter filter(&engine);
    for (const char16_t* name : {u"c", u"A", u"b"}) {
        filter.Name() = QString::fromUtf16(name);
        store.SetFilter(filter);
    }
    // Setting a filter under a name already in the store replaces the old one: the count stays at
    // 3 and only the negation changes.
    filter.Name() = u"b"_qs;
    filter.Negate() = true;
    store.SetFilter(filter);
    std::vector<CTQFilter> filters;
    store.GetFilters(filters);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].Name(), u"A"_qs);
    EXPECT_EQ(filters[1].Name(), u"b"_qs);
    EXPECT_TRUE(filters[1].Negate());
    CTQFilter got(&engine);
    got.Negate() = true;
    // Names are compared with their case, so B does not find b. A failed lookup still writes the
    // requested name into the filter but leaves its other values alone.
    EXPECT_FALSE(store.GetFilter(u"B"_qs, got));
    EXPECT_EQ(got.Name(), u"B"_qs);
    EXPECT_TRUE(got.Negate());

    ASSERT_EQ(store.DeleteFilter(u"b"_qs), TQErr::Ok);
    ASSERT_EQ(store.DeleteFilter(u"c"_qs), TQErr::Ok);
    ASSERT_EQ(store.Store(), TQErr::Ok);
    CTQFilter a;
    a.Name() = u"A"_qs;
    EXPECT_EQ(Setting(engine, CTQFilterStore::Setting).toHex(),
              (QByteArray::fromHex("1000" "01000000") + Stored(a)).toHex());
    // Reopening must bring back the saved single filter and nothing else; the filters deleted at
    // the start may not return.
    ASSERT_EQ(engine.Close(), TQErr::Ok);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    store.GetFilters(filters);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_TRUE(filters[0].SameCriteria(a));
}

// Damaged filter settings: each load ends with a code.
TEST_F(WinEngineTest, DamagedFilterSettingsLoadSafely) {
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    const QByteArray valid = Setting(engine, CTQFilterStore::Setting);
    // The setting starts with 6 bytes, two and then a count of four, and the first filter record
    // follows. The offsets are therefore the count, the start of that record's name text, and the
    // name's length.
    for (const QByteArray& damaged : ByteMutations(valid, {2, 6 + 2, 6 + 2 + 4}, 3, 60)) {
        ASSERT_TRUE(engine.SetSetting(CTQFilterStore::Setting, damaged.constData(), uint32_t(damaged.size()), false));
        // The code a single filter throws for a wild count must arrive here as a return value; an
        // exception leaving Load would fail the test.
        const uint32_t code = engine.Filters()->Load();
        EXPECT_TRUE(code == TQErr::Ok || code == 10203u) << code;
    }
}

} // namespace
