#include "SQLiteTransaction.h"
#include "TQXMPDBTestSupport.h"

#include <random>
#include <set>

// Searches of thousands of terms: SQLite refuses an expression of about a thousand ORs,
// so the terms must reach it as data. Each long search is checked against the same terms
// searched one at a time and combined here.
class CTQXMPDBLongSearchTest : public XMPFixture {
protected:
    static constexpr uint32_t Files = 1500;

    void SetUp() override {
        XMPFixture::SetUp();
        CSQLiteTransaction transaction(&m_db, false);
        ASSERT_TRUE(transaction.BeginTrans());
        for (uint32_t oid = 1; oid <= Files; ++oid) {
            ASSERT_EQ(
                m_xmp.FTISetU(oid, {Value(ColorTag, Word(oid % 700)),
                                    Value(ColorTag, Word(oid * 7 % 900)),
                                    Value("http://purl.org/dc/elements/1.1/dc:title", Word(oid))}),
                SQLITE_OK);
        }
        // Texts that JSON or SQL would have to escape, and a formatted value.
        ASSERT_EQ(m_xmp.FTISetU(Files + 1, {Value(ColorTag, "a\"b\\c'd")}), SQLITE_OK);
        ASSERT_EQ(m_xmp.FTISetU(Files + 2, {Value(ColorTag, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80")}),
                  SQLITE_OK);
        ASSERT_EQ(m_xmp.FTISetU(Files + 3, {Value(ColorTag, "raw", "tab\there")}), SQLITE_OK);
        ASSERT_TRUE(transaction.Commit());
    }

    static std::string Word(uint32_t n) { return "w" + std::to_string(n); }

    // One term as a search text finds it: quoted, with its quotes doubled.
    static QString Quoted(const QString& term) {
        return u'"' + QString(term).replace(u'"', u"\"\""_qs) + u'"';
    }

    std::set<uint32_t> Search(const QString& value) {
        std::vector<uint32_t> oids;
        EXPECT_EQ(m_xmp.FTIQuery(ColorTagQ, value, false, oids, 0, 0, 0), SQLITE_OK);
        EXPECT_TRUE(std::is_sorted(oids.begin(), oids.end()));
        return {oids.begin(), oids.end()};
    }

    // The terms: words that exist, words that do not, repeats and the escaped texts.
    static QStringList Terms(int count) {
        QStringList terms{u"a\"b\\c'd"_qs, u"\u00e9t\u00e9 \U0001F600"_qs, u"tab\there"_qs,
                          u"w1%"_qs};
        std::mt19937 random(count);
        while (terms.size() < count) {
            terms << QString::fromStdString(Word(random() % 2000));
        }
        return terms;
    }
};

TEST_F(CTQXMPDBLongSearchTest, ThousandsOfOrTermsFindTheUnionOfTheTerms) {
    for (const int count : {1000, 10000}) {
        const QStringList terms = Terms(count);
        std::set<uint32_t> expected;
        QString text;
        for (qsizetype i = 0; i < terms.size(); ++i) {
            const std::set<uint32_t> one = Search(Quoted(terms[i]));
            expected.insert(one.begin(), one.end());
            // Every third term joined by a blank only: an implicit OR.
            text += (i == 0 ? QString() : i % 3 == 0 ? u" "_qs : u" OR "_qs) + Quoted(terms[i]);
        }
        EXPECT_GT(expected.size(), 1000u);
        EXPECT_EQ(Search(text), expected) << count << " terms";
    }
}

// Operators combine strictly from left to right, however many there are.
TEST_F(CTQXMPDBLongSearchTest, LongMixesOfAndAndOrCombineFromLeftToRight) {
    const QStringList terms = Terms(1000);
    std::mt19937 random(7);
    std::set<uint32_t> expected = Search(Quoted(terms[0]));
    QString text = Quoted(terms[0]);
    for (qsizetype i = 1; i < terms.size(); ++i) {
        // The last terms by OR, so that something is left to find.
        const bool conjunction = random() % 4 == 0 && i < terms.size() - 5;
        const std::set<uint32_t> one = Search(Quoted(terms[i]));
        if (conjunction) {
            std::erase_if(expected, [&](uint32_t oid) { return !one.contains(oid); });
        } else {
            expected.insert(one.begin(), one.end());
        }
        text += (conjunction ? u" and "_qs : u" OR "_qs) + Quoted(terms[i]);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Search(text), expected);

    // All joined by AND: only files holding every term, here the two values of file 7.
    EXPECT_EQ(Search(u"w7 AND w49 AND w7 and w49"_qs), (std::set<uint32_t>{7}));
}
