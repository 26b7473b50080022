#include "TQEXIF.h"
#include "TQExifFileIo.h"
#include "TQExifFixtures.h"

#include "QDLLogfile.h"
#include "QStringPrinter.h"

#include "ImgAllocationCounter.h"
#include "ImgMutation.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace exiffixtures;

bool IsCode(CTQEXIF::EError code) {
    return code >= CTQEXIF::eOK && code <= CTQEXIF::eEmpty;
}

// Loads the file and asks for every display text, as the EXIF panel does.
CTQEXIF::EError LoadAndFormat(const QString& path) {
    CTQEXIF exif;
    const CTQEXIF::EError code = exif.LoadFile(path);
    QString text;
    for (const CTQEXIF::SField& field : exif.Fields())
        exif.GetFormattedField(field.tag, text);
    return code;
}

struct SFixture {
    const char16_t* name;
    QByteArray (*make)();
};

void PrintTo(const SFixture& fixture, std::ostream* out) {
    *out << QString::fromUtf16(fixture.name).toStdString();
}

class CTQEXIFMutation : public testing::TestWithParam<SFixture> {};

// One container a test, so that the suite's runner spreads them over its workers.
TEST_P(CTQEXIFMutation, DamagedFilesGiveCodes) {
    const TempFolder folder;
    const QString path = folder.Path(GetParam().name);
    const QByteArray valid = GetParam().make();
    ImgMutation mutation(43);
    for (int i = 0; i < 2000; ++i) {
        WriteFile(path, mutation.Next(valid));
        const CTQEXIF::EError code = LoadAndFormat(path);
        ASSERT_TRUE(IsCode(code)) << path.toStdString() << " #" << i << ": " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, CTQEXIFMutation,
                         testing::Values(SFixture{u"m.jpg", CameraJpeg}, SFixture{u"m.tif", CameraTiff},
                                         SFixture{u"m.png", CameraPng}, SFixture{u"m.webp", CameraWebp}),
                         [](const testing::TestParamInfo<SFixture>& info) {
                             return QString::fromUtf16(info.param.name).mid(2).toStdString();
                         });

// A JPEG whose APP1 segment carries the TIFF structure as it is.
QByteArray JpegWithApp1(const QByteArray& tiff, uint16_t announced) {
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    char length[2];
    qToBigEndian(announced, length);
    jpeg += QByteArray(length, 2) + QByteArray("Exif\0\0", 6) + tiff;
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// A little-endian TIFF header with one IFD of the given entry count, whose first entry
// (Make, LONG) announces `values` values at an offset past the end.
QByteArray TiffWithIfd(uint16_t entries, uint32_t values) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    char field[12] = {};
    qToLittleEndian(entries, field);
    tiff += QByteArray(field, 2);
    qToLittleEndian(uint16_t(0x010F), field);
    qToLittleEndian(uint16_t(4), field + 2);
    qToLittleEndian(values, field + 4);
    qToLittleEndian(uint32_t(0x7FFFFFF0), field + 8);
    return tiff + QByteArray(field, 12) + QByteArray(4, '\0');
}

TEST(CTQEXIFDamage, LyingLengthsAllocateLittle) {
    const TempFolder folder;
    const struct {
        const char16_t* name;
        QByteArray bytes;
    } cases[] = {
        {u"huge-ifd.tif", TiffWithIfd(0xFFFF, 1000000)},
        {u"huge-count.tif", TiffWithIfd(1, 1000000)},
        {u"huge-ifd.jpg", JpegWithApp1(TiffWithIfd(0xFFFF, 1000000), 40)},
        {u"app1-past-end.jpg", JpegWithApp1(TiffWithIfd(1, 2), 0xFFF0)},
    };
    for (const auto& c : cases) {
        const QString path = folder.Path(c.name);
        WriteFile(path, c.bytes);
        const ImgAllocationCounter counter;
        const CTQEXIF::EError code = LoadAndFormat(path);
        EXPECT_TRUE(code == CTQEXIF::eUnknownStructure || code == CTQEXIF::eNoExif)
            << path.toStdString() << ": " << code;
        // What the lengths announce would take megabytes; the load itself takes far less
        // (the field list and Exiv2's own tables).
        if (counter.Bytes() >= 0) {
            EXPECT_LT(counter.Bytes(), 1 << 20) << path.toStdString();
        }
    }
}

TEST(CTQEXIFDamage, FileShrinkingBetweenReads) {
    const TempFolder folder;
    const QString path = folder.Path(u"shrinking.jpg");
    for (const int cutAfter : {1, 2, 3, 5, 8}) {
        WriteFile(path, CameraJpeg());
        int reads = 0;
        CTQExifFileIo::SetReadHook([&] {
            if (++reads == cutAfter) {
                ASSERT_EQ(truncate(QFile::encodeName(path).constData(), 300), 0);
            }
        });
        const CTQEXIF::EError code = LoadAndFormat(path);
        CTQExifFileIo::SetReadHook({});
        EXPECT_TRUE(IsCode(code)) << cutAfter;
        EXPECT_GE(reads, 1);
    }
}

// The field list as text: names, flags and values.
QString Digest(const CTQEXIF& exif) {
    QString digest;
    for (const CTQEXIF::SField& field : exif.Fields()) {
        digest += field.name + u'=' + QString::number(field.present);
        for (const CTQProperty& value : field.values)
            digest += u'|' + value.String();
        digest += u'\n';
    }
    return digest;
}

TEST(CTQEXIFDamage, ThreadsLoadAsOneThreadDoes) {
    const TempFolder folder;
    const QByteArray files[] = {CameraJpeg(), CameraTiff(), CameraPng(), CameraWebp()};
    const char16_t* names[] = {u"t.jpg", u"t.tif", u"t.png", u"t.webp"};
    std::vector<QString> paths, expected;
    for (int i = 0; i < 8; ++i) {
        paths.push_back(folder.Path(names[i % 4]).insert(folder.Folder().size() + 2, QString::number(i)));
        WriteFile(paths.back(), files[i % 4]);
        CTQEXIF exif;
        EXPECT_EQ(exif.LoadFile(paths.back()), CTQEXIF::eOK);
        expected.push_back(Digest(exif));
    }
    std::vector<QString> found(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                CTQEXIF exif;
                exif.LoadFile(paths[size_t(i)]);
                found[size_t(i)] = Digest(exif);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(found[size_t(i)], expected[size_t(i)]) << paths[size_t(i)].toStdString();
}

// What a load reads: each present field's values as text, blobs as their bytes. A
// rewrite may move the maker note, which changes the offsets in it and its own offset:
// of those only their presence counts.
std::map<QString, QString> Readable(const CTQEXIF& exif) {
    std::map<QString, QString> fields;
    for (const CTQEXIF::SField& field : exif.Fields()) {
        if (!field.present)
            continue;
        if ((field.tag == 0x927C && !field.makerNote) || (field.makerNote && field.name == u"Offset")) {
            fields[field.name] = field.values.isEmpty() ? QString() : u"present"_qs;
            continue;
        }
        QString text;
        for (const CTQProperty& value : field.values) {
            if (value.GetType() == CTQProperty::eBlob) {
                const CTQProperty::SData& data = value.Data();
                text += u'|' + QString::fromLatin1(
                                   QByteArray(reinterpret_cast<const char*>(data.data.get()),
                                              qsizetype(data.size))
                                       .toHex());
            } else if (value.GetType() == CTQProperty::eString) {
                text += u'|' + value.Text();
            } else {
                text += u'|' + QString::number(value.Double(), 'g', 17);
            }
        }
        fields[field.name] = text;
    }
    return fields;
}

// Sets Artist to "Changed"; its name comes back, for comparisons that leave it out.
QString ChangeArtist(CTQEXIF& exif) {
    CTQEXIF::SField artist;
    EXPECT_TRUE(exif.GetField(315, artist));
    CTQProperty name;
    name.SetString(u"Changed"_qs);
    artist.SetValue(name);
    exif.SetField(315, artist);
    return artist.name;
}

ino_t Inode(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

// Damaged files that Exiv2 reads but cannot write again whole: its directories past the
// segment, a maker note it cannot parse, a second EXIF segment behind a damaged one.
// A store without a change leaves the file as it is; a store with one keeps every field
// the file held or leaves the file and says what it would have lost.
TEST(CTQEXIFDamage, StoresKeepEveryFieldOrLeaveTheFileAsItWas) {
    const TempFolder folder;
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(folder.Path(u"store.log"), 0));
    const struct {
        const char16_t* name;
        QByteArray bytes;
        const char16_t* lost; // what a store with a change would lose; null: nothing
    } cases[] = {
        {u"camera.jpg", CameraJpeg(), nullptr},
        {u"lost-directories.jpg", CameraJpegWithLostDirectories(), nullptr},
        {u"broken-maker-note.jpg", CameraJpegWithBrokenMakerNote(), nullptr},
        {u"two-segments.jpg", TwoExifSegmentsFirstDamaged(), nullptr},
        // Exiv2 writes no strip fields into a JPEG's EXIF.
        {u"strip-field.jpg", CameraJpegWithStripField(), u"Exif.Image.RowsPerStrip"},
    };
    QStringList refused;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const QString path = folder.Path(c.name);
        WriteFile(path, c.bytes);
        CTQEXIF exif;
        exif.SetLogfile(&log);
        const CTQEXIF::EError loaded = exif.LoadFile(path);
        ASSERT_TRUE(loaded == CTQEXIF::eOK || loaded == CTQEXIF::eNoExif) << loaded;
        std::map<QString, QString> before = Readable(exif);

        const ino_t inode = Inode(path);
        EXPECT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_EQ(Inode(path), inode);

        const QString artist = ChangeArtist(exif);
        const CTQEXIF::EError stored = exif.StoreFile(path);
        if (c.lost) {
            EXPECT_EQ(stored, CTQEXIF::eUnknownStructure);
            EXPECT_EQ(ReadFile(path), c.bytes);
            refused.append(path + u": the file would lose "_qs + QString::fromUtf16(c.lost));
            continue;
        }
        ASSERT_EQ(stored, CTQEXIF::eOK);
        CTQEXIF again;
        ASSERT_EQ(again.LoadFile(path), CTQEXIF::eOK);
        std::map<QString, QString> after = Readable(again);
        EXPECT_EQ(after[artist], u"|Changed"_qs);
        before.erase(artist);
        for (const auto& [field, values] : before)
            EXPECT_EQ(after[field], values) << field.toStdString();
    }
    log.Close();
    const QByteArray bytes = ReadFile(folder.Path(u"store.log"));
    const QString logged = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                              (bytes.size() - 2) / 2);
    EXPECT_EQ(logged.count(u"EXIF not stored into"_qs), refused.size()) << logged.toStdString();
    for (const QString& line : refused)
        EXPECT_TRUE(logged.contains(line)) << line.toStdString();
}

// A store into a damaged file gives a code; the file stays as it was, or every field it
// held reads back as before.
TEST(CTQEXIFDamage, StoresIntoDamagedFilesKeepEveryFieldOrTheFile) {
    const TempFolder folder;
    const QString path = folder.Path(u"m.jpg");
    const QByteArray valid = CameraJpegWithThumbnail();
    ImgMutation mutation(48);
    for (int i = 0; i < 150; ++i) {
        const QByteArray damaged = mutation.Next(valid);
        WriteFile(path, damaged);
        CTQEXIF exif;
        if (exif.LoadFile(path) != CTQEXIF::eOK)
            continue;
        std::map<QString, QString> before = Readable(exif);
        const QString artist = ChangeArtist(exif);
        const CTQEXIF::EError code = exif.StoreFile(path);
        ASSERT_TRUE(IsCode(code)) << i << ": " << code;
        if (code != CTQEXIF::eOK) {
            ASSERT_EQ(ReadFile(path), damaged) << i;
            continue;
        }
        CTQEXIF again;
        ASSERT_EQ(again.LoadFile(path), CTQEXIF::eOK) << i;
        std::map<QString, QString> after = Readable(again);
        before.erase(artist);
        for (const auto& [field, values] : before)
            EXPECT_EQ(after[field], values) << i << ": " << field.toStdString();
    }
}

} // namespace
