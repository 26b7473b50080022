#include "TQIPTCFixtures.h"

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
    case CIPTC::eUnsupported: return true;
    default: return false;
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

INSTANTIATE_TEST_SUITE_P(Containers, CIPTCMutation,
                         testing::Values(SFixture{u"m.jpg", SampleJpeg}, SFixture{u"m.tif", SampleTiff},
                                         SFixture{u"m.psd", SamplePsd}),
                         [](const testing::TestParamInfo<SFixture>& info) {
                             return QString::fromUtf16(info.param.name).mid(2).toStdString();
                         });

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

} // namespace
