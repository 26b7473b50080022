// Saving from the IPTC sheet: the current file alone, or every writable file of the list
// merged by the write and combine modes, EXIF dates, failures, cancelling and file times.
#include "IPTCSheetFixture.h"
#include "PinnedZone.h"

#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQProfile.h"
#include "editors/common/DlgWaitModal.h"

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

constexpr uint32_t Caption = 120;
constexpr uint32_t Headline = 105;
constexpr uint32_t Keywords = 25;
const QString kSection = u"Settings\\IPTCEdit"_qs;

using Datasets = std::vector<std::pair<uint32_t, QStringList>>;

// Cuts the file inside its IPTC block, in the caption's dataset.
void TruncateIptc(const QString& path) {
    const QByteArray bytes = ReadFile(path);
    const qsizetype at = bytes.indexOf(QByteArray("\x1C\x02\x78", 3));
    ASSERT_GE(at, 0);
    WriteFile(path, bytes.left(at + 5));
}

} // namespace

class IPTCSheetSaveTest : public IPTCSheetTest {
protected:
    // Edits the record as the pages would and marks it modified.
    static void Edit(CPSIPTC& sheet, const Datasets& datasets) {
        for (const auto& [dataset, texts] : datasets) {
            QList<CTQProperty> values;
            for (const QString& text : texts)
                values.append(iptcfixtures::Text(text));
            sheet.SetFieldValues(dataset, values);
        }
        sheet.SetModified(true);
    }
    void MultiImage(int writeMode, int combineMode) {
        CTQProfile::WriteInt(kSection, u"AllMode"_qs, 1);
        CTQProfile::WriteInt(kSection, u"WriteMode"_qs, writeMode);
        CTQProfile::WriteInt(kSection, u"KWMerge"_qs, combineMode);
    }
};

// Each work file's caption, keywords and headline after a multi-image save with a new
// caption and one more keyword, over every write mode and combine mode and the work
// files' own captions and keywords.
TEST_F(IPTCSheetSaveTest, WorkFilesMergeByWriteAndCombineMode) {
    struct SOwn {
        const char* caption; // null: absent
        QStringList keywords;
    };
    const std::vector<SOwn> own = {
        {nullptr, {}}, {nullptr, {u"b"_qs, u"x"_qs}}, {"", {}},
        {"", {u"b"_qs, u"x"_qs}}, {"Own", {}}, {"Own", {u"b"_qs, u"x"_qs}},
    };
    const QStringList edited = {u"a"_qs, u"b"_qs, u"c"_qs};
    int next = 0;
    for (int writeMode : {0, 1, 2}) {
        for (int combine : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "write mode " << writeMode << " combine " << combine);
            std::vector<uint32_t> files = {
                AddImage(next++, {{Keywords, {u"a"_qs, u"b"_qs}}, {Headline, {u"Head"_qs}}})};
            const int firstWork = next;
            for (const SOwn& o : own) {
                Datasets data = {{Headline, {u"WorkHead"_qs}}};
                if (o.caption)
                    data.push_back({Caption, {QString::fromLatin1(o.caption)}});
                if (!o.keywords.isEmpty())
                    data.push_back({Keywords, o.keywords});
                files.push_back(AddImage(next++, data));
            }
            MultiImage(writeMode, combine);
            CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
            Run(sheet, [&] {
                Edit(sheet, {{Caption, {u"New"_qs}}, {Keywords, edited}});
                EXPECT_EQ(sheet.SaveFiles(), 0);
            });
            EXPECT_EQ(FileTexts(FilePath(firstWork - 1), Caption), QStringList{u"New"_qs});
            for (size_t i = 0; i < own.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "work file " << i);
                const QString path = FilePath(firstWork + int(i));
                const bool ownText = own[i].caption && *own[i].caption;
                const QStringList caption =
                    writeMode == 2 && ownText ? QStringList{u"Own"_qs} : QStringList{u"New"_qs};
                EXPECT_EQ(FileTexts(path, Caption), caption);
                QStringList keywords = own[i].keywords;
                if (writeMode == 0 || combine == 1)
                    keywords = edited;
                else if (combine == 2)
                    for (const QString& k : edited)
                        if (!keywords.contains(k))
                            keywords.append(k);
                EXPECT_EQ(FileTexts(path, Keywords), keywords);
                EXPECT_EQ(FileTexts(path, Headline), QStringList{writeMode == 0 ? u"Head"_qs : u"WorkHead"_qs});
                EXPECT_TRUE(sheet.WrittenFiles().Test(files[i + 1]));
            }
        }
    }
}

// Update-only-modified with nothing edited still rewrites every work file; only the
// dates each takes from its own EXIF time stamp change.
TEST_F(IPTCSheetSaveTest, UnchangedRecordBringsOnlyExifDates) {
    CPinnedZone zone("Europe/Berlin");
    const std::vector<uint32_t> files = {
        AddImage(0, {{Caption, {u"Template"_qs}}}),
        AddImage(1, {{Caption, {u"One"_qs}}, {Keywords, {u"k1"_qs}}}, {{36867, "2026:07:12 14:30:00"}}),
        AddImage(2, {{Caption, {u"Two"_qs}}}, {{306, "2025:01:02 03:04:05"}}),
    };
    const QByteArray before = ReadFile(FilePath(1));
    MultiImage(1, 1);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        sheet.SetCreatedFromEXIF(true);
        sheet.SetTimeZoneBias(CPSIPTC::LocalZone);
        EXPECT_EQ(sheet.SaveFiles(), 0);
    });
    EXPECT_EQ(FileTexts(FilePath(1), Caption), QStringList{u"One"_qs});
    EXPECT_EQ(FileTexts(FilePath(1), Keywords), QStringList{u"k1"_qs});
    EXPECT_EQ(FileTexts(FilePath(1), 55), QStringList{u"20260712"_qs});
    EXPECT_EQ(FileTexts(FilePath(1), 60), QStringList{u"143000+0200"_qs});
    EXPECT_EQ(FileTexts(FilePath(2), Caption), QStringList{u"Two"_qs});
    EXPECT_EQ(FileTexts(FilePath(2), 55), QStringList{u"20250102"_qs});
    EXPECT_EQ(FileTexts(FilePath(2), 60), QStringList{u"030405+0100"_qs});
    EXPECT_NE(ReadFile(FilePath(1)), before);
    for (uint32_t oid : files)
        EXPECT_TRUE(sheet.WrittenFiles().Test(oid));
    ASSERT_EQ(m_coach.size(), 2);
    EXPECT_TRUE(m_coach[0].startsWith(u"Saving IPTC information<br><br>"_qs));
    EXPECT_TRUE(m_coach[1].startsWith(u"You have choosen (on the 'Other Fields and Options' tab)"_qs));
}

// Cancel on the multi-image hint writes nothing.
TEST_F(IPTCSheetSaveTest, CancelOnTheMultiImageHintWritesNothing) {
    const std::vector<uint32_t> files = AddImages(2, {{Caption, {u"own"_qs}}});
    const QByteArray before = ReadFile(FilePath(0));
    MultiImage(0, 1);
    m_coachAnswer = IDCANCEL;
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        Edit(sheet, {{Caption, {u"New"_qs}}});
        EXPECT_EQ(sheet.SaveFiles(), 0);
        EXPECT_TRUE(sheet.windowTitle().endsWith(u" - modified"_qs));
    });
    EXPECT_EQ(ReadFile(FilePath(0)), before);
    EXPECT_FALSE(sheet.WrittenFiles().Test(files[0]));
}

// A page that refuses its data stops the save before anything is written.
TEST_F(IPTCSheetSaveTest, RefusingPageStopsTheSave) {
    const std::vector<uint32_t> files = AddImages(1, {{Caption, {u"own"_qs}}});
    CRecordingPage description(129, u"Description"_qs), information(130, u"Image Information"_qs),
        extended(131, u"Other Fields and Options"_qs);
    description.refuse = true;
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    sheet.SetPages(&description, &information, &extended);
    Run(sheet, [&] {
        EXPECT_GE(description.loads, 1);
        Edit(sheet, {{Caption, {u"New"_qs}}});
        EXPECT_EQ(sheet.SaveFiles(), 1);
        EXPECT_EQ(description.saves, 1);
    });
    EXPECT_EQ(FileTexts(FilePath(0), Caption), QStringList{u"own"_qs});
}

// Dates from the EXIF time stamp of the saved file: the switches, the tags in their order,
// an invalid month, the local zone or a fixed bias, in summer and in winter.
TEST_F(IPTCSheetSaveTest, ExifDatesFollowSwitchesTagsAndZone) {
    CPinnedZone zone("Europe/Berlin");
    struct SCase {
        bool created;
        bool release;
        uint32_t tag;
        const char* stamp;
        int32_t bias;
        const char16_t* date; // null: no dates
        const char16_t* time;
    };
    const SCase cases[] = {
        {true, false, 36867, "2026:07:12 14:30:00", -9999, u"20260712", u"143000+0200"},
        {false, true, 36867, "2026:07:12 14:30:00", -9999, u"20260712", u"143000+0200"},
        {true, true, 306, "2026:07:12 14:30:00", -9999, u"20260712", u"143000+0200"},
        {true, true, 36867, "2026:07:12 14:30:00", 0, u"20260712", u"123000+0200"},
        {true, false, 36867, "2026:01:12 00:30:00", 0, u"20260111", u"233000+0100"},
        {true, false, 36867, "2026:01:12 14:30:00", -9999, u"20260112", u"143000+0100"},
        {true, true, 36867, "2026:00:12 14:30:00", -9999, nullptr, nullptr},
        {false, false, 36867, "2026:07:12 14:30:00", -9999, nullptr, nullptr},
    };
    int next = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamp << " tag " << c.tag << " bias " << c.bias << " created "
                                        << c.created << " release " << c.release);
        const int i = next++;
        const std::vector<uint32_t> files = {AddImage(i, {{Caption, {u"own"_qs}}}, {{c.tag, c.stamp}})};
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            sheet.SetCreatedFromEXIF(c.created);
            sheet.SetReleaseFromEXIF(c.release);
            sheet.SetTimeZoneBias(c.bias);
            Edit(sheet, {});
            EXPECT_EQ(sheet.SaveFiles(), 0);
        });
        const QStringList date = c.date ? QStringList{QString::fromUtf16(c.date)} : QStringList();
        const QStringList time = c.time ? QStringList{QString::fromUtf16(c.time)} : QStringList();
        EXPECT_EQ(FileTexts(FilePath(i), 55), c.created ? date : QStringList());
        EXPECT_EQ(FileTexts(FilePath(i), 60), c.created ? time : QStringList());
        EXPECT_EQ(FileTexts(FilePath(i), 30), c.release ? date : QStringList());
        EXPECT_EQ(FileTexts(FilePath(i), 35), c.release ? time : QStringList());
    }
}

// A read-only work file is skipped with a log line; a damaged one is not written over and
// the user is asked whether to go on; the other files are written.
TEST_F(IPTCSheetSaveTest, UnwritableAndDamagedWorkFilesAreLeftAlone) {
    const std::vector<uint32_t> files = AddImages(4, {{Caption, {u"own"_qs}}});
    MakeReadOnly(FilePath(1));
    TruncateIptc(FilePath(2));
    ASSERT_EQ(FileTexts(FilePath(2), Caption), QStringList{u"<unreadable>"_qs});
    const QByteArray readOnly = ReadFile(FilePath(1));
    const QByteArray damaged = ReadFile(FilePath(2));
    MultiImage(0, 1);
    m_answers = {IDYES};
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        Edit(sheet, {{Caption, {u"New"_qs}}});
        sheet.SaveFiles();
    });
    EXPECT_EQ(ReadFile(FilePath(1)), readOnly);
    EXPECT_EQ(ReadFile(FilePath(2)), damaged);
    EXPECT_EQ(FileTexts(FilePath(3), Caption), QStringList{u"New"_qs});
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Error while writing the IPTC information to the file\n"_qs + FilePath(2) +
                                   u"\n\nDo you want to continue with the remaining files?"_qs);
    EXPECT_EQ(m_boxes[0].style, MB_YESNO | MB_ICONERROR);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"File "_qs + FilePath(1) + u" skipped (offline or not found)"_qs));
    EXPECT_TRUE(log.contains(u"Failed to add IPTC comments to file "_qs));
    EXPECT_TRUE(sheet.WrittenFiles().Test(files[2]));
    EXPECT_FALSE(sheet.WrittenFiles().Test(files[1]));
}

// No on the question ends the loop: later files stay as they were, and the database
// records refreshed before it are kept.
TEST_F(IPTCSheetSaveTest, NoOnTheQuestionEndsTheLoopAndKeepsTheRefreshes) {
    const std::vector<uint32_t> files = AddImages(4, {{Caption, {u"own"_qs}}});
    TruncateIptc(FilePath(2));
    const QByteArray last = ReadFile(FilePath(3));
    MultiImage(0, 1);
    m_answers = {IDNO};
    {
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            Edit(sheet, {{Caption, {u"New"_qs}}});
            sheet.SaveFiles();
        });
    }
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(FileTexts(FilePath(1), Caption), QStringList{u"New"_qs});
    EXPECT_EQ(ReadFile(FilePath(3)), last);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    CTQCatFile record;
    ASSERT_EQ(m_engine.GetFile(files[1], record), TQErr::Ok);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(FilePath(1)).constData(), &info), 0);
    EXPECT_EQ(record.Properties().Modified, int32_t(info.st_mtim.tv_sec));
}

// A failed write of the current file in single-image mode says so and goes no further.
TEST_F(IPTCSheetSaveTest, CurrentFileWriteFailureInSingleMode) {
    const std::vector<uint32_t> files = AddImages(2, {{Caption, {u"own"_qs}}});
    MakeReadOnly(FilePath(0));
    const QByteArray other = ReadFile(FilePath(1));
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        Edit(sheet, {{Caption, {u"New"_qs}}});
        EXPECT_EQ(sheet.SaveFiles(), CIPTC::eReadOnly);
        EXPECT_EQ(iptcfixtures::Texts(m_record, Caption), QStringList{u"own"_qs});
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Error while writing the IPTC information to the file\n"_qs + FilePath(0));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(ReadFile(FilePath(1)), other);
    EXPECT_TRUE(sheet.WrittenFiles().Test(files[0]));
}

// Cancel in the progress window after the second of five work files leaves the rest.
TEST_F(IPTCSheetSaveTest, CancelInTheProgressWindowLeavesTheRest) {
    const std::vector<uint32_t> files = AddImages(6, {{Caption, {u"own"_qs}}});
    std::vector<QByteArray> before;
    for (int i = 0; i < 6; ++i)
        before.push_back(ReadFile(FilePath(i)));
    MultiImage(0, 1);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    int refreshes = 0;
    sheet.onRefresh = [&refreshes](uint32_t) {
        // The current file's refresh comes first, then one per work file.
        if (++refreshes != 3)
            return;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<tqeditors::CDlgWaitModal*>(window))
                progress->CancelButton()->click();
    };
    Run(sheet, [&] {
        Edit(sheet, {{Caption, {u"New"_qs}}});
        sheet.SaveFiles();
    });
    EXPECT_EQ(refreshes, 3);
    for (int i : {0, 1, 2})
        EXPECT_EQ(FileTexts(FilePath(i), Caption), QStringList{u"New"_qs}) << i;
    for (int i : {3, 4, 5})
        EXPECT_EQ(ReadFile(FilePath(i)), before[size_t(i)]) << i;
}

// An engine that throws during a save leaves the edits in the record, marked unsaved.
TEST_F(IPTCSheetSaveTest, ExceptionDuringSaveKeepsTheEdits) {
    const std::vector<uint32_t> files = {AddImage(0, {{Caption, {u"own"_qs}}}),
                                         AddImage(1, {{Caption, {u"other"_qs}}, {Headline, {u"OtherHead"_qs}}}),
                                         AddImage(2, {{Caption, {u"third"_qs}}})};
    MultiImage(1, 1);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    int refreshes = 0;
    sheet.onRefresh = [&refreshes](uint32_t) {
        if (++refreshes == 2)
            throw CTQException(10109, 5, u"TQWinEngine"_qs, 1);
    };
    Run(sheet, [&] {
        Edit(sheet, {{Caption, {u"New"_qs}}});
        const std::vector<CIPTC::SIPTCItem> edited = m_record.Fields();
        EXPECT_EQ(sheet.SaveFiles(), 1);
        ASSERT_EQ(m_record.Fields().size(), edited.size());
        for (size_t i = 0; i < edited.size(); ++i) {
            EXPECT_EQ(m_record.Fields()[i].dataset, edited[i].dataset);
            EXPECT_EQ(m_record.Fields()[i].values, edited[i].values);
        }
        EXPECT_TRUE(sheet.IsModified());
        EXPECT_TRUE(sheet.windowTitle().endsWith(u" - modified"_qs));
    });
    // The error, then the closing question about the unsaved edits (answered No).
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_TRUE(m_boxes[1].text.startsWith(u"You have modified the contents of the IPTC record!"_qs));
}

// A written file keeps its access and modification times (the reload that follows the
// save is a read like any other, which the file system may note).
TEST_F(IPTCSheetSaveTest, WrittenFileKeepsItsTimes) {
    const std::vector<uint32_t> files = AddImages(1, {{Caption, {u"own"_qs}}});
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    struct stat written {};
    sheet.onRefresh = [&](uint32_t) { ::stat(QFile::encodeName(FilePath(0)).constData(), &written); };
    Run(sheet, [&] {
        // Opening read the file: its times are set after that.
        const utimbuf old{1000000000, 1100000000};
        ASSERT_EQ(::utime(QFile::encodeName(FilePath(0)).constData(), &old), 0);
        Edit(sheet, {{Caption, {u"New"_qs}}});
        EXPECT_EQ(sheet.SaveFiles(), 0);
    });
    EXPECT_EQ(FileTexts(FilePath(0), Caption), QStringList{u"New"_qs});
    EXPECT_EQ(written.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(written.st_mtim.tv_sec, 1100000000);
}
