/*
 * Covers the parts of CTQXMP and CTQXMPTag that need no files: field access, text search, error
 * texts, friendly names, display formatting and the tags used as keys in the store. Most checks
 * are tables of input and expected text, so a new case is usually one more row.
 */
#include "TQXMP.h"
#include "TQXMPTag.h"
#include "TQXMPTestSupport.h"

#include "QStringPrinter.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace xmpfixtures;

TEST(CTQXMPData, FieldsReadWriteAndRemove) {
    CTQXMP xmp;
    std::string value;
    EXPECT_EQ(xmp.GetField(XMP, "Rating", value), CTQXMP::eInvalidPath);
    // The open bracket makes the path malformed. A well-formed path to an absent property gives
    // the same code, as the line before shows.
    EXPECT_EQ(xmp.SetField(DC, "subject[", "x"), CTQXMP::eInvalidPath);
    EXPECT_EQ(xmp.GetField(DC, "subject[", value), CTQXMP::eInvalidPath);
    ASSERT_EQ(xmp.SetField(XMP, "Rating", "3"), CTQXMP::eOK);
    ASSERT_EQ(xmp.GetField(XMP, "Rating", value), CTQXMP::eOK);
    EXPECT_EQ(value, "3");

    FillTypical(xmp.XMPMeta());
    // A simple property is refused as no array. For a real array only the items go: the count
    // drops to 0 but the empty property remains, whereas Remove deletes the property itself.
    EXPECT_FALSE(xmp.RemoveArray(XMP, "Rating"));
    EXPECT_TRUE(xmp.RemoveArray(DC, "subject"));
    EXPECT_EQ(xmp.XMPMeta().CountArrayItems(DC.c_str(), "subject"), 0);
    EXPECT_TRUE(xmp.XMPMeta().DoesPropertyExist(DC.c_str(), "subject"));
    EXPECT_TRUE(xmp.Remove(DC, "description"));
    EXPECT_FALSE(xmp.XMPMeta().DoesPropertyExist(DC.c_str(), "description"));
    EXPECT_FALSE(xmp.Remove(DC, "a[["));
}

TEST(CTQXMPData, TextsAndSearches) {
    // The result counts characters, not UTF-8 bytes: K is the eleventh character, index 10, while
    // its byte offset would be 11 because Ä takes two bytes.
    EXPECT_EQ(CTQXMP::FindUTF8("Äpfel aus Köln", "KÖLN", true), 10);
    EXPECT_EQ(CTQXMP::FindUTF8("Äpfel aus Köln", "KÖLN", false), -1);
    // Ignoring case has to work beyond ASCII, here for Ä and ä.
    EXPECT_EQ(CTQXMP::FindUTF8("Äpfel aus Köln", "äpfel", true), 0);
    EXPECT_EQ(CTQXMP::UTF82Unicode(CTQXMP::ToUTF8(u"Köln ✓"_qs)), u"Köln ✓"_qs);
    EXPECT_EQ(CTQXMP::GetErrorMessage(19),
              u"This file has no sidecar file or existing XMP record to update"_qs);
    EXPECT_EQ(CTQXMP::GetErrorMessage(0), u"Successful execution"_qs);
    // Numbers beyond either end of the table give an empty string.
    EXPECT_EQ(CTQXMP::GetErrorMessage(21), QString());
    EXPECT_EQ(CTQXMP::GetErrorMessage(-1), QString());
    EXPECT_EQ(CTQXMP::FullPath2FriendlyName(DC), u"Dublin Core"_qs);
    // The URI of the basic XMP schema is also a prefix of this path, so the longer, more specific
    // schema has to win.
    EXPECT_EQ(CTQXMP::FullPath2FriendlyName("http://ns.adobe.com/xap/1.0/mm/DocumentID"),
              u"XMP Media Management/DocumentID"_qs);
    EXPECT_EQ(CTQXMP::FullPath2FriendlyName("http://example.com/x"), u"http://example.com/x"_qs);
}

// One row for GetFormattedValue; the schema may be empty when the path already carries the full
// URI.
struct SFormatCase {
    const char* schema;
    const char* path;
    const char* value;
    const char* expected;
};

TEST(CTQXMPData, FormattedValuesIgnoreTheUserLocale) {
    const QLocale saved;
    // German writes a decimal comma, so a formatter that followed the default locale would give "F
    // 4,5" for 45/10.
    QLocale::setDefault(QLocale(QLocale::German));
    // Rationals are divided (1/800 gives 0.00125), except for a zero denominator, which leaves the
    // text as it is. Dates lose fraction and zone without being shifted, and missing seconds
    // become 00. Unknown enumeration values and properties that need no formatting pass through,
    // even a title that looks like a date.
    const SFormatCase cases[] = {
        {"http://ns.adobe.com/exif/1.0/", "exif:FNumber", "45/10", "F 4.5"},
        {"", "http://ns.adobe.com/exif/1.0/exif:FNumber", "45/10", "F 4.5"},
        {"http://ns.adobe.com/exif/1.0/", "exif:DateTimeOriginal", "2007-06-15T14:03:09", "2007-06-15 14:03:09"},
        {"http://ns.adobe.com/exif/1.0/", "exif:DateTimeOriginal", "2007-06-15T14:03:09.25+02:00", "2007-06-15 14:03:09"},
        {"", "http://ns.adobe.com/xap/1.0/xap:CreateDate", "2007-06-15T14:03", "2007-06-15 14:03:00"},
        {"http://ns.adobe.com/exif/1.0/", "exif:MeteringMode", "5", "Multi-segment"},
        {"http://ns.adobe.com/exif/1.0/", "exif:MeteringMode", "77", "77"},
        {"http://ns.adobe.com/exif/1.0/", "exif:ExposureTime", "1/800", "0.00125"},
        {"http://ns.adobe.com/exif/1.0/", "exif:ExposureTime", "1/0", "1/0"},
        {"http://ns.adobe.com/xap/1.0/g/img/", "xmpGImg:image", "/9j/4AAQ", "(binary data)"},
        {"http://purl.org/dc/elements/1.1/", "dc:title[1]", "Plain text", "Plain text"},
        {"http://purl.org/dc/elements/1.1/", "dc:title[1]", "2007-06-15T14:03:09", "2007-06-15T14:03:09"},
        {"", "no tag at all", "45/10", "45/10"},
    };
    for (const SFormatCase& c : cases)
        EXPECT_EQ(CTQXMP::GetFormattedValue(QString::fromUtf8(c.schema), QString::fromUtf8(c.path),
                                            QString::fromUtf8(c.value), true),
                  QString::fromUtf8(c.expected))
            << c.path << " " << c.value;
    // With false as the last argument the stored value comes back untouched.
    EXPECT_EQ(CTQXMP::GetFormattedValue(u"http://ns.adobe.com/exif/1.0/"_qs, u"exif:FNumber"_qs,
                                        u"45/10"_qs, false),
              u"45/10"_qs);
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one.
    QLocale::setDefault(saved);
}

TEST(CTQXMPData, TagsTakeTheStoresPrefixes) {
    // The store uses older prefixes than the toolkit: xmp becomes xap, xmpMM becomes xapMM, and
    // stFnt becomes stFNT, also inside nested steps and qualifiers. A language selector turns into
    // an XPath-like step, and an unknown namespace keeps its own prefix.
    const struct {
        std::string uri;
        const char* path;
        const char* tag;
    } cases[] = {
        {XMP, "xmp:Rating", "http://ns.adobe.com/xap/1.0/xap:Rating"},
        {DC, "dc:subject[1]", "http://purl.org/dc/elements/1.1/dc:subject[1]"},
        {DC, "dc:description[?xml:lang='x-default']",
         "http://purl.org/dc/elements/1.1/dc:description/*[@xml:lang='x-default']"},
        {MM, "xmpMM:DerivedFrom/stRef:documentID",
         "http://ns.adobe.com/xap/1.0/mm/xapMM:DerivedFrom/stRef:documentID"},
        {DC, "dc:subject[1]/?xmp:Note", "http://purl.org/dc/elements/1.1/dc:subject[1]/?xap:Note"},
        {"http://ns.adobe.com/xap/1.0/t/pg/", "xmpTPg:Fonts[1]/stFnt:fontName",
         "http://ns.adobe.com/xap/1.0/t/pg/xapTPg:Fonts[1]/stFNT:fontName"},
        {"http://example.com/own/", "own:Thing", "http://example.com/own/own:Thing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTQXMPTag::Make(c.uri, c.path), c.tag) << c.path;
}

} // namespace
