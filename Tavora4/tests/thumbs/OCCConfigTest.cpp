/*
 * Checks how COCCConfig writes its button lists as a byte record and reads them back: the exact
 * layout, older versions, damaged bytes, and the loss of buttons whose folder, category, splasher
 * or script is gone. Many tests fill m_config, Save it, change the engine or the scripts folder,
 * and Load the record into a second COCCConfig, so that what they see comes from the stored bytes.
 * Others hand their own bytes to StoreBytes and Load the id it returns. Save takes the oid by
 * reference: zero makes a new record and receives its id, another value writes that record again.
 */
#include "FolderTimes.h"
#include "OCCDatabaseFixture.h"
#include "OleDateTime.h"

#include <QFileInfo>
#include <QtEndian>
#include <random>

namespace {

// Spaces part the fields and add no bytes, so offsets into the result count two hex digits as one
// byte.
QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Gives a number as the record holds it, whatever the machine's own byte order: 7 becomes 07 00 00
// 00.
QByteArray LE32(uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// "Trip", empty remark, one Copy and one Script item.
const char* const kGolden =
    "0500 FFFFFFFF04000000 5400720069007000 FFFFFFFF00000000"
    "01000000 FFFFFFFF03000000 4F0075007400 07000000 F0F0F000 00000000 FFFFFFFF00000000"
    "00000000 00000000 00000000"
    "01000000 FFFFFFFF01000000 7300 00000000 0000FF00 FF000000 FFFFFFFF05000000 61002E0062006100 7300";

class OCCConfigTest : public OCCDatabaseFixture {
protected:
    // The golden record with the Copy item pointing at folder A and its script in the
    // scripts folder, so that both items load.
    QByteArray LoadableGolden() const {
        WriteFile(m_scripts.Path(u"a.bas"), "' a script");
        QByteArray bytes = Hex(kGolden);
        // The Copy item's id starts at byte 44: 2 bytes of version, 16 of name, 8 of empty remark,
        // 4 of Copy count and 14 of item name come before it. The golden id 7 has to give way to a
        // living folder, or Load would drop the item.
        bytes.replace(44, 4, LE32(m_folderA));
        return bytes;
    }
    size_t ItemCount(const COCCConfig& config) const {
        size_t count = 0;
        for (int k = 0; k < OCCKindCount; ++k)
            count += config.Items(EOCCKind(k)).size();
        return count;
    }

    COCCConfig m_config{&m_engine};
};

TEST_F(OCCConfigTest, SavesTheRecordInItsStoredLayout) {
    m_config.Name = u"Trip"_qs;
    SOCCItem copy(u"Out"_qs, 7, QString());
    copy.Background = 0x00F0F0F0;
    copy.TextColor = 0;
    SOCCItem script(u"s"_qs, 0, u"a.bas"_qs);
    // Colours are stored low byte first: 0x00FF0000 gives 00 00 FF 00 and 0x000000FF gives FF 00
    // 00 00, so two swapped colour fields would show.
    script.Background = 0x00FF0000;
    script.TextColor = 0x000000FF;
    m_config.Items(EOCCKind::Copy).push_back(copy);
    m_config.Items(EOCCKind::Script).push_back(script);
    uint32_t oid = 0;
    ASSERT_TRUE(m_config.Save(oid));
    EXPECT_NE(oid, 0u);
    EXPECT_EQ(m_config.Id, oid);
    const QByteArray expected = Hex(kGolden);
    // 2 bytes of version, 24 of name and remark, 38 of Copy count and item, 12 for the three empty
    // lists and 44 of Script count and item make 120. The offsets used by the damage tests rest on
    // this.
    ASSERT_EQ(expected.size(), 120);
    EXPECT_EQ(StoredBytes(oid).toHex(' '), expected.toHex(' '));
}

TEST_F(OCCConfigTest, OldRecordsLoadWithTheDefaultNameColoursAndNoTarget) {
    // Version 1 goes from the version straight to the Copy count and gives an item just a name and
    // an id: 2 + 4 + 14 + 4 bytes, then 16 for four empty lists.
    QByteArray v1 = Hex("0100 01000000 FFFFFFFF03000000 4F0075007400 07000000"
                        "00000000 00000000 00000000 00000000");
    ASSERT_EQ(v1.size(), 40);
    v1.replace(20, 4, LE32(m_folderA));
    ASSERT_TRUE(m_config.Load(StoreBytes(v1)));
    EXPECT_EQ(m_config.Name, u"Default"_qs);
    ASSERT_EQ(m_config.Items(EOCCKind::Copy).size(), 1u);
    const SOCCItem& item = m_config.Items(EOCCKind::Copy)[0];
    EXPECT_EQ(item.Name, u"Out"_qs);
    EXPECT_EQ(item.Id, m_folderA);
    EXPECT_EQ(item.Background, SOCCItem::DefaultBackground());
    EXPECT_EQ(item.TextColor, SOCCItem::DefaultTextColor());
    EXPECT_TRUE(item.Target.isEmpty());

    // Version 4 has the colours and targets but no name and remark.
    QByteArray v4 = Hex("0400 00000000 00000000 00000000 01000000"
                        "FFFFFFFF01000000 7800 00000000 11223300 44556600 FFFFFFFF03000000 4F006E006500"
                        "00000000");
    // The item stands in the fourth list, which is Splash, and survives because the fixture has a
    // splasher named One. Its background bytes 11 22 33 00 read as 0x00332211. Loading into the
    // same m_config also shows that the name is set anew.
    ASSERT_TRUE(m_config.Load(StoreBytes(v4)));
    EXPECT_EQ(m_config.Name, u"Default"_qs);
    EXPECT_TRUE(m_config.Remark.isEmpty());
    ASSERT_EQ(m_config.Items(EOCCKind::Splash).size(), 1u);
    EXPECT_EQ(m_config.Items(EOCCKind::Splash)[0].Background, 0x00332211u);
    EXPECT_EQ(m_config.Items(EOCCKind::Splash)[0].Target, u"One"_qs);
}

TEST_F(OCCConfigTest, LoadDropsItemsWhoseTargetIsGoneAndTheNextSaveForgetsThem) {
    // This category and deleted.bas exist while the record is saved and go away before it is
    // loaded, as folder B does.
    const uint32_t gone = AddCategory(u"Gone"_qs, 0);
    WriteFile(m_scripts.Path(u"deleted.bas"), "x");
    m_config.Name = u"Trip"_qs;
    m_config.Remark = u"kept as it is"_qs;
    m_config.Items(EOCCKind::Copy) = {{u"A"_qs, m_folderA, {}}, {u"B"_qs, m_folderB, {}}};
    m_config.Items(EOCCKind::Move) = {{u"B"_qs, m_folderB, {}}, {u"none"_qs, 999999, {}}};
    m_config.Items(EOCCKind::Assign) = {{u"Plain"_qs, m_plain, {}}, {u"Gone"_qs, gone, {}},
                                        {u"Sealed"_qs, m_sealed, {}}};
    // Splash buttons live by their target, with regard to case: Two and One exist, "one" and Three
    // do not. The stored id 40 does not come back, since Load numbers these buttons itself.
    m_config.Items(EOCCKind::Splash) = {{u"1"_qs, 40, u"Two"_qs}, {u"2"_qs, 0, u"one"_qs},
                                        {u"3"_qs, 0, u"Three"_qs}, {u"4"_qs, 0, u"One"_qs}};
    // The first target alone is kept. The others are a folder, a file deleted before the load, a
    // path with a step up and an absolute path, the last two leading to a script that exists.
    m_config.Items(EOCCKind::Script) = {{u"a"_qs, 0, u"tools/a.bas"_qs}, {u"dir"_qs, 0, u"tools"_qs},
                                        {u"del"_qs, 0, u"deleted.bas"_qs},
                                        {u"up"_qs, 0, u"tools/../tools/a.bas"_qs},
                                        {u"abs"_qs, 0, m_scripts.Path(u"tools/a.bas")}};
    uint32_t oid = 0;
    ASSERT_TRUE(m_config.Save(oid));
    ASSERT_EQ(m_engine.RemoveFolder(m_folderB), TQErr::Ok);
    ASSERT_EQ(m_engine.RemoveGroup(gone), TQErr::Ok);
    ASSERT_TRUE(QFile::remove(m_scripts.Path(u"deleted.bas")));

    COCCConfig loaded(&m_engine);
    ASSERT_TRUE(loaded.Load(oid));
    EXPECT_EQ(loaded.Name, u"Trip"_qs);
    EXPECT_EQ(loaded.Remark, u"kept as it is"_qs);
    struct SCase {
        EOCCKind kind;
        QStringList kept;
    };
    const SCase cases[] = {
        {EOCCKind::Copy, {u"A"_qs}},
        {EOCCKind::Move, {}},
        {EOCCKind::Assign, {u"Plain"_qs, u"Sealed"_qs}},
        {EOCCKind::Splash, {u"1"_qs, u"4"_qs}},
        {EOCCKind::Script, {u"a"_qs}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Names(loaded.Items(c.kind)), c.kept) << int(c.kind);
    // Numbered in stored order, counting the dropped ones.
    EXPECT_EQ(loaded.Items(EOCCKind::Splash)[0].Id, 1u);
    EXPECT_EQ(loaded.Items(EOCCKind::Splash)[1].Id, 4u);

    // Writes the survivors over the same record. Three and deleted.bas then come to exist again,
    // so their buttons would return if the record still held them. Numbering follows the new
    // record, which turns button "4" from id 4 into id 2.
    ASSERT_TRUE(loaded.Save(oid));
    SetSplashers({u"One"_qs, u"Two"_qs, u"Three"_qs});
    WriteFile(m_scripts.Path(u"deleted.bas"), "x");
    COCCConfig again(&m_engine);
    ASSERT_TRUE(again.Load(oid));
    EXPECT_EQ(Names(again.Items(EOCCKind::Splash)), (QStringList{u"1"_qs, u"4"_qs}));
    EXPECT_EQ(Names(again.Items(EOCCKind::Script)), QStringList{u"a"_qs});
    EXPECT_EQ(again.Items(EOCCKind::Splash)[1].Id, 2u);
}

// The engine is asked in id order, but the buttons kept stay in the order they were stored.
TEST_F(OCCConfigTest, ButtonsCheckedByTheEngineKeepTheirStoredOrder) {
    const uint32_t gone = AddCategory(u"Gone"_qs, 0);
    // Ids repeat with dropped ones in between, so the answer for an id has to reach each button
    // that has it: B and B2 both stay, Gone and Gone2 both go.
    m_config.Items(EOCCKind::Copy) = {{u"B"_qs, m_folderB, {}}, {u"none"_qs, 999999, {}},
                                      {u"A"_qs, m_folderA, {}}, {u"B2"_qs, m_folderB, {}},
                                      {u"zero"_qs, 0, {}}};
    m_config.Items(EOCCKind::Assign) = {{u"Sealed"_qs, m_sealed, {}}, {u"Gone"_qs, gone, {}},
                                        {u"Plain"_qs, m_plain, {}}, {u"Sealed2"_qs, m_sealed, {}},
                                        {u"Gone2"_qs, gone, {}}, {u"Plain2"_qs, m_plain, {}}};
    uint32_t oid = 0;
    ASSERT_TRUE(m_config.Save(oid));
    ASSERT_EQ(m_engine.RemoveGroup(gone), TQErr::Ok);
    COCCConfig loaded(&m_engine);
    ASSERT_TRUE(loaded.Load(oid));
    EXPECT_EQ(Names(loaded.Items(EOCCKind::Copy)), (QStringList{u"B"_qs, u"A"_qs, u"B2"_qs}));
    EXPECT_EQ(Names(loaded.Items(EOCCKind::Assign)),
              (QStringList{u"Sealed"_qs, u"Plain"_qs, u"Sealed2"_qs, u"Plain2"_qs}));
    EXPECT_EQ(loaded.Items(EOCCKind::Assign)[1].Id, m_plain);
}

// The scripts folder's listing is kept between loads while the folder is unchanged.
TEST_F(OCCConfigTest, ScriptsAddedOrRemovedBetweenLoadsCountAtTheNextLoad) {
    m_config.Items(EOCCKind::Script) = {{u"a"_qs, 0, u"tools/a.bas"_qs}, {u"b"_qs, 0, u"tools/b.bas"_qs},
                                        {u"top"_qs, 0, u"top.bas"_qs}};
    uint32_t oid = 0;
    // The record is saved once with all three buttons and the loads leave it alone, so a button
    // dropped in one step can return when its file appears.
    ASSERT_TRUE(m_config.Save(oid));
    const QString tools = m_scripts.Path(u"tools");
    const struct {
        const char* step;
        QStringList kept;
    } steps[] = {
        {"as made", {u"a"_qs}},
        {"b added", {u"a"_qs, u"b"_qs}},
        {"a removed", {u"b"_qs}},
        {"top added", {u"b"_qs, u"top"_qs}},
    };
    for (const auto& s : steps) {
        const QString step = QString::fromLatin1(s.step);
        if (step == u"b added"_qs)
            WriteFile(m_scripts.Path(u"tools/b.bas"), "x");
        else if (step == u"a removed"_qs)
            ASSERT_TRUE(QFile::remove(m_scripts.Path(u"tools/a.bas")));
        else if (step == u"top added"_qs)
            WriteFile(m_scripts.Path(u"top.bas"), "x");
        COCCConfig loaded(&m_engine);
        ASSERT_TRUE(loaded.Load(oid));
        EXPECT_EQ(Names(loaded.Items(EOCCKind::Script)), s.kept) << s.step;
        // With its time set an hour back, a folder shows the next change as a new modification
        // time even if the steps follow each other within one clock tick. Both folders need it:
        // a.bas and b.bas change tools, top.bas changes the folder above. The load after this must
        // give the same names.
        AgeFolder(tools, 3600);
        AgeFolder(m_scripts.Folder(), 3600);
        ASSERT_TRUE(loaded.Load(oid));
        EXPECT_EQ(Names(loaded.Items(EOCCKind::Script)), s.kept) << s.step << ", kept listing";
    }
}

// Dots that are no step up leave a script below the folder; every step up drops it, even
// one that leads back to an existing script.
TEST_F(OCCConfigTest, OnlyScriptTargetsWithAStepUpAreDropped) {
    // Two dots within a name, at its start and at its end, none of them a path part of its own.
    WriteFile(m_scripts.Path(u"a..b.bas"), "x");
    WriteFile(m_scripts.Path(u"..c.bas"), "x");
    WriteFile(m_scripts.Path(u"tools/d.."), "x");
    // Leaves the scripts folder and comes back in by the folder's own name. The script it reaches
    // exists, so a drop can't be put down to a missing file.
    const QString back = u"../"_qs + QFileInfo(m_scripts.Folder()).fileName() + u"/tools/a.bas"_qs;
    const struct {
        QString target;
        bool kept;
    } cases[] = {
        {u"a..b.bas"_qs, true},       {u"..c.bas"_qs, true},         {u"tools/d.."_qs, true},
        {u"tools/a.bas"_qs, true},    {back, false},                 {u"tools/../tools/a.bas"_qs, false},
        {u"tools/a.bas/.."_qs, false}, {u".."_qs, false},
    };
    // The target doubles as the button's name, so the names that are left tell which targets
    // passed.
    for (const auto& c : cases)
        m_config.Items(EOCCKind::Script).push_back({c.target, 0, c.target});
    uint32_t oid = 0;
    ASSERT_TRUE(m_config.Save(oid));
    COCCConfig loaded(&m_engine);
    ASSERT_TRUE(loaded.Load(oid));
    QStringList kept;
    for (const auto& c : cases)
        if (c.kept)
            kept << c.target;
    EXPECT_EQ(Names(loaded.Items(EOCCKind::Script)), kept);
}

TEST_F(OCCConfigTest, ARecordEndingInsideAListKeepsTheLivingItemsReadBefore) {
    const uint32_t gone = AddCategory(u"Gone"_qs, 0);
    m_config.Items(EOCCKind::Assign) = {{u"Gone"_qs, gone, {}}, {u"Plain"_qs, m_plain, {}},
                                        {u"Sealed"_qs, m_sealed, {}}};
    uint32_t oid = 0;
    ASSERT_TRUE(m_config.Save(oid));
    ASSERT_EQ(m_engine.RemoveGroup(gone), TQErr::Ok);
    // Without the Splash and Script counts and the end of the last item's target.
    const QByteArray bytes = StoredBytes(oid);
    // The ten bytes cut off are the two counts and half of the zero length that ends Sealed's
    // empty target. Sealed is therefore incomplete, and Gone was read whole but has no category
    // any more. Plain alone remains, which shows that a failed load checks its items as well.
    COCCConfig loaded(&m_engine);
    EXPECT_FALSE(loaded.Load(StoreBytes(bytes.left(bytes.size() - 2 * 4 - 2))));
    EXPECT_EQ(Names(loaded.Items(EOCCKind::Assign)), QStringList{u"Plain"_qs});
}

TEST_F(OCCConfigTest, AMissingRecordGivesAnEmptyConfigurationWithThatId) {
    // What was there before a failed load must not linger. The name becomes empty, not "Default",
    // which is for old records that have no name field.
    m_config.Name = u"before"_qs;
    m_config.Items(EOCCKind::Copy).push_back({u"A"_qs, m_folderA, {}});
    EXPECT_FALSE(m_config.Load(4711));
    EXPECT_EQ(m_config.Id, 4711u);
    EXPECT_TRUE(m_config.Name.isEmpty());
    EXPECT_EQ(ItemCount(m_config), 0u);
    // Without an engine there is no store, and both calls answer with false.
    COCCConfig without(nullptr);
    EXPECT_FALSE(without.Load(1));
    uint32_t oid = 0;
    EXPECT_FALSE(without.Save(oid));
}

TEST_F(OCCConfigTest, SavingTwiceWithoutAnOidMakesTwoRecords) {
    int64_t before = 0;
    ASSERT_EQ(m_engine.GetOCC()->GetCount(before), 0);
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_TRUE(m_config.Save(first));
    // The first save has already set Id, so a second record shows that the oid passed in decides
    // between adding and overwriting, not Id.
    ASSERT_TRUE(m_config.Save(second));
    EXPECT_NE(first, second);
    int64_t after = 0;
    ASSERT_EQ(m_engine.GetOCC()->GetCount(after), 0);
    EXPECT_EQ(after, before + 2);
}

TEST_F(OCCConfigTest, ARecordSavedByAnotherWithinTheSameSecondIsNotNewer) {
    COCCConfig other(&m_engine);
    // A second boundary may fall between the two saves; a few tries find a quiet second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Back to zero for each attempt, so that m_config makes a new record and the other
        // configuration overwrites it.
        uint32_t oid = 0;
        ASSERT_TRUE(m_config.Save(oid));
        ASSERT_TRUE(other.Save(oid));
        double stored = 0;
        CTQMemFile file;
        ASSERT_EQ(m_engine.GetOCC()->Get(oid, file, &stored), 0);
        // If the clock still shows the second of m_config's save, the later save fell within it
        // too and the stamps can be compared. Otherwise the attempt proves nothing and is
        // repeated.
        if (double(COleDateTime::GetCurrentTime()) != m_config.Stamp)
            continue;
        EXPECT_LE(stored, m_config.Stamp);
        return;
    }
    FAIL() << "no quiet second";
}

TEST_F(OCCConfigTest, AShortRecordIsUnreadableAndKeepsTheItemsReadBeforeTheEnd) {
    const QByteArray golden = LoadableGolden();
    // Ends inside the Script count, after the whole Copy item.
    ASSERT_FALSE(m_config.Load(StoreBytes(golden.left(78))));
    EXPECT_EQ(Names(m_config.Items(EOCCKind::Copy)), QStringList{u"Out"_qs});
    EXPECT_TRUE(m_config.Items(EOCCKind::Script).empty());
}

TEST_F(OCCConfigTest, DamagedRecordsEndWithAResultNeverACrash) {
    const QByteArray golden = LoadableGolden();
    ASSERT_TRUE(m_config.Load(StoreBytes(golden)));
    ASSERT_EQ(ItemCount(m_config), 2u);
    // The damaged versions overwrite this one record instead of adding hundreds to the store.
    const uint32_t oid = m_config.Id;
    // The last ten bytes are the text of the script's target, so even a record one byte short
    // breaks off inside that item. At most the Copy item can be left.
    for (qsizetype size = 0; size < golden.size(); ++size) {
        EXPECT_FALSE(m_config.Load(StoreBytes(golden.left(size), oid))) << size;
        EXPECT_LT(ItemCount(m_config), 2u) << size;
    }
    // Markers, counts and text lengths far beyond the record.
    for (const qsizetype at : {2, 6, 22, 26, 30, 34, 64, 68, 72, 76, 80, 84, 102, 106}) {
        // Each offset is the start of a four-byte field, such as 2 and 6 for the marker and length
        // of the name or 76 for the Script count. Taken as characters of two bytes, 0x7FFFFFFF
        // exceeds a signed 32-bit size and 0xFFFFFFFE an unsigned one, while 0x00100000 fits both
        // but not the 120 bytes.
        for (const uint32_t wild : {0x7FFFFFFFu, 0xFFFFFFFEu, 0x00100000u}) {
            QByteArray bytes = golden;
            bytes.replace(at, 4, LE32(wild));
            m_config.Load(StoreBytes(bytes, oid));
            EXPECT_LE(ItemCount(m_config), 2u) << at;
        }
    }
    // The fixed seed repeats the same flips in each run, so a failure can be reproduced. A flip
    // may land in a colour and do no harm, which is why no result is expected: Load just has to
    // return.
    std::mt19937 random(156);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = golden;
        for (int flip = 0; flip < 3; ++flip)
            bytes[qsizetype(random() % uint32_t(bytes.size()))] ^= char(1u << (random() % 8));
        m_config.Load(StoreBytes(bytes, oid));
    }
}

} // namespace

namespace {

// What the configurations dialog does with the bar's configuration: a scratch one of the
// same engine reads a record, takes the bar's buttons and stores them.
TEST_F(OCCConfigTest, AScratchConfigurationTakesTheButtonsAndStoresThemUnderItsRecord) {
    m_config.Name = u"Bar"_qs;
    m_config.Items(EOCCKind::Copy).push_back({u"A"_qs, m_folderA, {}});
    m_config.Items(EOCCKind::Assign).push_back({u"Plain"_qs, m_plain, {}});
    COCCConfig stored(&m_engine);
    stored.Name = u"Stored"_qs;
    uint32_t oid = 0;
    ASSERT_TRUE(stored.Save(oid));

    const std::unique_ptr<IOneClickConfig> scratch = m_config.MakeScratch();
    EXPECT_EQ(scratch->GetOid(), 0u);
    EXPECT_TRUE(scratch->GetName().isEmpty());
    ASSERT_TRUE(scratch->Load(oid));
    // Brings in the bar's buttons and leaves the scratch its own name and id, so the record is
    // still called "Stored" afterwards.
    scratch->TakeButtons(m_config);
    // Zero goes in, yet Store writes the record loaded before and reports its id, where Save would
    // add a new one.
    uint32_t storedOid = 0;
    ASSERT_TRUE(scratch->Store(storedOid));
    EXPECT_EQ(storedOid, oid);

    COCCConfig again(&m_engine);
    ASSERT_TRUE(again.Load(oid));
    EXPECT_EQ(again.GetName(), u"Stored"_qs);
    EXPECT_EQ(Names(again.Items(EOCCKind::Copy)), QStringList{u"A"_qs});
    EXPECT_EQ(Names(again.Items(EOCCKind::Assign)), QStringList{u"Plain"_qs});
}

} // namespace
