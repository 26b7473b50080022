/*
 * Checks how CTQXMP turns the EXIF and IPTC data of image files into XMP properties, and what
 * happens to properties that were there before. Both fixtures write small images into a temporary
 * folder; the tests then set some fields, call LoadEXIF, LoadIPTC, LoadFile or Construct, and read
 * the fields back. By default a conversion fills gaps and removes properties of its own kind that
 * the file no longer backs; LoadOptions change either rule. IPTC conversion also needs a record
 * object assigned to the IPTC member first.
 */
#include "TQXMP.h"
#include "TQIPTCFixtures.h"
#include "TQXMPTestSupport.h"

#include "QStringPrinter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace xmpfixtures;

// Any error code becomes "<missing>", so an absent property can be compared like a value and is
// told apart from an empty one.
std::string Field(const CTQXMP& xmp, const std::string& ns, const std::string& path) {
    std::string value;
    return xmp.GetField(ns, path, value) == CTQXMP::eOK ? value : "<missing>";
}

// Supplies one image with EXIF data and one plain image, rewritten for every test.
class CTQXMPConvert : public ::testing::Test {
protected:
    void SetUp() override {
        m_camera = m_folder.Path(u"camera.jpg");
        m_plain = m_folder.Path(u"plain.jpg");
        WriteFile(m_camera, exiffixtures::CameraJpeg());
        WriteFile(m_plain, exiffixtures::PlainJpeg());
    }

    TempFolder m_folder;
    QString m_camera;
    QString m_plain;
};

TEST_F(CTQXMPConvert, ExifBecomesXmp) {
    CTQXMP xmp;
    ASSERT_EQ(xmp.LoadEXIF(m_camera, false), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    // The rational is kept as the camera wrote it and not reduced to 9/2.
    EXPECT_EQ(Field(xmp, EXIF, "FNumber"), "45/10");
    EXPECT_EQ(Field(xmp, "http://ns.adobe.com/photoshop/1.0/", "DateCreated"), "2007-06-15T14:03:09");
    // XMP writes GPS positions as degrees, decimal minutes and hemisphere: 48 degrees and 51.4
    // minutes north, about 48.857 degrees.
    EXPECT_EQ(Field(xmp, EXIF, "GPSLatitude"), "48,51.4000000N");
}

TEST_F(CTQXMPConvert, MergeFillsReplaceOverwrites) {
    CTQXMP xmp;
    xmp.SetField(TIFFNS, "Make", "Other");
    // The existing Make survives while the absent Model is filled in, which shows a merge by
    // single property.
    ASSERT_EQ(xmp.LoadEXIF(m_camera, false), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Other");
    EXPECT_EQ(Field(xmp, TIFFNS, "Model"), "Canon PowerShot Test");
    xmp.LoadOptions = CTQXMP::eLoadReplace;
    ASSERT_EQ(xmp.LoadEXIF(m_camera, false), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    // Clears the option and spoils Make again, so that the second argument of LoadEXIF alone has
    // to cause the overwrite.
    xmp.LoadOptions = 0;
    xmp.SetField(TIFFNS, "Make", "Other");
    ASSERT_EQ(xmp.LoadEXIF(m_camera, true), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
}

TEST_F(CTQXMPConvert, PropertiesWithoutExifSourceGoUnlessRetained) {
    // The exposure bias stands for an EXIF property that the camera image does not supply. It goes
    // when EXIF data is loaded, stays with eLoadRetainEXIF, and stays when the plain image gives
    // nothing to compare with.
    const struct {
        uint32_t options;
        bool camera;
        bool stays;
    } cases[] = {
        {0, true, false},
        {CTQXMP::eLoadRetainEXIF, true, true},
        {0, false, true},
    };
    for (const auto& c : cases) {
        CTQXMP xmp;
        xmp.LoadOptions = c.options;
        xmp.SetField(EXIF, "ExposureBiasValue", "1/3");
        xmp.SetField(XMP, "Rating", "3");
        ASSERT_EQ(xmp.LoadEXIF(c.camera ? m_camera : m_plain, false), CTQXMP::eOK);
        EXPECT_EQ(Field(xmp, EXIF, "ExposureBiasValue") != "<missing>", c.stays) << c.options << c.camera;
        // The rating is no EXIF property, so no case may touch it.
        EXPECT_EQ(Field(xmp, XMP, "Rating"), "3");
    }
}

TEST_F(CTQXMPConvert, LoadFileAppliesTheImportsItIsAskedFor) {
    const QString sidecar = m_folder.Path(u"camera.xmp");
    CTQXMP stored;
    stored.SetField(XMP, "Rating", "4");
    ASSERT_EQ(stored.StoreXMPFile(sidecar, false), CTQXMP::eOK);

    CTQXMP xmp;
    xmp.LoadOptions = CTQXMP::eLoadImportEXIF;
    // The option is not enough: with false as the third argument nothing is imported from the
    // image, with true both the sidecar's rating and the camera's Make arrive.
    ASSERT_EQ(xmp.LoadFile(sidecar, m_camera, false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "<missing>");
    ASSERT_EQ(xmp.LoadFile(sidecar, m_camera, true, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    EXPECT_EQ(Field(xmp, XMP, "Rating"), "4");
}

TEST_F(CTQXMPConvert, ConstructGivesNewDistinctIds) {
    CTQXMP xmp;
    xmp.SetField(XMP, "Rating", "3");
    ASSERT_EQ(xmp.Construct(m_camera, 0), CTQXMP::eOK);
    // Construct starts from an empty packet, so the rating set before is gone.
    EXPECT_EQ(Field(xmp, XMP, "Rating"), "<missing>");
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    const std::string document = Field(xmp, MM, "DocumentID");
    const std::string instance = Field(xmp, MM, "InstanceID");
    for (const std::string& id : {document, instance}) {
        // Five characters of "uuid:" and 32 hexadecimal digits without hyphens make 37.
        ASSERT_EQ(id.size(), 37u) << id;
        EXPECT_TRUE(id.starts_with("uuid:"));
        // The search starts at 5, behind the prefix, and accepts upper-case digits only.
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF", 5), std::string::npos) << id;
    }
    EXPECT_NE(document, instance);
    EXPECT_EQ(xmp.Construct(m_folder.Path(u"none.jpg"), 0), CTQXMP::eFileNotFound);
}

} // namespace

namespace {

using namespace iptcfixtures;

// Holds three images: one with EXIF, keywords and a caption, one whose IPTC record has only a
// city, and one without a record.
class CTQXMPIptc : public ::testing::Test {
protected:
    void SetUp() override {
        // Prepares the record that the tests later hand to CTQXMP by address; as a member it
        // outlives their local objects.
        m_folder.Init(m_record);
        m_tagged = m_folder.Write(u"tagged.jpg",
                                  WithIptc(exiffixtures::CameraJpeg(),
                                           Record({{"Iptc.Application2.Keywords", "red"},
                                                   {"Iptc.Application2.Keywords", "blue"},
                                                   {"Iptc.Application2.Caption", "A caption"}})));
        m_other = m_folder.Write(u"other.jpg", WithIptc(exiffixtures::PlainJpeg(),
                                                        Record({{"Iptc.Application2.City", "Köln"}})));
        m_plain = m_folder.Write(u"plain.jpg", exiffixtures::PlainJpeg());
    }

    std::vector<std::string> Subjects(const CTQXMP& xmp) {
        std::vector<std::string> items;
        std::string value;
        // XMP arrays count from 1. The loop ends at the first index that is not there, so two
        // keywords stop it at 3.
        for (XMP_Index i = 1; xmp.XMPMeta().GetArrayItem(DC.c_str(), "subject", i, &value, nullptr); ++i)
            items.push_back(value);
        return items;
    }

    CIPTCFolder m_folder;
    CIPTC m_record;
    QString m_tagged;
    QString m_other;
    QString m_plain;
};

TEST_F(CTQXMPIptc, KeywordsAndCaptionBecomeXmp) {
    CTQXMP xmp;
    // Without a record object there is nothing to read IPTC with, and the call says so rather than
    // returning an empty success.
    EXPECT_EQ(xmp.LoadIPTC(m_tagged, false), CTQXMP::eUnsupportedFunction);
    xmp.IPTC = &m_record;
    ASSERT_EQ(xmp.LoadIPTC(m_tagged, false), CTQXMP::eOK);
    EXPECT_EQ(Subjects(xmp), (std::vector<std::string>{"red", "blue"}));
    std::string lang, caption;
    // The caption is stored as a language alternative, so it is read as its x-default text and not
    // as a plain property.
    ASSERT_TRUE(xmp.XMPMeta().GetLocalizedText(DC.c_str(), "description", "", "x-default", &lang,
                                               &caption, nullptr));
    EXPECT_EQ(caption, "A caption");
    EXPECT_EQ(xmp.LoadIPTC(m_folder.Path(u"none.jpg"), false), CTQXMP::eFileNotFound);
}

TEST_F(CTQXMPIptc, KeywordsWithoutSourceGoOnlyFromFilesWithARecord) {
    // A record without keywords removes the existing subject unless eLoadRetainIPTC is set. An
    // image without any record says nothing about keywords, so the subject stays.
    const struct {
        QString* file;
        uint32_t options;
        size_t subjects;
    } cases[] = {
        {&m_other, 0, 0},
        {&m_other, CTQXMP::eLoadRetainIPTC, 1},
        {&m_plain, 0, 1},
    };
    for (const auto& c : cases) {
        CTQXMP xmp;
        xmp.IPTC = &m_record;
        xmp.LoadOptions = c.options;
        xmp.XMPMeta().AppendArrayItem(DC.c_str(), "subject", kXMP_PropValueIsArray, "kept?");
        ASSERT_EQ(xmp.LoadIPTC(*c.file, false), CTQXMP::eOK);
        EXPECT_EQ(Subjects(xmp).size(), c.subjects) << c.file->toStdString() << c.options;
    }
}

TEST_F(CTQXMPIptc, ConstructHoldsExifAndIptc) {
    CTQXMP xmp;
    xmp.IPTC = &m_record;
    ASSERT_EQ(xmp.Construct(m_tagged, 0), CTQXMP::eOK);
    EXPECT_EQ(Subjects(xmp), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    // Were both ids absent, Field would return the same "<missing>" twice and this check would
    // fail.
    EXPECT_NE(Field(xmp, MM, "DocumentID"), Field(xmp, MM, "InstanceID"));
    EXPECT_TRUE(Field(xmp, MM, "InstanceID").starts_with("uuid:"));
}

} // namespace
