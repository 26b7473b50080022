/*
 * Pins down search results of the store on nine small files whose answers can be worked out by
 * hand. SetUp writes the values, and Query runs a whole-value search and returns the files sorted.
 * Further tests cover substring searches, raw statements, the grouping and sorting calls, and the
 * lookups on the record table, where some rows are written by SQL to reach states that Set does
 * not produce.
 */
#include "TQXMPDBTestSupport.h"

namespace {
const std::string TitleTag = "http://purl.org/dc/elements/1.1/dc:title";
}

class CTQXMPDBQueryTest : public XMPFixture {
protected:
    void SetUp() override {
        XMPFixture::SetUp();
        // Red and blue meet in file 3 as two separate values. File 4 has red under the title as
        // well as a colour, file 8 has a formatted value and an empty title, and file 9 has no
        // colour at all.
        const std::vector<std::pair<uint32_t, std::vector<SFTIRecord>>> files = {
            {1, {Value(ColorTag, "red")}},
            {2, {Value(ColorTag, "blue")}},
            {3, {Value(ColorTag, "red"), Value(ColorTag, "blue")}},
            {4, {Value(ColorTag, "green"), Value(TitleTag, "red")}},
            {5, {Value(ColorTag, "x' OR '1'='1")}},
            {6, {Value(ColorTag, "dark blue")}},
            {7, {Value(ColorTag, "say \"hi\"")}},
            {8, {Value(ColorTag, "c1", "Crimson"), Value(TitleTag, "")}},
            {9, {Value(TitleTag, "n12345")}},
        };
        for (const auto& [oid, values] : files) {
            ASSERT_EQ(m_xmp.FTISetU(oid, values), SQLITE_OK);
        }
    }
    // Searches the whole value without conversion and expects success. The result is sorted, so
    // callers compare sets and not the order of rows.
    std::vector<uint32_t> Query(const QString& value, const QString& tag = ColorTagQ,
                                bool regexp = false) {
        std::vector<uint32_t> oids;
        EXPECT_EQ(m_xmp.FTIQuery(tag, value, regexp, oids, 0, 0, 0), SQLITE_OK)
            << value.toStdString();
        return Sorted(oids);
    }
};

TEST_F(CTQXMPDBQueryTest, SearchTextsCombineTermsAsWritten) {
    using V = std::vector<uint32_t>;
    // AND combines files, not single values: file 3 satisfies red AND blue with two values. In red
    // blue AND green the union 1, 2, 3 is intersected with file 4 and nothing is left.
    const struct {
        const char16_t* value;
        V oids;
    } cases[] = {
        {u"red", V{1, 3}},
        {u"red AND blue", V{3}},
        {u"red and blue", V{3}},
        {u"red OR blue", V{1, 2, 3}},
        // Left to right: (green OR red) AND blue.
        {u"green OR red AND blue", V{3}},
        {u"blue AND red OR green", V{3, 4}},
        // A word where an operator belongs is one more term joined with OR.
        {u"red blue green", V{1, 2, 3, 4}},
        {u"red blue AND green", V{}},
        // An operator left at the end is dropped.
        {u"red OR ", V{1, 3}},
        {u"red AND ", V{1, 3}},
        {u"\"dark blue\"", V{6}},
        {u"red \"dark blue\"", V{1, 3, 6}},
        {u"\"say \"\"hi\"\"\"", V{7}},
        // Quotes in a term never reach the SQL text.
        {u"\"x' OR '1'='1\"", V{5}},
        {u"x'", V{}},
        {u"%blue", V{2, 3, 6}},
        {u"r%", V{1, 3}},
        // Formatted values are what is searched.
        {u"Crimson", V{8}},
        {u"c1", V{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Query(QString::fromUtf16(c.value)), c.oids)
            << QString::fromUtf16(c.value).toStdString();
    }
}

TEST_F(CTQXMPDBQueryTest, EmptyValuesAndTagsWidenTheSearch) {
    // Every file with a non-empty value of the tag, of any tag, of the tags of a pattern.
    EXPECT_EQ(Query(QString()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // File 9 joins in once no tag is named, since its one value is a title. The empty title of
    // file 8 counts nowhere; that file is found by Crimson.
    EXPECT_EQ(Query(QString(), QString()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Query(u"red"_qs, QString()), (std::vector<uint32_t>{1, 3, 4}));
    EXPECT_EQ(Query(u"red"_qs, u"http://purl.org/dc/elements/1.1/dc:%"_qs),
              (std::vector<uint32_t>{1, 3, 4}));
    // This pattern takes in the title but not the colour, which leaves only the red title of file
    // 4.
    EXPECT_EQ(Query(u"red"_qs, u"http://purl.org/dc/elements/1.1/dc:t%"_qs),
              (std::vector<uint32_t>{4}));
    // The quotes are part of the tag looked for and do not widen the condition.
    EXPECT_EQ(Query(u"red"_qs, u"no such tag' OR '1'='1"_qs), std::vector<uint32_t>{});
}

TEST_F(CTQXMPDBQueryTest, RegularExpressionsAndNumericSubstrings) {
    // The anchor keeps out file 6, where blue is not at the start.
    EXPECT_EQ(Query(u"^(gr|bl)"_qs, ColorTagQ, true), (std::vector<uint32_t>{2, 3, 4}));
    // The text is split at AND before the patterns are used, and no file has values for both.
    EXPECT_EQ(Query(u"^gr AND ^bl"_qs, ColorTagQ, true), std::vector<uint32_t>{});

    std::vector<uint32_t> oids;
    // Characters 3 and 4 of n12345 are 23. The search text goes through the same conversion as the
    // stored substring, so both have the same form.
    const QString number = Scalar(u"SELECT xmp_convert_number('23')"_qs);
    ASSERT_EQ(m_xmp.FTIQuery(QString::fromStdString(TitleTag), number, false, oids, 3, 2, 1),
              SQLITE_OK);
    EXPECT_EQ(oids, std::vector<uint32_t>{9});
    // The same substring compared as plain text, without the conversion flag.
    ASSERT_EQ(m_xmp.FTIQuery(QString::fromStdString(TitleTag), u"23"_qs, false, oids, 3, 2, 0),
              SQLITE_OK);
    EXPECT_EQ(oids, std::vector<uint32_t>{9});
}

TEST_F(CTQXMPDBQueryTest, FetchResultCollectsTheFirstColumn) {
    CBitVector bits;
    // A bit set beforehand must be gone afterwards: FetchResult replaces the content and does not
    // add to it.
    bits.Set(500);
    ASSERT_EQ(
        m_xmp.FetchResult(u"SELECT DISTINCT oid FROM txdata WHERE value LIKE '%blue%'"_qs, bits),
        SQLITE_OK);
    std::vector<uint32_t> oids;
    bits.Convert(oids);
    EXPECT_EQ(oids, (std::vector<uint32_t>{2, 3, 6}));
    // The list keeps the order of the statement, so it is compared unsorted. No tag is named, so
    // the red title of file 4 is included.
    ASSERT_EQ(m_xmp.FetchResult(u"SELECT oid FROM txdata WHERE value='red' ORDER BY oid"_qs, oids),
              SQLITE_OK);
    EXPECT_EQ(oids, (std::vector<uint32_t>{1, 3, 4}));
    EXPECT_NE(m_xmp.FetchResult(u"SELECT nothing FROM nowhere"_qs, oids), SQLITE_OK);
    // The list still held three files from the call before; a failure empties it.
    EXPECT_TRUE(oids.empty());
}

TEST_F(CTQXMPDBQueryTest, FTIGroupTagsListsDistinctNonEmptyValues) {
    std::vector<QString> values;
    // Red and blue occur in several files but are listed once. Crimson comes first because
    // capitals sort before small letters.
    ASSERT_EQ(m_xmp.FTIGroupTags(ColorTagQ, values, 0, 0, 0), SQLITE_OK);
    EXPECT_EQ(QStringList(values.begin(), values.end()),
              (QStringList{u"Crimson"_qs, u"blue"_qs, u"dark blue"_qs, u"green"_qs, u"red"_qs,
                           u"say \"hi\""_qs, u"x' OR '1'='1"_qs}));
    // From the second character, three long: n12345 gives 123 and red gives ed. The empty title of
    // file 8 yields nothing and is left out.
    ASSERT_EQ(m_xmp.FTIGroupTags(u"%dc:title"_qs, values, 2, 3, 0), SQLITE_OK);
    EXPECT_EQ(QStringList(values.begin(), values.end()), (QStringList{u"123"_qs, u"ed"_qs}));
}

TEST_F(CTQXMPDBQueryTest, FTIGroupGroupsFilesByFormattedValue) {
    ASSERT_EQ(m_xmp.FTISetU(20, {Value(TitleTag, "a1", "One")}), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(21, {Value(TitleTag, "a2", "One")}), SQLITE_OK);
    ASSERT_EQ(m_xmp.FTISetU(22, {Value(TitleTag, "b1", "Two")}), SQLITE_OK);
    std::vector<SFTIGroup> groups;
    ASSERT_EQ(m_xmp.FTIGroup(QString::fromStdString(TitleTag), groups), SQLITE_OK);
    // Only titles with a formatted value form groups, so red and n12345 from SetUp are missing.
    // Files 20 and 21 share a group although their raw values differ.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].value, u"One"_qs);
    EXPECT_EQ(groups[0].oids, (std::vector<uint32_t>{20, 21}));
    EXPECT_EQ(groups[1].value, u"Two"_qs);
    EXPECT_EQ(groups[1].oids, std::vector<uint32_t>{22});
}

TEST_F(CTQXMPDBQueryTest, FTIGetSortedOrdersByValueWithinTheRestrictingSet) {
    std::vector<SFTISortItem> items;
    ASSERT_EQ(m_xmp.FTIGetSorted(ColorTagQ, items, true, nullptr), SQLITE_OK);
    // One item for each value, not for each file: file 3 appears twice. The two blue items that
    // follow Crimson are ordered by file.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].value, u"Crimson"_qs);
    EXPECT_EQ(items[1].oid, 2u);
    EXPECT_EQ(items[2].oid, 3u);
    ASSERT_EQ(m_xmp.FTIGetSorted(ColorTagQ, items, false, nullptr), SQLITE_OK);
    EXPECT_EQ(items[0].oid, 5u);

    CBitVector restrict;
    restrict.Set(1);
    restrict.Set(3);
    ASSERT_EQ(m_xmp.FTIGetSorted(ColorTagQ, items, true, & restrict), SQLITE_OK);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].oid, 3u); // blue
    EXPECT_EQ(items[1].oid, 1u); // red, by oid
    EXPECT_EQ(items[2].oid, 3u);
    // An empty set lets no file through, whereas a null pointer means no restriction.
    const CBitVector empty;
    ASSERT_EQ(m_xmp.FTIGetSorted(ColorTagQ, items, true, &empty), SQLITE_OK);
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(m_xmp.FTIGetSorted(u"x' OR '1'='1"_qs, items, true, nullptr), SQLITE_OK);
    EXPECT_TRUE(items.empty());
}

TEST_F(CTQXMPDBQueryTest, LookupsOverTheRecords) {
    const struct {
        uint32_t oid;
        int32_t rnk;
        const char16_t* lbl;
        const char16_t* docid;
        const char16_t* dfdocid;
    } rows[] = {{1, 0, u"", u"uuid:ABC", u""},
                {2, -1, u"Red", u"xmp.did:DEF", u"uuid:ABC"},
                {3, 5, u"red", u"ABC", u"ABC"}};
    for (const auto& r : rows) {
        SXMPRecord record(r.oid);
        record.rnk = r.rnk;
        record.lbl = QString::fromUtf16(r.lbl);
        record.docid = QString::fromUtf16(r.docid);
        record.dfdocid = QString::fromUtf16(r.dfdocid);
        ASSERT_EQ(m_xmp.Set(record, false), SQLITE_OK);
    }
    // Set stores a rating of zero as NULL, so a real 0 has to be written by SQL. The lookup for
    // rank 0 must find both: file 1 with NULL and file 3 with 0.
    Run(u"UPDATE tblob SET rnk=0 WHERE oid=3"_qs);
    // This row has no label and no document id, which puts it among the files without a label.
    Run(u"INSERT INTO tblob (oid,rnk) VALUES (4,2)"_qs);
    using V = std::vector<uint32_t>;
    V oids;
    // The call in the argument fills the captured list before the body reads it.
    const auto check = [&](int rc, const V& expected) {
        EXPECT_EQ(rc, SQLITE_OK);
        EXPECT_EQ(Sorted(oids), expected);
    };
    check(m_xmp.GetOidsForRank(0, oids), V{1, 3});
    check(m_xmp.GetOidsForRank(-1, oids), V{2});
    check(m_xmp.GetOidsWithRank(oids), V{2, 4});
    // Labels are compared with their case, so the red of file 3 does not match.
    check(m_xmp.GetOidsForLabel(u"Red"_qs, oids), V{2});
    check(m_xmp.GetOidsForLabel(QString(), oids), V{1, 4});
    check(m_xmp.GetOidsWithLabel(oids), V{2, 3});
    // Only the part after the last colon counts, both in the stored id and in the one looked for.
    // That is why ABC of file 3 matches uuid:ABC here and x:y:ABC below.
    check(m_xmp.GetDocumentsByDocID(u"uuid:ABC"_qs, oids), V{1, 3});
    check(m_xmp.GetDerivedDocuments(u"x:y:ABC"_qs, oids), V{2, 3});
    check(m_xmp.GetDocumentsByDocID(u"' OR '1'='1"_qs, oids), V{});
    // Row 0 is flagged as well but must not be reported.
    Run(u"INSERT INTO tblob (oid,pupd) VALUES (0,1),(6,1)"_qs);
    check(m_xmp.GetPendingUpdates(oids), V{6});
}
