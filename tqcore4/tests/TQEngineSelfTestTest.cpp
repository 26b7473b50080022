/*
 * Runs the engine's self-test and optimize passes on a small catalog and checks what they leave
 * behind: the report text, the notifications sent to the callback and the state of the catalog.
 * Tests of repairs damage the catalog, in memory through Catalog() or in the tables through DB(),
 * then call Run and compare the report, m_errors and m_notes. Where a repair or a rollback must
 * also hold on disk, the test calls Reopen and looks at the catalog again. The globals near the
 * end serve the optimize test, whose handlers are plain functions.
 */
#include "CatalogFixture.h"

#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQMemFile.h"

#include <QStringList>
#include <cstring>

namespace {

// Set in a file's Flags so that the run does not list the file as lacking a thumbnail. In the
// removal test bare.jpg goes in without it and gets exactly that report line.
constexpr uint16_t kNoThumbnail = 0x0080;

// Keeps the message and its first argument; Record drops the second argument and the text. The
// defaulted equality lets a test compare whole vectors of notifications at once.
struct Notification {
    uint32_t message;
    uint32_t first;
    bool operator==(const Notification&) const = default;
};

// The data argument carries the address of the vector to fill, so that vector must outlive the
// engine call it is passed to.
void Record(CTQEngine::ECBMessage message, uintptr_t data, uint32_t first, uint32_t, const QString*) {
    reinterpret_cast<std::vector<Notification>*>(data)->push_back({message, first});
}

// The report as written: UTF-16LE units without a byte-order mark.
QString Text(const CTQMemFile& mem) {
    // The file size is in bytes and a QChar takes two, so 10 bytes give 5 characters. QString
    // copies them, which lets the result outlive the memory file.
    return QString(reinterpret_cast<const QChar*>(mem.GetBuffer()), qsizetype(mem.GetFileSize() / 2));
}

// A report stream that fails when the line that opens the category phase is written.
class FailingReport : public CTQMemFile {
public:
    FailingReport() : CTQMemFile(false, 0, 0) {}
    // The count is in bytes here too. The match works on one call at a time, so it relies on the
    // line's start and the words "category records" arriving in the same write.
    uint32_t Write(const void* data, uint32_t n) override {
        const QString text(static_cast<const QChar*>(data), qsizetype(n / 2));
        // Both conditions are needed. The folder and file phases open with "  Checking " as well
        // and must pass, so that the exception comes after the folder phase has made repairs that
        // can be rolled back.
        if (text.startsWith(u"  Checking ") && text.contains(u"category records"))
            throw CTQException(10204, 0, u"test"_qs, __LINE__);
        return CTQMemFile::Write(data, n);
    }
};

class SelfTestTest : public CatalogFixture {
protected:
    // Returns the new file's oid, which rules out ASSERT_EQ: a fatal googletest check needs a
    // function returning void. A failed add is therefore recorded, and the test goes on.
    uint32_t AddHealthyFile(uint32_t folder, const QString& name) {
        CTQCatFile file(Catalog().GenerateFileOID(), name, folder);
        // The flag has to be set before AddFile, which is handed the finished record.
        file.Properties().Flags = kNoThumbnail;
        EXPECT_EQ(Catalog().AddFile(folder, file), TQErr::Ok);
        return file.Oid();
    }
    // Many files in one transaction, so each add does not wait for the disk.
    void AddHealthyFiles(uint32_t folder, int count) {
        // A failed ASSERT leaves only this helper, not the test that called it. The count checks
        // in the callers then have to show the loss.
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        for (int i = 0; i < count; ++i)
            AddHealthyFile(folder, QString(u"f%1.jpg"_qs).arg(i));
        ASSERT_TRUE(transaction.Commit());
    }
    // Clears the old notifications first, so a second run in the same test is judged by its own.
    // The report is copied out whatever the result, which lets tests look at the text of a failed
    // run.
    uint32_t Run(QString* report = nullptr) {
        CTQMemFile mem(false, 0, 0);
        m_notes.clear();
        const uint32_t result = m_engine.SelfTest(&mem, m_errors, Record, uintptr_t(&m_notes));
        if (report)
            *report = Text(mem);
        return result;
    }
    // For queries that give one integer in one row. Prepare must return 0, and Step must return
    // 100, SQLite's code for a row that is ready to read.
    int64_t Rows(const QString& sql) {
        CTQSQLite::CStatement statement(m_engine.DB());
        EXPECT_EQ(statement.Prepare(sql), 0);
        EXPECT_EQ(statement.Step(), 100);
        return statement.GetInt(0);
    }
    // Builds the expected lines from the catalog itself, so the built-in categories need not be
    // spelled out. The order is that of Groups(), and the report has to list them in the same
    // order.
    QString CategoryLines() {
        QString lines;
        for (const auto& [oid, group] : Catalog().Groups()) {
            QString name;
            Catalog().GetFullGroupName(oid, name);
            // The oid is padded with zeros to six digits: oid 1 gives "  [000001] " followed by
            // the full name.
            lines += QString(u"  [%1] %2\r\n"_qs).arg(oid, 6, 10, QChar(u'0')).arg(name);
        }
        return lines;
    }

    // Starts at 99, a count that no test expects, so a run that left it unset would fail the
    // checks on it.
    uint32_t m_errors = 99;
    std::vector<Notification> m_notes;
};

TEST_F(SelfTestTest, HealthyDatabaseReport) {
    const uint32_t folder = AddFolder(u"/photos"_qs);
    AddHealthyFile(folder, u"a.jpg"_qs);
    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    EXPECT_EQ(m_errors, 0u);
    // The whole report is compared, not pieces of it, so this also fixes the order of the phases,
    // the blank lines between them and the closing lines.
    const QString expected =
        u"Analyzing database "_qs + m_info.Path +
        u"\r\n  Checking 1 folder records\r\n  Done with 0 errors\r\n\r\n"
        u"  Checking 1 file records\r\n  Done with 0 errors\r\n\r\n"_qs +
        QString(u"  Checking %1 category records\r\n"_qs).arg(Catalog().Groups().size()) +
        CategoryLines() +
        u"  Done with 0 errors\r\n\r\n"
        u"  Checking for delete cascade consistency\r\n"
        u"    0 unassigned records found in tb\r\n"
        u"    0 unassigned records found in txd\r\n"
        u"    Cleaning up XMP cache\r\n"
        u"      Step 1: 0\r\n      Step 2: 0\r\n      Step 3: 0\r\n"
        u"  Done with 0 errors\r\n\r\n"
        u"  Completed in 0s.\r\n"
        u"  Database is healthy.\r\n"
        u"Analysis completed\r\n"_qs;
    EXPECT_EQ(report, expected);
    // Guards the accesses below: m_notes[1] needs two entries and end() - 3 needs three. With five
    // or more, the two checked at the front and the three at the back do not overlap.
    ASSERT_GE(m_notes.size(), 5u);
    EXPECT_EQ(m_notes.front(), (Notification{CTQEngine::CBSelfTestStart, 0}));
    EXPECT_EQ(m_notes[1], (Notification{CTQEngine::CBProgress, 0}));
    const std::vector<Notification> tail(m_notes.end() - 3, m_notes.end());
    // The final CBFinished carries 1 for a run that succeeded; the tests of failing runs expect 0
    // in the same place.
    EXPECT_EQ(tail, (std::vector<Notification>{{CTQEngine::CBProgress, 100},
                                               {CTQEngine::CBWorkDone, 0},
                                               {CTQEngine::CBFinished, 1}}));
}

TEST_F(SelfTestTest, ProgressIsSentOncePerWholePercentage) {
    const uint32_t folder = AddFolder(u"/photos"_qs);
    // With 300 files against a ceiling of 25, about twelve files share one percentage, so a
    // notification for each file would put equal values next to each other.
    AddHealthyFiles(folder, 300);
    ASSERT_EQ(Run(), TQErr::Ok);
    std::vector<uint32_t> percents;
    for (const Notification& n : m_notes)
        if (n.message == CTQEngine::CBProgress)
            percents.push_back(n.first);
    // Folders and files reach 25 (100 / 4); the categories restart below 33 (100 / 3).
    for (size_t i = 1; i < percents.size(); ++i)
        EXPECT_NE(percents[i], percents[i - 1]) << i;
    EXPECT_NE(std::find(percents.begin(), percents.end(), 25u), percents.end());
    EXPECT_EQ(std::count(percents.begin(), percents.end(), 24u), 1);
    EXPECT_EQ(percents.back(), 100u);
}

TEST_F(SelfTestTest, FolderLinksAreRepaired) {
    const uint32_t root = AddFolder(u"/photos"_qs);
    const uint32_t sub = AddFolder(u"/photos/2005"_qs, u"disk"_qs, root);
    const uint32_t orphan = AddFolder(u"/other"_qs);
    const uint32_t file = AddHealthyFile(root, u"a.jpg"_qs);
    // These changes are made in the loaded catalog and not stored. They give the four errors
    // expected below: missing file 4242, missing child 777, the lost link to sub, and missing
    // parent 888.
    Catalog().GetFolder(root)->Files().push_back(4242);
    Catalog().GetFolder(root)->Children().push_back(777);
    // Only the parent's side of the link goes. The sub folder still names root as its parent, and
    // that is what lets the run restore the child link.
    Catalog().GetFolder(root)->Children().erase(
        std::find(Catalog().GetFolder(root)->Children().begin(), Catalog().GetFolder(root)->Children().end(), sub));
    Catalog().GetFolder(orphan)->ParentFolder() = 888;
    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    EXPECT_EQ(m_errors, 4u);
    // The line about the parent folder is given as two pieces, since what stands between "Parent
    // folder " and " has no child link" is not compared.
    for (const char16_t* line :
         {u"    Error: GetFile failed for file 4242 in folder /photos/\r\n    Problem corrected, updating Folder\r\n",
          u"    Error: GetFolder failed for child folder 777 in folder /photos/\r\n"
          u"      Repairing invalid child folder links\r\n"
          u"      Problem fixed, invalid child folders removed.\r\n",
          u"    Error: Parent folder ", u" has no child link to folder /photos/2005/\r\n      Problem fixed, child link restored.\r\n",
          u"    Error: GetFolder failed for parent folder 888 in folder /other/. Promoting folder to top-level folder.\r\n",
          u"  Database had 4 errors which have been corrected.\r\n\r\nAnalysis completed\r\n"})
        EXPECT_TRUE(report.contains(QString::fromUtf16(line))) << report.toStdString();
    // Reading the folders back from the database shows that the repairs were stored and not just
    // made in memory.
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(root).Files(), std::vector<uint32_t>{file});
    EXPECT_EQ(Folder(root).Children(), std::vector<uint32_t>{sub});
    EXPECT_EQ(Folder(orphan).ParentFolder(), 0u);
    // A second run must find nothing, so no repair may leave a new inconsistency behind.
    ASSERT_EQ(Run(), TQErr::Ok);
    EXPECT_EQ(m_errors, 0u);
}

TEST_F(SelfTestTest, FileWithoutFolderIsRemovedWithItsThumbnailSignatureAndXmp) {
    const uint32_t folder = AddFolder(u"/photos"_qs);
    const uint32_t kept = AddHealthyFile(folder, u"kept.jpg"_qs);
    const uint32_t lost = AddHealthyFile(folder, u"lost.jpg"_qs);
    const uint32_t bare = AddFile(folder, u"bare.jpg"_qs);
    // The kept file gets rows as well. Without them, a run that emptied both tables would look the
    // same as one that removed just the lost file's rows.
    for (const char* table : {"b4ttqt3", "b4ttqd2"})
        for (uint32_t oid : {kept, lost})
            ASSERT_EQ(m_engine.DB()->Execute(QString("INSERT INTO %1 (oid) VALUES (%2)").arg(table).arg(oid)), 0);
    // One row belongs to the lost file and one, 99999, to no file. The two leave by different
    // ways, and only the second is counted as unassigned.
    ASSERT_EQ(m_engine.DB()->Execute(QString("INSERT INTO tblob (oid) VALUES (%1), (99999)").arg(lost)), 0);
    ASSERT_EQ(Reopen(), TQErr::Ok);
    // Both sides of the link are cut: the folder no longer lists the file, and the file names
    // folder 555, which does not exist. This comes after Reopen so that it acts on the catalog the
    // run will see.
    std::erase(Catalog().GetFolder(folder)->Files(), lost);
    Catalog().GetFile(lost)->Properties().FolderOid = 555;
    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    // One error is the lost file and the other the missing thumbnail of bare.jpg. The second is
    // only reported: that file must still be in the catalog afterwards.
    EXPECT_EQ(m_errors, 2u);
    EXPECT_TRUE(report.contains(QString(u"  GetFolder failed for file %1, folder 555\r\n"_qs).arg(lost)));
    EXPECT_TRUE(report.contains(QString(u"  No thumbnail for file '/photos/bare.jpg' (%1). Rescan the containing folder.\r\n"_qs).arg(bare)));
    EXPECT_TRUE(report.contains(u"  Removing 1 failed file records\r\n    "_qs));
    // The removal takes the file's XMP row with it; only the row of no file is left over.
    EXPECT_TRUE(report.contains(u"    1 unassigned records found in tb\r\n    problem corrected\r\n"_qs));
    EXPECT_EQ(Catalog().GetFile(lost), nullptr);
    EXPECT_NE(Catalog().GetFile(bare), nullptr);
    EXPECT_EQ(Rows(QString("SELECT COUNT(*) FROM b4ttqt3 WHERE oid = %1").arg(lost)), 0);
    EXPECT_EQ(Rows(QString("SELECT COUNT(*) FROM b4ttqd2 WHERE oid = %1").arg(lost)), 0);
    EXPECT_EQ(Rows(QString("SELECT COUNT(*) FROM b4ttqt3 WHERE oid = %1").arg(kept)), 1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tblob"), 0);
}

TEST_F(SelfTestTest, CategoryLinksAreRepaired) {
    const uint32_t folder = AddFolder(u"/photos"_qs);
    const uint32_t file = AddHealthyFile(folder, u"a.jpg"_qs);
    CTQGroup group(Catalog().GenerateGroupOID());
    group.Name() = u"Trips"_qs;
    ASSERT_EQ(Catalog().AddGroup(group), TQErr::Ok);
    // The group is a local copy, so these edits reach the catalog only through UpdateGroup. File
    // 9999 and category 4242 do not exist, while the link to a.jpg is valid and must survive.
    group.Children() = {0, 4242};
    group.Images().Set(file, 0);
    group.Images().Set(9999, 0);
    ASSERT_EQ(Catalog().UpdateGroup(group), TQErr::Ok);
    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    // Three links go but two errors count: child 4242 and image 9999. The zero child is included
    // in the "2 child categories removed" of the report, yet it adds nothing to m_errors.
    EXPECT_EQ(m_errors, 2u);
    const QString oid = QString::number(group.Oid());
    EXPECT_TRUE(report.contains(u"    GetChildCat failed for category 4242, parent "_qs + oid + u"\r\n"
                                u"    Category updated, links to 2 child categories removed.\r\n"
                                u"    GetImage failed for category "_qs + oid + u", file 9999: 10020\r\n"
                                u"    Category updated, links to 1 images removed.\r\n"_qs))
        << report.toStdString();
    CTQGroup stored;
    ASSERT_EQ(Catalog().LookupGroup(group.Oid(), stored), TQErr::Ok);
    EXPECT_TRUE(stored.Children().empty());
    EXPECT_TRUE(stored.Images().Test(file));
    EXPECT_FALSE(stored.Images().Test(9999));
}

TEST_F(SelfTestTest, ZeroChildLinkIsDroppedWithoutAnError) {
    CTQGroup group(Catalog().GenerateGroupOID());
    group.Name() = u"Trips"_qs;
    ASSERT_EQ(Catalog().AddGroup(group), TQErr::Ok);
    group.Children() = {0};
    ASSERT_EQ(Catalog().UpdateGroup(group), TQErr::Ok);
    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    // The report mentions the removed link although the count stays 0, so the report text and
    // m_errors have to be checked separately.
    EXPECT_EQ(m_errors, 0u);
    EXPECT_TRUE(report.contains(u"links to 1 child categories removed"_qs));
}

// A stored formula that names a removed category, and one that names itself through
// another category, cannot be calculated: each is reported and counted; a formula over a
// category that still exists passes.
TEST_F(SelfTestTest, CategoriesWhoseFormulaCannotBeCalculatedAreCounted) {
    const auto add = [this](const QString& name) {
        CTQGroup group(Catalog().GenerateGroupOID());
        group.Name() = name;
        EXPECT_EQ(Catalog().AddGroup(group), TQErr::Ok);
        return group.Oid();
    };
    // SetExpression is given the catalog to look up the quoted names, so a category must exist
    // when a formula naming it is set. That is why "Removed" is taken away only after the formulas
    // are stored.
    const auto formula = [this](uint32_t oid, const QString& text) {
        CTQGroup group;
        ASSERT_EQ(Catalog().LookupGroup(oid, group), TQErr::Ok);
        ASSERT_EQ(group.SetExpression(&Catalog(), text).Code, TQErr::Ok);
        ASSERT_EQ(Catalog().UpdateGroup(group), TQErr::Ok);
    };
    const uint32_t removed = add(u"Removed"_qs);
    add(u"Kept"_qs);
    const uint32_t dangling = add(u"Dangling"_qs);
    const uint32_t healthy = add(u"Healthy"_qs);
    const uint32_t first = add(u"First"_qs);
    const uint32_t second = add(u"Second"_qs);
    formula(dangling, u"\"Removed\""_qs);
    formula(healthy, u"\"Kept\""_qs);
    formula(first, u"\"Second\""_qs);
    // The parser refuses a loop; a stored one arises from records written elsewhere.
    CTQGroup loop;
    ASSERT_EQ(Catalog().LookupGroup(second, loop), TQErr::Ok);
    CTQGroup model;
    ASSERT_EQ(Catalog().LookupGroup(first, model), TQErr::Ok);
    // First already refers to Second. Copying its stack into Second and changing the oid to First
    // closes the circle, First to Second to First, without going through SetExpression.
    loop.FormulaStack() = model.FormulaStack();
    loop.FormulaStack()[0].Oid = first;
    // The tokens must be changed with the stack, so that both forms of the formula name the same
    // category.
    loop.FormulaTokens() = loop.FormulaStack();
    ASSERT_EQ(Catalog().UpdateGroup(loop), TQErr::Ok);
    ASSERT_EQ(Catalog().RemoveGroup(removed), TQErr::Ok);
    // Makes the run calculate the formulas from the stored records rather than from the objects
    // built above.
    ASSERT_EQ(Reopen(), TQErr::Ok);

    QString report;
    ASSERT_EQ(Run(&report), TQErr::Ok);
    EXPECT_EQ(m_errors, 3u) << report.toStdString();
    // Each failing category's line is followed by the failure; no other category has one.
    for (uint32_t oid : {dangling, first, second}) {
        QString name;
        Catalog().GetFullGroupName(oid, name);
        EXPECT_TRUE(report.contains(QString(u"  [%1] %2\r\n    Failed to calculate categroy: 15014\r\n"_qs)
                                        .arg(oid, 6, 10, QChar(u'0'))
                                        .arg(name)))
            << report.toStdString();
    }
    // Limits the failures to the three checked in the loop, so Healthy, Kept and the built-in
    // categories must have none.
    EXPECT_EQ(report.count(u"Failed to calculate"_qs), 3);
    EXPECT_TRUE(report.contains(u"  Database had 3 errors which have been corrected.\r\n"_qs));
}

TEST_F(SelfTestTest, ExceptionRollsBackMemoryAndTables) {
    const uint32_t root = AddFolder(u"/photos"_qs);
    const uint32_t file = AddHealthyFile(root, u"a.jpg"_qs);
    Catalog().GetFolder(root)->Files().push_back(4242);
    // The bad link is stored as well, so memory and table start out equal. After the rollback both
    // must still hold the file and 4242, which the folder phase would have removed.
    ASSERT_EQ(Catalog().StoreFolder(root), TQErr::Ok);
    const std::vector<uint32_t> before{file, 4242};
    FailingReport report;
    m_notes.clear();
    // The result is the code carried by the exception from FailingReport, so SelfTest has to catch
    // it and turn it into a return value.
    EXPECT_EQ(m_engine.SelfTest(&report, m_errors, Record, uintptr_t(&m_notes)), 10204u);
    EXPECT_EQ(Folder(root).Files(), before);
    EXPECT_EQ(m_notes.back(), (Notification{CTQEngine::CBFinished, 0}));
    // The closing line and CBFinished come even after an exception; only the 0 in the notification
    // marks the failure.
    EXPECT_TRUE(Text(report).endsWith(u"Analysis completed\r\n"_qs));
    ASSERT_EQ(Reopen(), TQErr::Ok);
    EXPECT_EQ(Folder(root).Files(), before);
}

TEST_F(SelfTestTest, NestedRollbackFailsTheOuterCommit) {
    const uint32_t root = AddFolder(u"/photos"_qs);
    Catalog().GetFolder(root)->Files().push_back(4242);
    ASSERT_EQ(Catalog().StoreFolder(root), TQErr::Ok);
    // Deleting a tag fails inside the XMP clean-up: its nested transaction rolls back.
    ASSERT_EQ(m_engine.DB()->Execute("INSERT INTO txtag (id, tag) VALUES (7, 'x')"), 0);
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TRIGGER keep_tags BEFORE DELETE ON txtag "
                                     "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
              0);
    QString report;
    EXPECT_EQ(Run(&report), 17201u) << report.toStdString();
    EXPECT_EQ(m_notes.back(), (Notification{CTQEngine::CBFinished, 0}));
    // The folder repair had nothing to do with the tags, yet it is undone too: bad link 4242 is
    // back because all phases share the outer transaction.
    EXPECT_EQ(Folder(root).Files(), std::vector<uint32_t>{4242});
}

TEST_F(SelfTestTest, OuterBeginFailsOrEngineClosed) {
    ASSERT_EQ(m_engine.DB()->Execute("BEGIN"), 0);
    // The BEGIN went straight to SQLite, so the wrapper's own level is still 0. The run therefore
    // issues a BEGIN of its own, which SQLite refuses inside an open transaction.
    EXPECT_EQ(m_engine.DB()->GetTransactionLevel(), 0);
    QString report;
    EXPECT_EQ(Run(&report), TQErr::Unknown);
    EXPECT_EQ(report, u"Analysis completed\r\n"_qs);
    EXPECT_EQ(m_notes, (std::vector<Notification>{{CTQEngine::CBFinished, 0}}));
    // Ends the transaction opened by hand, so that the engine can be closed.
    m_engine.DB()->Execute("ROLLBACK");

    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(Run(&report), TQCoreErr::NotOpen);
    // On a closed engine not even CBFinished is sent, unlike the failed begin above, where it is
    // the only notification.
    EXPECT_TRUE(m_notes.empty());
    m_notes.clear();
    EXPECT_EQ(m_engine.Optimize(Record, uintptr_t(&m_notes)), TQCoreErr::NotOpen);
    EXPECT_TRUE(m_notes.empty());
}

int g_earlierCalls = 0;
// Returns 0 because SQLite interrupts the running statement when a progress handler returns
// anything else.
int Earlier(void*) {
    ++g_earlierCalls;
    return 0;
}

// Notes the connection's progress handler while the vacuum reports progress.
CTQEngine* g_engine = nullptr;
std::vector<int32_t> g_steps;
// The data argument is already taken by the vector that Record fills, so the engine comes from
// g_engine, which must be set before Optimize is called.
void NoteHandler(CTQEngine::ECBMessage message, uintptr_t data, uint32_t first, uint32_t second,
                 const QString* text) {
    Record(message, data, first, second, text);
    CTQSQLite::SPHData now;
    g_engine->DB()->GetProgressHandler(now);
    // Notes the interval only while the optimize handler is installed, so progress sent before or
    // after the vacuum adds nothing to g_steps.
    if (message == CTQEngine::CBProgress && first == 0 && now.callback == &CTQEngine::OptimizeProgressHandler)
        g_steps.push_back(now.instructions);
}

TEST_F(SelfTestTest, OptimizeReportsProgressAndPutsTheEarlierHandlerBack) {
    const uint32_t folder = AddFolder(u"/photos"_qs);
    AddHealthyFiles(folder, 200);
    // The address, the data pointer and the 5000 instructions identify this handler. Optimize
    // replaces it for the vacuum with one that starts at 1000 and has to put it back.
    const CTQSQLite::SPHData earlier{Earlier, &g_earlierCalls, 5000};
    m_engine.DB()->SetProgressHandler(&earlier);
    g_engine = &m_engine;
    g_steps.clear();
    ASSERT_EQ(m_engine.Optimize(NoteHandler, uintptr_t(&m_notes)), TQErr::Ok);
    ASSERT_FALSE(g_steps.empty());
    EXPECT_EQ(g_steps.front(), 1000);
    const auto zeros = std::count(m_notes.begin(), m_notes.end(), Notification{CTQEngine::CBProgress, 0});
    EXPECT_GE(zeros, 2);
    EXPECT_EQ(m_notes.front(), (Notification{CTQEngine::CBOptimizeStart, 0}));
    EXPECT_EQ(m_notes.back(), (Notification{CTQEngine::CBFinished, 1}));
    CTQSQLite::SPHData now;
    m_engine.DB()->GetProgressHandler(now);
    EXPECT_EQ(now.callback, &Earlier);
    EXPECT_EQ(now.instructions, 5000);
    // All 200 files added above must still have their rows after the vacuum.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM b4ttqc3"), 200);
}

TEST_F(SelfTestTest, OptimizeOfAReadOnlyDatabaseDoesNotVacuum) {
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    m_info.ReadOnly = true;
    // Reopen has to come after the change to m_info for the database to be opened read-only.
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ASSERT_EQ(m_engine.Optimize(Record, uintptr_t(&m_notes)), TQErr::Ok);
    // The exact list holds no progress of 0, the value that the vacuum sends in the test above.
    EXPECT_EQ(m_notes, (std::vector<Notification>{{CTQEngine::CBOptimizeStart, 0},
                                                  {CTQEngine::CBProgress, 100},
                                                  {CTQEngine::CBWorkDone, 0},
                                                  {CTQEngine::CBFinished, 1}}));
}

} // namespace
