#include "TQIPTCFixtures.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace iptcfixtures;

CTQProperty Blob(const QByteArray& bytes) {
    CTQProperty value;
    value.SetBlob(bytes.constData(), uint32_t(bytes.size()));
    return value;
}

QByteArray BlobBytes(const CIPTC& record, uint32_t dataset) {
    QList<CTQProperty> values;
    if (!record.GetField(dataset, values) || values.size() != 1 ||
        values[0].GetType() != CTQProperty::eBlob)
        return {};
    const CTQProperty::SData& data = values[0].Data();
    return QByteArray(reinterpret_cast<const char*>(data.data.get()), qsizetype(data.size));
}

// What a reader gets of the record: the datasets with values, in record order.
std::vector<std::pair<uint32_t, QStringList>> Datasets(const CIPTC& record) {
    std::vector<std::pair<uint32_t, QStringList>> datasets;
    for (const CIPTC::SIPTCItem& item : record.Fields()) {
        if (item.values.isEmpty())
            continue;
        QStringList texts;
        for (const CTQProperty& value : item.values)
            texts.append(value.GetType() == CTQProperty::eBlob ? QString::number(value.Data().size)
                                                               : value.Text());
        datasets.emplace_back(item.dataset, texts);
    }
    return datasets;
}

// The bytes from the start of scan to the end of the image.
QByteArray ScanToEnd(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    return sos < 0 ? QByteArray() : jpeg.mid(sos);
}

struct SContainer {
    const char16_t* name;
    QByteArray (*make)();
    int32_t kind;
};

// A record initialised over a folder of the test's own, and the format info of its reads.
class CIPTCFile : public testing::Test {
protected:
    void SetUp() override { folder.Init(record); }

    CIPTCFolder folder;
    CIPTC record;
    CIPTC::SIPTCFormatInfo info;
};

void PrintTo(const SContainer& container, std::ostream* out) {
    *out << QString::fromUtf16(container.name).toStdString();
}

class CIPTCRoundTrip : public testing::TestWithParam<SContainer> {};

TEST_P(CIPTCRoundTrip, WrittenDatasetsReadBackTheSame) {
    const CIPTCFolder folder;
    const QString path = folder.Write(GetParam().name, GetParam().make());
    CIPTC record;
    folder.Init(record);
    CIPTC::SIPTCFormatInfo info;
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eNoIPTC);
    EXPECT_EQ(info.kind, GetParam().kind);
    record.SetField(25, QList<CTQProperty>{Text(u"red"_qs), Text(u"blue"_qs)});
    record.SetField(120, Text(u"Line one\nLine two"_qs), true);
    record.SetField(55, Text(u"20071224"_qs), true);
    record.SetField(60, Text(u"101500-0120"_qs), true);
    record.SetField(240, Text(u"no descriptor"_qs), true);
    const QByteArray preview("\x00\x01\xFF\x1C\x02\x05", 6);
    record.SetField(202, Blob(preview), true);
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);

    CIPTC back;
    folder.Init(back);
    CIPTC::SIPTCFormatInfo backInfo;
    ASSERT_EQ(back.ReadIPTCBlob(path, backInfo), CIPTC::eOK);
    EXPECT_EQ(backInfo.kind, GetParam().kind);
    EXPECT_EQ(Texts(back, 120), QStringList{u"Line one\r\nLine two"_qs});
    EXPECT_EQ(BlobBytes(back, 202), preview);
    record.SetField(120, Text(u"Line one\r\nLine two"_qs), true);
    EXPECT_EQ(Datasets(back), Datasets(record));
    EXPECT_EQ(back.Fields().back().dataset, 240u);
}

INSTANTIATE_TEST_SUITE_P(Containers, CIPTCRoundTrip,
                         testing::Values(SContainer{u"r.jpg", PlainJpeg, CIPTC::eKindJPEG},
                                         SContainer{u"r.tif", PlainTiff, CIPTC::eKindTIFF},
                                         SContainer{u"r.psd", PlainPsd, CIPTC::eKindPSD},
                                         SContainer{u"r.dng", PlainDng, CIPTC::eKindTIFF}),
                         [](const testing::TestParamInfo<SContainer>& info) {
                             return QString::fromUtf16(info.param.name).mid(2).toStdString();
                         });

TEST_F(CIPTCFile, AJpegKeepsItsImageDataAndItsOtherRecordsWhenRewritten) {
    const QByteArray original = SampleJpeg();
    const QString path = folder.Write(u"s.jpg", original);
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    record.SetField(5, Text(u"Title"_qs), true);
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_EQ(ScanToEnd(ReadFile(path)), ScanToEnd(original));
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_EQ(Texts(record, 5), QStringList{u"Title"_qs});
    EXPECT_EQ(Texts(record, 25), (QStringList{u"red"_qs, u"blue"_qs}));
}

// Photoshop's segment of a JPEG, twice: the reader joins both records; a write replaces
// both with one record that reads back as written, and keeps the other resources.
// The reader gives times back in their full form ("101500" as "101500+0000"): the check
// that a write reads back as written must not take that for a changed dataset.
TEST_F(CIPTCFile, TimesWithoutTheirOffsetAreWrittenAndReadBack) {
    for (const char16_t* time : {u"101500", u"101500+0000", u"235959-0130"}) {
        SCOPED_TRACE(QString::fromUtf16(time).toStdString());
        const QString path = folder.Write(u"t.jpg", PlainJpeg());
        record.SetField(60, Text(QString::fromUtf16(time)), true);
        record.SetField(35, Text(QString::fromUtf16(time)), true);
        ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
        CIPTC back;
        folder.Init(back);
        ASSERT_EQ(back.ReadIPTCBlob(path, info), CIPTC::eOK);
        EXPECT_EQ(Texts(back, 60).size(), 1);
        EXPECT_EQ(Texts(back, 35).size(), 1);
    }
}

TEST_F(CIPTCFile, AWriteReplacesEveryPhotoshopSegmentTheReaderJoined) {
    const QByteArray twice = TwicePhotoshopJpeg();
    const QString path = folder.Write(u"twice.jpg", twice);

    const QStringList four = {u"Grüße"_qs, u"red"_qs, u"Grüße"_qs, u"red"_qs};
    record.SetCodePage(1252);
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    ASSERT_EQ(Texts(record, 25), four);
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);

    CIPTC back;
    folder.Init(back);
    back.SetCodePage(1252);
    ASSERT_EQ(back.ReadIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_EQ(Texts(back, 25), four);
    const QByteArray written = ReadFile(path);
    const QByteArray head = written.left(written.indexOf(QByteArray("\xFF\xDA", 2)));
    EXPECT_EQ(head.count(QByteArray("Photoshop 3.0\0", 14)), 1);
    EXPECT_EQ(head.count(QByteArray("8BIM\x04\x04", 6)), 1);
    EXPECT_EQ(head.count(ResolutionResource()), 2);
    EXPECT_EQ(ScanToEnd(written), ScanToEnd(twice));
}

TEST_F(CIPTCFile, ATiffRecordWrittenIntoAJpegLandsInApp13) {
    CIPTC::SIPTCFormatInfo tiffInfo;
    ASSERT_EQ(record.ReadIPTCBlob(folder.Write(u"s.tif", SampleTiff()), tiffInfo), CIPTC::eOK);
    ASSERT_EQ(tiffInfo.kind, CIPTC::eKindTIFF);
    const QString jpeg = folder.Write(u"t.jpg", PlainJpeg());
    ASSERT_EQ(record.WriteIPTCBlob(jpeg, tiffInfo), CIPTC::eOK);
    EXPECT_TRUE(ReadFile(jpeg).contains(QByteArray("\xFF\xED", 2)));
    CIPTC back;
    folder.Init(back);
    ASSERT_EQ(back.ReadIPTCBlob(jpeg, info), CIPTC::eOK);
    EXPECT_EQ(info.kind, CIPTC::eKindJPEG);
    EXPECT_EQ(Texts(back, 25), (QStringList{u"red"_qs, u"blue"_qs}));
}

TEST_F(CIPTCFile, ACrwRecordLivesInItsThm) {
    const QString crw = folder.Write(u"IMG_1.CRW", "not read");
    EXPECT_EQ(record.ReadIPTCBlob(crw, info), CIPTC::eFileNotFound);
    EXPECT_EQ(record.WriteIPTCBlob(crw, info), CIPTC::eFileNotFound);
    folder.Write(u"IMG_1.THM", SampleJpeg());
    ASSERT_EQ(record.ReadIPTCBlob(crw, info), CIPTC::eOK);
    EXPECT_EQ(info.kind, CIPTC::eKindJPEG);
    record.SetField(5, Text(u"Title"_qs), true);
    ASSERT_EQ(record.WriteIPTCBlob(crw, info), CIPTC::eOK);
    EXPECT_EQ(ReadFile(crw), "not read");
    ASSERT_EQ(record.ReadIPTCBlob(folder.Path(u"IMG_1.THM"), info), CIPTC::eOK);
    EXPECT_EQ(Texts(record, 5), QStringList{u"Title"_qs});
}

TEST_F(CIPTCFile, FilesThatCannotBeReadOrWrittenGiveTheirCodes) {
    EXPECT_EQ(record.ReadIPTCBlob(folder.Write(u"a.png", exiffixtures::CameraPng()), info),
              CIPTC::eUnsupported);
    EXPECT_EQ(record.ReadIPTCBlob(folder.Write(u"png.jpg", exiffixtures::CameraPng()), info),
              CIPTC::eUnsupported);
    EXPECT_EQ(record.ReadIPTCBlob(folder.Write(u"text.jpg", "just some text\n"), info),
              CIPTC::eUnsupported);
    EXPECT_EQ(record.ReadIPTCBlob(folder.Write(u"empty.jpg", ""), info), CIPTC::eUnsupported);
    EXPECT_EQ(record.ReadIPTCBlob(folder.Path(u"missing.jpg"), info), CIPTC::eFileNotFound);
    EXPECT_EQ(record.WriteIPTCBlob(folder.Path(u"missing.jpg"), info), CIPTC::eFileNotFound);
    EXPECT_EQ(record.WriteIPTCBlob(folder.Path(u"text.jpg"), info), CIPTC::eUnsupported);
    EXPECT_EQ(ReadFile(folder.Path(u"text.jpg")), "just some text\n");

    CTQProfile::WriteInt(u"Settings\\FileFormats"_qs, u"DNGEnabled"_qs, 0);
    EXPECT_EQ(record.ReadIPTCBlob(folder.Write(u"d.DNG", PlainDng()), info), CIPTC::eUnsupported);

    const QString plain = folder.Write(u"plain.jpg", PlainJpeg());
    info = {};
    ASSERT_EQ(record.ReadIPTCBlob(plain, info), CIPTC::eNoIPTC);
    EXPECT_EQ(info.kind, CIPTC::eKindJPEG);
    for (const CIPTC::SIPTCItem& item : record.Fields())
        EXPECT_TRUE(item.values.isEmpty()) << item.dataset;
    // A file without a record, written with the info of that read, gets one.
    record.SetField(25, Text(u"new"_qs), true);
    ASSERT_EQ(record.WriteIPTCBlob(plain, info), CIPTC::eOK);
    ASSERT_EQ(record.ReadIPTCBlob(plain, info), CIPTC::eOK);
    EXPECT_EQ(Texts(record, 25), QStringList{u"new"_qs});
}

TEST_F(CIPTCFile, AReadOnlyOrOversizedWriteLeavesTheFileAsItWas) {
    const QByteArray original = SampleJpeg();
    const QString path = folder.Write(u"s.jpg", original);
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    record.SetField(5, Text(u"Title"_qs), true);
    Chmod(path, 0444);
    EXPECT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eReadOnly);
    EXPECT_EQ(ReadFile(path), original);
    Chmod(path, 0644);

    record.SetField(202, Blob(QByteArray(70000, 'x')), true);
    EXPECT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eFailed);
    EXPECT_EQ(ReadFile(path), original);
    record.SetField(202, QList<CTQProperty>{});
    record.SetField(120, Text(QString(70000, u'y')), true);
    EXPECT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eFailed);
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(CIPTCFile, TextsGoOutInTheCodePageUnlessItWouldLoseACharacter) {
    const QString path = folder.Write(u"c.jpg", PlainJpeg());
    const struct {
        const char16_t* text;
        int forceUtf8;
        QByteArray stored;
        bool utf8;
    } cases[] = {
        {u"Grüße", 0,
         QByteArray("Gr\xFC\xDF"
                    "e"),
         false},
        {u"Grüße", 1,
         QByteArray("Gr\xC3\xBC\xC3\x9F"
                    "e"),
         true},
        {u"日本", 0, QByteArray("\xE6\x97\xA5\xE6\x9C\xAC"), true},
    };
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"Settings\\IPTCEditor"_qs, u"ForceUTF8"_qs, c.forceUtf8);
        CIPTC writer;
        folder.Init(writer);
        writer.SetCodePage(1252);
        writer.ReadIPTCBlob(path, info);
        writer.SetField(120, Text(QString::fromUtf16(c.text)), true);
        ASSERT_EQ(writer.WriteIPTCBlob(path, info), CIPTC::eOK);
        const QByteArray bytes = ReadFile(path);
        EXPECT_TRUE(bytes.contains(c.stored)) << c.forceUtf8;
        EXPECT_EQ(bytes.contains(QByteArray("\x1C\x01\x5A\x00\x03\x1B%G", 8)), c.utf8)
            << c.forceUtf8;
        // A record that says UTF-8 reads as UTF-8 whatever the code page.
        CIPTC back;
        folder.Init(back);
        back.SetCodePage(c.utf8 ? 1251 : 1252);
        ASSERT_EQ(back.ReadIPTCBlob(path, info), CIPTC::eOK);
        EXPECT_EQ(Texts(back, 120), QStringList{QString::fromUtf16(c.text)});
    }
}

TEST_F(CIPTCFile, LineBreaksGoOutAsTheSettingSays) {
    const QString path = folder.Write(u"l.jpg", PlainJpeg());
    CTQProfile::WriteInt(u"Settings\\IPTCEditor"_qs, u"PreferLF"_qs, 1);
    folder.Init(record);
    record.ReadIPTCBlob(path, info);
    record.SetField(120, Text(u"a\r\nb\rc\nd"_qs), true);
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_EQ(Texts(record, 120), QStringList{u"a\nb\nc\nd"_qs});
}

TEST_F(CIPTCFile, TheRecordVersionIsWrittenAndNeverListed) {
    const QString path = folder.Write(u"v.jpg", PlainJpeg());
    record.ReadIPTCBlob(path, info);
    record.SetField(0, Text(u"x"_qs), true);
    record.SetField(5, Text(u"Title"_qs), true);
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_TRUE(ReadFile(path).contains(QByteArray("\x1C\x02\x00\x00\x02\x00\x04", 7)));
    ASSERT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eOK);
    QList<CTQProperty> values;
    EXPECT_FALSE(record.GetField(0, values));

    // A record without values leaves no IPTC data behind.
    for (CIPTC::SIPTCItem& item : record.Fields())
        item.values.clear();
    ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
    EXPECT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eNoIPTC);
}

} // namespace

// The write into a file's bytes gives the bytes the write into the file gives, and its
// answers, for every container and for a file without a record; the file itself is left
// alone, and a write that fails leaves the bytes as they were.
TEST_F(CIPTCFile, AWriteIntoBytesGivesWhatTheWriteIntoTheFileGives) {
    const struct {
        const char16_t* name;
        QByteArray bytes;
    } files[] = {{u"w.jpg", SampleJpeg()}, {u"w.tif", SampleTiff()}, {u"w.psd", SamplePsd()},
                 {u"plain.jpg", PlainJpeg()}, {u"twice.jpg", TwicePhotoshopJpeg()}};
    for (const auto& file : files) {
        SCOPED_TRACE(QString::fromUtf16(file.name).toStdString());
        const QString path = folder.Write(file.name, file.bytes);
        record.ReadIPTCBlob(path, info);
        record.SetField(5, Text(u"Title"_qs), true);
        QByteArray bytes = file.bytes;
        ASSERT_EQ(record.WriteIPTCBlob(path, bytes), CIPTC::eOK);
        EXPECT_EQ(ReadFile(path), file.bytes);
        ASSERT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eOK);
        EXPECT_EQ(bytes, ReadFile(path));
    }

    const QString path = folder.Write(u"s.jpg", SampleJpeg());
    const QString crw = folder.Write(u"IMG_2.CRW", "not read");
    folder.Write(u"IMG_2.THM", SampleJpeg());
    const QString text = folder.Write(u"text.jpg", "just some text\n");
    const QByteArray sample = SampleJpeg();
    const auto intoBytes = [this](const QString& name, const QByteArray& given) {
        QByteArray bytes = given;
        const CIPTC::EError code = record.WriteIPTCBlob(name, bytes);
        EXPECT_EQ(bytes, given) << name.toStdString();
        return code;
    };
    // A CRW's record is written into its THM file, which the caller does not hold.
    EXPECT_EQ(intoBytes(crw, sample), CIPTC::eUnsupported);
    EXPECT_EQ(intoBytes(text, "just some text\n"), CIPTC::eUnsupported);
    EXPECT_EQ(intoBytes(path, "just some text\n"), CIPTC::eUnsupported);
    EXPECT_EQ(intoBytes(path, QByteArray()), CIPTC::eNotReadable);
    EXPECT_EQ(intoBytes(folder.Path(u"missing.jpg"), sample), CIPTC::eFileNotFound);
    Chmod(path, 0444);
    EXPECT_EQ(intoBytes(path, sample), CIPTC::eReadOnly);
    Chmod(path, 0644);
    record.SetField(202, Blob(QByteArray(70000, 'x')), true);
    EXPECT_EQ(intoBytes(path, sample), CIPTC::eFailed);
}
