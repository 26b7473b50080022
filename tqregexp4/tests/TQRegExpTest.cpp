/*
 * Checks CTQRegExp through its public calls: searching and case, characters beyond ASCII, rejected
 * patterns, and the limits on matching work. The limit tests come in two kinds, patterns that must
 * be stopped and long matches that must still be answered, so a change to the budgets in Match has
 * to satisfy both.
 */
#include "TQRegExp.h"

#include "HostileTexts.h"

#include <gtest/gtest.h>

TEST(CTQRegExp, SearchesAnywhereAndIgnoresCaseByDefault) {
    CTQRegExp re;
    ASSERT_EQ(re.SetPattern(u"\\.jpg$"_qs, nullptr), CTQRegExp::Accepted);
    struct {
        const char16_t* text;
        int result;
    } const cases[] = {
        {u"IMG_0001.JPG", CTQRegExp::Matched},
        {u"img_0001.jpg", CTQRegExp::Matched},
        {u"IMG_0001.JPGX", CTQRegExp::NoMatch},
        {u"", CTQRegExp::NoMatch},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(re.Match(QString::fromUtf16(c.text), nullptr), c.result)
            << QString::fromUtf16(c.text).toStdString();
    }
    // Passing false leaves out PCRE2_CASELESS, so the same letter in the other case no longer
    // matches.
    CTQRegExp exact(false);
    exact.SetPattern(u"b"_qs, nullptr);
    EXPECT_EQ(exact.Match(u"xbx"_qs, nullptr), CTQRegExp::Matched);
    EXPECT_EQ(exact.Match(u"XBX"_qs, nullptr), CTQRegExp::NoMatch);
}

TEST(CTQRegExp, NonAsciiTextMatchesByCharacter) {
    CTQRegExp re;
    re.SetPattern(u"^caf.$"_qs, nullptr);
    EXPECT_EQ(re.Match(u"Café"_qs, nullptr), CTQRegExp::Matched);
    // This character takes two UTF-16 units; PCRE2_UTF makes the engine treat the pair as one
    // character.
    re.SetPattern(u"\U0001F600"_qs, nullptr);
    EXPECT_EQ(re.Match(u"a\U0001F600b"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, InvalidPatternIsRememberedAndReported) {
    CTQRegExp re;
    QString error;
    EXPECT_EQ(re.SetPattern(u"(abc"_qs, &error), CTQRegExp::Invalid);
    EXPECT_FALSE(error.isEmpty());
    // The rejected pattern is kept, so a caller comparing patterns can skip compiling it again.
    EXPECT_EQ(re.GetPattern(), u"(abc"_qs);
    EXPECT_FALSE(re.IsValid());
    EXPECT_EQ(re.Match(u"abc"_qs, nullptr), CTQRegExp::Invalid);

    EXPECT_EQ(re.SetPattern(u"abc"_qs, &error), CTQRegExp::Accepted);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(re.Match(u"xabcx"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, HostilePatternEndsAtTheMatchLimit) {
    CTQRegExp re;
    // The leading ^ anchors the pattern, so there is one start position and its share is the full
    // limit of 1,000,000. Reaching it ends the call without a counting pass. Forty letters can be
    // split into runs in 2^39 ways, far beyond that.
    ASSERT_EQ(re.SetPattern(u"^(a+)+$"_qs, nullptr), CTQRegExp::Accepted);
    const QString text = QString(40, u'a') + u'b';
    QString error;
    EXPECT_EQ(re.Match(text, &error), CTQRegExp::LimitExceeded);
    EXPECT_FALSE(error.isEmpty());
    // The object stays usable after hitting the limit.
    EXPECT_EQ(re.Match(u"aaaa"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, LowerLimitStopsEarlier) {
    CTQRegExp re;
    re.SetPattern(u"^(a+)+$"_qs, nullptr);
    // Ten letters split in only 2^9 = 512 ways, which the default limit covers, so the first call
    // gets a real answer.
    const QString text = QString(10, u'a') + u'b';
    EXPECT_EQ(re.Match(text, nullptr), CTQRegExp::NoMatch);
    // The new limit applies to the next Match without compiling the pattern again.
    re.SetMatchLimit(10);
    EXPECT_EQ(re.GetMatchLimit(), 10u);
    EXPECT_EQ(re.Match(text, nullptr), CTQRegExp::LimitExceeded);
}

TEST(CTQRegExp, TheWorkOfAWholeCallIsBoundedAcrossItsStartPositions) {
    // Each start position stays under the per-start limit, but together they would take
    // seconds: the call ends with the limit instead.
    CTQRegExp re;
    ASSERT_EQ(re.SetPattern(u"(a+)+$"_qs, nullptr), CTQRegExp::Accepted);
    QString error;
    // With 65,537 start positions the plain pass allows 20,000,000 / 65,537 = 305 steps at each,
    // too few for a run of 17. The counting pass then spends its 10,000,000 steps over the whole
    // text, and its callout error is reported as the match limit.
    EXPECT_EQ(re.Match(HostileRuns(65536, 17), &error), CTQRegExp::LimitExceeded);
    EXPECT_FALSE(error.isEmpty());
    // Short texts of the same shape are answered, and the object stays usable.
    EXPECT_EQ(re.Match(HostileRuns(200, 5), nullptr), CTQRegExp::NoMatch);
    // The added letters put a run at the very end, where $ can succeed.
    EXPECT_EQ(re.Match(HostileRuns(200, 5) + u"aaa"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, LongGenuineMatchesUnderTheLimitStillMatch) {
    // A match that takes work in proportion to a long text, at one start position or
    // after many cheap ones.
    QString alternating;
    // Gives 65,534 units, so the texts with a letter at both ends reach 65,536. An unanchored
    // pattern then gets about 305 steps per start, and a match needing more depends on the
    // counting pass.
    for (int i = 0; i < 32767; ++i) {
        alternating += u"ab"_qs;
    }
    const struct {
        const char16_t* pattern;
        QString text;
        int result;
    } cases[] = {
        {u"x(a|b)*c", u"x"_qs + alternating + u"c"_qs, CTQRegExp::Matched},
        {u"x(a|b)*c", u"x"_qs + alternating + u"d"_qs, CTQRegExp::NoMatch},
        {u"^(a|b)*c$", alternating + u"c"_qs, CTQRegExp::Matched},
        {u"(ab)+c", alternating + u"c"_qs, CTQRegExp::Matched},
        {u"b[a-z]*z", alternating + u"z"_qs, CTQRegExp::Matched},
        {u"b[a-z]*z", alternating, CTQRegExp::NoMatch},
    };
    for (const auto& c : cases) {
        CTQRegExp re;
        ASSERT_EQ(re.SetPattern(QString::fromUtf16(c.pattern), nullptr), CTQRegExp::Accepted);
        EXPECT_EQ(re.Match(c.text, nullptr), c.result)
            << QString::fromUtf16(c.pattern).toStdString();
    }
}
