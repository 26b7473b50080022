/*
 * Checks the functions that turn names into sort keys and compare them: natural order, folded text
 * by units, numbers taken from names, and the short heads that can stand in for a full comparison.
 * Fixed cases pin the sign of single answers. Names drawn from seeded generators then test what a
 * sort relies on, such as mirrored and transitive answers. The tests use no catalog and share only
 * the small helpers at the top.
 */
#include "../selection/TQSortKeys.h"
#include "XString.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace TQSortKeys;

namespace {

// Upper-cases both names before comparing, so "abc" against "ABC" gives 0.
int Natural(const QString& a, const QString& b) {
    return CompareNatural(Upper(a), Upper(b));
}

// Reduces an answer to -1, 0 or 1, so the tests rely on its sign and not its size; 5 gives 1 - 0 =
// 1.
int SignOf(int v) {
    return (v > 0) - (v < 0);
}

// Names of digits, letters and leading zeros, so digit runs of equal value and names
// that end together are frequent.
std::vector<QString> RandomNames(size_t count) {
    std::mt19937 rng(2604);
    // Four of the 22 characters are zeros, which makes leading zeros common.
    const QString alphabet = u"0000123456789aAbBzZ_.-"_qs;
    std::vector<QString> names;
    for (size_t i = 0; i < count; ++i) {
        QString name;
        // The count runs down to 0 inclusive, so a name has one to seven characters and is never
        // empty.
        for (int n = int(rng() % 7); n >= 0; --n)
            name += alphabet[qsizetype(rng() % alphabet.size())];
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(TQSortKeys, NaturalOrderCases) {
    struct Case {
        QString a, b;
        int expected;
    };
    // Value comes first: 9 is below 10. Leading zeros decide only when nothing else does: "1"
    // precedes "01", yet "01" precedes "1X" because the X is still left over after the equal runs.
    const std::vector<Case> cases = {
        {u"pic9"_qs, u"PIC10"_qs, -1},
        {u"1"_qs, u"01"_qs, -1},
        {u"01"_qs, u"1X"_qs, -1},
        {u"IMG_001"_qs, u"IMG_1a"_qs, -1},
        // The three names that made a cycle under the ending rule by length.
        {u"1AAAA"_qs, u"1B"_qs, -1},
        {u"1B"_qs, u"001"_qs, 1},
        {u"001"_qs, u"1AAAA"_qs, -1},
        {u"abc"_qs, u"ABC"_qs, 0},
        {u"a2b"_qs, u"a02b"_qs, -1},
        {u""_qs, u"a"_qs, -1},
        // Only ASCII digits form runs.
        {u"a\u0663"_qs, u"a3"_qs, 1},
        // Runs far beyond 64 bits compare by value.
        {QString(40, u'9'), u"1"_qs + QString(40, u'0'), -1},
        {u"x"_qs + QString(40, u'9') + u"b"_qs, u"x00"_qs + QString(40, u'9') + u"a"_qs, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignOf(Natural(c.a, c.b)), c.expected)
            << c.a.toStdString() << " " << c.b.toStdString();
        // The swapped call must give the mirrored sign, so a rule that favours its first argument
        // shows up.
        EXPECT_EQ(SignOf(Natural(c.b, c.a)), -c.expected)
            << c.b.toStdString() << " " << c.a.toStdString();
    }
}

TEST(TQSortKeys, NaturalOrderIsAStrictWeakOrdering) {
    // Standard sorts have undefined behaviour when the comparison is not a strict weak ordering,
    // hence these checks of the laws themselves.
    const std::vector<QString> names = RandomNames(5000);
    std::vector<QString> upper;
    for (const QString& name : names)
        upper.push_back(Upper(name));
    std::mt19937 rng(7);
    for (size_t i = 0; i < upper.size(); ++i) {
        EXPECT_EQ(CompareNatural(upper[i], upper[i]), 0) << names[i].toStdString();
        // Forty random partners for each name make 200,000 pairs instead of the 25 million of a
        // full cross.
        for (int k = 0; k < 40; ++k) {
            const size_t j = rng() % upper.size();
            ASSERT_EQ(SignOf(CompareNatural(upper[i], upper[j])),
                      -SignOf(CompareNatural(upper[j], upper[i])))
                << names[i].toStdString() << " " << names[j].toStdString();
        }
    }
    // Every triple of a sample, from a table of its pairs' answers.
    constexpr size_t Sample = 200;
    // 40,000 comparisons fill the table, which then answers 8 million triples without comparing
    // again.
    std::vector<int> c(Sample * Sample);
    for (size_t i = 0; i < Sample; ++i)
        for (size_t j = 0; j < Sample; ++j)
            c[i * Sample + j] = SignOf(CompareNatural(upper[i], upper[j]));
    size_t faults = 0;
    for (size_t a = 0; a < Sample; ++a)
        for (size_t b = 0; b < Sample; ++b)
            for (size_t d = 0; d < Sample; ++d) {
                const int ab = c[a * Sample + b], bd = c[b * Sample + d], ad = c[a * Sample + d];
                // Both laws count: a before b before d needs a before d, and names that tie with a
                // common third must tie with each other.
                if ((ab < 0 && bd < 0 && ad >= 0) || (ab == 0 && bd == 0 && ad != 0))
                    ++faults;
            }
    EXPECT_EQ(faults, 0u);
}

TEST(TQSortKeys, FoldedKeysOrderAsTheCaseInsensitiveComparison) {
    // '_' lies between 'A' and 'a', so "A_" against "AA" shows which case the folding uses. The
    // surrogate entries cover a lone half and a pair of letters beyond the basic plane that differ
    // only in case.
    const std::vector<QString> texts = {u"A_"_qs,
                                        u"AA"_qs,
                                        u"aa"_qs,
                                        u"\u00C4x"_qs,
                                        u"\u00E4X"_qs,
                                        u"b"_qs,
                                        u""_qs,
                                        u"\U0001F600"_qs,
                                        QString(QChar(0xD83D)) + u"\uE000"_qs,
                                        QString(QChar(0xD83D)),
                                        u"Z"_qs,
                                        u"\U00010400"_qs,
                                        u"\U00010428"_qs};
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(SignOf(CompareUnits(Folded(a), Folded(b))),
                      SignOf(xstring_comparenocase(a, b)))
                << a.toStdString() << " " << b.toStdString();
}

TEST(TQSortKeys, NumericNameKeys) {
    EXPECT_EQ(LeadingNumber(u"2a"_qs), 2);
    EXPECT_EQ(LeadingNumber(u"x12y3"_qs), 0);
    EXPECT_EQ(LeadingNumber(u"  -42b"_qs), -42);
    // Numbers out of range stop at the nearest 64-bit limit instead of wrapping round.
    EXPECT_EQ(LeadingNumber(u"99999999999999999999"_qs), INT64_MAX);
    EXPECT_EQ(LeadingNumber(u"-99999999999999999999"_qs), INT64_MIN);
    EXPECT_EQ(LeadingNumber(u"-9223372036854775808"_qs), INT64_MIN);
    EXPECT_EQ(LeadingNumber(u"9223372036854775807"_qs), INT64_MAX);
    EXPECT_EQ(AllDigits(u"x12y3"_qs), u"123"_qs);
    EXPECT_EQ(AllDigits(u"x0y0z1"_qs), u"1"_qs);
    // Both sides reduce to 123, so this key cannot tell the two names apart.
    EXPECT_EQ(CompareDigitRuns(AllDigits(u"x12y3"_qs), AllDigits(u"x1y23"_qs)), 0);
    EXPECT_LT(CompareDigitRuns(QString(40, u'9'), u"1"_qs + QString(40, u'0')), 0);
    EXPECT_EQ(CompareDigitRuns(u"000"_qs, u""_qs), 0);
}

// Wherever two heads differ they must order as the full keys do; long runs, leading zeros,
// digits against the units on either side of them, and names ending early included.
TEST(TQSortKeys, HeadsThatDifferOrderAsTheFullKeys) {
    std::vector<QString> names = RandomNames(600);
    for (const char* extra : {"", "A", "A ", "A~", "A0", "A00", "A1", "A10", "A1B", "A\u00e9",
                              "A123456789012", "A123456789013", "A0123456789", "A12345678"})
        names.push_back(QString::fromUtf8(extra));
    // The explicit lengths keep the null unit inside the name; without them the text would end at
    // "A".
    names.push_back(QString::fromUtf16(u"A\0B", 3));
    names.push_back(QString::fromUtf16(u"A\0", 2));
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const QString& a : names)
        for (const QString& b : names) {
            const QString ua = TQSortKeys::Upper(a);
            const QString ub = TQSortKeys::Upper(b);
            const auto na = TQSortKeys::NaturalHead(ua);
            const auto nb = TQSortKeys::NaturalHead(ub);
            // Equal heads prove nothing, as the names may differ further on, so only unequal heads
            // are held to the full answer.
            if (na != nb) {
                ASSERT_EQ(na < nb ? -1 : 1, sign(TQSortKeys::CompareNatural(ua, ub)))
                    << a.toStdString() << " " << b.toStdString();
            }
            // Units heads come from the names as they are, because CompareUnits below gets the
            // same unfolded text.
            const auto ha = TQSortKeys::UnitsHead(a);
            const auto hb = TQSortKeys::UnitsHead(b);
            if (ha != hb) {
                ASSERT_EQ(ha < hb ? -1 : 1, sign(TQSortKeys::CompareUnits(a, b)))
                    << a.toStdString() << " " << b.toStdString();
            }
        }
}
