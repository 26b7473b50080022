// The IPTC sheet's batch tools: keywords added to or removed from every writable file of
// the list, and the keyword thesaurus filled from the files.
#include "IPTCSheetFixture.h"

#include "TQStringTable.h"
#include "editors/common/DlgWaitModal.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

constexpr uint32_t Keywords = 25;
constexpr uint32_t Caption = 120;

std::vector<CTQProperty> Values(const QStringList& texts) {
    std::vector<CTQProperty> values;
    for (const QString& text : texts)
        values.push_back(iptcfixtures::Text(text));
    return values;
}

} // namespace

class IPTCSheetToolsTest : public IPTCSheetTest {
protected:
    qsizetype LogCount(const QString& text) {
        const QStringList lines = LogText().split(u'\n');
        return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
    }
};

// Add and remove, with and without regard to letter case, over a file holding the keyword
// twice, one holding it in other letter case, a JPEG without IPTC data and a read-only
// file: the keyword lists afterwards (sorted), which files were written and the log.
TEST_F(IPTCSheetToolsTest, KeywordToolOverModeCaseAndFiles) {
    struct SCase {
        int mode;
        bool caseInsensitive;
        // The keywords of the files afterwards; empty: the file keeps its bytes.
        std::vector<QStringList> after;
        qsizetype added;
        qsizetype removed;
    };
    const QStringList unchanged;
    const std::vector<SCase> cases = {
        {CPSIPTC::KeywordsAdd, false, {unchanged, {u"Sky"_qs, u"Tree"_qs, u"tree"_qs}, {u"Tree"_qs}, unchanged}, 2, 0},
        {CPSIPTC::KeywordsAdd, true, {unchanged, unchanged, {u"Tree"_qs}, unchanged}, 1, 0},
        {CPSIPTC::KeywordsRemove, false, {{u"sky"_qs}, unchanged, unchanged, unchanged}, 0, 2},
        {CPSIPTC::KeywordsRemove, true, {{u"sky"_qs}, {u"Sky"_qs}, unchanged, unchanged}, 0, 3},
    };
    int next = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case-insensitive " << c.caseInsensitive);
        const int first = next;
        const std::vector<uint32_t> files = {
            AddImage(next++, {{Keywords, {u"Tree"_qs, u"sky"_qs, u"Tree"_qs}}}),
            AddImage(next++, {{Keywords, {u"tree"_qs, u"Sky"_qs}}}),
            AddImage(next++, {}),
            AddImage(next++, {{Keywords, {u"Tree"_qs, u"sky"_qs}}}),
        };
        MakeReadOnly(FilePath(first + 3));
        std::vector<QByteArray> before;
        for (int i = 0; i < 4; ++i)
            before.push_back(ReadFile(FilePath(first + i)));
        const qsizetype addedBefore = LogCount(u"  Keyword Tree added"_qs);
        const qsizetype removedBefore = LogCount(u"  Keyword Tree removed"_qs);
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            sheet.ApplyKeywordTool(c.mode, Values({u"Tree"_qs}), c.caseInsensitive);
            EXPECT_FALSE(sheet.IsModified());
            // The current file is shown again.
            EXPECT_EQ(iptcfixtures::Texts(m_record, Keywords), FileTexts(FilePath(first), Keywords));
        });
        EXPECT_TRUE(m_boxes.empty());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "file " << i);
            if (c.after[size_t(i)].isEmpty())
                EXPECT_EQ(ReadFile(FilePath(first + i)), before[size_t(i)]);
            else
                EXPECT_EQ(FileTexts(FilePath(first + i), Keywords), c.after[size_t(i)]);
        }
        EXPECT_EQ(LogCount(u"  Keyword Tree added"_qs) - addedBefore, c.added);
        EXPECT_EQ(LogCount(u"  Keyword Tree removed"_qs) - removedBefore, c.removed);
        EXPECT_FALSE(sheet.WrittenFiles().Test(files[3]));
        EXPECT_TRUE(sheet.WrittenFiles().Test(files[0]));
    }
    EXPECT_EQ(LogCount(u"skipped (offline or not found)"_qs), 4);
}

// Cancel in the progress window after the first file leaves the others as they were.
TEST_F(IPTCSheetToolsTest, CancelAfterTheFirstFileLeavesTheRest) {
    std::vector<uint32_t> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(AddImage(i, {{Keywords, {u"old"_qs}}}));
    std::vector<QByteArray> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(ReadFile(FilePath(i)));
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    sheet.onRefresh = [](uint32_t) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<tqeditors::CDlgWaitModal*>(window))
                progress->CancelButton()->click();
    };
    Run(sheet, [&] { sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"new"_qs}), false); });
    EXPECT_EQ(FileTexts(FilePath(0), Keywords), (QStringList{u"new"_qs, u"old"_qs}));
    for (int i : {1, 2, 3})
        EXPECT_EQ(ReadFile(FilePath(i)), before[size_t(i)]) << i;
}

// Unsaved edits are offered for saving before a tool reads other files into the record:
// Yes writes them, No drops them.
TEST_F(IPTCSheetToolsTest, UnsavedEditsAreOfferedFirst) {
    int next = 0;
    for (const auto& [answer, caption] : {std::pair{IDYES, QStringList{u"Edited"_qs}}, std::pair{IDNO, QStringList()}}) {
        SCOPED_TRACE(answer);
        const int first = next;
        const std::vector<uint32_t> files = {AddImage(next++, {{Keywords, {u"a"_qs}}}), AddImage(next++, {})};
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        m_boxes.clear();
        m_answers = {answer};
        Run(sheet, [&] {
            sheet.SetFieldText(Caption, u"Edited"_qs);
            sheet.SetModified(true);
            sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"b"_qs}), false);
        });
        ASSERT_FALSE(m_boxes.empty());
        EXPECT_EQ(m_boxes[0].text, TQStringTable::Lookup(u"tqiptc4"_qs, 111).value_or(QString()));
        EXPECT_EQ(FileTexts(FilePath(first), Caption), caption);
        EXPECT_EQ(FileTexts(FilePath(first), Keywords), (QStringList{u"a"_qs, u"b"_qs}));
        EXPECT_EQ(FileTexts(FilePath(first + 1), Keywords), QStringList{u"b"_qs});
    }
}

// Keep file time holds with a database opened read-only too: the files get their times
// back though the database learns nothing.
TEST_F(IPTCSheetToolsTest, FileTimesComeBackWithAReadOnlyDatabase) {
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"a"_qs}}})};
    const QByteArray path = QFile::encodeName(FilePath(0));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    const struct utimbuf old {st.st_atime - 86400, st.st_mtime - 86400};
    ASSERT_EQ(::utime(path.constData(), &old), 0);
    CTQEngine::STQCreateInfo info = Info();
    info.ReadOnly = true;
    m_engine.Close();
    ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    ASSERT_FALSE(m_engine.IsMutable());
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    int refreshes = 0;
    sheet.onRefresh = [&refreshes](uint32_t) { ++refreshes; };
    sheet.SetKeepFileTime(true);
    Run(sheet, [&] { sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"b"_qs}), false); });
    EXPECT_EQ(FileTexts(FilePath(0), Keywords), (QStringList{u"a"_qs, u"b"_qs}));
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, old.modtime);
    EXPECT_EQ(refreshes, 0);
}

// The tool gives a file its old times back only with keep file time; without it the
// file shows when it was written.
TEST_F(IPTCSheetToolsTest, FileTimesFollowKeepFileTime) {
    int next = 0;
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const int index = next++;
        const std::vector<uint32_t> files = {AddImage(index, {{Keywords, {u"a"_qs}}})};
        const QByteArray path = QFile::encodeName(FilePath(index));
        const struct utimbuf old {1000000000, 1100000000};
        ASSERT_EQ(::utime(path.constData(), &old), 0);
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        sheet.SetKeepFileTime(keep);
        Run(sheet, [&] { sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"b"_qs}), false); });
        EXPECT_EQ(FileTexts(FilePath(index), Keywords), (QStringList{u"a"_qs, u"b"_qs}));
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        if (keep)
            EXPECT_EQ(st.st_mtime, old.modtime);
        else
            EXPECT_GT(st.st_mtime, old.modtime);
    }
}

// The thesaurus takes every keyword of the files as written, both letter cases of one,
// keeps its own entries, leaves out blank ones and is stored for the next run.
TEST_F(IPTCSheetToolsTest, ThesaurusImportKeepsBothLetterCases) {
    const std::vector<uint32_t> files = {
        AddImage(0, {{Keywords, {u"Tree"_qs, u"sky"_qs}}}),
        AddImage(1, {{Keywords, {u"tree"_qs, u"  "_qs}}}),
        AddImage(2, {}),
    };
    QList<CTQProperty> own = {iptcfixtures::Text(u"Apple"_qs), iptcfixtures::Text(u" "_qs)};
    m_record.SetUserList(Keywords, own);
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    Run(sheet, [&] {
        sheet.SetModified(true);
        sheet.ImportKeywordsToThesaurus();
        EXPECT_FALSE(sheet.IsModified());
    });
    CIPTC fresh;
    m_profile->Init(fresh);
    QList<CTQProperty> list;
    ASSERT_TRUE(fresh.GetUserList(Keywords, list));
    QStringList texts;
    for (const CTQProperty& value : list)
        texts.append(value.String());
    EXPECT_EQ(texts, (QStringList{u"Apple"_qs, u"Tree"_qs, u"sky"_qs, u"tree"_qs}));
    EXPECT_EQ(LogCount(u"Adding workfile"_qs), 3);
}

// Two runs of the tool in one sheet, and a run in a second sheet, each reach every file.
TEST_F(IPTCSheetToolsTest, EveryRunReachesEveryFile) {
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"a"_qs}}}), AddImage(1, {{Keywords, {u"a"_qs}}})};
    {
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        sheet.SetKeepFileTime(false);
        Run(sheet, [&] {
            sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"b"_qs}), false);
            sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"c"_qs}), false);
        });
    }
    CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
    sheet.SetKeepFileTime(false);
    Run(sheet, [&] { sheet.ApplyKeywordTool(CPSIPTC::KeywordsAdd, Values({u"d"_qs}), false); });
    for (int i : {0, 1})
        EXPECT_EQ(FileTexts(FilePath(i), Keywords), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs})) << i;
}
