/*
 * Closes database documents by their frame, by the main window or by OnCloseDocument and checks
 * what remains: the stored layout, the script events and the state of the application. A recording
 * script host writes its calls into m_script in the order they arrive, so tests can compare whole
 * sequences. The tests call DeleteLater after a close and before they look at the documents, the
 * frames or the database file.
 */
#include "TavoraDocFixture.h"

#include "TQStringTable.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"

#include <QFile>

namespace {

class TavoraDocCloseTest : public TavoraDocFixture {
protected:
    // The documents still open close after this object: they no longer reach the record.
    ~TavoraDocCloseTest() override { CTavoraDoc::Services().ScriptHost = {}; }
    // A script host that records what reaches it.
    void FakeScriptHost() {
        // The lambdas keep a plain pointer to this test object, so the host must not be called
        // once m_script is destroyed.
        STavoraDocServices::SScriptHost& host = CTavoraDoc::Services().ScriptHost;
        host.Add = [this](const QString& path, const QString& name) {
            m_script << u"Add "_qs + path + u" as "_qs + name;
            return true;
        };
        host.Attach = [this](const QString&) {
            m_script << u"Attach"_qs;
            return true;
        };
        host.Remove = [this](const QString&) { m_script << u"Remove"_qs; };
        host.Fire = [this](const QString&, const QString& event) { m_script << u"Fire "_qs + event; };
    }
    QStringList m_script;
};

TEST_F(TavoraDocCloseTest, ClosingTheFrameStoresTheViewsLayoutIntoTheDatabase) {
    const QString path = Database();
    MakeDatabase(path);
    // The QPointer turns null when the document is destroyed, so the check after DeleteLater
    // proves a real deletion.
    QPointer<CTavoraDoc> document = Open(path);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Frames().size(), 1);
    ASSERT_TRUE(Frames()[0]->close());
    DeleteLater();
    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(Frames().isEmpty());
    const QStringList& calls = StandInDatabaseView::Calls();
    EXPECT_LT(calls.indexOf(u"PrepareClose"_qs), calls.indexOf(u"SaveWindowState"_qs));
    EXPECT_TRUE(calls.contains(u"StoreWindowSettings"_qs));
    // Read after the document is gone, so the widths 321 and 654 cannot come from a live object.
    const std::optional<CTQWorkspace> stored = StoredWorkspace(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->m_nPaneWidth1, 321);
    EXPECT_EQ(stored->m_nPaneWidth2, 654);
    EXPECT_EQ(stored->m_strDatabase, path);
    EXPECT_EQ(stored->m_bReadOnly, 0);
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_EQ(m_env.CountInLog(u"+ OnCloseDocument"_qs), 1);
    // The database is let go of: another engine opens it for writing.
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    CTQWinEngine other;
    EXPECT_EQ(other.Open(info), TQErr::Ok);
}

TEST_F(TavoraDocCloseTest, AReadOnlyDatabaseKeepsItsStoredLayout) {
    const QString path = Database();
    MakeDatabase(path);
    // Set before Open so that this document opens read-only. Its view still saves its window
    // state, but no workspace reaches the file.
    m_app->m_bOpenReadOnly = true;
    ASSERT_NE(Open(path), nullptr);
    ASSERT_TRUE(Frames()[0]->close());
    DeleteLater();
    EXPECT_FALSE(StoredWorkspace(path).has_value());
    EXPECT_TRUE(StandInDatabaseView::Calls().contains(u"SaveWindowState"_qs));
}

TEST_F(TavoraDocCloseTest, WhileAnIdleLockIsHeldTheFrameStaysOpen) {
    const QString path = Database();
    MakeDatabase(path);
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    {
        // The lock lives to the end of this block: the close is tried under it, and the later
        // checks run without it.
        const CIdleLock lock;
        EXPECT_FALSE(Frames()[0]->close());
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(11200), MB_ICONWARNING, 0}));
    // Runs after the lock is gone, to show that the refused close was dropped and not merely put
    // off.
    DeleteLater();
    EXPECT_EQ(m_template->GetDocumentCount(), 1u);
    EXPECT_TRUE(document->m_WinEngine.IsOpen());
    EXPECT_TRUE(Frames()[0]->isVisible());
}

TEST_F(TavoraDocCloseTest, TheEventScriptHearsOpenAndCloseOnceAndCloseBeforeItIsRemoved) {
    FakeScriptHost();
    const QString path = Database();
    MakeDatabase(path);
    const QString script = m_env.Home() + u"/photos.bas"_qs;
    WriteFile(script, "Sub Database_Open()\nEnd Sub\n");
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetDatabaseScriptPath(), script);
    EXPECT_TRUE(document->IsScriptAttached());
    ASSERT_TRUE(Frames()[0]->close());
    DeleteLater();
    // Comparing the whole list fixes both order and number: the script is attached before Open
    // fires, and Close fires while it is still there to hear it.
    EXPECT_EQ(m_script, (QStringList{u"Add "_qs + script + u" as "_qs + script + u"|-Database"_qs,
                                     u"Attach"_qs, u"Fire Open"_qs, u"Fire Close"_qs, u"Remove"_qs}));
    EXPECT_EQ(m_env.CountInLog(u"Scripting: Database script loaded successfully from "_qs + script), 1);
}

TEST_F(TavoraDocCloseTest, AMissingScriptIsLoggedAndWithEventsOffNothingFires) {
    FakeScriptHost();
    const QString path = Database();
    MakeDatabase(path);
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->IsScriptAttached());
    EXPECT_EQ(m_env.CountInLog(u"Scripting: Database script not found at "_qs + m_env.Home() + u"/photos.bas"_qs), 1);
    document->OnCloseDocument();
    DeleteLater();
    EXPECT_FALSE(m_script.join(u","_qs).contains(u"Fire"_qs));

    WriteFile(m_env.Home() + u"/photos.bas"_qs, "Sub Database_Open()\nEnd Sub\n");
    // Turned off before the second open. The script file now exists, so it is still added,
    // attached and removed, and only the Fire calls are missing.
    Settings().Data.DBScriptEvents = false;
    m_script.clear();
    document = Open(path);
    ASSERT_NE(document, nullptr);
    document->OnCloseDocument();
    DeleteLater();
    EXPECT_EQ(m_script, (QStringList{u"Add "_qs + m_env.Home() + u"/photos.bas as "_qs + m_env.Home() +
                                         u"/photos.bas|-Database"_qs,
                                     u"Attach"_qs, u"Remove"_qs}));
}

TEST_F(TavoraDocCloseTest, ClosingTheMainWindowStoresTheLayoutFiresCloseOnceAndTheNextStartReopens) {
    FakeScriptHost();
    const QString path = Database();
    MakeDatabase(path);
    WriteFile(m_env.Home() + u"/photos.bas"_qs, "Sub Database_Close()\nEnd Sub\n");
    ASSERT_NE(Open(path), nullptr);
    ASSERT_TRUE(m_frame->close());
    DeleteLater();
    // The document closes as part of the main window; a count of 1 shows that the event does not
    // fire once for each of them.
    EXPECT_EQ(m_script.count(u"Fire Close"_qs), 1);
    const std::optional<CTQWorkspace> stored = StoredWorkspace(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->m_nPaneWidth2, 654);
    EXPECT_EQ(Settings().Data.DatabaseOpenAtExit, 1);
    ASSERT_FALSE(m_app->GetWorkspaces().empty());
    EXPECT_EQ(m_app->GetWorkspaces().front().m_strDatabase, path);
    EXPECT_EQ(m_template->GetDocumentCount(), 0u);
    // No path is passed, so the database has to be found from what the close left in the settings
    // and the workspace list.
    EXPECT_TRUE(m_app->ReopenLastDatabase(false, false));
    EXPECT_EQ(m_template->GetDocumentCount(), 1u);
}

TEST_F(TavoraDocCloseTest, WithTheOptionOffAnAttachedScriptHearsNothing) {
    FakeScriptHost();
    Settings().Data.DBScriptEvents = false;
    const QString path = Database();
    MakeDatabase(path);
    WriteFile(m_env.Home() + u"/photos.bas"_qs, "Sub Database_Open()\nEnd Sub\n");
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsScriptAttached());
    EXPECT_FALSE(document->AreDatabaseEventsEnabled());
    // The document is already open when the option changes, so the answer must follow the current
    // setting and not a value kept from the open. The Open event that was held back is not sent
    // later.
    Settings().Data.DBScriptEvents = true;
    EXPECT_TRUE(document->AreDatabaseEventsEnabled());
    EXPECT_FALSE(m_script.contains(u"Fire Open"_qs));
}

} // namespace
