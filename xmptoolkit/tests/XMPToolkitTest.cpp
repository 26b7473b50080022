/*
 * Exercises the wrapper together with exempi itself: round trips through packets, array counts,
 * error ids, refused and broken packets, iteration, namespaces and copies. Serialized and
 * ParseError take metadata out to text and back in, and Nested builds packets of a chosen depth,
 * so that the tests can state their limits in plain numbers.
 */
#include "XMP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kDC = "http://purl.org/dc/elements/1.1/";
constexpr const char* kXMP = "http://ns.adobe.com/xap/1.0/";

std::string Serialized(const SXMPMeta& meta) {
    std::string packet;
    meta.SerializeToBuffer(&packet, kXMP_OmitPacketWrapper | kXMP_UseCompactFormat);
    return packet;
}

XMP_Int32 ParseError(const std::string& packet) {
    SXMPMeta meta;
    try {
        meta.ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
    } catch (const XMP_Error& e) {
        return e.GetID();
    }
    // Stands for a parse that succeeded; Check turns negative ids positive, so no error it throws
    // can look like this.
    return -1;
}

// The outer element adds a level of its own: Nested(40) is 41 deep.
std::string Nested(int levels) {
    std::string packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>";
    for (int i = 0; i < levels; ++i)
        packet += "<a>";
    for (int i = 0; i < levels; ++i)
        packet += "</a>";
    return packet + "</x:xmpmeta>";
}

} // namespace

TEST(XMPToolkit, PropertiesArraysAndLanguagesRoundTripThroughAPacket) {
    SXMPMeta meta;
    meta.SetProperty(kXMP, "Rating", "3");
    meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, "red");
    meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, "blue");
    meta.SetLocalizedText(kDC, "description", "", "x-default", "A caption");
    const std::string packet = Serialized(meta);

    const SXMPMeta back(packet.data(), XMP_StringLen(packet.size()));
    std::string value;
    ASSERT_TRUE(back.GetProperty(kXMP, "Rating", &value, nullptr));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(back.CountArrayItems(kDC, "subject"), 2);
    ASSERT_TRUE(back.GetArrayItem(kDC, "subject", 2, &value, nullptr));
    EXPECT_EQ(value, "blue");
    std::string lang;
    ASSERT_TRUE(back.GetLocalizedText(kDC, "description", "", "x-default", &lang, &value, nullptr));
    EXPECT_EQ(value, "A caption");
    // The title was never set, so reading gives false and counting gives 0. Rating is there but
    // simple, which makes the count throw.
    EXPECT_FALSE(back.GetProperty(kDC, "title", &value, nullptr));
    EXPECT_EQ(back.CountArrayItems(kDC, "title"), 0);
    EXPECT_THROW(back.CountArrayItems(kXMP, "Rating"), XMP_Error);
}

TEST(XMPToolkit, CountsLongArraysWithoutGaps) {
    SXMPMeta meta;
    for (int i = 0; i < 1000; ++i)
        meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, std::to_string(i).c_str());
    // Doubling finds item 512 and misses 1024, so the halving has to land on 1000 between them.
    EXPECT_EQ(meta.CountArrayItems(kDC, "subject"), 1000);
}

TEST(XMPToolkit, ErrorsCarryTheToolkitsPositiveIds) {
    SXMPMeta meta;
    try {
        // The open bracket makes the path malformed. exempi reports an id for it, which has to
        // arrive here with its sign turned.
        meta.SetProperty(kDC, "subject[", "x");
        FAIL();
    } catch (const XMP_Error& e) {
        EXPECT_EQ(e.GetID(), kXMPErr_BadXPath);
    }
    // Composites are made empty whatever value comes with them.
    meta.SetProperty(kDC, "rights", nullptr, kXMP_PropValueIsArray);
    // ValueFor has to drop "ignored": the toolkit would refuse a string value on a struct, and the
    // throw would fail the test.
    meta.SetProperty("http://ns.adobe.com/xap/1.0/mm/", "DerivedFrom", "ignored", kXMP_PropValueIsStruct);
    XMP_OptionBits options = 0;
    ASSERT_TRUE(meta.GetProperty(kDC, "rights", nullptr, &options));
    EXPECT_TRUE(XMP_PropIsArray(options));
}

TEST(XMPToolkit, RefusesDeepDoctypeAndOversizedPacketsBeforeParsing) {
    EXPECT_EQ(ParseError(Nested(100000)), kXMPErr_BadXML);
    EXPECT_EQ(ParseError(Nested(257)), kXMPErr_BadXML);
    // The XML declaration is stepped over first; the refusal comes at the "<!" of the DOCTYPE,
    // before its entity is reached.
    EXPECT_EQ(ParseError("<?xml version='1.0'?><!DOCTYPE x [<!ENTITY a 'b'>]><x:xmpmeta xmlns:x='adobe:ns:meta/'/>"),
              kXMPErr_BadXML);
    // This is 33 MiB against a limit of 32. Spaces hold no markup, so only the size can cause the
    // refusal.
    EXPECT_EQ(ParseError(std::string(33u << 20, ' ')), kXMPErr_BadXML);
    // Depth that real packets have, self-closed tags and comments pass the measure.
    EXPECT_EQ(ParseError(Nested(40)), -1);
    // The tags in the comment must not count as open levels, and the quoted '>' must not end the
    // second b tag early, which would hide that it closes itself.
    EXPECT_EQ(ParseError("<!-- <a><a> --><x:xmpmeta xmlns:x='adobe:ns:meta/'><b/><b a='>'/></x:xmpmeta>"), -1);
}

TEST(XMPToolkit, FailedParseLeavesNothingBehind) {
    SXMPMeta meta;
    meta.SetProperty(kXMP, "Rating", "3");
    EXPECT_NE(ParseError("<x:xmpmeta"), -1);
    // The packet breaks off inside a tag, which the guard lets pass. The error therefore comes
    // from the parser, after the old content was erased, and Rating must be gone.
    const std::string broken = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF";
    EXPECT_THROW(meta.ParseFromBuffer(broken.data(), XMP_StringLen(broken.size())), XMP_Error);
    EXPECT_FALSE(meta.DoesPropertyExist(kXMP, "Rating"));
}

TEST(XMPToolkit, IteratorWalksChildrenLeavesAndSkips) {
    SXMPMeta meta;
    meta.SetProperty(kXMP, "Rating", "3");
    meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, "red");
    meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, "blue");
    meta.SetProperty(kDC, "format", "image/jpeg");

    std::vector<std::string> leaves;
    std::string ns, path, value;
    SXMPIterator all(meta, kXMP_IterJustLeafNodes);
    while (all.Next(&ns, &path, &value))
        leaves.push_back(path + "=" + value);
    // Only nodes with a value show up: neither the schemas nor the dc:subject array itself is
    // listed, just its two items.
    EXPECT_EQ(leaves, (std::vector<std::string>{"xmp:Rating=3", "dc:subject[1]=red",
                                                "dc:subject[2]=blue", "dc:format=image/jpeg"}));

    std::vector<std::string> children;
    SXMPIterator dc(meta, kDC, kXMP_IterJustChildren);
    XMP_OptionBits options = 0;
    while (dc.Next(&ns, &path, &value, &options)) {
        children.push_back(path);
        // Skipping what lies below the array must not lose its sibling dc:format, which comes
        // next.
        if (XMP_PropIsArray(options))
            dc.Skip(kXMP_IterSkipSubtree);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"dc:subject", "dc:format"}));
}

// No metadata object is made here, so the static methods have to start exempi themselves when this
// test runs alone. Prefixes come back with a colon, while the lookup by prefix also takes "xmp"
// without one.
TEST(XMPToolkit, KnowsTheLightroomAndTavoraNamespaces) {
    std::string prefix;
    ASSERT_TRUE(SXMPMeta::GetNamespacePrefix("http://ns.adobe.com/lightroom/1.0/", &prefix));
    EXPECT_EQ(prefix, "lr:");
    ASSERT_TRUE(SXMPMeta::GetNamespacePrefix("http://ns.kestrane.com/tavora/1.1/", &prefix));
    EXPECT_EQ(prefix, "ks:");
    std::string uri;
    ASSERT_TRUE(SXMPMeta::GetNamespaceURI("xmp", &uri));
    EXPECT_EQ(uri, kXMP);
    // An unknown URI is a plain false, not an error.
    EXPECT_FALSE(SXMPMeta::GetNamespacePrefix("http://example.com/none/", &prefix));
}

TEST(XMPToolkit, CopiesAreIndependent) {
    SXMPMeta meta;
    meta.SetProperty(kXMP, "Rating", "3");
    SXMPMeta copy(meta);
    copy.SetProperty(kXMP, "Rating", "5");
    std::string value;
    meta.GetProperty(kXMP, "Rating", &value, nullptr);
    EXPECT_EQ(value, "3");
    // Assignment over existing content is the second way to copy: the 3 in meta has to give way to
    // the 5.
    meta = copy;
    meta.GetProperty(kXMP, "Rating", &value, nullptr);
    EXPECT_EQ(value, "5");
}
