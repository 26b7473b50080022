/*
 * Checks the stream form and comparison of single version tags, and how a list of them is stored
 * and loaded. StoredList produces the bytes of a list and Loaded reads bytes into a store that
 * already holds a tag, so most list tests are a round trip or a load of altered bytes. Loading
 * tells two cases apart: a list that is empty or absent yields the built-in tags, while a damaged
 * one yields just the tags read before the damage.
 */
#include "TQVersionTag.h"
#include "QStringPrinter.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQVersionTagStore.h"

#include <QByteArray>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

CTQVersionTag Tag(uint8_t id, const QString& name, uint32_t color = 0xFFFFFF,
                  const QString& description = {}, uint32_t reserved1 = 0, uint32_t reserved2 = 0) {
    // The braces follow the field order of the properties, which differs from the parameter order
    // above: the description comes before the color, and the reserved values stand apart. Keep the
    // two in step when a field is added.
    return CTQVersionTag({id, reserved1, name, description, color, reserved2});
}

// Compares field by field because == on tags looks at the id alone and would accept a tag whose
// name or color was lost.
void ExpectSame(const CTQVersionTag& a, const CTQVersionTag& b) {
    const auto& x = a.Properties();
    const auto& y = b.Properties();
    EXPECT_EQ(x.Id, y.Id);
    EXPECT_EQ(x.Reserved1, y.Reserved1);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Description, y.Description);
    EXPECT_EQ(x.Color, y.Color);
    EXPECT_EQ(x.Reserved2, y.Reserved2);
}

QByteArray StoredList(const std::vector<CTQVersionTag>& tags) {
    CTQVersionTagStore store;
    store.Tags() = tags;
    CTQMemFile mem(false, 0, 0);
    EXPECT_EQ(store.Store(mem), TQErr::Ok);
    return StoredBytes(mem);
}

// Loads the bytes into a list that held a tag before, so that emptying shows.
CTQVersionTagStore Loaded(const QByteArray& bytes, uint32_t& code) {
    // The result code goes out through the parameter, since the return value is the store itself.
    // A caller that finds tag 200 in it knows that Load did not clear the list.
    CTQVersionTagStore store;
    store.Tags().push_back(Tag(200, u"Stale"_qs));
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, bytes);
    code = store.Load(mem);
    return store;
}

} // namespace

TEST(CTQVersionTag, DefaultsAndStreamForm) {
    const CTQVersionTag fresh;
    EXPECT_EQ(fresh.Properties().Id, 0);
    EXPECT_EQ(fresh.Properties().Color, 0xFFFFFFu);
    EXPECT_TRUE(fresh.Properties().Name.isEmpty());

    CTQMemFile mem(false, 0, 0);
    mem << Tag(3, u"A"_qs, 0xD3D3D3);
    // The name length counts characters: 01000000 is followed by the two bytes of A. An empty
    // description still writes its eight leading bytes, and the color takes four bytes, low byte
    // first. The whole tag has 33 bytes.
    EXPECT_EQ(StoredBytes(mem), QByteArray::fromHex("1000 03 00000000 ffffffff 01000000 4100 "
                                                    "ffffffff 00000000 d3d3d300 00000000"));
}

TEST(CTQVersionTag, EqualityByIdOrderByExactName) {
    // Equality and order use different fields: tags with the same id are equal even when their
    // names sort apart. So neither comparison can stand in for the other, for example when looking
    // for duplicates in a sorted list.
    EXPECT_TRUE(Tag(4, u"One"_qs) == Tag(4, u"Other"_qs, 1));
    EXPECT_FALSE(Tag(4, u"One"_qs) == Tag(5, u"One"_qs));

    std::vector<CTQVersionTag> tags{Tag(6, u"Final Version"_qs), Tag(1, u"email"_qs),
                                    Tag(5, u"Email Version"_qs)};
    // Order goes by character code, so capitals come first: E, F, then e. Ignoring case would have
    // put email in front.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags[0].Properties().Name, u"Email Version"_qs);
    EXPECT_EQ(tags[1].Properties().Name, u"Final Version"_qs);
    EXPECT_EQ(tags[2].Properties().Name, u"email"_qs);
}

TEST(CTQVersionTagStore, AnEmptyListLoadsTheTwelveBuiltInTags) {
    const auto& builtIn = CTQVersionTagStore::BuiltInTags();
    // An assertion, not an expectation, because the loop below indexes 12 entries and must not run
    // on a shorter list.
    ASSERT_EQ(builtIn.size(), 12u);
    const uint8_t ids[] = {0, 1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 105};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(builtIn[i].Properties().Id, ids[i]);
        EXPECT_EQ(builtIn[i].Properties().Reserved1, 0u);
        EXPECT_EQ(builtIn[i].Properties().Reserved2, 0u);
    }
    ExpectSame(builtIn[0],
               Tag(0, u"Original"_qs, 0xEBCE87,
                   u"This version tag indicates the 'Original' version of the file."_qs));
    ExpectSame(builtIn[6], Tag(6, u"Final Version"_qs, 0x00D7FF,
                               u"This version tag indicates the final version of a file."_qs));
    ExpectSame(builtIn[11], Tag(105, u"User Version 5"_qs, 0xDCF8FF, u"User Version 5"_qs));

    // Version 16 and count 0; a stream without any list reads the same.
    for (const QByteArray& bytes : {QByteArray::fromHex("1000 00000000"), QByteArray()}) {
        uint32_t code = 0;
        // Twelve tags rather than thirteen show that the built-in ones replace the old content
        // instead of being added to it.
        const CTQVersionTagStore store = Loaded(bytes, code);
        EXPECT_EQ(code, TQErr::Ok);
        ASSERT_EQ(store.Tags().size(), 12u);
        for (size_t i = 0; i < 12; ++i)
            ExpectSame(store.Tags()[i], builtIn[i]);
    }
}

TEST(CTQVersionTagStore, StoreAndLoadKeepEveryField) {
    // Both tags have id 7 and both must come back, so loading does not merge equal ids. The
    // nonzero reserved values must survive as well, although nothing here interprets them.
    const std::vector<CTQVersionTag> tags{
        Tag(7, u"Zwischenstand ä"_qs, 0x123456, u"first"_qs, 0xDEADBEEF, 0x01020304),
        Tag(7, u"Same id"_qs, 0, {}, 1, 2)};
    const QByteArray bytes = StoredList(tags);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("1000 02000000"));
    uint32_t code = 0;
    const CTQVersionTagStore store = Loaded(bytes, code);
    EXPECT_EQ(code, TQErr::Ok);
    ASSERT_EQ(store.Tags().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSame(store.Tags()[i], tags[i]);
}

TEST(CTQVersionTagStore, ADamagedListKeepsTheTagsBeforeTheDamageWithoutBuiltIns) {
    const QByteArray two = StoredList({Tag(1, u"First"_qs), Tag(2, QString(40, u'x'))});
    // The first tag's bytes without the six-byte list header, so 6 + firstEnd.size() is the
    // position in two where the second tag begins.
    const QByteArray firstEnd = StoredList({Tag(1, u"First"_qs)}).mid(6);
    const struct {
        QByteArray bytes;
        size_t kept;
    } cases[] = {
        {two.left(10), 0},                                      // inside the first tag
        {two.left(6 + firstEnd.size() - 1), 0},                 // its last byte missing
        {two.left(two.size() - 3), 1},                          // inside the second tag
        {QByteArray::fromHex("1000 ffffffff") + two.mid(6), 0}, // a wild count
        {QByteArray::fromHex("1000 03000000") + two.mid(6), 2}, // one tag too many
    };
    // The count is treated in two ways: 3 with two tags present keeps both, while 4294967295 keeps
    // none, although the same two tags follow. In each case Load still reports Ok, so the code
    // does not tell a caller that tags are missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        uint32_t code = 0;
        const CTQVersionTagStore store = Loaded(c.bytes, code);
        EXPECT_EQ(code, TQErr::Ok);
        EXPECT_EQ(store.Tags().size(), c.kept);
    }
}

TEST(CTQVersionTagStore, StoreIntoAClosedStreamReportsTheFailure) {
    CTQVersionTagStore store;
    store.Tags() = CTQVersionTagStore::BuiltInTags();
    // Built without arguments, this stream is not open, unlike those in the helpers. Store must
    // return the error code here rather than let an exception out.
    CTQMemFile closed;
    EXPECT_EQ(store.Store(closed), TQErr::FileNotOpen);
}
