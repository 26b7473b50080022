// Single files added for the rest of the program, quick rescans of one folder, the check
// of a folder being shown and result items following a renamed file.
#include "TQGroup.h"
#include "TQResultSet.h"
#include "TavoraDocSyncFixture.h"
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/ResultHistory.h"

namespace {

// The wait dialog as the rescan drives it: made once, cancelled at a position when asked.
struct SWaitLog {
    int made = 0;
    int32_t cancelAt = -1;
    int32_t position = 0;
    QStringList texts;
};

class FakeWaitDialog : public CDlgWaitModal {
public:
    explicit FakeWaitDialog(SWaitLog& log) : m_log(log) {}
    bool SetRange(int32_t, int32_t) override { return true; }
    void SetProgress(int32_t position) override { m_log.position = position; }
    void SetStatusText(const QString& text) override { m_log.texts.push_back(text); }
    bool IsCancelled() const override { return m_log.cancelAt >= 0 && m_log.position >= m_log.cancelAt; }

private:
    SWaitLog& m_log;
};

class TavoraDocRescanTest : public TavoraDocSyncFixture {
protected:
    TavoraDocRescanTest() {
        CDlgWaitModal::Creator::Set([this](const QString& text, int32_t, int32_t, QWidget*, bool) {
            ++m_wait.made;
            m_wait.texts.push_back(text);
            return std::make_unique<FakeWaitDialog>(m_wait);
        });
    }
    ~TavoraDocRescanTest() override { CDlgWaitModal::Creator::Set({}); }

    uint32_t Flags(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(m_document->m_WinEngine.GetFolder(folder, record), 10001u);
        return record.Flags();
    }
    void MarkForUpdate(uint32_t folder) {
        CTQFolder record;
        ASSERT_EQ(m_document->m_WinEngine.GetFolder(folder, record), 10001u);
        record.Flags() |= 1;
        ASSERT_EQ(m_document->m_WinEngine.SetFolder(record), 10001u);
    }
    bool IsCurrent(const QString& path) {
        auto action = CTQWinEngine::FileNotAdded;
        uint32_t file = 0;
        return m_document->m_WinEngine.AddFile(path, 0, 0, action, file) == 10001 &&
               action == CTQWinEngine::FileCurrent;
    }
    uint32_t AddCategory(const QString& name, uint32_t flags) {
        CTQGroup group(m_document->m_WinEngine.Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Flags() = flags;
        EXPECT_EQ(m_document->m_WinEngine.AddGroup(group), 10001u);
        return group.Oid();
    }
    std::vector<uint32_t> InCategory(uint32_t oid) {
        std::vector<uint32_t> files;
        m_document->m_WinEngine.GetGroupImages(oid, files);
        std::sort(files.begin(), files.end());
        return files;
    }

    SWaitLog m_wait;
};

// AddFile: a file of a folder the database does not hold is added only with its folder;
// force reads a current file again; the views hear 13 and 14 around it, and the file's
// XMP is brought up to date only after 14.
TEST_F(TavoraDocRescanTest, AddFileAddsWithItsFolderOnlyWhenAskedAndUpdatesXMPAfterTheBracket) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"new"_qs), 1);
    const QString path = Folder(u"new/img0.jpg"_qs);
    std::vector<size_t> xmpAt;
    CTavoraDoc::Services().UpdateFileXMP = [&](CTavoraDoc& document, uint32_t file, bool force) {
        EXPECT_FALSE(document.AreXMPUpdatesSuspended());
        EXPECT_TRUE(force);
        m_xmp.push_back(file);
        xmpAt.push_back(m_view->hints.size());
    };

    EXPECT_EQ(m_document->AddFile(path, false, false, true, false), 10001u);
    EXPECT_EQ(FolderOid(Folder(u"new"_qs)), 0u);
    EXPECT_TRUE(m_xmp.empty());

    m_view->hints.clear();
    EXPECT_EQ(m_document->AddFile(path, false, true, true, false), 10001u);
    const uint32_t file = FileOid(Folder(u"new"_qs), u"img0.jpg"_qs);
    ASSERT_NE(file, 0u);
    ASSERT_EQ(m_xmp, std::vector<uint32_t>{file});
    const std::vector<intptr_t>& hints = m_view->hints;
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front(), 13);
    const auto end = std::find(hints.begin(), hints.end(), 14);
    ASSERT_NE(end, hints.end());
    EXPECT_GT(xmpAt[0], size_t(end - hints.begin()));

    const struct {
        bool force;
        bool reread;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        m_view->received.clear();
        EXPECT_EQ(m_document->AddFile(path, c.force, false, false, true), 10001u);
        const std::vector<SChange> changes = Changes();
        const bool changed = std::find(changes.begin(), changes.end(), SChange{13, 23, file}) != changes.end();
        EXPECT_EQ(changed, c.reread) << c.force;
    }
}

// New, changed and removed files on disk are added, read again and dropped; the folder's
// update mark is cleared; the views hear 13 and 14 around the work.
TEST_F(TavoraDocRescanTest, RescanTakesInNewChangedAndRemovedFiles) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 3);
    WriteJpegs(Folder(u"a/sub"_qs), 1, 10);
    ASSERT_EQ(Scan(Folder(u"a"_qs), true), 10001u);
    const uint32_t a = FolderOid(Folder(u"a"_qs));
    MarkForUpdate(a);
    WriteJpegs(Folder(u"a"_qs), 1, 3);
    Rewrite(Folder(u"a/img1.jpg"_qs), 77);
    ASSERT_TRUE(QFile::remove(Folder(u"a/img2.jpg"_qs)));
    WriteJpegs(Folder(u"a/sub"_qs), 1, 11);
    m_xmp.clear();

    EXPECT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), false, false));
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img0.jpg"_qs, u"img1.jpg"_qs, u"img3.jpg"_qs}));
    EXPECT_TRUE(IsCurrent(Folder(u"a/img1.jpg"_qs)));
    EXPECT_EQ(m_xmp.size(), 2u);
    EXPECT_EQ(Flags(a) & 1, 0u);
    // Not recursive: the sub-folder waits for its own rescan.
    EXPECT_EQ(Names(Folder(u"a/sub"_qs)), QStringList({u"img10.jpg"_qs}));
    EXPECT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), true, false));
    EXPECT_EQ(Names(Folder(u"a/sub"_qs)), QStringList({u"img10.jpg"_qs, u"img11.jpg"_qs}));
    EXPECT_EQ(m_wait.made, 0);

    // Without the automatic check and without removeMissing a removed file stays.
    Settings().Data.FolderAutoRefresh = 0;
    ASSERT_TRUE(QFile::remove(Folder(u"a/img3.jpg"_qs)));
    EXPECT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), false, false));
    EXPECT_TRUE(Names(Folder(u"a"_qs)).contains(u"img3.jpg"_qs));
    EXPECT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), false, true));
    EXPECT_FALSE(Names(Folder(u"a"_qs)).contains(u"img3.jpg"_qs));
}

// A folder the database does not hold, or one that is off line, gives false and changes
// nothing.
TEST_F(TavoraDocRescanTest, RescanOfAnUnknownOrOfflineFolderGivesFalse) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 2);
    WriteJpegs(Folder(u"unknown"_qs), 1);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    EXPECT_FALSE(m_document->RescanFolder(Folder(u"unknown"_qs), false, true));
    EXPECT_EQ(FolderOid(Folder(u"unknown"_qs)), 0u);
    ASSERT_TRUE(QDir().rename(Folder(u"a"_qs), Folder(u"away"_qs)));
    m_document->m_WinEngine.FileSys().ClearCache();
    const uint32_t a = FolderOid(Folder(u"a"_qs));
    ASSERT_NE(a, 0u);
    EXPECT_FALSE(m_document->RescanFolder(Folder(u"a"_qs), false, true));
    std::vector<uint32_t> files;
    EXPECT_EQ(m_document->m_WinEngine.GetFolderFiles(a, files, false), 10001u);
    EXPECT_EQ(files.size(), 2u);
}

// The stored scan options: bookmarks and categories for new files only, or for new and
// updated ones; a system or sealed category is left alone.
TEST_F(TavoraDocRescanTest, ScanOptionsGiveBookmarksAndCategories) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 2);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    const uint32_t plain = AddCategory(u"Plain"_qs, 0);
    const uint32_t system = AddCategory(u"System"_qs, CTQGroup::GroupSystem);
    const uint32_t sealed = AddCategory(u"Sealed"_qs, CTQGroup::GroupSealed);
    const uint32_t changed = FileOid(Folder(u"a"_qs), u"img1.jpg"_qs);
    const struct {
        const char* name;
        bool newOnly;
        bool bookmarkUpdated;
    } cases[] = {{"new only", true, false}, {"new and updated", false, true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        CTavoraDoc::Services().ReadScanOptions = [&](CTQWinEngine&, SFolderScanOptions& options) {
            options.Categories = {plain, system, sealed};
            options.CategoriesForNewOnly = c.newOnly;
            options.BookmarkNew = true;
            options.BookmarkUpdated = c.bookmarkUpdated;
            return true;
        };
        m_document->m_WinEngine.SetBookmarks(CBitVector());
        WriteJpegs(Folder(u"a"_qs), 1, 10 * round);
        Rewrite(Folder(u"a/img1.jpg"_qs), 30 + round);
        ASSERT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), false, false));
        const uint32_t added = FileOid(Folder(u"a"_qs), u"img%1.jpg"_qs.arg(10 * round));
        ASSERT_NE(added, 0u);
        const CBitVector& bookmarks = m_document->m_WinEngine.Bookmarks();
        EXPECT_TRUE(bookmarks.Test(added));
        EXPECT_EQ(bookmarks.Test(changed), c.bookmarkUpdated);
        const std::vector<uint32_t> inPlain = InCategory(plain);
        EXPECT_TRUE(std::find(inPlain.begin(), inPlain.end(), added) != inPlain.end());
        EXPECT_EQ(std::find(inPlain.begin(), inPlain.end(), changed) != inPlain.end(), !c.newOnly);
        EXPECT_TRUE(InCategory(system).empty());
        EXPECT_TRUE(InCategory(sealed).empty());
    }
}

// The wait dialog comes only for the folder the database window shows, once 5 s passed
// after the listing; its Cancel in the adding phase skips the XMP and removal phases.
TEST_F(TavoraDocRescanTest, CancelWhileAddingSkipsTheXMPAndRemovalPhases) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 2);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    const uint32_t a = FolderOid(Folder(u"a"_qs));
    WriteJpegs(Folder(u"a"_qs), 4, 10);
    // Each look at the clock is 2 s later.
    CTavoraDoc::Services().TickCount = [] { return s_tick += 2000; };
    EXPECT_TRUE(m_document->RescanFolder(Folder(u"a"_qs), false, false));
    EXPECT_EQ(m_wait.made, 0) << "not the folder shown";

    ViewOf(m_document)->selectedFolder = a;
    WriteJpegs(Folder(u"a"_qs), 4, 20);
    ASSERT_TRUE(QFile::remove(Folder(u"a/img1.jpg"_qs)));
    m_wait.cancelAt = 3;
    m_xmp.clear();
    EXPECT_FALSE(m_document->RescanFolder(Folder(u"a"_qs), false, false));
    // Made at the third file, 6 s after the listing, and cancelled there.
    EXPECT_EQ(m_wait.made, 1);
    EXPECT_EQ(m_wait.texts.front(), LoadTavora4String(40));
    EXPECT_EQ(m_wait.position, 3);
    EXPECT_TRUE(m_xmp.empty());
    EXPECT_TRUE(Names(Folder(u"a"_qs)).contains(u"img1.jpg"_qs));
}

// A folder whose contents changed since the last update asks: Yes rescans and dates the
// folder, Cancel dates it without a rescan, No leaves everything as it was.
TEST_F(TavoraDocRescanTest, CheckFolderAsksAboutChangedContents) {
    ASSERT_NE(OpenDocument(), nullptr);
    const struct {
        int answer;
        bool rescanned;
        bool current;
    } cases[] = {{IDYES, true, true}, {IDCANCEL, false, true}, {IDNO, false, false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString folder = Folder(u"f%1"_qs.arg(round++));
        WriteJpegs(folder, 1);
        ASSERT_EQ(Scan(folder), 10001u);
        const uint32_t oid = FolderOid(folder);
        MarkForUpdate(oid);
        WriteJpegs(folder, 1, 5);
        m_boxes.clear();
        m_answers = {c.answer};
        m_document->CheckFolder(oid);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(41), MB_YESNOCANCEL | MB_ICONWARNING, 41}));
        EXPECT_EQ(Names(folder).contains(u"img5.jpg"_qs), c.rescanned);
        bool modified = true;
        ASSERT_EQ(m_document->m_WinEngine.IsFolderModified(oid, modified), 10001u);
        EXPECT_EQ(modified, !c.current);
        EXPECT_EQ(m_frame->GetStatusText(), LoadTavora4String(57345));
    }
    // An unchanged folder, or the automatic check off, asks nothing.
    m_boxes.clear();
    m_document->CheckFolder(FolderOid(Folder(u"f0"_qs)));
    Settings().Data.FolderAutoRefresh = 0;
    m_document->CheckFolder(FolderOid(Folder(u"f2"_qs)));
    EXPECT_TRUE(m_boxes.empty());
}

// Every item at the old address takes the new one with its name, in every entry.
TEST_F(TavoraDocRescanTest, ReplaceResultAddressChangesEveryMatchingItem) {
    ASSERT_NE(OpenDocument(), nullptr);
    const CTQURI from(u"/p/a.jpg"_qs, false);
    const CTQURI to(u"/q/b.jpg"_qs, false);
    const CTQURI other(u"/p/c.jpg"_qs, false);
    CTQResultSet set;
    for (const CTQURI* address : {&from, &other, &from}) {
        STQResultSetEntry& item = set.Properties().Entries.emplace_back();
        item.Original.URI = *address;
        item.File.Properties().Name = address->FileName();
    }
    ASSERT_NE(m_document->AddResultEntry(u"one"_qs, set, CTQSelector()), nullptr);
    ASSERT_NE(m_document->AddResultEntry(u"two"_qs, set, CTQSelector()), nullptr);
    EXPECT_EQ(m_document->ReplaceResultAddress(from, to), 10001u);
    for (const auto& entry : m_document->GetResultHistory()->Entries()) {
        const auto& items = entry->ResultSet.Properties().Entries;
        ASSERT_EQ(items.size(), 3u);
        for (size_t i : {0u, 2u}) {
            EXPECT_EQ(items[i].Original.URI, to);
            EXPECT_EQ(items[i].File.Properties().Name, u"b.jpg"_qs);
        }
        EXPECT_EQ(items[1].Original.URI, other);
        EXPECT_EQ(items[1].File.Properties().Name, u"c.jpg"_qs);
    }
}

} // namespace
