/*
 * Checks how a run over files on removable media decides whether the user will have to change a
 * medium. Each item carries the address of its file and the identity of its medium, and the
 * handler compares the media of items that share a drive. Key order, item defaults and copies are
 * checked first, because the decision rests on them. Drives come from a fake list of mounts that
 * lasts as long as its guard, so the results do not depend on the machine. DetectMediaChange() has
 * to run before its answer is read.
 */
#include "FakeVolumeProvider.h"
#include "admin/OLFHItem.h"
#include "admin/OLFHMediaKey.h"
#include "admin/OffLineFileHandler.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Two keys are the same when neither sorts before the other, which is the rule std::map uses.
// SOLFHMediaKey::SameMedium() has to agree with it.
bool SameMedium(const SOLFHMediaKey& a, const SOLFHMediaKey& b) { return !(a < b) && !(b < a); }

TEST(OLFHMediaKeyTest, KeysOrderBySerialThenIdWithoutRegardToCase) {
    // The second and third pairs would look alike if serial and id were simply joined: "AB" + "C"
    // and "A" + "BC" both give "ABC", and "12" + "3PHOTOS" and "123" + "PHOTOS" both give
    // "123PHOTOS". The fields have to be compared one by one.
    const struct {
        SOLFHMediaKey a;
        SOLFHMediaKey b;
        bool same;
    } cases[] = {
        {{u"Photos"_qs, u"3A1F"_qs}, {u"PHOTOS"_qs, u"3a1f"_qs}, true},
        {{u"C"_qs, u"AB"_qs}, {u"BC"_qs, u"A"_qs}, false},
        {{u"3PHOTOS"_qs, u"12"_qs}, {u"PHOTOS"_qs, u"123"_qs}, false},
        {{u"Z"_qs, u"1"_qs}, {u"A"_qs, u"2"_qs}, false},
        {{QString(), QString()}, {QString(), QString()}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameMedium(c.a, c.b), c.same) << c.a.MediaID.toStdString() << " " << c.b.MediaID.toStdString();
        EXPECT_EQ(c.a.SameMedium(c.b), c.same) << c.a.MediaID.toStdString();
    }
    // The serial decides before the id: "1" sorts before "2" although "Z" sorts after "A".
    EXPECT_TRUE(SOLFHMediaKey(u"Z"_qs, u"1"_qs) < SOLFHMediaKey(u"A"_qs, u"2"_qs));
    EXPECT_FALSE(SOLFHMediaKey(u"A"_qs, u"2"_qs) < SOLFHMediaKey(u"Z"_qs, u"1"_qs));

    std::map<SOLFHMediaKey, int> media;
    for (const auto& c : cases) {
        ++media[c.a];
        ++media[c.b];
    }
    // The ten keys make eight entries: the first and the last pair fall together into one entry
    // each, and the other three pairs give two each.
    EXPECT_EQ(media.size(), 8u);
}

TEST(OLFHMediaKeyTest, LongEmptyAndZeroHoldingTextsOrderConsistently) {
    // Three zero characters, which are text of length 3 and not an empty string. A comparison that
    // stopped at the first zero would take keys 0 and 2 for the same medium.
    const QString zeros(3, QChar(0));
    const std::vector<SOLFHMediaKey> keys = {
        {QString(), QString()},       {QString(100'000, u'x'), QString(100'000, u'Y')},
        {zeros, zeros},               {zeros + u'a', QString()},
        {QString(100'000, u'X'), QString(100'000, u'y')},
    };
    // No two keys may each sort before the other, and the pairs include every key with itself. A
    // map with such an order would misbehave.
    for (const SOLFHMediaKey& a : keys)
        for (const SOLFHMediaKey& b : keys)
            EXPECT_FALSE(a < b && b < a);
    // These two long keys differ only in the case of their letters.
    EXPECT_TRUE(SameMedium(keys[1], keys[4]));
    EXPECT_FALSE(SameMedium(keys[0], keys[2]));
}

TEST(OLFHItemTest, ANewItemIsAnUnusedFileThatCanBeReachedAndCopiesAreIndependent) {
    SOLFHItem item;
    EXPECT_EQ(item.Flags, 0u);
    EXPECT_EQ(item.File, 0u);
    EXPECT_TRUE(item.Address.AsString().isEmpty());
    EXPECT_TRUE(item.CopyAddress.AsString().isEmpty());
    EXPECT_EQ(item.Availability, TQErr::Ok);
    EXPECT_EQ(item.Folder, 0u);
    EXPECT_TRUE(item.MediaID.isEmpty() && item.MediaSerial.isEmpty() && item.FolderName.isEmpty());
    EXPECT_FALSE(item.MayBeOffline);

    item.Address.Set(u"/media/u/CARD/a.jpg"_qs, false);
    EXPECT_EQ(&item.UsableAddress(), &item.Address);
    SOLFHItem copy = item;
    copy.CopyAddress.Set(u"/tmp/run/a.jpg"_qs, false);
    copy.MediaID = u"CARD"_qs;
    // The copied item has to refer to its own member. A pointer kept inside the item would still
    // lead to the source after copying.
    EXPECT_EQ(&copy.UsableAddress(), &copy.CopyAddress);
    EXPECT_TRUE(item.CopyAddress.AsString().isEmpty());
    EXPECT_TRUE(item.MediaID.isEmpty());

    // A copy is temporary only while it is not also a cache image, and the cache flag without the
    // copy flag does not make one.
    const struct {
        uint32_t flags;
        bool temporary;
    } cases[] = {
        {SOLFHItem::FlagUsable | SOLFHItem::FlagCopy, true},
        {SOLFHItem::FlagUsable | SOLFHItem::FlagCopy | SOLFHItem::FlagCacheImage, false},
        {SOLFHItem::FlagUsable, false},
        {SOLFHItem::FlagCacheImage, false},
    };
    for (const auto& c : cases) {
        copy.Flags = c.flags;
        EXPECT_EQ(copy.IsTemporaryCopy(), c.temporary) << c.flags;
    }
}

// Files of a run on a disk, two card readers and stored Windows drives.
class MediaChangeTest : public ::testing::Test {
protected:
    MediaChangeTest() : m_mounts(FakeVolumeProvider::Scoped(Mounts())) {}

    // Adds a second card reader to the standard disk and card, so that two media can be in
    // different drives at the same time.
    static std::vector<FakeVolumeProvider::Volume> Mounts() {
        std::vector<FakeVolumeProvider::Volume> volumes = FakeVolumeProvider::DiskAndCard();
        volumes.push_back(FakeVolumeProvider::Make({u"/media/u/READER2"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdc1"_qs, 8, 33}));
        return volumes;
    }
    static SOLFHItem Item(const QString& path, uint32_t folder, const QString& id, const QString& serial,
                          bool mayBeOffline = true) {
        SOLFHItem item;
        item.Address.Set(path, false);
        item.Folder = folder;
        item.MediaID = id;
        item.MediaSerial = serial;
        item.MayBeOffline = mayBeOffline;
        return item;
    }
    // Uses a new handler for each call, so no flag is left from the case before.
    bool Detect(std::vector<SOLFHItem> items) {
        COffLineFileHandler handler;
        handler.Items() = std::move(items);
        handler.DetectMediaChange();
        return handler.MediaChangeNeeded();
    }

    FakeVolumeProvider::Guard m_mounts;
};

TEST_F(MediaChangeTest, TwoMediaInOneDriveNeedAChange) {
    const QString card = u"/media/u/CARD/DCIM/"_qs;
    const QString reader = u"/media/u/READER2/"_qs;
    // A change is needed when two different media belong to one drive. Ids are compared without
    // case, so "CARD" and "card" with serial "12" are one medium. Items that cannot be off-line do
    // not count. Windows drives and shares are told apart by their path, again without case: "E:"
    // and "e:" are one drive, and so are the two spellings of the share.
    const struct {
        const char* what;
        std::vector<SOLFHItem> items;
        bool needed;
    } cases[] = {
        {"one medium", {Item(card + u"a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs), Item(card + u"b.jpg"_qs, 2, u"card"_qs, u"12"_qs)}, false},
        {"a drive each", {Item(card + u"a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs), Item(reader + u"b.jpg"_qs, 2, u"OTHER"_qs, u"34"_qs)}, false},
        {"two in one drive", {Item(card + u"a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs), Item(card + u"b.jpg"_qs, 2, u"CARD"_qs, u"13"_qs)}, true},
        {"same serial, other id", {Item(card + u"a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs), Item(card + u"b.jpg"_qs, 1, u"SPARE"_qs, u"12"_qs)}, true},
        {"not off-line ignored", {Item(card + u"a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs), Item(card + u"b.jpg"_qs, 2, u"X"_qs, u"99"_qs, false)}, false},
        {"windows letters", {Item(u"E:\\a.jpg"_qs, 1, u"A"_qs, u"1"_qs), Item(u"e:\\b.jpg"_qs, 2, u"B"_qs, u"2"_qs)}, true},
        {"windows drives apart", {Item(u"E:\\a.jpg"_qs, 1, u"A"_qs, u"1"_qs), Item(u"F:\\b.jpg"_qs, 2, u"B"_qs, u"2"_qs)}, false},
        {"shares", {Item(u"\\\\nas\\Photos\\a.jpg"_qs, 1, u"A"_qs, u"1"_qs), Item(u"\\\\NAS\\photos\\b.jpg"_qs, 2, u"B"_qs, u"2"_qs)}, true},
        {"joined texts alike", {Item(card + u"a.jpg"_qs, 1, u"3PHOTOS"_qs, u"12"_qs), Item(card + u"b.jpg"_qs, 2, u"PHOTOS"_qs, u"123"_qs)}, true},
        {"empty run", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Detect(c.items), c.needed) << c.what;
}

TEST_F(MediaChangeTest, AStandInCopyDecidesTheDriveAndTheFlagIsClearedEachRun) {
    // Both originals lie on CARD with serials "12" and "13", which alone would need a change. The
    // copy lies on READER2 and is what will be read, so the drives differ.
    SOLFHItem copied = Item(u"/media/u/CARD/a.jpg"_qs, 1, u"CARD"_qs, u"12"_qs);
    copied.CopyAddress.Set(u"/media/u/READER2/cache/a.jpg"_qs, false);
    const SOLFHItem other = Item(u"/media/u/CARD/b.jpg"_qs, 2, u"CARD"_qs, u"13"_qs);
    EXPECT_FALSE(Detect({copied, other}));

    COffLineFileHandler handler;
    handler.Items() = {Item(u"/media/u/CARD/a.jpg"_qs, 1, u"A"_qs, u"1"_qs), other};
    handler.DetectMediaChange();
    EXPECT_TRUE(handler.MediaChangeNeeded());
    // The same handler goes on with one item left. The true answer from the first run must not
    // stick.
    handler.Items().pop_back();
    handler.DetectMediaChange();
    EXPECT_FALSE(handler.MediaChangeNeeded());
}

TEST(MediaChangeWithoutMountsTest, AnAddressNoMountHoldsIsADriveOfItsOwn) {
    // The guard has to be a named variable; as a temporary it would end at once and the real
    // mounts would be seen.
    const auto none = FakeVolumeProvider::Scoped({});
    COffLineFileHandler handler;
    SOLFHItem a;
    a.Address.Set(u"/srv/a/x.jpg"_qs, false);
    a.Folder = 1;
    a.MediaID = u"A"_qs;
    a.MayBeOffline = true;
    // Copying keeps MayBeOffline set. The serials are both empty, so the ids alone make these two
    // different media.
    SOLFHItem b = a;
    b.Address.Set(u"/srv/b/y.jpg"_qs, false);
    b.Folder = 2;
    b.MediaID = u"B"_qs;
    handler.Items() = {a, b};
    handler.DetectMediaChange();
    // Without mounts the two folders must not fall together into one unknown drive, which would
    // ask for a change between "A" and "B".
    EXPECT_FALSE(handler.MediaChangeNeeded());
}

} // namespace
