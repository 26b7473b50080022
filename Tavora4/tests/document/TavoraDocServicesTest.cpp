#include "TavoraDocFixture.h"

#include "CatalogFile.h"
#include "FakeVolumeProvider.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQURI.h"
#include "res/Tavora4Strings.h"
#include "TQProfile.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/IdleLock.h"

#include <QDir>

namespace {

class TavoraDocServicesTest : public TavoraDocFixture {
protected:
    // The document on a new database with one catalogued folder under the home.
    CTavoraDoc* WithFolder() {
        CTavoraDoc* document = New();
        if (!document)
            return nullptr;
        m_folderPath = m_env.Home() + u"/photos/"_qs;
        QDir().mkpath(m_folderPath);
        CTQFolder folder;
        EXPECT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_folderPath, true), folder), 10001u);
        m_folder = folder.Oid();
        return document;
    }
    uint32_t AddFile(CTavoraDoc* document, const QString& name) {
        CTQCatFile file(0, name, m_folder);
        CTQEngine& core = document->m_WinEngine;
        return AddCatalogFile(core, file);
    }
    static FakeVolumeProvider::Volume Root(uint64_t freeBytes) {
        return FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
                                        {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
                                        {true, false, false}, {freeBytes, 100ull << 30, 255, false});
    }

    QString m_folderPath;
    uint32_t m_folder = 0;
};

TEST_F(TavoraDocServicesTest, SavingWithTooLittleSpaceRefusesAndNamesTheMountPoint) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    m_boxes.clear();
    {
        auto guard = FakeVolumeProvider::Scoped({Root(9ull << 20)});
        EXPECT_FALSE(document->OnSaveDocument(QString()));
    }
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], (SShownBox{TQFormat(LoadTavora4String(10), u"/"_qs), MB_ICONERROR, 10}));
    EXPECT_EQ(m_boxes[1], (SShownBox{LoadTavora4String(6), MB_ICONERROR, 6}));
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"There is insufficient disk space on drive /\n"_qs));
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_TRUE(document->m_WinEngine.IsOpen());
    EXPECT_TRUE(document->m_WinEngine.IsMutable());
}

TEST_F(TavoraDocServicesTest, SavingWithEnoughSpaceFlushesTheEngine) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CTQFolder folder;
    ASSERT_EQ(document->m_WinEngine.AddFolder(CTQURI(m_env.Home() + u"/"_qs, true), folder), 10001u);
    ASSERT_TRUE(document->m_WinEngine.IsModified());
    m_boxes.clear();
    {
        auto guard = FakeVolumeProvider::Scoped({Root(11ull << 20)});
        EXPECT_TRUE(document->OnSaveDocument(QString()));
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(document->m_WinEngine.IsModified());
    EXPECT_FALSE(m_app->IsIdleLocked());
}

TEST_F(TavoraDocServicesTest, RemovingByPathTakesOnlyTheNamedRecord) {
    CTavoraDoc* document = WithFolder();
    ASSERT_NE(document, nullptr);
    CTQWinEngine& engine = document->m_WinEngine;
    const uint32_t plain = AddFile(document, u"a.jpg"_qs);
    const uint32_t slashed = AddFile(document, u"b\\c.jpg"_qs);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(slashed, 0u);
    struct Case {
        QString path;
        uint32_t gone;
    };
    const Case cases[] = {
        {QString(), 0},
        {u"photos/a.jpg"_qs, 0},
        {m_folderPath + u"missing.jpg"_qs, 0},
        {m_env.Home() + u"/other/a.jpg"_qs, 0},
        // A backslash is part of the name, not a folder step.
        {m_folderPath + u"c.jpg"_qs, 0},
        {m_folderPath + u"b\\c.jpg"_qs, slashed},
        {m_folderPath + u"a.jpg"_qs, plain},
    };
    std::set<uint32_t> present = {plain, slashed};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(document->RemoveFileByPath(c.path), 10001u);
        present.erase(c.gone);
        EXPECT_EQ(engine.LookupFile(u"a.jpg"_qs, m_folder) != 0, present.count(plain) == 1);
        EXPECT_EQ(engine.LookupFile(u"b\\c.jpg"_qs, m_folder) != 0, present.count(slashed) == 1);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TavoraDocServicesTest, RefreshingLeavesTheIdleLockOfARunningOperation) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    StandInDatabaseView* view = ViewOf(document);
    view->hints.clear();
    {
        const CIdleLock lock;
        document->RefreshViews(false);
        EXPECT_TRUE(m_app->IsIdleLocked());
    }
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_EQ(view->hints, (std::vector<intptr_t>{12}));
}

TEST_F(TavoraDocServicesTest, TheIPTCObjectKeepsUnsavedChangesOnceLoaded) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CIPTC* iptc = document->GetIPTC();
    ASSERT_NE(iptc, nullptr);
    ASSERT_TRUE(iptc->IsInitialized());
    QList<CTQProperty> list;
    CTQProperty word;
    word.SetString(u"Holiday"_qs);
    list << word;
    ASSERT_TRUE(iptc->SetUserList(25, list));
    ASSERT_TRUE(iptc->IsDirty());
    EXPECT_EQ(document->GetIPTC(), iptc);
    QList<CTQProperty> kept;
    ASSERT_TRUE(document->GetIPTC()->GetUserList(25, kept));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Text(), u"Holiday"_qs);
}

TEST_F(TavoraDocServicesTest, TheViewForwardersReachTheirPane) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    StandInDatabaseView* view = ViewOf(document);
    struct Case {
        const char* name;
        std::function<void()> call;
        bool allImagesShown;
        QStringList calls;
    };
    const Case cases[] = {
        {"all images hidden", [&] { document->ShowCategoryInView(CTavoraDoc::AllImagesCategory); }, false,
         {u"EnableView 1"_qs, u"SetPreviewFile 0"_qs, u"EnableView 0"_qs}},
        {"all images shown", [&] { document->ShowCategoryInView(CTavoraDoc::AllImagesCategory); }, true,
         {u"EnableView 1"_qs, u"SetPreviewFile 0"_qs, u"ShowCategory 4294963199"_qs}},
        {"category", [&] { document->ShowCategoryInView(7); }, false,
         {u"EnableView 1"_qs, u"SetPreviewFile 0"_qs, u"ShowCategory 7"_qs}},
        {"folder", [&] { document->ShowFolderInView(5); }, false,
         {u"SetPreviewFile 0"_qs, u"EnableView 1"_qs, u"ShowFolder 5 0"_qs}},
        {"bookmarks", [&] { document->ShowBookmarksInView(); }, false,
         {u"EnableView 1"_qs, u"ShowBookmarks"_qs}},
        {"template", [&] { document->ShowSelectionTemplateInView(9); }, false,
         {u"EnableView 1"_qs, u"ShowSelectionTemplate 9"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().Data.CategoryViewFlags = c.allImagesShown ? 1 : 0;
        StandInDatabaseView::Calls().clear();
        c.call();
        EXPECT_EQ(StandInDatabaseView::Calls(), c.calls);
    }
    view->nodeKind = 2;
    StandInDatabaseView::Calls().clear();
    document->ShowFolderInView(5);
    EXPECT_EQ(StandInDatabaseView::Calls().last(), u"ShowFolder 5 1"_qs);
    view->focused = 42;
    view->selectedFolder = 3;
    view->selectedCategory = 4;
    view->selectedEntry = 5;
    view->selectedSelection = 6;
    EXPECT_EQ(document->GetFocusedFile(), 42u);
    EXPECT_EQ(document->GetFocusedFileOID(), 42u);
    EXPECT_EQ((std::array<int64_t, 4>{document->GetSelectedFolder(), document->GetSelectedCategory(),
                                      document->GetSelectedHistoryEntry(),
                                      document->GetSelectedPersistentSelection()}),
              (std::array<int64_t, 4>{3, 4, 5, 6}));
    // Without its views the document answers 0 and calls nothing.
    document->m_pRepoView = nullptr;
    document->m_pDBView = nullptr;
    StandInDatabaseView::Calls().clear();
    document->ShowCategoryInView(7);
    document->ShowFolderInView(5);
    EXPECT_TRUE(StandInDatabaseView::Calls().isEmpty());
    EXPECT_EQ(document->GetFocusedFile(), 0u);
    EXPECT_EQ(document->GetSelectedFolder(), 0u);
    document->FindViews();
    EXPECT_EQ(document->GetSelectedFolder(), 3u);
}

TEST_F(TavoraDocServicesTest, TheShellNotifyHandlerIsMadeOnceWhenTheSettingAllowsIt) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    const QString section = u"Settings"_qs;
    const QString key = u"EnableShellNotifyServices"_qs;
    ASSERT_EQ(CTQProfile::GetInt(section, key, 7), 7);
    // The default is on, and it is written back.
    document->CreateShellNotifyHandler();
    const CShellNotifyHandler* made = document->m_pShellNotifyHandler.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CTQProfile::GetInt(section, key, 7), 1);
    document->CreateShellNotifyHandler();
    EXPECT_EQ(document->m_pShellNotifyHandler.get(), made);
    EXPECT_EQ(m_env.CountInLog(u"Creating shell notify handler"_qs), 1);

    document->m_pShellNotifyHandler.reset();
    CTQProfile::WriteInt(section, key, 0);
    document->CreateShellNotifyHandler();
    EXPECT_EQ(document->m_pShellNotifyHandler, nullptr);
    EXPECT_EQ(CTQProfile::GetInt(section, key, 7), 0);
}

TEST_F(TavoraDocServicesTest, TheActiveViewKindFollowsTheLeftTabAndItsFolder) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    StandInDatabaseView* view = ViewOf(document);
    const struct {
        int32_t tab;
        uint32_t folder;
        int32_t kind;
    } cases[] = {{0, 0, 1}, {0, 12, 2}, {1, 12, 3}, {2, 0, 4}, {3, 0, 5}, {7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        view->currentTab = c.tab;
        view->selectedFolder = c.folder;
        EXPECT_EQ(document->GetActiveViewKind(), c.kind);
    }
    m_frame->GetMdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(document->GetActiveViewKind(), 0);
}

TEST_F(TavoraDocServicesTest, ReloadingTheFolderTreeRebuildsItFromItsOwnLayout) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    StandInDatabaseView::Calls().clear();
    document->ReloadFolderTree();
    ASSERT_EQ(StandInDatabaseView::Calls().size(), 2);
    EXPECT_EQ(StandInDatabaseView::Calls()[0], u"SaveWindowState"_qs);
    EXPECT_TRUE(StandInDatabaseView::Calls()[1].startsWith(u"LoadWindowState"_qs));
}

} // namespace
