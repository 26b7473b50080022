/*
 * Checks conversions between UTF-16 text and bytes in Windows-1252, Windows-1251, Shift-JIS and
 * UTF-8, mostly in both directions and with input that has no counterpart on the other side. The
 * ANSI calls take their code page from a setting that outlives a single test, while ToUtf16 and
 * FromUtf16 are given theirs by number. Tests that expect 1252 therefore rely on
 * ScopedAnsiCodePage having put the setting back.
 */
#include "TQCodePage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Sets the ANSI code page for one test and puts the previous one back.
class ScopedAnsiCodePage {
public:
    // The initializer reads the current page before the body replaces it; the other way round, the
    // destructor would restore the new page.
    explicit ScopedAnsiCodePage(int codePage) : m_old(TQCodePage::AnsiCodePage()) {
        EXPECT_TRUE(TQCodePage::SetAnsiCodePage(codePage));
    }
    ~ScopedAnsiCodePage() { TQCodePage::SetAnsiCodePage(m_old); }
    // A copy would restore the page a second time, possibly after a later change.
    ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
    ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

private:
    int m_old;
};

QString Units(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t u : units) {
        s.append(QChar(u));
    }
    return s;
}

} // namespace

TEST(TQCodePage, Windows1252IsTheDefault) {
    EXPECT_EQ(TQCodePage::AnsiCodePage(), 1252);
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D; they map to the
    // control of the same number, so they still survive a round trip.
    const std::pair<unsigned char, char16_t> pairs[] = {
        {0x80, 0x20AC}, {0xE9, 0x00E9}, {0x9F, 0x0178}, {0x81, 0x0081},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0x41, 0x0041}, {0xA0, 0x00A0}, {0x8A, 0x0160}, {0x99, 0x2122}};
    for (const auto& [byte, unit] : pairs) {
        const char b = static_cast<char>(byte);
        EXPECT_EQ(TQCodePage::AnsiToUtf16(&b, 1), QString(QChar(unit))) << int(byte);
        // Starts as true, so the check below shows that the conversion itself clears the flag.
        bool usedDefault = true;
        EXPECT_EQ(TQCodePage::Utf16ToAnsi(QString(QChar(unit)), &usedDefault), QByteArray(1, b))
            << int(byte);
        EXPECT_FALSE(usedDefault);
    }
}

TEST(TQCodePage, EveryWindows1252ByteRoundTrips) {
    QByteArray all;
    // Zero is left out; LengthsAndNullData covers a zero byte inside the data.
    for (int b = 1; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = TQCodePage::AnsiToUtf16(all.constData(), all.size());
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(text), all);
    EXPECT_EQ(TQCodePage::ToUtf16(1252, all.constData(), all.size()), text);
}

TEST(TQCodePage, UnmappedCharactersBecomeTheDefaultCharacter) {
    bool usedDefault = false;
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(u"a\u4E2Db", &usedDefault), QByteArray("a?b"));
    EXPECT_TRUE(usedDefault);
    // U+0080 has no byte in Windows-1252 (0x80 is the euro sign).
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(u"\u0080", &usedDefault), QByteArray("?"));
    EXPECT_TRUE(usedDefault);
    // A character outside the basic plane is one character, one '?'.
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(u"x\U0001F600y", &usedDefault), QByteArray("x?y"));
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(Units({u'x', 0xD800}), &usedDefault), QByteArray("x?"));
    // The flag is still true from the call before, so a clean conversion has to reset it.
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(u"plain", &usedDefault), QByteArray("plain"));
    EXPECT_FALSE(usedDefault);
}

TEST(TQCodePage, LengthsAndNullData) {
    // Length -1 stops at the first zero byte, giving "ab"; an explicit 5 takes the zero as a
    // character and goes on to "cd".
    EXPECT_EQ(TQCodePage::AnsiToUtf16("ab\0cd", -1), u"ab"_qs);
    EXPECT_EQ(TQCodePage::AnsiToUtf16("ab\0cd", 5), Units({u'a', u'b', 0, u'c', u'd'}));
    EXPECT_EQ(TQCodePage::AnsiToUtf16(nullptr, 5), QString());
    EXPECT_EQ(TQCodePage::Utf8ToUtf16("\xC3\xA9\0x", -1), u"\u00E9"_qs);
    EXPECT_EQ(TQCodePage::Utf8ToUtf16(nullptr, -1), QString());
    EXPECT_EQ(TQCodePage::Utf16ToAnsi(QStringView()), QByteArray());
}

TEST(TQCodePage, Utf8) {
    EXPECT_EQ(TQCodePage::Utf16ToUtf8(u"\u00E9"), QByteArray("\xC3\xA9"));
    EXPECT_EQ(TQCodePage::Utf16ToUtf8(u"\U0001F600"), QByteArray("\xF0\x9F\x98\x80"));
    EXPECT_EQ(TQCodePage::Utf8ToUtf16("\xF0\x9F\x98\x80", 4), u"\U0001F600"_qs);
    // The literal is split because a hex escape takes in all hex digits that follow, and 'b' is
    // one.
    EXPECT_EQ(TQCodePage::Utf8ToUtf16("a\xFF"
                                      "b",
                                      3),
              u"a\uFFFDb"_qs);
    // A lone surrogate cannot be written in UTF-8.
    EXPECT_EQ(TQCodePage::Utf16ToUtf8(Units({u'a', 0xDC00, u'b'})), QByteArray("a?b"));
    EXPECT_EQ(TQCodePage::FromUtf16(65001, u"\u00E9"), QByteArray("\xC3\xA9"));
}

TEST(TQCodePage, OtherCodePagesThroughIconv) {
    bool ok = false;
    EXPECT_EQ(TQCodePage::ToUtf16(1251, "\xC0\xE9", 2, &ok), u"\u0410\u0439"_qs);
    EXPECT_TRUE(ok);
    // A replaced character is not a failure: U+00E9 has no byte in 1251 and becomes '?', yet ok
    // stays true.
    EXPECT_EQ(TQCodePage::FromUtf16(1251, u"\u0410\u00E9", nullptr, &ok), QByteArray("\xC0?"));
    EXPECT_TRUE(ok);

    // Shift-JIS: two-byte characters, a lone lead byte at the end, an unmapped character.
    EXPECT_EQ(TQCodePage::ToUtf16(932,
                                  "a\x82\xA0"
                                  "b",
                                  4),
              u"a\u3042b"_qs);
    EXPECT_EQ(TQCodePage::ToUtf16(932, "a\x82", 2), u"a\uFFFD"_qs);
    bool usedDefault = false;
    EXPECT_EQ(TQCodePage::FromUtf16(932, u"\u3042\u0E01x", &usedDefault), QByteArray("\x82\xA0?x"));
    EXPECT_TRUE(usedDefault);

    EXPECT_TRUE(TQCodePage::ToUtf16(123456, "a", 1, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(TQCodePage::FromUtf16(0, u"a", nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(TQCodePage::IsSupported(-1));
    EXPECT_TRUE(TQCodePage::IsSupported(1250));
}

TEST(TQCodePage, AnsiCodePageIsASetting) {
    {
        ScopedAnsiCodePage cp(1251);
        EXPECT_EQ(TQCodePage::AnsiCodePage(), 1251);
        EXPECT_EQ(TQCodePage::AnsiToUtf16("\xC0", 1), u"\u0410"_qs);
        EXPECT_EQ(TQCodePage::Utf16ToAnsi(u"\u0410"), QByteArray("\xC0"));
        // A refused page must leave the setting as it was, here 1251.
        EXPECT_FALSE(TQCodePage::SetAnsiCodePage(123456));
        EXPECT_EQ(TQCodePage::AnsiCodePage(), 1251);
    }
    EXPECT_EQ(TQCodePage::AnsiCodePage(), 1252);
}

TEST(TQCodePage, ConvertsFromManyThreadsAtOnce) {
    QByteArray cyrillic;
    QString expected;
    for (int i = 0; i < 2000; ++i) {
        // Bytes 0xC0 to 0xFF are U+0410 to U+044F in 1251, in the same order: i = 63 gives 0xFF
        // and U+044F, and i = 64 starts again at 0xC0.
        cyrillic.append(static_cast<char>(0xC0 + i % 64));
        expected.append(QChar(0x0410 + i % 64));
    }
    std::vector<std::thread> threads;
    // One counter per thread, sized before the threads start, so they need no lock; the counters
    // are read only after every join.
    std::vector<int> failures(8, 0);
    for (int n = 0; n < 8; ++n) {
        // n is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 200; ++round) {
                const QString text =
                    TQCodePage::ToUtf16(1251, cyrillic.constData(), cyrillic.size());
                if (text != expected || TQCodePage::FromUtf16(1251, text) != cyrillic) {
                    ++failures[n];
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int f : failures) {
        EXPECT_EQ(f, 0);
    }
}
