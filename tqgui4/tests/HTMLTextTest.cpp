/*
 * Checks the HTML helpers that need no window: escaping, colour text, tag stripping, the body tag,
 * the start-up flags and the dictionary. Escaping and tag stripping map one string to another, so
 * their cases sit in tables run by one template. The body tag and dictionary tests carry one
 * object through the whole test, so the order of their steps matters.
 */
#include "HTMLDictionary.h"
#include "QStringPrinter.h"
#include "TQGUIHTMLRenderer.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char16_t* input;
    const char16_t* expected;
};

// N is deduced from the array, so rows can be added without keeping a count.
template <size_t N>
void ExpectEach(QString (*function)(const QString&), const TextCase (&cases)[N]) {
    for (const TextCase& c : cases)
        EXPECT_EQ(function(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.input).toStdString();
}

// U+00E1, U+00EE and U+2122 come back unchanged although HTML has names for them, so the table is
// a fixed list and not the full entity set. U+0099 becomes its decimal code, 153.
TEST(HTMLEncode, ReplacesEveryCharacterOfItsTableAndNothingElse) {
    const TextCase cases[] = {
        {u"<a href=\"x\">&</a>", u"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
        {u"\u00e4\u00e9", u"&auml;&eacute;"},
        {u"it's ma\u00f1ana", u"it's ma\u00f1ana"},
        {u"\u0099", u"&#153;"},
        {u"\u00e0\u00c0\u00e2\u00c2\u00e4\u00c4\u00e5\u00c5",
         u"&agrave;&Agrave;&acirc;&Acirc;&auml;&Auml;&aring;&Aring;"},
        {u"\u00e6\u00c6\u00e7\u00c7", u"&aelig;&AElig;&ccedil;&Ccedil;"},
        {u"\u00e9\u00c9\u00e8\u00c8\u00ea\u00ca\u00eb\u00cb",
         u"&eacute;&Eacute;&egrave;&Egrave;&ecirc;&Ecirc;&euml;&Euml;"},
        {u"\u00ef\u00cf\u00f4\u00d4\u00f6\u00d6\u00f8\u00d8",
         u"&iuml;&Iuml;&ocirc;&Ocirc;&ouml;&Ouml;&oslash;&Oslash;"},
        {u"\u00df\u00f9\u00d9\u00fb\u00db\u00fc\u00dc",
         u"&szlig;&ugrave;&Ugrave;&ucirc;&Ucirc;&uuml;&Uuml;"},
        {u"\u00ae\u00a9\u20ac", u"&reg;&copy;&euro;"},
        {u"\u00e1\u00ee\u2122", u"\u00e1\u00ee\u2122"},
        {u"", u""},
    };
    ExpectEach(&CTQGUIHTMLRenderer::HTMLEncode, cases);
}

TEST(HTMLColor, IsLowerCaseHexInRedGreenBlueOrder) {
    // RGB keeps red in the lowest byte, so printing the packed number directly would give 0cab01
    // for the second colour.
    EXPECT_EQ(CTQGUIHTMLRenderer::HTMLColor(RGB(255, 0, 0)), u"#ff0000");
    EXPECT_EQ(CTQGUIHTMLRenderer::HTMLColor(RGB(1, 0xab, 0x0c)), u"#01ab0c");
}

// Brackets nest: in the third case the depth goes 2, 1, 0, so b and c are dropped and d is copied.
// A closing bracket at depth zero is dropped without going negative, and an unclosed tag swallows
// the rest.
TEST(RemoveHTMLTags, CopiesOnlyTextOutsideTags) {
    const TextCase cases[] = {
        {u"<b>word</b>x", u"wordx"},
        {u"left>right", u"leftright"},
        {u"a<<b>c>d", u"ad"},
        {u"a<<b>c>>d", u"ad"},
        {u"a<b", u"a"},
    };
    ExpectEach(&CTQGUIHTMLRenderer::RemoveHTMLTags, cases);
}

TEST(HTMLBodyTag, FollowsMarginsBackgroundAndModeButNotTextColour) {
    // A fresh renderer is transparent and leaves BGCOLOR out; switching that off brings in white.
    CTQGUIHTMLRenderer renderer;
    EXPECT_EQ(renderer.BodyTag(),
              u"<body MARGINLEFT=\"0\" MARGINTOP=\"0\" MARGINRIGHT=\"0\" MARGINBOTTOM=\"0\">");
    renderer.SetTransparentMode(false);
    EXPECT_TRUE(renderer.BodyTag().endsWith(u"BGCOLOR=\"#ffffff\">"));
    const QString before = renderer.BodyTag();
    renderer.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(renderer.BodyTag(), before);
    renderer.SetMargins(CRect{1, 2, 3, 4});
    renderer.SetBgColor(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(renderer.BodyTag(), u"<body MARGINLEFT=\"1\" MARGINTOP=\"2\" MARGINRIGHT=\"3\" "
                                  u"MARGINBOTTOM=\"4\" BGCOLOR=\"#123456\">");
}

TEST(HTMLStartUp, RepeatedCallsAreHarmless) {
    for (int i = 0; i < 2; ++i) {
        CTQGUIHTMLRenderer::InitQHTML();
        CTQGUIHTMLRenderer::EnableHTMLTooltips();
    }
    EXPECT_TRUE(CTQGUIHTMLRenderer::IsQHTMLStarted());
    EXPECT_TRUE(CTQGUIHTMLRenderer::HTMLTooltipsEnabled());
}

TEST(HTMLDictionary, SetReplacesGetOfAbsentIsEmptyOrderIsByCodeUnits) {
    CHTMLDictionary dict;
    dict.Set(u"b"_qs, u"1"_qs);
    dict.Set(u"b"_qs, u"2"_qs);
    dict.Set(u"B"_qs, u"3"_qs);
    dict.Set(u"\u00e4"_qs, u"4"_qs);
    // By code units, a character beyond the BMP (a surrogate pair) sorts before U+FFFD.
    dict.Set(u"\ufffd"_qs, u"5"_qs);
    dict.Set(QString::fromUcs4(U"\U0001F600"), u"6"_qs);
    EXPECT_EQ(dict.Get(u"b"_qs), u"2");
    EXPECT_TRUE(dict.Get(u"c"_qs).isEmpty());
    QString order;
    for (const auto& [name, value] : dict.Dict())
        order += name;
    EXPECT_EQ(order, u"Bb\u00e4"_qs + QString::fromUcs4(U"\U0001F600") + u"\ufffd"_qs);
    // The copy must own its entries: it keeps five while the original falls to four.
    const CHTMLDictionary copy = dict;
    dict.Remove(u"b"_qs);
    dict.Remove(u"none"_qs);
    EXPECT_EQ(copy.Dict().size(), 5u);
    EXPECT_EQ(dict.Dict().size(), 4u);
    dict.Clear();
    EXPECT_TRUE(dict.Dict().empty());
}

} // namespace
