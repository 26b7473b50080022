#include "TQXMP.h"
#include "TQXMPTestSupport.h"

#include "QStringPrinter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace xmpfixtures;

std::string Field(const CTQXMP& xmp, const std::string& ns, const std::string& path) {
    std::string value;
    return xmp.GetField(ns, path, value) == CTQXMP::eOK ? value : "<missing>";
}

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
    EXPECT_EQ(Field(xmp, EXIF, "FNumber"), "45/10");
    EXPECT_EQ(Field(xmp, "http://ns.adobe.com/photoshop/1.0/", "DateCreated"), "2007-06-15T14:03:09");
    EXPECT_EQ(Field(xmp, EXIF, "GPSLatitude"), "48,51.4000000N");
}

TEST_F(CTQXMPConvert, MergeFillsReplaceOverwrites) {
    CTQXMP xmp;
    xmp.SetField(TIFFNS, "Make", "Other");
    ASSERT_EQ(xmp.LoadEXIF(m_camera, false), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Other");
    EXPECT_EQ(Field(xmp, TIFFNS, "Model"), "Canon PowerShot Test");
    xmp.LoadOptions = CTQXMP::eLoadReplace;
    ASSERT_EQ(xmp.LoadEXIF(m_camera, false), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    xmp.LoadOptions = 0;
    xmp.SetField(TIFFNS, "Make", "Other");
    ASSERT_EQ(xmp.LoadEXIF(m_camera, true), CTQXMP::eOK);
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
}

TEST_F(CTQXMPConvert, PropertiesWithoutExifSourceGoUnlessRetained) {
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
    EXPECT_EQ(Field(xmp, XMP, "Rating"), "<missing>");
    EXPECT_EQ(Field(xmp, TIFFNS, "Make"), "Canon");
    const std::string document = Field(xmp, MM, "DocumentID");
    const std::string instance = Field(xmp, MM, "InstanceID");
    for (const std::string& id : {document, instance}) {
        ASSERT_EQ(id.size(), 37u) << id;
        EXPECT_TRUE(id.starts_with("uuid:"));
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF", 5), std::string::npos) << id;
    }
    EXPECT_NE(document, instance);
    EXPECT_EQ(xmp.Construct(m_folder.Path(u"none.jpg"), 0), CTQXMP::eFileNotFound);
}

} // namespace
