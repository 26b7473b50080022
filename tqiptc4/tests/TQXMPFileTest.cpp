/*
 * Exercises CTQXMP on real files: where a packet goes when it is stored and which one is found
 * when it is loaded. CopyToFile embeds the packet or writes a sidecar, depending on format and
 * settings; LoadFile then reads it back in a fresh object, so nothing in memory can hide a bad
 * write. Other tests cover stand-alone XMP files, refusal of missing, broken or oversized input,
 * and a prefix table shared by the process. Each test works in its own temporary folder.
 */
#include "TQXMP.h"
#include "TQXMPTestSupport.h"

#include "ImgHeifFixtures.h"
#include "ImgOwnFixtures.h"
#include "QStringPrinter.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <webp/decode.h>

namespace {

using namespace xmpfixtures;

// Pairs a file name, whose extension selects the format, with the function that makes its content.
struct SImageCase {
    const char16_t* name;
    QByteArray (*make)();
};

QByteArray Jpeg() { return exiffixtures::PlainJpeg(); }
QByteArray Tiff() { return fixtures::MakeTiff({}); }
QByteArray Png() { return fixtures::MakePng(16, 12, 2, 8); }
QByteArray Psd() { return fixtures::MakePsd(8, 6, 3, 8, false).bytes; }

// Fits only images of 16 by 12 pixels, the size it compares with.
bool WebpDecodes(const QByteArray& bytes) {
    int width = 0, height = 0;
    // The decoder returns null for data it cannot read; the buffer belongs to the caller and is
    // released with WebPFree.
    uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     size_t(bytes.size()), &width, &height);
    WebPFree(pixels);
    return pixels && width == 16 && height == 12;
}

// The bytes after the last JPEG marker segment before the scan: the entropy-coded data.
QByteArray ScanData(const QByteArray& jpeg) {
    // The result begins with the scan marker FF DA itself and runs to the end of the file.
    return jpeg.mid(jpeg.indexOf(QByteArray("\xFF\xDA", 2)));
}

std::string Rating(const CTQXMP& xmp) {
    std::string value;
    xmp.GetField(XMP, "Rating", value);
    return value;
}

TEST(CTQXMPFiles, PacketsWrittenIntoImagesParseBackEqual) {
    const SImageCase cases[] = {
        {u"a.jpg", Jpeg},         {u"a.tif", Tiff},          {u"a.png", Png},
        {u"a.webp", SimpleWebp},  {u"b.webp", ExtendedWebp}, {u"a.psd", Psd},
    };
    for (const SImageCase& c : cases) {
        const TempFolder folder;
        const QString path = folder.Path(c.name);
        const QByteArray original = c.make();
        WriteFile(path, original);
        CTQXMP xmp;
        FillTypical(xmp.XMPMeta());
        ASSERT_EQ(xmp.CopyToFile(path), CTQXMP::eOK) << path.toStdString();
        // The packet must be inside the image, not beside it.
        EXPECT_FALSE(QFileInfo::exists(folder.Path(u"a.xmp")));

        CTQXMP back;
        bool loaded = false;
        ASSERT_EQ(back.LoadFile(path, {}, false, &loaded, 0), CTQXMP::eOK) << path.toStdString();
        EXPECT_TRUE(loaded);
        EXPECT_EQ(back.LoadedFromFile(), path);
        // Compares the property trees, as the serialized text may differ in layout or padding
        // without a change of content.
        EXPECT_EQ(Nodes(back.XMPMeta()), Nodes(xmp.XMPMeta())) << path.toStdString();
        const QByteArray written = ReadFile(path);
        if (path.endsWith(u".webp")) {
            // XMP in WebP needs the extended container form, so storing can change the structure
            // around the pixels. Decoding shows that the image survived it.
            EXPECT_TRUE(WebpDecodes(written)) << path.toStdString();
        }
        if (path.endsWith(u".jpg")) {
            // Only metadata segments may change; the compressed pixels have to stay identical byte
            // for byte.
            EXPECT_EQ(ScanData(written), ScanData(original));
        }
    }
}

TEST(CTQXMPFiles, APacketTooLargeForAJpegLeavesItUntouched) {
    const TempFolder folder;
    const QString jpeg = folder.Path(u"a.jpg");
    const QString tiff = folder.Path(u"a.tif");
    WriteFile(jpeg, Jpeg());
    WriteFile(tiff, Tiff());
    CTQXMP xmp;
    // 102400 characters are more than one JPEG segment can hold, as its 16-bit length ends at
    // 65535. TIFF has no such limit and takes the same packet.
    xmp.SetField(DC, "source", std::string(100 * 1024, 'x'));
    EXPECT_EQ(xmp.CopyToFile(jpeg), CTQXMP::eTooLarge);
    // The refusal has to come before anything is written, so the file still equals a newly made
    // one.
    EXPECT_EQ(ReadFile(jpeg), Jpeg());
    EXPECT_EQ(xmp.CopyToFile(tiff), CTQXMP::eOK);
    CTQXMP back;
    ASSERT_EQ(back.LoadFile(tiff, {}, false, nullptr, 0), CTQXMP::eOK);
    std::string value;
    ASSERT_EQ(back.GetField(DC, "source", value), CTQXMP::eOK);
    EXPECT_EQ(value.size(), 100u * 1024);
}

TEST(CTQXMPFiles, HeifIsReadThroughLibheifAndStoredBeside) {
    // Writing the test image needs an HEVC encoder, which not every build of libheif has.
    if (!fixtures::CanEncodeHeif(heif_compression_HEVC))
        GTEST_SKIP() << "no HEVC encoder";
    const TempFolder folder;
    const QString path = folder.Path(u"x.heic");
    fixtures::SHeifOptions options;
    const std::string packet = TypicalPacket();
    options.xmp = QByteArray::fromStdString(packet);
    WriteFile(path, fixtures::MakeHeif(fixtures::Pattern(32, 24), options));
    const QByteArray before = ReadFile(path);

    CTQXMP xmp;
    bool loaded = false;
    ASSERT_EQ(xmp.LoadFile(path, {}, false, &loaded, 0), CTQXMP::eOK);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Rating(xmp), "3");
    xmp.SetField(XMP, "Rating", "5");
    // HEIF files are not written to: the new rating goes into x.xmp, the image keeps its bytes,
    // and XMPFileName names the sidecar.
    ASSERT_EQ(xmp.CopyToFile(path), CTQXMP::eOK);
    EXPECT_TRUE(QFileInfo::exists(folder.Path(u"x.xmp")));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(xmp.XMPFileName(), folder.Path(u"x.xmp"));
}

TEST(CTQXMPFiles, SidecarsAreFoundLowerCaseFirstAndPreferredOnRequest) {
    const TempFolder folder;
    const QString image = folder.Path(u"a.nef");
    WriteFile(image, exiffixtures::CameraTiff());
    // The raw image loads without a sidecar, so the ratings below are due to the sidecars alone.
    EXPECT_EQ(CTQXMP().LoadFile(image, {}, false, nullptr, 0), CTQXMP::eOK);

    CTQXMP five;
    five.SetField(XMP, "Rating", "5");
    ASSERT_EQ(five.CopyToFile(image), CTQXMP::eOK);
    EXPECT_TRUE(QFileInfo::exists(folder.Path(u"a.xmp")));
    // Leaves only the upper-case name. This needs a file system that tells case apart; otherwise
    // a.xmp would still be found below.
    ASSERT_TRUE(QFile::rename(folder.Path(u"a.xmp"), folder.Path(u"a.XMP")));
    CTQXMP four;
    four.SetField(XMP, "Rating", "4");
    // Storing has to reuse the existing a.XMP instead of putting a second sidecar beside it.
    ASSERT_EQ(four.CopyToFile(image), CTQXMP::eOK);
    EXPECT_FALSE(QFileInfo::exists(folder.Path(u"a.xmp")));

    CTQXMP read;
    ASSERT_EQ(read.LoadFile(image, {}, false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Rating(read), "4");
    // Now both spellings exist, with 5 in a.xmp and 4 in a.XMP, and the lower-case one must be
    // taken.
    WriteFile(folder.Path(u"a.xmp"), QByteArray::fromStdString(Packet(five.XMPMeta())));
    ASSERT_EQ(read.LoadFile(image, {}, false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Rating(read), "5");
    EXPECT_EQ(read.LoadedFromFile(), folder.Path(u"a.xmp"));
}

TEST(CTQXMPFiles, RawFilesTakeTheirXmpEmbeddedOnlyWhenTheSettingsAllow) {
    const TempFolder folder;
    // Points the settings at a file in the temporary folder, so the switches below do not touch
    // the real ones; the last line of the test undoes this.
    CTQProfile::SetFile(folder.Path(u"profile.conf"));
    const QString image = folder.Path(u"a.nef");
    WriteFile(image, exiffixtures::CameraTiff());
    CTQXMP xmp;
    xmp.SetField(XMP, "Rating", "2");
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"Settings\\EnableRAWEmbedding"_qs, 1);
    // Embedding is allowed, so rating 2 goes into the raw file and no sidecar appears.
    ASSERT_EQ(xmp.CopyToFile(image), CTQXMP::eOK);
    EXPECT_FALSE(QFileInfo::exists(folder.Path(u"a.xmp")));

    xmp.SetField(XMP, "Rating", "1");
    CTQXMP::EError stored = xmp.CopyToFile(folder.Path(u"a.xmp"));
    // A sidecar named directly has to exist already; CopyToFile creates one only when it is given
    // the image.
    EXPECT_EQ(stored, CTQXMP::eFileNotFound);
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"Settings\\EnableRAWEmbedding"_qs, 0);
    // With embedding off the same call writes a sidecar. The image now holds rating 2 inside and 1
    // beside it, which the reads at the end tell apart.
    ASSERT_EQ(xmp.CopyToFile(image), CTQXMP::eOK);
    EXPECT_TRUE(QFileInfo::exists(folder.Path(u"a.xmp")));

    // A raw type Exiv2 only reads keeps its XMP beside it even when embedding is allowed.
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"Settings\\EnableRAWEmbedding"_qs, 1);
    QByteArray rw2 = exiffixtures::CameraTiff();
    // Byte 2 is part of the magic number in the TIFF header; RW2 files carry 0x55 there in place
    // of 42.
    rw2[2] = 0x55;
    const QString panasonic = folder.Path(u"p.rw2");
    WriteFile(panasonic, rw2);
    ASSERT_EQ(xmp.CopyToFile(panasonic), CTQXMP::eOK);
    EXPECT_EQ(ReadFile(panasonic), rw2);
    EXPECT_TRUE(QFileInfo::exists(folder.Path(u"p.xmp")));
    CTQProfile::WriteInt(u"Settings\\XMP"_qs, u"Settings\\EnableRAWEmbedding"_qs, 0);

    CTQXMP read;
    // Both packets are present: with this option the sidecar's 1 is read, without it the embedded
    // 2.
    read.LoadOptions = CTQXMP::eLoadPreferSidecar;
    ASSERT_EQ(read.LoadFile(image, {}, false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Rating(read), "1");
    read.LoadOptions = 0;
    ASSERT_EQ(read.LoadFile(image, {}, false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(Rating(read), "2");
    CTQProfile::SetFile({});
}

TEST(CTQXMPFiles, StandAloneFilesLoadAppendAndStore) {
    const TempFolder folder;
    const QString path = folder.Path(u"t.xmp");
    CTQXMP xmp;
    FillTypical(xmp.XMPMeta());
    // The second argument decides on the xpacket wrapper around the XML: false leaves it out, true
    // writes it.
    ASSERT_EQ(xmp.StoreXMPFile(path, false), CTQXMP::eOK);
    EXPECT_FALSE(ReadFile(path).contains("<?xpacket"));
    ASSERT_EQ(xmp.StoreXMPFile(path, true), CTQXMP::eOK);
    EXPECT_TRUE(ReadFile(path).contains("<?xpacket"));

    CTQXMP other;
    other.SetField(XMP, "Rating", "1");
    other.SetField(XMP, "Label", "Red");
    other.XMPMeta().AppendArrayItem(DC.c_str(), "subject", kXMP_PropValueIsArray, "green");
    // With false, properties already present win: the rating stays 1 and the subject keeps its
    // single item instead of being merged, while the absent description is added.
    ASSERT_EQ(other.AppendFile(path, false, false), CTQXMP::eOK);
    EXPECT_EQ(Rating(other), "1");
    EXPECT_EQ(other.XMPMeta().CountArrayItems(DC.c_str(), "subject"), 1);
    EXPECT_TRUE(other.XMPMeta().DoesPropertyExist(DC.c_str(), "description"));
    // With true, the file's values overwrite, so the rating becomes 3.
    ASSERT_EQ(other.AppendFile(path, true, false), CTQXMP::eOK);
    EXPECT_EQ(Rating(other), "3");
    EXPECT_EQ(other.XMPMeta().CountArrayItems(DC.c_str(), "subject"), 1);
    std::string label;
    EXPECT_EQ(other.GetField(XMP, "Label", label), CTQXMP::eOK);

    CTQXMP loaded;
    // The image name is only remembered: t.jpg does not exist, and the load still succeeds.
    ASSERT_EQ(loaded.LoadFile(path, folder.Path(u"t.jpg"), false, nullptr, 0), CTQXMP::eOK);
    EXPECT_EQ(loaded.XMPFileName(), path);
    EXPECT_EQ(loaded.ImageFileName(), folder.Path(u"t.jpg"));
    EXPECT_EQ(Nodes(loaded.XMPMeta()), Nodes(xmp.XMPMeta()));
}

TEST(CTQXMPFiles, MissingBrokenAndHugeFilesGiveCodes) {
    const TempFolder folder;
    CTQXMP xmp;
    xmp.SetField(XMP, "Rating", "3");
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"none.xmp"), {}, false, nullptr, 0), CTQXMP::eFileNotFound);
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"none.jpg"), {}, false, nullptr, 0), CTQXMP::eFileNotFound);
    // Storing does not create an image either.
    EXPECT_EQ(xmp.CopyToFile(folder.Path(u"none.jpg")), CTQXMP::eFileNotFound);
    WriteFile(folder.Path(u"broken.xmp"), "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF");
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"broken.xmp"), {}, false, nullptr, 0), CTQXMP::eInvalidFormat);
    // Packets that would run the parser off the stack or expand entities are refused.
    std::string nested = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>";
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    WriteFile(folder.Path(u"nested.xmp"), QByteArray::fromStdString(nested));
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"nested.xmp"), {}, false, nullptr, 0), CTQXMP::eInvalidFormat);
    // The entities would expand to just 30 characters, so the refusal cannot depend on the size of
    // the expansion.
    WriteFile(folder.Path(u"entity.xmp"),
              "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;'>]>"
              "<x:xmpmeta xmlns:x='adobe:ns:meta/'>&b;</x:xmpmeta>");
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"entity.xmp"), {}, false, nullptr, 0), CTQXMP::eInvalidFormat);
    WriteFile(folder.Path(u"broken.jpg"), "not a jpeg at all");
    EXPECT_EQ(xmp.LoadFile(folder.Path(u"broken.jpg"), {}, false, nullptr, 0), CTQXMP::eInvalidFormat);

    // A sidecar of 100 MB is refused by its size, without being read.
    const QString huge = folder.Path(u"huge.xmp");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length to 104857600 bytes without writing any content.
    ASSERT_TRUE(file.resize(100 << 20));
    file.close();
    EXPECT_EQ(xmp.LoadFile(huge, {}, false, nullptr, 0), CTQXMP::eTooLarge);
    // Appending goes by the same size limit as loading.
    EXPECT_EQ(xmp.AppendFile(huge, true, false), CTQXMP::eTooLarge);
}

// Exiv2 keeps one table of prefixes for the process, and a packet it reads can bend a
// prefix to another URI; neither conversions nor packets written afterwards may follow.
TEST(CTQXMPFiles, ABentPrefixInAnotherFileChangesNothingWrittenLater) {
    // Binds the prefix exif to a misspelt URI and tiff to another version of its URI, both close
    // enough to the real ones to go unnoticed.
    const std::string bent =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description xmlns:exif='http://ns.aeobe.com/exif/1.0/' xmlns:tiff='http://ns.adobe.com/tiff/9/' "
        "exif:FNumber='1' tiff:Make='x'/></rdf:RDF></x:xmpmeta>";
    // The result is dropped; the call is made for its effect on the prefix table.
    CImgExiv2::Open(WithXmp(exiffixtures::PlainJpeg(), bent));

    const TempFolder folder;
    const QString camera = folder.Path(u"camera.jpg");
    WriteFile(camera, exiffixtures::CameraJpeg());
    CTQXMP xmp;
    ASSERT_EQ(xmp.LoadEXIF(camera, false), CTQXMP::eOK);
    std::string value;
    // The fields are asked for by the correct URIs, so a conversion that had followed the bent
    // prefixes would not find them.
    EXPECT_EQ(xmp.GetField(EXIF, "FNumber", value), CTQXMP::eOK);
    EXPECT_EQ(xmp.GetField(TIFFNS, "Make", value), CTQXMP::eOK);

    // Bends the prefixes once more, so the stores below meet them whatever the conversion did to
    // the table.
    CImgExiv2::Open(WithXmp(exiffixtures::PlainJpeg(), bent));
    for (const char16_t* name : {u"a.tif", u"a.psd"}) {
        const QString path = folder.Path(name);
        // Index 2 is the first letter of the extension: t for a.tif, p for a.psd.
        WriteFile(path, name[2] == u't' ? Tiff() : Psd());
        ASSERT_EQ(xmp.CopyToFile(path), CTQXMP::eOK);
        CTQXMP back;
        ASSERT_EQ(back.LoadFile(path, {}, false, nullptr, 0), CTQXMP::eOK);
        EXPECT_EQ(Nodes(back.XMPMeta()), Nodes(xmp.XMPMeta())) << path.toStdString();
    }
}

} // namespace
