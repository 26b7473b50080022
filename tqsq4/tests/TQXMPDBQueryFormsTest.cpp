/*
 * Checks FTIQuery by differential testing: a search form goes both to the store and to a reference
 * that builds plain SQL on the same database, and the result codes and sets of files must agree.
 * SetUp fills the store with reproducible random values. Reference splits the search text into
 * alternating terms and operators, turns them into one or several statements and runs them through
 * Fetch. CompareAllForms drives both sides over a grid of tags, values, patterns, substrings and
 * flags. The tests call it with the value index present and absent, and a further test compares a
 * copied store with its source.
 */
#include "SQLiteTransaction.h"
#include "TQXMPDBTestSupport.h"

#include <random>

// FTIQuery answers every form of search with the files the earlier statements found: one
// term per statement for AND, one OR expression otherwise, the join through the tag id
// index and no index on the values. That builder is kept here as the reference and both
// run on one fixture, with the value index and without it.
namespace {

const QString And = u"AND"_qs;
const QString Or = u"OR"_qs;

// Builds the SQL operand that the terms are compared with. The formatted value wins over the raw
// one, then the substring is cut, then the number conversion wraps the result. Start 4, length 1
// and flags 1 give xmp_convert_number(SUBSTR(IFNULL(d.frmval,d.value),4,1)). A start of 0 or less
// means the whole value, and the length is then ignored.
QString ReferenceExpression(int substringStart, int substringLength, uint32_t flags) {
    const QString base = u"IFNULL(d.frmval,d.value)"_qs;
    const QString inner =
        substringStart <= 0
            ? base
            : u"SUBSTR(%1,%2,%3)"_qs.arg(base).arg(substringStart).arg(substringLength);
    return (flags & 1) != 0 ? u"xmp_convert_number("_qs + inner + u')' : inner;
}

// The earlier tokenizer, as it was.
class CReferenceTokens {
public:
    // Splits a search text so that terms stand at even positions and operators at odd ones;
    // Reference relies on this when it walks the list in steps of two. The text green OR red AND
    // blue gives five tokens, and red blue gives red, OR, blue.
    explicit CReferenceTokens(const QString& value) {
        QString word;
        bool quoted = false;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            // The doubled quote must be tested before the single one, or it would open and close a
            // quotation and vanish. In "say ""hi""" the pairs become literal quotes and the last
            // character closes the term. A text of just two quotes yields a term of one quote.
            if (c == u'"' && i + 1 < value.size() && value[i + 1] == u'"') {
                word += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if ((c == u' ' || c == u'\t') && !quoted) {
                EndWord(word);
            } else {
                word += c;
            }
        }
        // The last word goes straight to AddTerm and is not tested for being an operator. So red
        // AND without a trailing blank becomes red, OR, AND, while with the blank EndWord takes
        // the operator and the next step drops it.
        if (!word.isEmpty()) {
            AddTerm(word.trimmed());
        }
        // Tokens exist but no operator is expected, so the last token is itself an operator with
        // nothing to its right.
        if (!m_tokens.isEmpty() && !m_expectOperator) {
            m_tokens.removeLast();
        }
    }
    const QStringList& Tokens() const { return m_tokens; }
    // Operators are stored in upper case, so a typed "and" counts too. A final term spelled AND
    // also gives true, which is harmless: the term-by-term path treats OR as a union and finds the
    // same files.
    bool HasAnd() const { return m_tokens.contains(And); }

private:
    // Takes a finished word as an operator only when a term precedes it, in any letter case; a
    // leading AND is therefore a term. Repeated blanks arrive as empty words and add nothing.
    void EndWord(QString& word) {
        const QString w = word.trimmed();
        word.clear();
        if (w.isEmpty()) {
            return;
        }
        if (m_expectOperator && w.compare(And, Qt::CaseInsensitive) == 0) {
            m_tokens << And;
            m_expectOperator = false;
        } else if (m_expectOperator && w.compare(Or, Qt::CaseInsensitive) == 0) {
            m_tokens << Or;
            m_expectOperator = false;
        } else {
            AddTerm(w);
        }
    }
    // Two terms in a row are joined with OR, which keeps terms and operators alternating.
    void AddTerm(const QString& term) {
        if (m_expectOperator) {
            m_tokens << Or;
        }
        m_tokens << term;
        m_expectOperator = true;
    }
    QStringList m_tokens;
    // True exactly when the last token is a term; false at the start and after an operator.
    bool m_expectOperator = false;
};

// The arguments of one FTIQuery call. The forms are brace-initialised, so the order of the fields
// matters, and the defaults stand for a plain search of the whole value.
struct SForm {
    QString tag;
    QString value;
    bool regexp = false;
    int substringStart = 0;
    int substringLength = 0;
    uint32_t flags = 0;
};

// Tag and value are filled in by one arg call, so a percent sequence in the tag is not taken for
// the place of the value.
std::string Describe(const SForm& f) {
    return QString(u"tag '%1' value '%2' regexp %3 substring %4,%5 flags %6"_qs)
        .arg(f.tag, f.value)
        .arg(f.regexp)
        .arg(f.substringStart)
        .arg(f.substringLength)
        .arg(f.flags)
        .toStdString();
}

const std::string DC = "http://purl.org/dc/elements/1.1/";
const std::string CreateDate = "http://ns.adobe.com/xap/1.0/xap:CreateDate";

} // namespace

class CTQXMPDBQueryFormsTest : public XMPFixture {
protected:
    void SetUp() override {
        XMPFixture::SetUp();
        // Pairs of raw and formatted value. They cover letter case, quotes, a percent sign, an
        // empty text, non-ASCII letters, fractions and a backslash, and red occurs both with and
        // without a formatted value.
        const std::vector<std::pair<std::string, std::string>> pool = {
            {"red", ""},       {"blue", ""},      {"green", ""},      {"Red", ""},
            {"dark blue", ""}, {"c1", "Crimson"}, {"say \"hi\"", ""}, {"x' OR '1'='1", ""},
            {"50%", ""},       {"", ""},          {"red", "Rot"},     {"\xC3\xA9t\xC3\xA9", ""},
            {"1/4", ""},       {"2.50", ""},      {"a\\b", ""},
        };
        const std::vector<std::string> tags = {DC + "dc:color", DC + "dc:title",
                                               DC + "dc:subject[1]", DC + "dc:subject[2]",
                                               "http://ns.example.com/x/1.0/x:it's"};
        // The seed is fixed and the generator's sequence is set by the C++ standard, so the
        // fixture is the same on every run.
        std::mt19937 random(11);
        CSQLiteTransaction transaction(&m_db, false);
        ASSERT_TRUE(transaction.BeginTrans());
        for (uint32_t oid = 1; oid <= 60; ++oid) {
            std::vector<SFTIRecord> values;
            // Zero to five values from the pool; a file that draws zero has just its date.
            for (int n = random() % 6; n > 0; --n) {
                const auto& [value, frmval] = pool[random() % pool.size()];
                values.push_back(Value(tags[random() % tags.size()], value, frmval));
            }
            // Every file gets a date of fixed width, so substrings 1,4 and 6,2 are year and month.
            // File 2 gets 2022-03-15 and file 60 gets 2020-07-15.
            values.push_back(Value(CreateDate, "20" + std::to_string(20 + oid % 6) + "-0" +
                                                   std::to_string(1 + oid % 9) + "-15"));
            ASSERT_EQ(m_xmp.FTISetU(oid, values), SQLITE_OK);
        }
        ASSERT_TRUE(transaction.Commit());
        // Values under a tag of the previous layout: hidden wherever a tag is named.
        Run(u"INSERT INTO txtag (id,tag,type,schema) VALUES (900,'http://purl.org/dc/elements/1.1/"
            u"color',0,NULL)"_qs);
        // These rows are hidden by the join on schema = 1. A search without a tag has no join, so
        // it still finds 61 for red and 62 for blue.
        Run(u"INSERT INTO txdata (oid,tagid,value) VALUES (61,900,'red'),(62,900,'blue')"_qs);
    }

    // The earlier statements, run as they were.
    int Reference(const SForm& f, std::vector<uint32_t>& oids) {
        oids.clear();
        const QString expression =
            ReferenceExpression(f.substringStart, f.substringLength, f.flags);
        const CReferenceTokens tokens(f.value);
        QString sql = u"SELECT DISTINCT oid FROM txdata d "_qs;
        QStringList params;
        if (!f.tag.isEmpty()) {
            // The tag takes parameter 1, which moves the terms to 2 and up. A percent sign
            // anywhere in the tag selects LIKE instead of equality.
            sql += f.tag.contains(u'%') ? u"INNER JOIN txtag t ON (d.tagid = t.id) AND (t.schema "
                                          u"= 1) AND t.tag LIKE ?1 "_qs
                                        : u"INNER JOIN txtag t ON (d.tagid = t.id) AND (t.schema "
                                          u"= 1) AND t.tag = ?1 "_qs;
            params << f.tag;
        }
        // The term is appended first and its parameter number is the new size of the list: 2 for
        // the first term when a tag is bound, 1 when none is.
        const auto clause = [&](const QString& term, QStringList& bound) {
            bound << term;
            const QString p = u'?' + QString::number(bound.size());
            if (f.regexp) {
                return u" REGEXP(%1,%2) "_qs.arg(p, expression);
            }
            // By default SQLite's LIKE ignores the case of ASCII letters and = does not, so r%
            // matches Red while red does not.
            return term.contains(u'%') ? u" %1 LIKE %2 "_qs.arg(expression, p)
                                       : u" %1 = %2 "_qs.arg(expression, p);
        };
        const QStringList& list = tokens.Tokens();
        int rc = SQLITE_OK;
        if (list.isEmpty()) {
            // Without a term the whole value is tested and the substring and flags play no part.
            // The outer IFNULL makes a value with both columns NULL count as empty.
            rc = Fetch(sql + u" WHERE IFNULL(IFNULL(d.frmval,d.value),'') <> ''"_qs, params, oids);
        } else if (list.size() > 1 && tokens.HasAnd()) {
            // With AND in the list each term is a statement of its own, because the files must
            // match and not one single value. The sets are combined strictly left to right: green
            // OR red AND blue is the union of green and red, then cut down to blue.
            CBitVector result;
            // The first term must be added to the still empty result; intersecting with it would
            // leave nothing.
            bool intersect = false;
            for (qsizetype i = 0; rc == SQLITE_OK && i < list.size(); i += 2) {
                // Each statement starts again from the tag alone, so its single term always gets
                // the same parameter number.
                QStringList bound = params;
                std::vector<uint32_t> found;
                rc = Fetch(sql + u"WHERE "_qs + clause(list[i], bound), bound, found);
                const CBitVector term(found);
                if (intersect) {
                    result &= term;
                } else {
                    result |= term;
                }
                // The operator after this term decides how the next one is combined; the bounds
                // test covers the last term, which has none.
                intersect = i + 1 < list.size() && list[i + 1] == And;
            }
            result.Convert(oids);
        } else {
            sql += u"WHERE "_qs;
            // Only OR can join terms here, so one statement does. The clause appends to the shared
            // parameter list and the numbers run on from term to term.
            for (qsizetype i = 0; i < list.size(); ++i) {
                sql += i % 2 == 0 ? clause(list[i], params) : u" %1 "_qs.arg(list[i]);
            }
            rc = Fetch(sql, params, oids);
        }
        if (rc != SQLITE_OK) {
            // Rows may have been collected before the failure, so a failing form is compared
            // against an empty list.
            oids.clear();
        }
        return rc;
    }

    // Binds the texts by position, counting from 1, and appends the first column of each row
    // without clearing the list. The first failing code skips the remaining steps and is returned.
    int Fetch(const QString& sql, const QStringList& params, std::vector<uint32_t>& oids) {
        CTQSQLite::CStatement s(&m_db);
        int rc = s.Prepare(sql);
        for (qsizetype i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
            rc = s.BindString(static_cast<int>(i + 1), params[i]);
        }
        rc = rc == SQLITE_OK ? s.Execute() : rc;
        // Execute already stands on the first row, so the loop reads before it steps.
        for (; rc == SQLITE_ROW; rc = s.Step()) {
            oids.push_back(static_cast<uint32_t>(s.GetInt(0)));
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Every form against the reference; the set of files and the result code agree.
    void CompareAllForms() {
        // Exact tags, no tag, two patterns, a tag with a quote, a tag of the previous layout that
        // the join hides, and one that does not exist.
        const QString tags[] = {ColorTagQ,
                                QString(),
                                u"%dc:subject%"_qs,
                                QString::fromStdString(DC + "dc:%"),
                                u"http://ns.example.com/x/1.0/x:it's"_qs,
                                u"http://purl.org/dc/elements/1.1/color"_qs,
                                u"no such tag' OR '1'='1"_qs};
        const QString values[] = {
            QString(),
            u"red"_qs,
            u"Red"_qs,
            u"red OR blue"_qs,
            u"red AND blue"_qs,
            u"red and Crimson"_qs,
            u"red blue green"_qs,
            u"green OR red AND blue"_qs,
            u"blue AND red OR green AND Rot"_qs,
            u"red blue AND green"_qs,
            u"red AND "_qs,
            u"red AND"_qs,
            u"\"dark blue\""_qs,
            u"\"dark blue\" AND red"_qs,
            u"\"say \"\"hi\"\"\""_qs,
            u"\"x' OR '1'='1\""_qs,
            u"\"\""_qs,
            u"r%"_qs,
            u"%e%"_qs,
            u"R%"_qs,
            u"50%"_qs,
            u"r% AND %blue"_qs,
            u"r% OR green AND %e%"_qs,
            u"\u00e9t\u00e9 OR a\\b"_qs,
            u"2021%"_qs,
        };
        std::vector<SForm> forms;
        for (const QString& tag : tags) {
            for (const QString& value : values) {
                forms.push_back({tag, value});
            }
            // Terms are split before they become patterns, so e$ AND ^b is two patterns. The lone
            // parenthesis is malformed, and here the result code matters as much as the files.
            for (const QString& pattern :
                 {u"^r"_qs, u"e$ AND ^b"_qs, u"^(gr|bl)"_qs, u"^R OR \\d"_qs, u"("_qs}) {
                forms.push_back({tag, pattern, true});
            }
        }
        const QString date = QString::fromStdString(CreateDate);
        for (const QString& tag : {date, u"%Date"_qs, QString()}) {
            // File 2, dated 2022-03-15, answers both the year search and the month search for 03.
            forms.push_back({tag, u"2022"_qs, false, 1, 4, 0});
            forms.push_back({tag, u"2022 OR 2024 AND 20%"_qs, false, 1, 4, 0});
            forms.push_back({tag, u"03"_qs, false, 6, 2, 0});
            forms.push_back({tag, QString(), false, 6, 2, 0});
            forms.push_back({tag, u"^202[13]"_qs, true, 1, 4, 0});
        }
        // The expected texts come from the same SQL function, so the forms do not depend on how it
        // writes numbers.
        const QString four = Scalar(u"SELECT xmp_convert_number('4')"_qs);
        const QString quarter = Scalar(u"SELECT xmp_convert_number('1/4')"_qs);
        for (const QString& tag : {ColorTagQ, u"%dc:%"_qs}) {
            forms.push_back({tag, quarter, false, 0, 0, 1});
            // The third character of 1/4 is 4, so substring and conversion are tried together.
            forms.push_back({tag, four + u" OR "_qs + quarter, false, 3, 1, 1});
            forms.push_back({tag, quarter + u" AND "_qs + four, false, 0, 0, 1});
        }
        // The fourth character of a 2024 date, converted to a number.
        forms.push_back({date, four, false, 4, 1, 1});

        int found = 0;
        for (const SForm& f : forms) {
            std::vector<uint32_t> expected;
            const int expectedRc = Reference(f, expected);
            std::vector<uint32_t> oids;
            EXPECT_EQ(m_xmp.FTIQuery(f.tag, f.value, f.regexp, oids, f.substringStart,
                                     f.substringLength, f.flags),
                      expectedRc)
                << Describe(f);
            // Both sides are sorted because the order of the files is not part of the comparison.
            EXPECT_EQ(Sorted(oids), Sorted(expected)) << Describe(f);
            found += expected.empty() ? 0 : 1;
        }
        // The fixture is rich enough that most forms find something.
        EXPECT_GT(found, static_cast<int>(forms.size()) / 2);
    }
};

TEST_F(CTQXMPDBQueryFormsTest, EveryFormFindsWhatTheEarlierStatementsFound) {
    // Makes sure the index really exists, or this run would repeat the one without it.
    ASSERT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'tqidx_txdata_value'"_qs),
              u"1"_qs);
    CompareAllForms();
}

// A store made before the value index gains it at its next writable attach; opened
// read-only it goes without and still answers every form.
TEST_F(CTQXMPDBQueryFormsTest, StoresWithoutTheValueIndexGainItOrAnswerWithout) {
    const QString count =
        u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'tqidx_txdata_value'"_qs;
    Run(u"DROP INDEX tqidx_txdata_value"_qs);
    m_xmp.Close();
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);
    EXPECT_EQ(Scalar(count), u"1"_qs);

    Run(u"DROP INDEX tqidx_txdata_value"_qs);
    m_xmp.Close();
    m_db.Close();
    // The last argument opens the database read-only, so the attach that follows cannot put the
    // index back.
    ASSERT_EQ(m_db.Open(Path(), CTQSQLite::SyncOff, true), SQLITE_OK);
    ASSERT_EQ(m_xmp.Attach(false, nullptr), SQLITE_OK);
    EXPECT_EQ(Scalar(count), u"0"_qs);
    CompareAllForms();
}

// A copy made by CopyTables is searched like its source once a store is attached to it.
TEST_F(CTQXMPDBQueryFormsTest, CopiedTablesAreSearchedLikeTheirSource) {
    CTQSQLite target;
    ASSERT_EQ(target.Create(Path(u"target.tqd"_qs), CTQSQLite::SyncOff), SQLITE_OK);
    ASSERT_EQ(m_xmp.CopyTables(&target, nullptr, nullptr), SQLITE_OK);
    CTQXMPDB copy(&target);
    ASSERT_EQ(copy.Attach(false, nullptr), SQLITE_OK);
    // No tag is named below, so file 62 with its old-style tag belongs to the answers for blue and
    // has to arrive in the copy.
    for (const QString& value : {u"blue OR green"_qs, u"blue AND green"_qs, u"%lu%"_qs}) {
        std::vector<uint32_t> expected;
        ASSERT_EQ(m_xmp.FTIQuery(QString(), value, false, expected, 0, 0, 0), SQLITE_OK);
        std::vector<uint32_t> oids;
        ASSERT_EQ(copy.FTIQuery(QString(), value, false, oids, 0, 0, 0), SQLITE_OK);
        // Compared unsorted: the copy must return the files in the same order too.
        EXPECT_EQ(oids, expected) << value.toStdString();
    }
    copy.Close();
    target.Close();
}
