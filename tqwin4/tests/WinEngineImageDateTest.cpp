// A scan, a refresh and a fill record when each picture was taken, from the metadata of the
// one decode, so the image-date sort orders photographs by their capture dates.
#include "ImgFixtures.h"
#include "OleDateTime.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQSorter.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// An OLE date counts days from 30 December 1899, with the time as a fraction: noon on 1 January
// 1999 is 36161.5. The tests compare such values exactly.
double Date(int year, int month, int day, int hour, int minute, int second) {
    return double(COleDateTime(year, month, day, hour, minute, second));
}

// A packet whose only date is the original capture date, so a date found in the file can have come
// from nowhere else.
QByteArray XmpOriginal(const char* date) {
    return QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                      "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
                      "exif:DateTimeOriginal=\"") +
           date + "\"/></rdf:RDF></x:xmpmeta>";
}

// The picture is the same each time; only the metadata differs.
QByteArray Jpeg(const QByteArray& exif, const QByteArray& xmp = {}) {
    fixtures::SJpegOptions options;
    options.exif = exif;
    options.xmp = xmp;
    return fixtures::MakeJpeg(fixtures::Pattern(24, 16), options);
}

// A date of 0.0 also means that the image-date flag must be clear.
struct SDatedFile {
    const char* name;
    QByteArray bytes;
    double date; // 0: none
};

// Listed so that a sort by file time alone keeps this order, and a sort by capture date
// turns it round.
std::vector<SDatedFile> DatedFiles() {
    // Each entry covers one source. An EXIF date of all zeros counts as none. The XMP date keeps
    // its clock time, 10:11:12, and the offset of two hours is not applied. A lone EXIF DateTime
    // is used, but where the original date is there too it wins: 2007, not 2010.
    return {
        {"a-none.png", fixtures::MakePng(8, 6, PNG_COLOR_TYPE_RGB, 8), 0.0},
        {"b-zero.jpg", Jpeg(fixtures::MakeExifDates({}, "0000:00:00 00:00:00")), 0.0},
        {"c-xmp.jpg", Jpeg({}, XmpOriginal("2011-08-09T10:11:12+02:00")), Date(2011, 8, 9, 10, 11, 12)},
        {"d-datetime.jpg", Jpeg(fixtures::MakeExifDates("2009:03:04 05:06:07", {})), Date(2009, 3, 4, 5, 6, 7)},
        {"e-original.jpg", Jpeg(fixtures::MakeExifDates("2010:01:01 00:00:00", "2007:06:15 14:03:09")),
         Date(2007, 6, 15, 14, 3, 9)},
    };
}

class WinEngineImageDateTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        Attach(m_engine);
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        m_photos = m_dir.Path(u"photos");
        ASSERT_TRUE(QDir().mkpath(m_photos));
        // Every file has the same time, long after each capture date.
        const timespec times[2] = {{1420113600, 0}, {1420113600, 0}};
        // With equal file times the sort test cannot get its order from them, and a file time
        // taken for a capture date would be noticed.
        for (const SDatedFile& file : DatedFiles()) {
            const QString path = m_photos + u'/' + QString::fromLatin1(file.name);
            WriteFile(path, file.bytes);
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
    }
    // The profile setting is static and outlives the fixture; left alone, it would name a file in
    // this test's folder for the tests that follow.
    void TearDown() override { CTQProfile::SetFile(QString()); }

    // A catalog folder is found by address, volume name and serial together, so these are first
    // worked out from the path. The result is 0 when the file is not in the catalog, which
    // ExpectDates() checks.
    uint32_t Lookup(const char* name) {
        CTQFolder folder;
        m_engine.GetFolderProperties(m_photos, folder);
        const uint32_t id = m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
        return m_engine.LookupFile(QString::fromLatin1(name), id);
    }
    CTQCatFile File(uint32_t id) {
        CTQCatFile file;
        EXPECT_EQ(m_engine.GetFile(id, file), TQErr::Ok);
        return file;
    }
    void ExpectDates(const char* when) {
        for (const SDatedFile& file : DatedFiles()) {
            const uint32_t id = Lookup(file.name);
            ASSERT_NE(id, 0u) << when << " " << file.name;
            const CTQCatFile record = File(id);
            const CTQCatFile::SData& data = record.Properties();
            EXPECT_EQ(data.ImageDate, file.date) << when << " " << file.name;
            EXPECT_EQ((data.Flags & CTQCatFile::eFlagHasImageDate) != 0, file.date != 0.0) << when << " " << file.name;
        }
    }

    // Declared before the engine, which is given a pointer to it, so it is destroyed after the
    // engine.
    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    QString m_photos;
};

} // namespace

TEST_F(WinEngineImageDateTest, ScanAndRefreshRecordTheCaptureDate) {
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs, u"*.png"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    ExpectDates("after the scan");

    // A refresh reads the date again, also for a record that lost it or holds a wrong one.
    for (const SDatedFile& file : DatedFiles()) {
        CTQCatFile record = File(Lookup(file.name));
        // Each record is made wrong in both fields. A dated file gets 0.0 and loses its flag; an
        // undated one gets 1999 and gains the flag, so the refresh must clear as well as set.
        record.Properties().ImageDate = file.date == 0.0 ? Date(1999, 1, 1, 0, 0, 0) : 0.0;
        record.Properties().Flags ^= CTQCatFile::eFlagHasImageDate;
        ASSERT_EQ(m_engine.SetFile(record), TQErr::Ok);
        ASSERT_EQ(m_engine.RefreshFile(record.Oid(), true, false, false), TQErr::Ok) << file.name;
    }
    ExpectDates("after the refresh");
}

TEST_F(WinEngineImageDateTest, FillFileRecordsTheCaptureDate) {
    for (const SDatedFile& file : DatedFiles()) {
        CTQCatFile record;
        // The record is not from the catalog and starts with a wrong date. For the two undated
        // files the fill has to put it back to 0.0.
        record.Properties().ImageDate = Date(1999, 1, 1, 0, 0, 0);
        STQDBRec_3 shape;
        ASSERT_EQ(m_engine.FillFile(m_photos + u'/' + QString::fromLatin1(file.name), record, &shape), TQErr::Ok);
        EXPECT_EQ(record.Properties().ImageDate, file.date) << file.name;
        EXPECT_EQ((record.Properties().Flags & CTQCatFile::eFlagHasImageDate) != 0, file.date != 0.0) << file.name;
    }
}

TEST_F(WinEngineImageDateTest, ImageDateSortFollowsTheCaptureDates) {
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs, u"*.png"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    std::vector<uint32_t> oids;
    for (const SDatedFile& file : DatedFiles())
        oids.push_back(Lookup(file.name));
    // Sort() reorders its argument in place, so the expected order is built from this copy.
    const std::vector<uint32_t> listed = oids;
    CTQSortDefinition definition;
    definition.Items().emplace_back().Attribute = STQSortItemDefinition::ImageDateTime;
    CTQSorter sorter;
    ASSERT_TRUE(sorter.Create(m_engine, definition));
    // The list comes out as e, d, c, a, b. The last two share one file time, later than every
    // capture date, and keep their order.
    ASSERT_EQ(sorter.Sort(oids, CQDLBlobDB::SSelector{}, false), TQErr::Ok);
    // Capture dates 2007, 2009, 2011; the two without one fall back to their file time.
    EXPECT_EQ(oids, (std::vector<uint32_t>{listed[4], listed[3], listed[2], listed[0], listed[1]}));
}
