#include "TQRegExp.h"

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
    CTQRegExp exact(false);
    exact.SetPattern(u"b"_qs, nullptr);
    EXPECT_EQ(exact.Match(u"xbx"_qs, nullptr), CTQRegExp::Matched);
    EXPECT_EQ(exact.Match(u"XBX"_qs, nullptr), CTQRegExp::NoMatch);
}

TEST(CTQRegExp, NonAsciiTextMatchesByCharacter) {
    CTQRegExp re;
    re.SetPattern(u"^caf.$"_qs, nullptr);
    EXPECT_EQ(re.Match(u"Café"_qs, nullptr), CTQRegExp::Matched);
    re.SetPattern(u"\U0001F600"_qs, nullptr);
    EXPECT_EQ(re.Match(u"a\U0001F600b"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, InvalidPatternIsRememberedAndReported) {
    CTQRegExp re;
    QString error;
    EXPECT_EQ(re.SetPattern(u"(abc"_qs, &error), CTQRegExp::Invalid);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(re.GetPattern(), u"(abc"_qs);
    EXPECT_FALSE(re.IsValid());
    EXPECT_EQ(re.Match(u"abc"_qs, nullptr), CTQRegExp::Invalid);

    EXPECT_EQ(re.SetPattern(u"abc"_qs, &error), CTQRegExp::Accepted);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(re.Match(u"xabcx"_qs, nullptr), CTQRegExp::Matched);
}

TEST(CTQRegExp, HostilePatternEndsAtTheMatchLimit) {
    CTQRegExp re;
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
    const QString text = QString(10, u'a') + u'b';
    EXPECT_EQ(re.Match(text, nullptr), CTQRegExp::NoMatch);
    re.SetMatchLimit(10);
    EXPECT_EQ(re.GetMatchLimit(), 10u);
    EXPECT_EQ(re.Match(text, nullptr), CTQRegExp::LimitExceeded);
}
