/*
 * Checks how a sort definition and its criteria are written to a stream and read back, including
 * older criteria, impossible counts and cut or damaged data. Saved and Loaded make the round trip
 * through bytes, and VersionOneItem supplies a criterion in the older form that current code no
 * longer writes. Bad input is expected to end in a thrown code, and the tests also check what the
 * definition holds afterwards.
 */
#include "TQSortDefinition.h"
#include "RecordStreams.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

QByteArray Saved(const CTQSortDefinition& definition) {
    CTQMemFile file(false, 4096, 4096);
    definition.Save(file);
    return StoredBytes(file);
}

CTQSortDefinition Loaded(const QByteArray& bytes) {
    CTQMemFile file;
    LoadBytes(file, bytes);
    CTQSortDefinition definition;
    definition.Load(file);
    return definition;
}

// A criterion as a writer of criterion version 1 stored it: no tag.
QByteArray VersionOneItem(int32_t attribute, uint32_t id, const QString& name) {
    // The version number leads each criterion, so a reader can tell where this one ends: straight
    // after the name.
    CTQMemFile file(false, 256, 256);
    file << uint16_t(1) << attribute << int32_t(1) << id << name;
    return StoredBytes(file);
}

} // namespace

TEST(TQSortDefinition, DefaultCriterionStreamsAsThirtyKnownBytes) {
    // 2 + 3 x 4 + 2 x 8 bytes. A field added, moved or widened changes this and makes files
    // written earlier unreadable, unless the criterion version tells the forms apart.
    const QByteArray expected = QByteArray::fromHex("1000"
                                                    "01000000"
                                                    "00000000"
                                                    "00000000"
                                                    "FFFFFFFF00000000"
                                                    "FFFFFFFF00000000");
    EXPECT_EQ(RecordBytes(STQSortItemDefinition()), expected);
}

TEST(TQSortDefinition, EmptyDefinitionIsVersionNameAndZeroCount) {
    CTQSortDefinition definition;
    definition.Name() = u"Mine"_qs;
    CTQMemFile name(false, 64, 64);
    name << u"Mine"_qs;
    EXPECT_EQ(Saved(definition),
              QByteArray::fromHex("1000") + StoredBytes(name) + QByteArray(4, '\0'));
    EXPECT_FALSE(definition.IsLightTableSort());
    const CTQSortDefinition back = Loaded(Saved(definition));
    EXPECT_EQ(back.Name(), u"Mine"_qs);
    EXPECT_TRUE(back.Items().empty());
}

TEST(TQSortDefinition, CriteriaRoundTripWithIdUnchanged) {
    CTQSortDefinition definition;
    definition.Name() = u"Props"_qs;
    STQSortItemDefinition property;
    property.Attribute = STQSortItemDefinition::Property;
    property.Order = STQSortItemDefinition::Descending;
    property.PropertyName = u"Rating"_qs;
    // Has its top bit set, so it shows that the id comes back as an unsigned number and is not
    // looked up again from the name.
    property.PropertyId = 0xDEADBEEF;
    STQSortItemDefinition xmp;
    xmp.Attribute = STQSortItemDefinition::XMPValue;
    xmp.XMPTag = u"dc:title"_qs;
    STQSortItemDefinition unknown;
    // An attribute number such as 99 is carried through rather than refused or replaced.
    unknown.Attribute = 99;
    definition.Items() = {property, xmp, unknown};
    const CTQSortDefinition back = Loaded(Saved(definition));
    ASSERT_EQ(back.Items().size(), 3u);
    EXPECT_EQ(back.Items()[0].PropertyId, 0xDEADBEEFu);
    EXPECT_EQ(back.Items()[0].PropertyName, u"Rating"_qs);
    EXPECT_EQ(back.Items()[0].Order, STQSortItemDefinition::Descending);
    EXPECT_EQ(back.Items()[1].XMPTag, u"dc:title"_qs);
    EXPECT_EQ(back.Items()[2].Attribute, 99);
    EXPECT_FALSE(back.IsLightTableSort());
}

TEST(TQSortDefinition, VersionOneCriterionHasNoTagAndTheNextFollowsItsName) {
    CTQMemFile head(false, 64, 64);
    // The count covers one criterion of version 1 and one current one. Reading a tag for the first
    // would eat into the start of the second, and the tag "kept" would come out wrong.
    head << uint16_t(16) << u"Old"_qs << uint32_t(2);
    STQSortItemDefinition light;
    light.Attribute = STQSortItemDefinition::LightTable;
    light.XMPTag = u"kept"_qs;
    const QByteArray bytes =
        StoredBytes(head) + VersionOneItem(9, 7, u"Client"_qs) + RecordBytes(light);
    const CTQSortDefinition back = Loaded(bytes);
    ASSERT_EQ(back.Items().size(), 2u);
    EXPECT_EQ(back.Items()[0].Attribute, 9);
    EXPECT_EQ(back.Items()[0].PropertyId, 7u);
    EXPECT_EQ(back.Items()[0].PropertyName, u"Client"_qs);
    EXPECT_TRUE(back.Items()[0].XMPTag.isEmpty());
    EXPECT_EQ(back.Items()[1].XMPTag, u"kept"_qs);
    // The light table criterion is second in the list and still makes this a light table sort.
    EXPECT_TRUE(back.IsLightTableSort());
}

TEST(TQSortDefinition, HugeCountIsRefusedBeforeAnyCriterion) {
    CTQMemFile file(false, 64, 64);
    // The count claims over four billion criteria with one behind it. Load must throw before it
    // reads that one.
    file << uint16_t(16) << u"x"_qs << uint32_t(0xFFFFFFFF);
    const QByteArray bytes = StoredBytes(file) + RecordBytes(STQSortItemDefinition());
    CTQMemFile in;
    LoadBytes(in, bytes);
    CTQSortDefinition definition;
    // An item from before the load must be gone afterwards, even though the load fails.
    definition.Items().emplace_back();
    EXPECT_EQ(ThrownCode([&] { definition.Load(in); }), TQErr::FileRead);
    EXPECT_TRUE(definition.Items().empty());
}

TEST(TQSortDefinition, LoadPartWayKeepsWhatWasRead) {
    CTQSortDefinition definition;
    definition.Items().resize(2);
    definition.Items()[1].XMPTag = u"a rather long tag that the cut will reach"_qs;
    const QByteArray bytes = Saved(definition);
    CTQMemFile in;
    // The tag is the last part of a criterion, so leaving out six bytes cuts the second one inside
    // its tag. The first was complete and stays, while the half-read one is not kept: one item,
    // not two.
    LoadBytes(in, bytes.left(bytes.size() - 6));
    CTQSortDefinition back;
    EXPECT_EQ(ThrownCode([&] { back.Load(in); }), TQErr::FileRead);
    EXPECT_EQ(back.Items().size(), 1u);
}

TEST(TQSortDefinition, DamagedStreamsEndWithACode) {
    CTQSortDefinition one;
    one.Name() = u"Preset"_qs;
    one.Items().resize(3);
    one.Items()[1].XMPTag = u"xmp:Rating"_qs;
    one.Items()[2].PropertyName = u"Client"_qs;
    CTQMemFile old(false, 64, 64);
    old << uint16_t(16) << u"Old"_qs << uint32_t(1);
    // The samples cover a full definition, an empty one and one with a version 1 criterion, so
    // damage reaches both forms. Each read gets a new definition, and nothing carries over from an
    // earlier failure.
    ExpectReaderSurvivesDamage(
        {Saved(one), Saved(CTQSortDefinition()), StoredBytes(old) + VersionOneItem(9, 3, u"P"_qs)},
        [](CTQFile& file) {
            CTQSortDefinition definition;
            definition.Load(file);
        });
}
