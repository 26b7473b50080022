/*
 * Tests the tag and value index: txtag is the dictionary that gives each tag an id, and txdata
 * holds the values of each file. A write first finds or enters the tag's id, which the store also
 * caches, and then adds the value rows. The tests therefore look at both sides, reading back
 * through FTIGet and FTIGetTags and counting rows with plain SQL. Several set up a state where
 * cache and dictionary could disagree, or use a trigger to make SQLite refuse a row midway.
 */
#include "SQLiteTransaction.h"
#include "TQXMPDBTestSupport.h"

// Adds a compact text form of a file's rows, so that a test can compare values, formatted values
// and order in one step.
class CTQXMPDBIndexTest : public XMPFixture {
protected:
    // "tag=value/frmval" of every value of the file, in FTIGet's order.
    QStringList Values(uint32_t oid) {
        std::vector<SFTIRecord> records;
        EXPECT_EQ(m_xmp.FTIGet(oid, records), SQLITE_OK);
        QStringList out;
        for (const SFTIRecord& r : records) {
            // Only the part after the last slash is kept, so ".../1.1/dc:title" becomes
            // "dc:title". A formatted value stored as NULL shows as nothing after the final slash,
            // as in "dc:color=red/".
            out << QString::fromStdString(r.tag.substr(r.tag.rfind('/') + 1) + "=" + r.value + "/" +
                                          r.frmval);
        }
        return out;
    }
};

TEST_F(CTQXMPDBIndexTest, FTISetUReplacesTheValuesOfAFile) {
    const std::string title = "http://purl.org/dc/elements/1.1/dc:title";
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(title, "old")}), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(title, "Sunset", "Sunset"), Value(ColorTag, "red", "Rot"),
                                Value(ColorTag, "red"), Value(ColorTag, "blue", "")}),
              SQLITE_OK);
    // Ordered by tag; an equal or empty formatted value is stored as NULL.
    EXPECT_EQ(Values(1), (QStringList{u"dc:color=red/Rot"_qs, u"dc:color=red/"_qs,
                                      u"dc:color=blue/"_qs, u"dc:title=Sunset/"_qs}));
    // Only "Rot" remains: "Sunset" equals its value, and the others are empty or not given.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata WHERE frmval IS NOT NULL"_qs), u"1"_qs);
    EXPECT_EQ(Count(u"txtag"_qs), 2);
    std::vector<SFTIRecord> records;
    ASSERT_EQ(m_xmp.FTIGet(1, records), SQLITE_OK);
    EXPECT_EQ(records[0].type, 0);
    EXPECT_EQ(records[0].schema, 1);

    // An empty list removes the file's values, but the tags stay in the dictionary.
    ASSERT_EQ(m_xmp.FTISetU(1, {}), SQLITE_OK);
    EXPECT_TRUE(Values(1).isEmpty());
    EXPECT_EQ(Count(u"txtag"_qs), 2);
}

// A tag entered in a transaction that is rolled back leaves the dictionary again; the
// store must not go on writing values under its old id, which the next new tag reuses.
TEST_F(CTQXMPDBIndexTest, TagOfARolledBackTransactionIsEnteredAgain) {
    const std::string title = "http://purl.org/dc/elements/1.1/dc:title";
    {
        // The block ends without a Commit, so the destructor rolls back both the value and the new
        // tag.
        CSQLiteTransaction caller(&m_db, false);
        ASSERT_TRUE(caller.BeginTrans());
        ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red")}), SQLITE_OK);
    }
    ASSERT_EQ(Count(u"txtag"_qs), 0);
    // The title goes first so that it can take the freed id. If the store still used the cached id
    // for the colour tag, the next write would put "blue" under the title and Values(1) would show
    // "dc:title=blue/".
    ASSERT_EQ(m_xmp.FTISetU(2, {Value(title, "Sunset")}), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "blue")}), SQLITE_OK);
    EXPECT_EQ(Values(1), QStringList{u"dc:color=blue/"_qs});
    EXPECT_EQ(Values(2), QStringList{u"dc:title=Sunset/"_qs});
}

TEST_F(CTQXMPDBIndexTest, DateTagsAreTypedWithoutRegardToCaseWhileTheCacheIsCaseSensitive) {
    const std::string upper = "HTTP://NS.ADOBE.COM/XAP/1.0/XAP:CREATEDATE";
    const std::string usual = "http://ns.adobe.com/xap/1.0/xap:CreateDate";
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(upper, "2024"), Value(usual, "2024"),
                                Value("http://ns.adobe.com/exif/1.0/exif:GPSTimeStamp", "x")}),
              SQLITE_OK);
    // The type follows from the tag and not from the value: even "x" under GPSTimeStamp gives 2.
    // The two spellings of the creation date share the type but remain separate tags with separate
    // ids.
    EXPECT_EQ(Scalar(u"SELECT group_concat(type) FROM txtag"_qs), u"2,2,2"_qs);
    EXPECT_EQ(Count(u"txtag"_qs), 3);
    EXPECT_NE(m_xmp.GetFTIPathID(QString::fromStdString(upper)),
              m_xmp.GetFTIPathID(QString::fromStdString(usual)));
    std::vector<SFTITag> tags;
    ASSERT_EQ(m_xmp.FTIGetTags(tags, false), SQLITE_OK);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].tag, QString::fromStdString(upper));
    EXPECT_EQ(tags[0].type, 2);
}

TEST_F(CTQXMPDBIndexTest, ATagAlreadyInTheDictionaryButNotCachedIsTakenOver) {
    // A row left by an older layout, and one written through another store object.
    Run(u"INSERT INTO txtag (id,tag,type,schema) VALUES (40,'"_qs + ColorTagQ + u"',7,NULL)"_qs);
    XMPDBProbe other(&m_db);
    ASSERT_EQ(other.Attach(false, nullptr), SQLITE_OK);
    const std::string subject = "http://purl.org/dc/elements/1.1/dc:subject[1]";
    // Enters the subject tag behind the back of m_xmp, which has neither this tag nor row 40 in
    // its cache.
    ASSERT_EQ(other.FTISetU(9, {Value(subject, "x")}), SQLITE_OK);

    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red"), Value(subject, "sky")}), SQLITE_OK);
    EXPECT_EQ(Values(1), (QStringList{u"dc:color=red/"_qs, u"dc:subject[1]=sky/"_qs}));
    // The text is schema 1 followed by type 0, so the old type 7 and the missing schema were both
    // corrected while the id stayed 40. Had schema remained NULL, the whole concatenation would be
    // NULL.
    EXPECT_EQ(Scalar(u"SELECT schema||type FROM txtag WHERE id=40"_qs), u"10"_qs);
    EXPECT_EQ(Count(u"txtag"_qs), 2);
    EXPECT_EQ(m_xmp.GetFTIPathID(ColorTagQ), 40);
}

TEST_F(CTQXMPDBIndexTest, AFailingListWritesNothing) {
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "red")}), SQLITE_OK);
    Run(u"CREATE TRIGGER refuse BEFORE INSERT ON txdata WHEN NEW.value='boom' BEGIN SELECT "
        u"RAISE(ABORT,'refused'); END"_qs);
    // By the time "boom" is refused, "red" has been replaced by "blue". RAISE(ABORT) undoes only
    // the failing statement, so bringing "red" back takes a rollback of the whole list, and level
    // 0 shows that no transaction is left open.
    EXPECT_EQ(m_xmp.FTISetU(1, {Value(ColorTag, "blue"), Value(ColorTag, "boom")}),
              SQLITE_CONSTRAINT);
    EXPECT_EQ(Values(1), QStringList{u"dc:color=red/"_qs});
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
    // Inside a caller's transaction the failure rolls the whole transaction back.
    EXPECT_EQ(m_xmp.Move(1, 2), SQLITE_OK);
    // The trigger fires on INSERT only, so the refused value is brought in by an UPDATE. That Move
    // then fails shows that it inserts the rows again under the new file id.
    Run(u"INSERT INTO txdata VALUES (1,1,'boom2',NULL)"_qs);
    Run(u"UPDATE txdata SET value='boom' WHERE value='boom2'"_qs);
    EXPECT_EQ(m_xmp.Move(1, 3), SQLITE_CONSTRAINT);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata WHERE oid=3"_qs), u"0"_qs);
}

TEST_F(CTQXMPDBIndexTest, SingleValuesAddRowsAndDeleteByTag) {
    ASSERT_EQ(m_xmp.FTISet(1, ColorTagQ, u"red"_qs, u"Rot"_qs), SQLITE_OK);
    // Given a single value, FTISetU adds a row, whereas given a list it replaces the file's
    // values. Both "red" rows therefore remain until FTIDelete removes them together by their tag.
    ASSERT_EQ(m_xmp.FTISetU(1, ColorTagQ, u"red"_qs, u"red"_qs), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISet(1, u"http://purl.org/dc/elements/1.1/dc:title"_qs, u"t"_qs, QString()),
              SQLITE_OK);
    EXPECT_EQ(Values(1),
              (QStringList{u"dc:color=red/Rot"_qs, u"dc:color=red/"_qs, u"dc:title=t/"_qs}));
    ASSERT_EQ(m_xmp.FTIDelete(1, ColorTagQ), SQLITE_OK);
    EXPECT_EQ(Values(1), QStringList{u"dc:title=t/"_qs});

    // A tag never written is entered and nothing is deleted.
    const QString never = u"http://purl.org/dc/elements/1.1/dc:rights"_qs;
    EXPECT_EQ(m_xmp.FTIDelete(1, never), SQLITE_OK);
    EXPECT_GT(m_xmp.GetFTIPathID(never), 0);
    EXPECT_EQ(Count(u"txdata"_qs), 1);
    ASSERT_EQ(m_xmp.FTIDelete(1), SQLITE_OK);
    EXPECT_EQ(Count(u"txdata"_qs), 0);
}

// Without a tag id nothing is written, and the caller learns why.
TEST_F(CTQXMPDBIndexTest, ATagThatCannotBeEnteredIsReported) {
    // The trigger blocks every new dictionary row. Even FTIDelete fails, since it too needs an id
    // for the tag before it can delete.
    Run(u"CREATE TRIGGER refuse BEFORE INSERT ON txtag BEGIN SELECT RAISE(ABORT,'refused'); END"_qs);
    const QString tag = u"http://purl.org/dc/elements/1.1/dc:new"_qs;
    EXPECT_EQ(m_xmp.FTISet(1, tag, u"v"_qs, QString()), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_xmp.FTISetU(1, tag, u"v"_qs, QString()), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_xmp.FTIDelete(1, tag), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_xmp.FTISetU(1, {Value(tag.toStdString(), "v")}), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_xmp.GetFTIPathID(tag), -1);
    EXPECT_EQ(Count(u"txdata"_qs), 0);
}

TEST_F(CTQXMPDBIndexTest, FTIGetTagsCollapsesItemsAndQualifiers) {
    const struct {
        const char16_t* tag;
        const char16_t* collapsed;
    } cases[] = {
        {u"http://purl.org/dc/elements/1.1/dc:subject/*[1]",
         u"http://purl.org/dc/elements/1.1/dc:subject%"},
        {u"http://purl.org/dc/elements/1.1/dc:title[1]",
         u"http://purl.org/dc/elements/1.1/dc:title%"},
        {u"http://purl.org/dc/elements/1.1/dc:title[?xml:lang]",
         u"http://purl.org/dc/elements/1.1/dc:title[?xml:lang]"},
        {u"http://purl.org/dc/elements/1.1/dc:title[@xml:lang]",
         u"http://purl.org/dc/elements/1.1/dc:title[@xml:lang]"},
        {u"[1]abc", u"[1]abc"},
        {u"/*[1]abc", u"/*[1]abc"},
        {u"http://purl.org/dc/elements/1.1/dc:plain", u"http://purl.org/dc/elements/1.1/dc:plain"},
    };
    std::vector<SFTIRecord> records;
    for (const auto& c : cases) {
        records.push_back(Value(QString::fromUtf16(c.tag).toStdString(), "v"));
    }
    ASSERT_EQ(m_xmp.FTISetU(1, records), SQLITE_OK);
    std::vector<SFTITag> tags;
    ASSERT_EQ(m_xmp.FTIGetTags(tags, true), SQLITE_OK);
    ASSERT_EQ(tags.size(), std::size(cases));
    for (const auto& c : cases) {
        // The id is looked up by the full tag, because the returned text may be collapsed; this
        // also makes the order of the list irrelevant.
        const int64_t id = m_xmp.GetFTIPathID(QString::fromUtf16(c.tag));
        const auto it =
            std::find_if(tags.begin(), tags.end(), [&](const SFTITag& t) { return t.id == id; });
        ASSERT_NE(it, tags.end());
        EXPECT_EQ(it->tag, QString::fromUtf16(c.collapsed));
    }
}

// Deleting one tag of one file costs the same whether few or many files carry the tag:
// the work is counted in the connection's virtual-machine steps.
TEST_F(CTQXMPDBIndexTest, DeletingATagOfOneFileDoesNotVisitTheOtherFilesWithIt) {
    auto stepsOfOneDelete = [this](uint32_t files) {
        // Each run starts from an empty table, so the row count depends on this run's files alone.
        Run(u"DELETE FROM txdata"_qs);
        CSQLiteTransaction transaction(&m_db, true);
        EXPECT_TRUE(transaction.BeginTrans());
        for (uint32_t oid = 1; oid <= files; ++oid)
            EXPECT_EQ(m_xmp.FTISetU(oid, {Value(ColorTag, "red"), Value(ColorTag, "blue")}), SQLITE_OK);
        EXPECT_TRUE(transaction.Commit());
        long steps = 0;
        // With a period of 1 SQLite calls the handler at about every step; returning 0 lets the
        // statement continue. It is set after the commit, so only the delete is counted, and
        // removed before the return because it points to the local counter.
        sqlite3_progress_handler(m_db.GetInstance(), 1, [](void* count) { return ++*static_cast<long*>(count), 0; },
                                 &steps);
        EXPECT_EQ(m_xmp.FTIDelete(files / 2, ColorTagQ), SQLITE_OK);
        sqlite3_progress_handler(m_db.GetInstance(), 0, nullptr, nullptr);
        return steps;
    };
    const long few = stepsOfOneDelete(20);
    const long many = stepsOfOneDelete(2000);
    // A delete that visited each row of the tag would go through 4000 rows instead of 40, far
    // beyond the factor of two allowed here.
    EXPECT_LT(many, few * 2) << few << " steps with 20 files, " << many << " with 2000";
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata WHERE oid=1000"_qs), u"0"_qs);
    // The second run wrote 2000 files with two values each and deleted both values of file 1000:
    // 4000 - 2 = 3998.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM txdata"_qs), u"3998"_qs);
}
