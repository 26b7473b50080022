/*
 * Runs real selections over 20 small picture files and compares the names found with the expected
 * ones. SetUp writes the files with chosen names, formats and dates and scans them into the
 * engine's database. A test then sets the controls of one page, and Run() stores the master's
 * selector, lets the engine execute it and returns the sorted names. What is checked is therefore
 * the whole way from a control through the stored feature to the match.
 */
#include "BasicPagesFixture.h"

#include "ImgFixtures.h"
#include "ImgTiffFixtures.h"
#include "TQCatFile.h"
#include "TQEXIF.h"
#include "TQImgEngine.h"
#include "TQResultSet.h"
#include "TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <random>
#include <utime.h>

// What the date, format and name pages store selects the right files of a scanned
// database when the document engine runs it: JPEG, PNG and TIFF files, one grey JPEG,
// some dated by the EXIF date the test writes into them, the others by their modification
// time only.
class BasicPagesRunTest : public BasicPagesTest {
protected:
    // One row of the table from which a file is written; the name also decides the format and
    // whether the picture is grey.
    struct SFile {
        const char16_t* name;
        // The EXIF date written into a JPEG ("" for none) and the modification time.
        const char* exifDate;
        QDate modified;
    };

    // Files are written with their final dates before the scan, so that the scan reads those
    // dates.
    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenWithImages();
        if (HasFatalFailure())
            return;
        // The EXIF dates lie elsewhere than the modification times, so that only the EXIF
        // date can put those files into a range.
        const SFile files[] = {
            {u"beach-2001.jpg", "2001:06:15 12:00:00", {2004, 6, 1}},
            {u"beach-2005.jpg", "2005:03:01 08:30:00", {2019, 1, 1}},
            {u"city-2010.jpg", "2010:10:10 10:10:10", {2004, 1, 1}},
            {u"night-2015.jpg", "2015:01:01 00:00:01", {2003, 3, 3}},
            {u"grey-2003.jpg", "2003:07:07 07:07:07", {2020, 2, 2}},
            {u"holiday-01.jpg", "2006:12:31 23:59:59", {2001, 1, 1}},
            {u"holiday-02.jpg", "2007:01:01 00:00:00", {2005, 5, 5}},
            {u"holiday-03.jpg", "2002:12:31 23:59:59", {2005, 5, 5}},
            {u"holiday-04.jpg", "2003:01:01 00:00:00", {2019, 5, 5}},
            {u"plain-a.jpg", "", {2004, 2, 2}},
            {u"plain-b.jpg", "", {2012, 8, 8}},
            {u"plain-c.jpg", "", {2002, 9, 9}},
            {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac.jpg", "", {1999, 9, 9}},
            {u"logo-1.png", "", {2002, 1, 1}},
            {u"logo-2.png", "", {2006, 6, 6}},
            {u"chart.png", "", {2011, 11, 11}},
            {u"png-notes.jpg", "", {2010, 1, 1}},
            {u"scan-1.tif", "", {2003, 5, 5}},
            {u"scan-2.tif", "", {2008, 8, 8}},
            {u"scan-3.tiff", "", {2004, 4, 4}},
        };
        for (const SFile& file : files)
            Write(file);
        ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs, u"*.png"_qs, u"*.tif"_qs, u"*.tiff"_qs}, {}, 0, nullptr, 9),
                  TQErr::Ok);
        // A file that the scan had missed would look like one that a selection rejects, so each
        // must have an id before a test starts.
        for (const SFile& file : files)
            ASSERT_NE(FileId(QString::fromUtf16(file.name)), 0u) << QString::fromUtf16(file.name).toStdString();
    }
    // Picks the format from the name's ending, so "png-notes.jpg" becomes a JPEG despite its
    // beginning, and ".tif" also covers ".tiff".
    void Write(const SFile& file) {
        const QString name = QString::fromUtf16(file.name);
        const QString path = m_photos + u'/' + name;
        const QImage picture = fixtures::Pattern(64, 48);
        if (name.endsWith(u".png"_qs)) {
            WriteFile(path, fixtures::MakePng(64, 48, PNG_COLOR_TYPE_RGB, 8));
        } else if (name.contains(u".tif"_qs)) {
            WriteFile(path, fixtures::MakeTiff(fixtures::STiffOptions{}));
        } else {
            fixtures::SJpegOptions options;
            options.grey = name.startsWith(u"grey"_qs);
            // The EXIF block is put into each JPEG, dated or not, since SetExifDate replaces a
            // field and needs it to be there.
            options.exif = fixtures::MakeExif(1);
            WriteFile(path, fixtures::MakeJpeg(picture, options));
        }
        // Tests the first character, so an empty string leaves the EXIF block as it was made.
        if (*file.exifDate)
            SetExifDate(path, QString::fromLatin1(file.exifDate));
        utimbuf times{};
        // Set last, because storing the EXIF date rewrites the file and would give it the current
        // time. Noon is taken in the time zone the fixture set, far from either end of the day.
        times.actime = times.modtime = QDateTime(file.modified, QTime(12, 0)).toSecsSinceEpoch();
        ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
    }
    static void SetExifDate(const QString& path, const QString& date) {
        CTQEXIF exif;
        ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);
        CTQEXIF::SField field;
        // The field is read from the file and just its value replaced, so the rest of it stays as
        // the file had it.
        ASSERT_TRUE(exif.GetField(0x9003, field));
        CTQProperty value;
        value.SetString(date);
        field.SetValue(value);
        ASSERT_TRUE(exif.SetField(0x9003, field));
        ASSERT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
    }
    // Sorts as Run() does, which lets a test list its names in any order.
    static QStringList Sorted(std::initializer_list<const char16_t*> names) {
        QStringList list;
        for (const char16_t* name : names)
            list << QString::fromUtf16(name);
        list.sort();
        return list;
    }
};

// Both ends of the range count. "holiday-04", at midnight of the first day, and "holiday-02", at
// midnight of the last, are in, while "holiday-03" lies one second before the start and is out
// although its modification time is in 2005.
TEST_F(BasicPagesRunTest, AnAbsoluteRangeFindsTheFilesDatedInItByEXIFDateElseModificationTime) {
    MakeShowing(DateTime);
    Enable();
    Click(Control<QRadioButton>(Dates(), CPPSelDateTime::AbsoluteId));
    Dates().Start().Edit().setDate(QDate(2003, 1, 1));
    Dates().End().Edit().setDate(QDate(2007, 1, 1));
    EXPECT_EQ(Run(), Sorted({u"beach-2005.jpg", u"grey-2003.jpg", u"holiday-01.jpg", u"holiday-04.jpg", u"plain-a.jpg",
                            u"logo-2.png", u"scan-1.tif", u"scan-3.tiff", u"holiday-02.jpg"}));
}

TEST_F(BasicPagesRunTest, TickedFormatsFindOnlyFilesOfThoseFormats) {
    MakeShowing(FileFormat);
    Enable();
    for (const char16_t* name : {u"PNG (Portable Network Graphics)", u"TIFF (Tagged Image File Format)"})
        Formats().List().findItems(QString::fromUtf16(name), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    // With the colour rule set to ignore, the format alone decides, whatever colours the pictures
    // have.
    Click(Control<QRadioButton>(Formats(), CPPSelFileFormat::IgnoreColorId));
    EXPECT_EQ(Run(), Sorted({u"logo-1.png", u"logo-2.png", u"chart.png", u"scan-1.tif", u"scan-2.tif", u"scan-3.tiff"}));
}

TEST_F(BasicPagesRunTest, AScannedFileKeepsTheFormatIdItsDescriptorCarries) {
    const auto descriptors = CTQImgEngine::GetFileDescriptors();
    const std::pair<const char16_t*, const char16_t*> files[] = {{u"plain-a.jpg", u"*.jpg"},
                                                                 {u"chart.png", u"*.png"},
                                                                 {u"scan-3.tiff", u"*.tiff"}};
    for (const auto& [name, pattern] : files) {
        // The descriptor is looked up by file pattern, so the test relies on no fixed format
        // number.
        const auto descriptor = std::find_if(descriptors.begin(), descriptors.end(), [&](const auto& d) {
            return d.Patterns.contains(QString::fromUtf16(pattern));
        });
        ASSERT_NE(descriptor, descriptors.end());
        CTQCatFile file;
        ASSERT_EQ(m_engine.GetFile(FileId(QString::fromUtf16(name)), file), TQErr::Ok);
        EXPECT_EQ(file.Properties().FormatId, descriptor->Id) << QString::fromUtf16(name).toStdString();
    }
}

TEST_F(BasicPagesRunTest, AnInvertedRegularExpressionFindsEveryFileButTheMatchingOnes) {
    MakeShowing(FileName);
    Enable();
    Choose(Control<QComboBox>(Names(), CPPSelFileName::TypeId), 2);
    // The escaped dot makes the expression match an extension: "png-notes.jpg" has no ".png" in it
    // and so belongs to the inverted result.
    Control<QLineEdit>(Names(), CPPSelFileName::PatternId).setText(u"\\.png"_qs);
    // Aimed at the box near the left edge; the default position, the middle of the widget, can lie
    // beyond the label, where a click does nothing.
    QTest::mouseClick(&Control<QCheckBox>(Names(), CPPSelFileName::InvertId), Qt::LeftButton, {}, QPoint(6, 6));
    QStringList expected;
    for (const QString& name : QDir(m_photos).entryList(QDir::Files))
        if (!name.endsWith(u".png"_qs))
            expected << name;
    expected.sort();
    // Guards the expectation itself: 20 files less the 3 PNG files.
    ASSERT_EQ(expected.size(), 17);
    EXPECT_EQ(Run(), expected);
}

TEST_F(BasicPagesRunTest, AnExpressionThatBacktracksWithoutEndStillEndsItsRun) {
    MakeShowing(FileName);
    Enable();
    Choose(Control<QComboBox>(Names(), CPPSelFileName::TypeId), 2);
    // A run of n letters "a" can be divided among the nested repeats in 2^(n-1) ways, and a
    // failing match may try them all. The long file name in the table is there for this.
    Control<QLineEdit>(Names(), CPPSelFileName::PatternId).setText(u"^(a+)+$"_qs);
    EXPECT_EQ(Run(), QStringList());
    Control<QLineEdit>(Names(), CPPSelFileName::PatternId).setText(u"^(a+)+c$"_qs);
    // The expression ends at "c" while the file name goes on with ".jpg", so this hit needs the
    // name to be tried without its extension.
    EXPECT_EQ(Run(), Sorted({u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac.jpg"}));
}

TEST_F(BasicPagesRunTest, SearchEngineLikeWordsFindTheNamesTheyNameAndAnyTypedTextEndsWithACode) {
    MakeShowing(FileName);
    Enable();
    Choose(Control<QComboBox>(Names(), CPPSelFileName::TypeId), 3);
    QLineEdit& pattern = Control<QLineEdit>(Names(), CPPSelFileName::PatternId);
    // Plus requires a word, minus excludes one, a comma offers alternatives, quotes enclose a word
    // and case does not matter. "png" finds one JPEG and none of the PNG files, so the extension
    // is not searched.
    const std::pair<const char16_t*, QStringList> cases[] = {
        {u"+beach -2001", Sorted({u"beach-2005.jpg"})},
        {u"beach,city", Sorted({u"beach-2001.jpg", u"beach-2005.jpg", u"city-2010.jpg"})},
        {u"+SCAN -\"scan-2\"", Sorted({u"scan-1.tif", u"scan-3.tiff"})},
        {u"png", Sorted({u"png-notes.jpg"})},
    };
    for (const auto& [words, expected] : cases) {
        pattern.setText(QString::fromUtf16(words));
        EXPECT_EQ(Run(), expected) << QString::fromUtf16(words).toStdString();
    }
    // Typed text of the characters the words are made of, drawn from a fixed seed.
    const QString alphabet = u"ab+-\" ,;.\t12"_qs;
    std::mt19937 random(118);
    for (int i = 0; i < 60; ++i) {
        QString text;
        // Lengths run from 0 to 11, so empty text can occur too. The generator's sequence is fixed
        // by the C++ standard, which makes a failing text repeatable.
        for (int n = int(random() % 12); n > 0; --n)
            text += alphabet[qsizetype(random() % uint32_t(alphabet.size()))];
        pattern.setText(text);
        CTQSelector selector;
        ASSERT_EQ(m_master->StoreSelector(selector), TQErr::Ok);
        CTQResultSet result;
        bool aborted = false;
        EXPECT_EQ(m_engine.RunSelection({}, selector, result, aborted), TQErr::Ok) << text.toStdString();
    }
}
