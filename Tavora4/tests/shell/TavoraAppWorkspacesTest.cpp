/*
 * Drives the recent-database list of CTavoraApp through its file on disk, its menu entries and the
 * reopening at start. Tests put the file together from RecordBytes and FileBytes, or fill the list
 * through AddWorkspace, and then compare paths in list order, newest first. LoadWorkspaces has to
 * run before SaveWorkspaces writes anything, so tests that expect a saved file load first. Opening
 * goes through a database template that makes OpeningDocument objects; their static members carry
 * the wanted outcome in and the file contents seen during the open out.
 */
#include "ShellAppFixture.h"
#include "WorkspaceTestSupport.h"

#include "ByteMutations.h"
#include "foundation/TQResources.h"
#include "shell/ActionCmdUI.h"
#include "shell/CommandAction.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"

#include <QDir>
#include <QMenu>
#include <sys/stat.h>

namespace {

// A database document whose open adds its workspace to the application's list, as the
// database document does, after noting what the workspaces file held at that moment.
class OpeningDocument : public FakeDatabaseDocument {
public:
    bool OnOpenDocument(const QString& path) override {
        // The file is read before AddWorkspace runs, so this holds what the application stored
        // ahead of the open, not its result.
        fileDuringOpen = ReadFile(CTavoraApp::GetAppDataFolder() + u"TavoraWorkspaces4.tqw"_qs);
        if (!opens)
            return false;
        TavoraApp()->AddWorkspace(WorkspaceOf(path));
        return true;
    }

    // Static, because the template creates the documents and a test has no instance to configure.
    // The value outlives a test, so AddDatabaseTemplate sets it back to true.
    static inline bool opens = true;
    static inline QByteArray fileDuringOpen;
};

class TavoraAppWorkspacesTest : public ShellAppFixture {
protected:
    TavoraAppWorkspacesTest() { QDir().mkpath(m_env.AppData()); }

    QString FilePath() const { return m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs; }
    // A database file that exists.
    QString Database(const QString& name) const {
        const QString path = m_env.Home() + u'/' + name;
        WriteFile(path, "db");
        return path;
    }
    std::vector<QString> Paths() const {
        std::vector<QString> paths;
        for (const CTQWorkspace& w : m_app->GetWorkspaces())
            paths.push_back(w.m_strDatabase);
        return paths;
    }
    void AddDatabaseTemplate() {
        OpeningDocument::opens = true;
        m_database = AddTemplate<OpeningDocument>(129, u"Database"_qs);
    }
    // The menu with the placeholder entry and one command after it.
    void MakeMenu(QMenu& menu) {
        auto placeholder = std::make_unique<CCommandAction>(57616, u"Recent Database"_qs, &menu);
        menu.addAction(placeholder.release());
        menu.addAction(std::make_unique<CCommandAction>(57665, u"E&xit"_qs, &menu).release());
    }
    static std::vector<QString> Texts(const QMenu& menu) {
        std::vector<QString> texts;
        for (const QAction* action : menu.actions())
            texts.push_back(action->text() + (action->isEnabled() ? u""_qs : u" (disabled)"_qs));
        return texts;
    }
};

TEST_F(TavoraAppWorkspacesTest, LoadKeepsReopenableDatabasesThatExist) {
    const QString a = Database(u"a.tqd4"_qs);
    const QString b = Database(u"b.TQD4"_qs);
    CTQWorkspace off = WorkspaceOf(Database(u"off.tqd4"_qs));
    off.m_bReopenable = 0;
    QDir().mkpath(m_env.Home() + u"/folder.tqd4"_qs);
    // The five records between a and b are all dropped: one with its flag cleared, one with
    // another extension, one without a file, one that names a folder, and the bare name .tqd4 that
    // is left when the home folder is cut off. b shows that the case of the extension does not
    // matter.
    const std::vector<QByteArray> records = {
        RecordBytes(WorkspaceOf(a)),
        RecordBytes(off),
        RecordBytes(WorkspaceOf(Database(u"notes.txt"_qs))),
        RecordBytes(WorkspaceOf(m_env.Home() + u"/missing.tqd4"_qs)),
        RecordBytes(WorkspaceOf(m_env.Home() + u"/folder.tqd4"_qs)),
        RecordBytes(WorkspaceOf(Database(u".tqd4"_qs).replace(m_env.Home() + u'/', QString()))),
        RecordBytes(WorkspaceOf(b)),
    };
    WriteFile(FilePath(), FileBytes(records, uint32_t(records.size())));
    m_app->LoadWorkspaces();
    EXPECT_EQ(Paths(), (std::vector<QString>{a, b}));
}

TEST_F(TavoraAppWorkspacesTest, ADamagedFileKeepsTheRecordsBeforeTheDamage) {
    const QString a = Database(u"a.tqd4"_qs), b = Database(u"b.tqd4"_qs), c = Database(u"c.tqd4"_qs);
    const std::vector<QByteArray> three = {RecordBytes(WorkspaceOf(a)), RecordBytes(WorkspaceOf(b)),
                                           RecordBytes(WorkspaceOf(c))};
    QByteArray cut = FileBytes(three, 3);
    // The 400 bytes come off the third record, as the expected list shows; the two whole records
    // in front of it survive.
    cut.chop(400);
    WriteFile(FilePath(), cut);
    m_app->LoadWorkspaces();
    EXPECT_EQ(Paths(), (std::vector<QString>{a, b}));

    CTavoraApp other;
    // The count promises 4294967295 records while one follows. Loading has to stop where the bytes
    // end, keep that one and log nothing about it.
    WriteFile(FilePath(), FileBytes({three[0]}, 0xFFFFFFFFu));
    other.LoadWorkspaces();
    EXPECT_EQ(other.GetWorkspaces().size(), 1u);
    EXPECT_EQ(m_env.CountInLog(u"LoadWorkspaces"_qs), 0);
}

TEST_F(TavoraAppWorkspacesTest, AnImportedProfileResetsTheThumbnailSizes) {
    CTQWorkspace w = WorkspaceOf(Database(u"a.tqd4"_qs));
    w.m_ThumbSizes[0][0] = -300;
    WriteFile(FilePath(), FileBytes({RecordBytes(w)}, 1));
    m_app->SetProfileImported(true);
    m_app->LoadWorkspaces();
    ASSERT_EQ(m_app->GetWorkspaces().size(), 1u);
    EXPECT_EQ(m_app->GetWorkspaces()[0].m_ThumbSizes, CTQWorkspace::DefaultThumbSizes());
    // The mark is spent: a second load keeps the stored sizes.
    CTavoraApp next;
    // The file still holds -300, so the first load replaced the sizes in memory and left the file
    // alone.
    next.LoadWorkspaces();
    EXPECT_EQ(next.GetWorkspaces()[0].m_ThumbSizes[0][0], -300);
}

TEST_F(TavoraAppWorkspacesTest, AddPutsInFrontAndKeepsThirtyTwo) {
    // Numbers 0 to 32 make 33 entries, one over the limit. The newest goes in front, so 32 leads,
    // 0 falls off the back and 1 becomes the last.
    for (int i = 0; i < 33; ++i)
        m_app->AddWorkspace(WorkspaceOf(u"/d/%1.tqd4"_qs.arg(i)));
    ASSERT_EQ(m_app->GetWorkspaces().size(), 32u);
    EXPECT_EQ(Paths().front(), u"/d/32.tqd4"_qs);
    EXPECT_EQ(Paths().back(), u"/d/1.tqd4"_qs);
    m_app->AddWorkspace(WorkspaceOf(u"/d/5.tqd4"_qs));
    EXPECT_EQ(m_app->GetWorkspaces().size(), 32u);
    EXPECT_EQ(Paths().front(), u"/d/5.tqd4"_qs);

    CTavoraApp cases;
    // Paths that start with a slash are told apart by case, paths with a drive letter are not.
    // /d/A and /d/a stay two entries and the two C: spellings share one, which makes three.
    for (const char16_t* path : {u"/d/A.tqd4", u"/d/a.tqd4", u"C:\\D\\A.TQD4", u"c:\\d\\a.tqd4"})
        cases.AddWorkspace(WorkspaceOf(QString::fromUtf16(path)));
    EXPECT_EQ(cases.GetWorkspaces().size(), 3u);
    // Removal follows the same rule: the drive path goes despite its different case, while
    // /D/A.tqd4 matches neither slash entry. Three less one leaves two.
    cases.RemoveWorkspace(u"C:\\d\\A.tqd4"_qs);
    cases.RemoveWorkspace(u"/D/A.tqd4"_qs);
    EXPECT_EQ(cases.GetWorkspaces().size(), 2u);
}

TEST_F(TavoraAppWorkspacesTest, SaveWritesTheListOnlyAfterItWasLoaded) {
    m_app->AddWorkspace(WorkspaceOf(u"/d/a.tqd4"_qs));
    // Nothing was loaded yet, so nothing is written. Otherwise an application that stops early
    // would replace the stored list with its own short one.
    m_app->SaveWorkspaces();
    EXPECT_FALSE(QFile::exists(FilePath()));
    // No file exists here, yet the load counts as done, and the entry added before it stays in the
    // list.
    m_app->LoadWorkspaces();
    m_app->SaveWorkspaces();
    EXPECT_EQ(StoredPaths(ReadFile(FilePath())), (std::vector<QString>{u"/d/a.tqd4"_qs}));
}

TEST_F(TavoraAppWorkspacesTest, AReadOnlyFileStaysAsItWas) {
    const QByteArray before = FileBytes({RecordBytes(WorkspaceOf(Database(u"a.tqd4"_qs)))}, 1);
    WriteFile(FilePath(), before);
    Chmod(FilePath(), 0444);
    m_app->LoadWorkspaces();
    m_app->AddWorkspace(WorkspaceOf(u"/d/b.tqd4"_qs));
    m_app->SaveWorkspaces();
    EXPECT_EQ(ReadFile(FilePath()), before);
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_EQ(m_app->GetWorkspaces().size(), 2u);
}

TEST_F(TavoraAppWorkspacesTest, TheMenuShowsEightReopenableEntries) {
    AddDatabaseTemplate();
    const QString current = QDir::currentPath();
    // The last one added comes first, so the menu runs from here.tqd4 over 9 and 8 down to 3,
    // which fills the eight places. The ampersand in R&D has to come out doubled, because Qt takes
    // a single one as the mark of a shortcut key.
    for (int i = 0; i < 10; ++i) {
        CTQWorkspace w = WorkspaceOf(u"/d/R&D %1.tqd4"_qs.arg(i));
        w.m_bReopenable = i != 1;
        m_app->AddWorkspace(w);
    }
    m_app->AddWorkspace(WorkspaceOf(current + u"/here.tqd4"_qs));
    QMenu menu;
    MakeMenu(menu);
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_EQ(Texts(menu), (std::vector<QString>{
                               u"&1 here.tqd4"_qs, u"&2 /d/R&&D 9.tqd4"_qs, u"&3 /d/R&&D 8.tqd4"_qs,
                               u"&4 /d/R&&D 7.tqd4"_qs, u"&5 /d/R&&D 6.tqd4"_qs,
                               u"&6 /d/R&&D 5.tqd4"_qs, u"&7 /d/R&&D 4.tqd4"_qs,
                               u"&8 /d/R&&D 3.tqd4"_qs, u"E&xit"_qs}));
    // The entries take consecutive command ids from 57616, the placeholder's own, so an id less
    // 57616 is the entry's place in the menu. The command after them keeps its id.
    std::vector<uint32_t> ids;
    for (const QAction* action : menu.actions())
        ids.push_back(CTQResources::CommandOf(action));
    EXPECT_EQ(ids, (std::vector<uint32_t>{57616, 57617, 57618, 57619, 57620, 57621, 57622, 57623,
                                          57665}));
    // A second update rebuilds the entries instead of adding more.
    CActionCmdUI::UpdateMenu(&menu);
    // No event loop runs in the test, so objects given to deleteLater() would linger. This deletes
    // them before the eight entries and the exit command are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.actions().size(), 9);
}

TEST_F(TavoraAppWorkspacesTest, EntriesAreDisabledWithoutTemplateListOrQuiet) {
    QMenu menu;
    MakeMenu(menu);
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_EQ(Texts(menu), (std::vector<QString>{u"Recent Database (disabled)"_qs, u"E&xit"_qs}));

    m_app->AddWorkspace(WorkspaceOf(u"/d/a.tqd4"_qs));
    m_app->AddWorkspace(WorkspaceOf(u"/d/b.tqd4"_qs));
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_EQ(Texts(menu), (std::vector<QString>{u"&1 /d/b.tqd4 (disabled)"_qs,
                                                 u"&2 /d/a.tqd4 (disabled)"_qs, u"E&xit"_qs}));
    // A refused command leaves the list alone, unlike an open that was tried and failed, which
    // removes the entry.
    EXPECT_FALSE(m_app->OnOpenRecentDatabase(57616));
    EXPECT_EQ(m_app->GetWorkspaces().size(), 2u);

    AddDatabaseTemplate();
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_TRUE(menu.actions().front()->isEnabled());
    const CIdleLock lock;
    CActionCmdUI::UpdateMenu(&menu);
    EXPECT_FALSE(menu.actions().front()->isEnabled());
    EXPECT_FALSE(m_app->OnOpenRecentDatabase(57616));
}

TEST_F(TavoraAppWorkspacesTest, OpeningFromTheMenuFlagsTheEntryOnlyAfterSuccess) {
    AddDatabaseTemplate();
    const QString a = Database(u"a.tqd4"_qs), b = Database(u"b.tqd4"_qs);
    WriteFile(FilePath(), FileBytes({RecordBytes(WorkspaceOf(a)), RecordBytes(WorkspaceOf(b))}, 2));
    m_app->LoadWorkspaces();

    // 57617 less 57616 is position 1, so this opens b.
    ASSERT_TRUE(m_app->OnOpenRecentDatabase(57617));
    // A crash during the open would have left b out of the next start's list.
    EXPECT_EQ(StoredPaths(OpeningDocument::fileDuringOpen),
              (std::vector<QString>{a, b + u" (off)"_qs}));
    EXPECT_EQ(StoredPaths(ReadFile(FilePath())), (std::vector<QString>{b, a}));
    EXPECT_FALSE(m_app->m_bOpenReadOnly);
    EXPECT_EQ(m_env.CountInLog(u"Open from MRU: "_qs + b), 1);

    Chmod(a, 0444);
    // a now stands at position 1. Its file is write protected and the document refuses to open, so
    // one call shows both the read-only flag and the removal of the failed entry.
    OpeningDocument::opens = false;
    // True says that the command was carried out, not that a document opened.
    ASSERT_TRUE(m_app->OnOpenRecentDatabase(57617));
    EXPECT_TRUE(m_app->m_bOpenReadOnly);
    EXPECT_EQ(Paths(), (std::vector<QString>{b}));
    // One entry is left, so position 1 is past the end of the list.
    EXPECT_FALSE(m_app->OnOpenRecentDatabase(57617));
}

TEST_F(TavoraAppWorkspacesTest, TheStartReopensTheLastDatabaseOnlyWhenItMay) {
    const QString a = Database(u"a.tqd4"_qs), b = Database(u"b.tqd4"_qs);
    const QByteArray file = FileBytes({RecordBytes(WorkspaceOf(a)), RecordBytes(WorkspaceOf(b))}, 2);
    WriteFile(FilePath(), file);
    m_app->SetSettings(std::make_unique<CSettings>());
    m_app->GetSettings()->Data.DatabaseOpenAtExit = 1;
    m_app->LoadWorkspaces();
    // Without the database template nothing opens and the list stays as loaded.
    EXPECT_FALSE(m_app->ReopenLastDatabase(false, false));
    EXPECT_EQ(ReadFile(FilePath()), file);

    AddDatabaseTemplate();
    // The refusals below come from either argument being true or from LoadLastDatabase being 0.
    // The document count of zero afterwards confirms that none of them opened anything.
    EXPECT_FALSE(m_app->ReopenLastDatabase(true, false));
    EXPECT_FALSE(m_app->ReopenLastDatabase(false, true));
    m_app->GetSettings()->Data.LoadLastDatabase = 0;
    EXPECT_FALSE(m_app->ReopenLastDatabase(false, false));
    m_app->GetSettings()->Data.LoadLastDatabase = 1;
    EXPECT_EQ(m_database->GetDocumentCount(), 0u);
    EXPECT_TRUE(m_app->ReopenLastDatabase(false, false));
    EXPECT_EQ(m_database->GetDocumentCount(), 1u);
    EXPECT_EQ(m_database->GetDocuments().front()->GetPathName(), a);
}

TEST_F(TavoraAppWorkspacesTest, MutatedFilesLoadWithoutHarm) {
    const QString a = Database(u"a.tqd4"_qs);
    CTQWorkspace w = WorkspaceOf(a);
    w.m_Filters0 = QStringList{u"Images"_qs};
    const QByteArray record = RecordBytes(w);
    const QByteArray valid = FileBytes({record, record}, 2);
    // The count, and the first filter count of the first record (four empty lists and
    // "Images" take 32 bytes before the ten flags).
    const qsizetype filterCount = 4 + record.size() - 10 - 32;
    for (const QByteArray& damaged : ByteMutations(valid, {0, filterCount}, 7, 60)) {
        WriteFile(FilePath(), damaged);
        CTavoraApp app;
        app.LoadWorkspaces();
        // The file holds two records, so a damaged count must not yield a third.
        EXPECT_LE(app.GetWorkspaces().size(), 2u);
    }
}

} // namespace
