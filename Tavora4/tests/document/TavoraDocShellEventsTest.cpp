// Changes made on disk behind the program's back reach the database through the
// receiver's queue when the document's idle work applies it.
#include "TavoraDocSyncFixture.h"
#include "shell/IdleLock.h"

namespace {

namespace SNC = ShellNotifyCode;

class TavoraDocShellEventsTest : public TavoraDocSyncFixture {
protected:
    bool Rename(const QString& from, const QString& to) { return QFile::rename(Folder(from), Folder(to)); }
    // Waits until the receiver has queued an event of the code for the path.
    bool QueuedEvent(int code, const QString& path) {
        return PumpUntil([&] {
            std::vector<SShellNotifyEvent> events;
            m_document->GetShellNotifyHandler()->GetPendingEvents(events);
            return std::any_of(events.begin(), events.end(),
                               [&](const SShellNotifyEvent& e) { return e.event == code && e.path == path; });
        });
    }
};

// One database, one folder per kind of change, the changes made by file operations and
// applied in one processing: each lands in the database, and each acted-on event but a
// folder's contents change tells the views.
TEST_F(TavoraDocShellEventsTest, FileOperationsOnDiskReachTheDatabase) {
    ASSERT_NE(OpenDocument(), nullptr);
    for (const char* name : {"rename", "from", "to", "create", "delete", "update", "unsupported", "folder", "Case"}) {
        WriteJpegs(Folder(QString::fromLatin1(name)), 2);
        ASSERT_EQ(Scan(Folder(QString::fromLatin1(name))), 10001u) << name;
    }
    const uint32_t folderOid = FolderOid(Folder(u"folder"_qs));
    const uint32_t caseOid = FolderOid(Folder(u"Case"_qs));
    ASSERT_NE(StartReceiver(), nullptr);

    ASSERT_TRUE(Rename(u"rename/img0.jpg"_qs, u"rename/renamed.jpg"_qs));
    ASSERT_TRUE(Rename(u"from/img0.jpg"_qs, u"to/moved.jpg"_qs));
    WriteFile(Folder(u"create/new.jpg"_qs), Jpeg(50));
    ASSERT_TRUE(QFile::remove(Folder(u"delete/img0.jpg"_qs)));
    Rewrite(Folder(u"update/img0.jpg"_qs), 60);
    ASSERT_TRUE(Rename(u"unsupported/img0.jpg"_qs, u"unsupported/img0.txt"_qs));
    ASSERT_TRUE(Rename(u"folder"_qs, u"renamed folder"_qs));
    ASSERT_TRUE(Rename(u"Case"_qs, u"case"_qs));
    ASSERT_TRUE(QueuedEvent(SNC::RenameFolder, Folder(u"Case"_qs)));
    ASSERT_TRUE(QueuedEvent(SNC::UpdateItem, Folder(u"update/img0.jpg"_qs)));
    m_view->hints.clear();
    Process();

    EXPECT_EQ(Names(Folder(u"rename"_qs)), QStringList({u"img1.jpg"_qs, u"renamed.jpg"_qs}));
    EXPECT_EQ(Names(Folder(u"from"_qs)), QStringList({u"img1.jpg"_qs}));
    EXPECT_EQ(Names(Folder(u"to"_qs)), QStringList({u"img0.jpg"_qs, u"img1.jpg"_qs, u"moved.jpg"_qs}));
    EXPECT_EQ(Names(Folder(u"create"_qs)), QStringList({u"img0.jpg"_qs, u"img1.jpg"_qs, u"new.jpg"_qs}));
    EXPECT_EQ(Names(Folder(u"delete"_qs)), QStringList({u"img1.jpg"_qs}));
    // The record of a file the program cannot read under its new name goes.
    EXPECT_EQ(Names(Folder(u"unsupported"_qs)), QStringList({u"img1.jpg"_qs}));
    EXPECT_EQ(FolderOid(Folder(u"renamed folder"_qs)), folderOid);
    // A rename in letter case alone is a rename here.
    EXPECT_EQ(FolderOid(Folder(u"case"_qs)), caseOid);
    EXPECT_EQ(FolderOid(Folder(u"Case"_qs)), 0u);
    // The changed file's record matches the disk again.
    auto action = CTQWinEngine::FileNotAdded;
    uint32_t file = 0;
    ASSERT_EQ(m_document->m_WinEngine.AddFile(Folder(u"update/img0.jpg"_qs), 0, 0, action, file), 10001u);
    EXPECT_EQ(action, CTQWinEngine::FileCurrent);
    EXPECT_EQ(IdleHints(), 8u);
    EXPECT_EQ(Queued(), 0u);
}

// A delete of a path that exists again is ignored; a folder's contents change rescans it
// with its sub-folders and tells the views nothing; events of files and folders the
// database does not hold change nothing.
TEST_F(TavoraDocShellEventsTest, QueuedEventsThatDoNotApplyChangeNothing) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 2);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    const uint32_t a = FolderOid(Folder(u"a"_qs));
    CShellNotifyHandler* handler = StartReceiver();
    ASSERT_NE(handler, nullptr);
    handler->Stop();
    WriteJpegs(Folder(u"a/sub"_qs), 1, 7);
    WriteJpegs(Folder(u"a"_qs), 1, 5);

    SShellNotifyEvent gone;
    gone.event = SNC::Delete;
    gone.path = Folder(u"a/img0.jpg"_qs);
    gone.folder = Folder(u"a/"_qs);
    gone.folderOid = a;
    gone.fileOid = FileOid(Folder(u"a"_qs), u"img0.jpg"_qs);
    handler->AddEvent(gone);
    SShellNotifyEvent contents;
    contents.event = SNC::UpdateDir;
    contents.path = contents.folder = Folder(u"a"_qs);
    contents.folderOid = a;
    handler->AddEvent(contents);
    SShellNotifyEvent outside;
    outside.event = SNC::Create;
    outside.path = m_env.Home() + u"/elsewhere/x.jpg"_qs;
    handler->AddEvent(outside);
    m_view->hints.clear();
    Process();

    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img0.jpg"_qs, u"img1.jpg"_qs, u"img5.jpg"_qs}));
    EXPECT_EQ(Names(Folder(u"a/sub"_qs)), QStringList({u"img7.jpg"_qs}));
    EXPECT_EQ(IdleHints(), 0u);
}

// Events that come within 30 s of the last processing, or while an idle lock is held,
// wait in the queue and are applied by a later processing.
TEST_F(TavoraDocShellEventsTest, TheGateAndTheIdleLockDelayEventsAndDropNone) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 3);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    ASSERT_NE(StartReceiver(), nullptr);

    ASSERT_TRUE(QFile::remove(Folder(u"a/img0.jpg"_qs)));
    ASSERT_TRUE(QueuedEvent(SNC::Delete, Folder(u"a/img0.jpg"_qs)));
    Process();
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img1.jpg"_qs, u"img2.jpg"_qs}));

    ASSERT_TRUE(QFile::remove(Folder(u"a/img1.jpg"_qs)));
    ASSERT_TRUE(QueuedEvent(SNC::Delete, Folder(u"a/img1.jpg"_qs)));
    s_tick += 10000;
    m_document->ProcessShellEvents();
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img1.jpg"_qs, u"img2.jpg"_qs}));
    EXPECT_EQ(Queued(), 1u);
    {
        const CIdleLock locked;
        Process();
        EXPECT_EQ(Queued(), 1u);
    }
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img1.jpg"_qs, u"img2.jpg"_qs}));
    Process();
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img2.jpg"_qs}));
    EXPECT_EQ(Queued(), 0u);
}

// 600 files deleted in 600 folders fill the queue past its bound: no deletion is lost.
TEST_F(TavoraDocShellEventsTest, DeletesBeyondTheQueuesBoundAreNotLost) {
    ASSERT_NE(OpenDocument(), nullptr);
    constexpr int Folders = 600;
    for (int i = 0; i < Folders; ++i)
        WriteJpegs(Folder(u"many/f%1"_qs.arg(i)), 1, i);
    ASSERT_EQ(Scan(Folder(u"many"_qs), true), 10001u);
    ASSERT_EQ(Names(Folder(u"many"_qs), true).size(), Folders);
    ASSERT_NE(StartReceiver(), nullptr);
    for (int i = 0; i < Folders; ++i)
        ASSERT_TRUE(QFile::remove(Folder(u"many/f%1/img%1.jpg"_qs.arg(i))));
    ASSERT_TRUE(QueuedEvent(SNC::Delete, Folder(u"many/f599/img599.jpg"_qs)));
    EXPECT_LE(Queued(), CShellNotifyHandler::QueueLimit);
    Process();
    EXPECT_EQ(Names(Folder(u"many"_qs), true), QStringList());
}

// Paths with a line break or bytes that are no UTF-8, and an empty queue: handled without
// harm, a real file with a line break in its name is added.
TEST_F(TavoraDocShellEventsTest, OddPathsAndAnEmptyQueueDoNoHarm) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 1);
    ASSERT_EQ(Scan(Folder(u"a"_qs)), 10001u);
    CShellNotifyHandler* handler = StartReceiver();
    ASSERT_NE(handler, nullptr);
    Process();
    WriteFile(Folder(u"a/line\nbreak.jpg"_qs), Jpeg(3));
    ASSERT_TRUE(QueuedEvent(SNC::Create, Folder(u"a/line\nbreak.jpg"_qs)));
    for (const QString& path : {QString::fromUtf8("/a/\xff\xfe.jpg"), Folder(u"a/\n"_qs), QString()})
        for (const int code : {SNC::RenameItem, SNC::Create, SNC::Delete, SNC::UpdateItem, SNC::RenameFolder})
            handler->OnShellNotify(code, path, path + u"x"_qs);
    Process();
    EXPECT_EQ(Names(Folder(u"a"_qs)), QStringList({u"img0.jpg"_qs, u"line\nbreak.jpg"_qs}));
}

} // namespace
