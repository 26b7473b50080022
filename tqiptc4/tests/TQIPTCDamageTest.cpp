#include "TQIPTCFixtures.h"

#include "TQJpegIptc.h"

#include "ImgAllocationCounter.h"
#include "ImgMutation.h"

#include <gtest/gtest.h>

namespace {

using namespace iptcfixtures;

bool IsCode(CIPTC::EError code) {
    switch (code) {
    case CIPTC::eOK:
    case CIPTC::eFailed:
    case CIPTC::eNoIPTC:
    case CIPTC::eFileNotFound:
    case CIPTC::eNotReadable:
    case CIPTC::eUnsupported:
        return true;
    default:
        return false;
    }
}

struct SFixture {
    const char16_t* name;
    QByteArray (*make)();
};

void PrintTo(const SFixture& fixture, std::ostream* out) {
    *out << QString::fromUtf16(fixture.name).toStdString();
}

class CIPTCMutation : public testing::TestWithParam<SFixture> {};

// One container a test, so that the suite's runner spreads them over its workers.
TEST_P(CIPTCMutation, DamagedFilesGiveCodes) {
    const CIPTCFolder folder;
    const QString path = folder.Path(GetParam().name);
    const QByteArray valid = GetParam().make();
    CIPTC record;
    folder.Init(record);
    ImgMutation mutation(44);
    for (int i = 0; i < 2000; ++i) {
        WriteFile(path, mutation.Next(valid));
        CIPTC::SIPTCFormatInfo info;
        const CIPTC::EError code = record.ReadIPTCBlob(path, info);
        ASSERT_TRUE(IsCode(code)) << path.toStdString() << " #" << i << ": " << code;
        CTQProperty value;
        record.GetFieldDate(55, value);
        record.GetFieldTime(60, value);
    }
}

// A write into a damaged file gives a code, and the file stays as it was unless it was
// written. The write into the file's bytes in memory gives the same code and the bytes the
// file got; when it fails, the bytes, and the arrays sharing them, stay as they were.
TEST_P(CIPTCMutation, WritesIntoDamagedFilesGiveCodes) {
    const CIPTCFolder folder;
    const QString path = folder.Path(GetParam().name);
    const QByteArray valid = GetParam().make();
    CIPTC record;
    folder.Init(record);
    record.SetField(5, Text(u"Title"_qs), true);
    ImgMutation mutation(47);
    for (int i = 0; i < 150; ++i) {
        const QByteArray damaged = mutation.Next(valid);
        const QByteArray kept(damaged.constData(), damaged.size());
        WriteFile(path, damaged);
        QByteArray bytes = damaged;
        const CIPTC::EError inMemory = record.WriteIPTCBlob(path, bytes);
        ASSERT_EQ(damaged, kept) << i;
        const CIPTC::EError code = record.WriteIPTCBlob(path, CIPTC::SIPTCFormatInfo());
        ASSERT_TRUE(IsCode(code)) << path.toStdString() << " #" << i << ": " << code;
        ASSERT_EQ(inMemory, code) << i;
        if (code != CIPTC::eOK) {
            ASSERT_EQ(ReadFile(path), damaged) << i;
        }
        ASSERT_EQ(bytes, ReadFile(path)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, CIPTCMutation,
                         testing::Values(SFixture{u"m.jpg", SampleJpeg},
                                         SFixture{u"m.tif", SampleTiff},
                                         SFixture{u"m.psd", SamplePsd},
                                         SFixture{u"m.twice.jpg", TwicePhotoshopJpeg}),
                         [](const testing::TestParamInfo<SFixture>& info) {
                             return QString::fromUtf16(info.param.name).mid(2).replace(u'.', u'_').toStdString();
                         });

std::vector<std::string> Keys(const Exiv2::IptcData& data) {
    std::vector<std::string> keys;
    for (const Exiv2::Iptcdatum& datum : data)
        keys.push_back(datum.key() + "=" + datum.toString());
    return keys;
}

// The JPEG reader that skips EXIF and XMP finds what Exiv2's whole reader finds, wherever
// both read the damaged file.
TEST(CIPTCDamage, TheJpegReaderAgreesWithExiv2) {
    const CIPTCFolder folder;
    const QString path = folder.Path(u"a.jpg");
    const QByteArray valid = WithIptc(exiffixtures::CameraJpeg(), SampleRecord());
    ImgMutation mutation(45);
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray bytes = i == 0 ? valid : mutation.Next(valid);
        WriteFile(path, bytes);
        Exiv2::IptcData fast;
        Exiv2::Image::AutoPtr image;
        if (CTQJpegIptc::Read(path, fast) != CTQMetadataFile::eOpened ||
            CTQMetadataFile::Read(path, image) != CTQMetadataFile::eOpened)
            continue;
        ++compared;
        ASSERT_EQ(Keys(fast), Keys(image->iptcData())) << "#" << i;
    }
    EXPECT_GT(compared, 200);
}

// An APP13 segment whose Photoshop resource holds one dataset with an extended length.
QByteArray JpegWithExtendedDataset(uint32_t announced) {
    QByteArray iim("\x1C\x02\x78\x80\x04", 5);
    char size[4];
    qToBigEndian(announced, size);
    iim += QByteArray(size, 4) + QByteArray("short", 5);
    QByteArray resource = QByteArray("8BIM\x04\x04\0\0", 8);
    qToBigEndian(uint32_t(iim.size()), size);
    resource += QByteArray(size, 4) + iim;
    if (resource.size() % 2)
        resource += '\0';
    const QByteArray body = QByteArray("Photoshop 3.0\0", 14) + resource;
    char length[2];
    qToBigEndian(uint16_t(body.size() + 2), length);
    const QByteArray jpeg = PlainJpeg();
    return jpeg.left(2) + QByteArray("\xFF\xED", 2) + QByteArray(length, 2) + body + jpeg.mid(2);
}

TEST(CIPTCDamage, AnExtendedLengthPastTheEndAllocatesNoMoreThanTheFile) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    for (const uint32_t announced : {0x7FFFFFFFu, 0xFFFFFFFFu, 1000000u, 6u}) {
        const QByteArray bytes = JpegWithExtendedDataset(announced);
        const QString path = folder.Write(u"x.jpg", bytes);
        CIPTC::SIPTCFormatInfo info;
        const ImgAllocationCounter counter;
        const CIPTC::EError code = record.ReadIPTCBlob(path, info);
        EXPECT_TRUE(IsCode(code)) << announced << ": " << code;
        if (counter.Bytes() >= 0) {
            EXPECT_LT(counter.Bytes(), 4 * bytes.size() + (1 << 20)) << announced;
        }
    }
}

// The user's files meet the readers damaged: each start gives 0, whatever it could keep.
TEST(CIPTCDamage, DamagedUserFilesStillInitialise) {
    const CIPTCFolder folder;
    {
        CIPTC record;
        folder.Init(record);
        CIPTC::SynonymMap synonyms;
        synonyms[Text(u"sea"_qs)] = {Text(u"ocean"_qs), Text(u"water"_qs)};
        record.SetUserList(25, {Text(u"beach"_qs), Text(u"sea"_qs)});
        record.SetSynonymList(25, synonyms);
        record.SetField(25, {Text(u"red"_qs), Text(u"blue"_qs)});
        record.StoreTemplate(u"Studio"_qs);
        ASSERT_TRUE(record.SaveChanges());
    }
    const QByteArray users = ReadFile(folder.Path(u"tqiptcusr4.dat"));
    const QByteArray templates = ReadFile(folder.Path(u"tqiptctmpl4.dat"));
    QByteArray tags = ReadFile(QStringLiteral(TQIPTC_TAGS_FOLDER "/tqiptctags.ipt"));
    tags.truncate(4000);
    ImgMutation mutation(46);
    for (int i = 0; i < 150; ++i) {
        folder.Write(u"tqiptcusr4.dat", mutation.Next(users));
        folder.Write(u"tqiptctmpl4.dat", mutation.Next(templates));
        folder.Write(u"tqiptcusr4.ipt", mutation.Next(tags));
        CIPTC record;
        ASSERT_EQ(record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), folder.Folder()), CIPTC::eOK) << i;
        QList<CTQProperty> list;
        record.GetUserList(25, list);
        record.LoadTemplate(u"Studio"_qs, false);
    }
}

} // namespace
