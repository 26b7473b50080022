#include "TavoraDocXMPFixture.h"

#include "CatalogFile.h"
#include "ImgJpegCoefficients.h"
#include "TQImgEngine.h"
#include "res/Tavora4Strings.h"

namespace {

class TavoraDocTransformTest : public TavoraDocXMPFixture {
protected:
    static QImage Decoded(const QString& path) {
        CTQImgBitmap image;
        STQImgFileInfo info;
        int pages = 0;
        EXPECT_EQ(CTQImgEngine().LoadImageForProcessing(path, image, info, pages, nullptr, 0, false),
                  10001u);
        return image.Image();
    }
    QSize StoredSize(uint32_t oid) {
        CTQCatFile file;
        EXPECT_EQ(Engine().GetFile(oid, file), 10001u);
        return {file.Properties().Width, file.Properties().Height};
    }
    static bool HasHeadline(const QString& path) { return ReadFile(path).contains(IPTCBlock()); }
};

// The rotator's kind for each operation: quarter turns clockwise, then mirror and flip.
constexpr int kKindOfOperation[] = {1, 2, 3, 3, 2, 1, 4, 5};

} // namespace

// Each operation on a JPEG of whole blocks and on a PNG gives exactly their original
// transformed (the JPEG's coefficients, the PNG's pixels); the IPTC data stays, and the
// records are read again with their new sizes.
TEST_F(TavoraDocTransformTest, EachOperationTransformsTheFilesLosslessly) {
    const QByteArray jpeg = Jpeg(640, 480);
    for (int operation = 0; operation < 8; ++operation) {
        SCOPED_TRACE(operation);
        const QString n = QString::number(operation);
        const uint32_t jpegOid = AddPicture(n + u".jpg"_qs, jpeg);
        const uint32_t pngOid = AddPicture(n + u".png"_qs, Png());
        const QByteArray jpegBefore = ReadFile(PathOf(jpegOid));
        const QImage pngBefore = Decoded(PathOf(pngOid));
        m_document->TransformFiles(operation, 0, {jpegOid, pngOid});
        const int kind = kKindOfOperation[operation];
        EXPECT_EQ(fixtures::ReadJpegCoefficients(ReadFile(PathOf(jpegOid))),
                  fixtures::TransformedCoefficients(fixtures::ReadJpegCoefficients(jpegBefore), kind));
        EXPECT_EQ(Decoded(PathOf(pngOid)), fixtures::TransformedPixels(pngBefore, kind));
        EXPECT_TRUE(HasHeadline(PathOf(jpegOid)));
        const bool quarter = kind == 1 || kind == 3;
        EXPECT_EQ(StoredSize(jpegOid), quarter ? QSize(480, 640) : QSize(640, 480));
        EXPECT_EQ(StoredSize(pngOid), quarter ? QSize(7, 13) : QSize(13, 7));
        EXPECT_FALSE(m_document->AreXMPUpdatesSuspended());
    }
    ASSERT_GE(m_coaches.size(), 1u);
    EXPECT_TRUE(m_coaches[0].startsWith(u"Rotating an image may cause a loss in image quality"_qs));
}

// With the option that keeps file dates the modification time stays; without, it is the
// transform's.
TEST_F(TavoraDocTransformTest, TheKeepDatesOptionKeepsTheModificationTime) {
    const uint32_t kept = AddPicture(u"kept.jpg"_qs, Jpeg());
    const uint32_t dated = AddPicture(u"dated.jpg"_qs, Jpeg());
    SetModified(PathOf(kept), 1'000'000'000);
    SetModified(PathOf(dated), 1'000'000'000);
    Settings().Data.EXIFWriteFlags |= 0x2;
    m_document->TransformFiles(0, 0, {kept});
    Settings().Data.EXIFWriteFlags &= ~0x2;
    m_document->TransformFiles(0, 0, {dated});
    EXPECT_EQ(ModifiedNs(PathOf(kept)), 1'000'000'000'000'000'000);
    EXPECT_GT(ModifiedNs(PathOf(dated)), 1'000'000'000'000'000'000);
    EXPECT_EQ(StoredSize(kept), QSize(48, 64));
}

// One read-only file among them asks once: No changes nothing, Yes transforms the others.
TEST_F(TavoraDocTransformTest, AReadOnlyFileAsksOnce) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const QString n = QString::number(answer);
        std::vector<uint32_t> oids;
        for (const char16_t* name : {u"a", u"b", u"c"})
            oids.push_back(AddPicture(n + QString::fromUtf16(name) + u".jpg"_qs, Jpeg()));
        Chmod(PathOf(oids[0]), 0444);
        Chmod(PathOf(oids[2]), 0444);
        std::vector<QByteArray> before;
        for (uint32_t oid : oids)
            before.push_back(ReadFile(PathOf(oid)));
        m_boxes.clear();
        m_answers = {answer};
        m_document->TransformFiles(2, 0, oids);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(14520), MB_YESNO | MB_ICONQUESTION, 14520}));
        EXPECT_EQ(ReadFile(PathOf(oids[0])), before[0]);
        EXPECT_EQ(ReadFile(PathOf(oids[1])) == before[1], answer == IDNO);
        EXPECT_EQ(ReadFile(PathOf(oids[2])), before[2]);
    }
}

// A format without lossless transforms stops the command before any file changes.
TEST_F(TavoraDocTransformTest, AFormatWithoutTransformsStopsBeforeAnyChange) {
    const uint32_t jpeg = AddPicture(u"first.jpg"_qs, Jpeg());
    WriteFile(m_folderPath + u"/raw.cr2"_qs, "raw bytes");
    CTQCatFile raw(0, u"raw.cr2"_qs, m_folder);
    CTQEngine& core = Engine();
    const uint32_t rawOid = AddCatalogFile(core, raw);
    const QByteArray before = ReadFile(PathOf(jpeg));
    m_coaches.clear();
    m_document->TransformFiles(0, 0, {jpeg, rawOid});
    EXPECT_EQ(ReadFile(PathOf(jpeg)), before);
    ASSERT_FALSE(m_coaches.empty());
    EXPECT_TRUE(m_coaches.back().startsWith(u"Operation not supported for the selected image."_qs));
}

// A turn failing half-way (a truncated JPEG) leaves that file's bytes as they were and the
// others go on; a JPEG with a damaged EXIF block is transformed with it.
TEST_F(TavoraDocTransformTest, AFailingFileIsLeftAsItWasAndTheOthersGoOn) {
    const uint32_t truncated = AddPicture(u"truncated.jpg"_qs, Jpeg());
    const uint32_t good = AddPicture(u"good.jpg"_qs, Jpeg());
    fixtures::SJpegOptions damaged;
    damaged.exif = fixtures::MakeExif(1);
    damaged.exif[10] = '\x7f'; // the entry count of the first directory
    damaged.exif.truncate(damaged.exif.size() - 3);
    const QByteArray damagedJpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48), damaged);
    const uint32_t broken = AddPicture(u"damaged-exif.jpg"_qs, damagedJpeg);
    const QByteArray whole = ReadFile(PathOf(truncated));
    const QByteArray cut = whole.left(whole.size() / 2);
    WriteFile(PathOf(truncated), cut);
    const QByteArray goodBefore = ReadFile(PathOf(good));
    m_document->TransformFiles(6, 0, {truncated, good, broken});
    EXPECT_EQ(ReadFile(PathOf(truncated)), cut);
    EXPECT_EQ(fixtures::ReadJpegCoefficients(ReadFile(PathOf(good))),
              fixtures::TransformedCoefficients(fixtures::ReadJpegCoefficients(goodBefore), 4));
    EXPECT_EQ(fixtures::ReadJpegCoefficients(ReadFile(PathOf(broken))),
              fixtures::TransformedCoefficients(fixtures::ReadJpegCoefficients(damagedJpeg), 4));
}
