#include "QDGrep.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// The characters that carry meaning in word patterns, and a few that do not.
constexpr char16_t kAlphabet[] = u"ab*?[]!-\\+\" ,;.xZ\u00e4";

QString RandomText(std::mt19937& gen, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 2);
    QString text;
    for (int i = length(gen); i > 0; --i)
        text += QChar(kAlphabet[pick(gen)]);
    return text;
}

} // namespace

// Search texts come from the user: any text ends in a pattern result or a syntax code,
// and every match ends with one of the match codes.
TEST(CQDGrepMutation, AnySearchTextEndsWithACode) {
    std::mt19937 gen(0x51ED);
    CQDGrep grep;
    for (int run = 0; run < 4000; ++run) {
        const int syntax = grep.SetPattern(RandomText(gen, 24));
        EXPECT_GE(syntax, CQDGrep::WellFormed);
        EXPECT_LE(syntax, CQDGrep::EmptySet);
        const int match = grep.Match(RandomText(gen, 40), run % 2 == 0, run % 3 == 0);
        EXPECT_GE(match, CQDGrep::Matched);
        EXPECT_LE(match, CQDGrep::PatternEnded);
        std::vector<QString> words;
        CQDGrep::SplitWords(RandomText(gen, 60), words);
    }
}

// Many stars against a long text that almost matches: the matcher gives up as soon as
// the text is used up instead of trying every split of the text between the stars.
TEST(CQDGrepMutation, ManyStarsEndWithoutTryingEverySplit) {
    CQDGrep grep;
    ASSERT_EQ(grep.SetPattern(u"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"_qs), CQDGrep::WellFormed);
    EXPECT_NE(grep.Match(QString(5000, u'a'), false, false), CQDGrep::Matched);
    EXPECT_NE(grep.Match(QString(5000, u'a') + u'c', false, false), CQDGrep::Matched);
    EXPECT_EQ(grep.Match(QString(5000, u'a') + u'b', false, false), CQDGrep::Matched);
}
