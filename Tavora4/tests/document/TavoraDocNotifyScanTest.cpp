/*
 * Runs a document over JPEG folders that its own engine scanned, and checks what notifications do
 * to views, script events, off-line images and the entries of the result history. Most tests write
 * files, scan them, look up the OIDs, and then either change the database through the engine or
 * send a notification alone with Send, which leaves the database's records in place. Entries are
 * looked up again by id after a change. A second fixture puts a spy between engine and document to
 * watch the loading phases of an open.
 */
#include "ImgFixtures.h"
#include "NotificationTarget.h"
#include "TQCatFile.h"
#include "TQPersistantSelection.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TavoraDocNotifyFixture.h"
#include "res/Tavora4Strings.h"
#include "shell/ResultHistory.h"

#include <QDir>
#include <algorithm>
#include <set>

namespace {

using Event = ITavoraDatabaseEvents;
using Call = SEventRecorder::SCall;

// A database document over folders of generated JPEGs that its engine scanned.
class TavoraDocNotifyScanTest : public TavoraDocNotifyFixture {
protected:
    QString Folder(const QString& name) const { return m_env.Home() + u"/shots/"_qs + name; }
    // Each image gets its own width and its own marked pixel, so no two in a folder are alike:
    // number 2 is 42 by 30 with a red of 80 at (2, 0). The names img0.jpg, img1.jpg and so on
    // repeat from folder to folder, so files are told apart by OID.
    void WriteJpegs(const QString& folder, int count) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i) {
            QImage image = fixtures::Pattern(40 + i, 30);
            image.setPixel(i, 0, qRgb(i * 40 % 256, 0, 0));
            WriteFile(folder + u"/img%1.jpg"_qs.arg(i), fixtures::MakeJpeg(image));
        }
    }
    // Returns the engine's own result, which the callers compare with 10001. The progress target
    // lives on the stack, which is enough as long as the scan is done when the call returns.
    uint32_t Scan(const QString& folder, bool subFolders = false) {
        CNotificationTarget progress;
        return m_document->m_WinEngine.ScanFolder(folder, {u"*.jpg"_qs}, {},
                                                  subFolders ? uint32_t(CTQWinEngine::ScanSubFolders) : 0u, &progress, 1);
    }
    // The engine looks a folder up by URI and medium, not by plain path, so the path is first
    // turned into folder properties. A caller that needs the folder to exist checks the OID
    // against 0.
    uint32_t FolderOid(const QString& path) {
        CTQWinEngine& engine = m_document->m_WinEngine;
        CTQFolder folder;
        engine.GetFolderProperties(path, folder);
        return engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    }
    // Sorted, so that indexes such as files[2] mean the same file on each call and the result can
    // be compared with other sorted lists. With recursive set, the files of subfolders are
    // included.
    std::vector<uint32_t> FilesOf(uint32_t folder, bool recursive = false) {
        std::vector<uint32_t> files;
        EXPECT_EQ(m_document->m_WinEngine.GetFolderFiles(folder, files, recursive), 10001u);
        std::sort(files.begin(), files.end());
        return files;
    }
    // An item of a result set for a file of the database as a run makes it; its record's
    // name is marked, so that a re-read shows.
    STQResultSetEntry Item(uint32_t file, uint32_t number) {
        STQResultSetEntry item;
        item.Number = number;
        item.Original.Oid = file;
        CTQWinEngine& engine = m_document->m_WinEngine;
        EXPECT_EQ(engine.GetFileURI(file, item.Original.URI), 10001u);
        EXPECT_EQ(engine.GetFile(file, item.File), 10001u);
        // The folder is taken from the record just read, so GetFile has to come before this line.
        // Changes to a whole folder are checked against this OID.
        item.Original.FolderOid = item.File.Properties().FolderOid;
        // Only the copy in the item is marked; the database keeps the real name. An item whose
        // record is read again therefore loses the mark.
        item.File.Properties().Name = u"marked"_qs;
        return item;
    }
    // Gathers the items' own OIDs and those of their matches in one set. A removed file that
    // lingers only as a match of another item still shows up here and fails the comparison.
    static std::set<uint32_t> Referenced(const SResultEntry& entry) {
        std::set<uint32_t> oids;
        for (const STQResultSetEntry& item : entry.ResultSet.Properties().Entries) {
            oids.insert(item.Original.Oid);
            for (const STQRSEntry& match : item.Matches)
                oids.insert(match.Oid);
        }
        return oids;
    }
};

TEST_F(TavoraDocNotifyScanTest, AScannedFolderReachesTheViewsAndTheScriptInTheEnginesOrder) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString shots = Folder(u"day"_qs);
    WriteJpegs(shots, 5);
    // The scan runs between actions 13 and 14, which is also why no XMP update is expected further
    // down.
    m_document->DispatchAction(13, nullptr);
    ASSERT_EQ(Scan(shots), 10001u);
    m_document->DispatchAction(14, nullptr);
    const uint32_t folder = FolderOid(shots);
    const std::vector<uint32_t> files = FilesOf(folder);
    ASSERT_EQ(files.size(), 5u);

    std::vector<SChange> added;
    // Other changes may arrive during the scan as well; the checks below concern added folders
    // (14), files (20) and thumbnails (31).
    for (const SChange& change : Changes())
        if (change.code == 14 || change.code == 20 || change.code == 31)
            added.push_back(change);
    // One folder, five files and five thumbnails.
    ASSERT_EQ(added.size(), 11u);
    // The folder has to be announced first, since the files that follow belong to it.
    EXPECT_EQ(added[0], (SChange{13, 14, folder}));
    std::vector<uint32_t> fileAdded;
    std::vector<uint32_t> thumbAdded;
    for (size_t i = 1; i < added.size(); ++i) {
        (added[i].code == 20 ? fileAdded : thumbAdded).push_back(added[i].id);
        // A file's thumbnail comes after the file.
        if (added[i].code == 31) {
            EXPECT_NE(std::find(fileAdded.begin(), fileAdded.end(), added[i].id), fileAdded.end());
        }
    }
    // The order among the files is left open, so both lists are sorted before they are compared
    // with the sorted OIDs.
    std::sort(fileAdded.begin(), fileAdded.end());
    std::sort(thumbAdded.begin(), thumbAdded.end());
    EXPECT_EQ(fileAdded, files);
    EXPECT_EQ(thumbAdded, files);
    // The bracket reached the views around the scan.
    EXPECT_EQ(std::count(m_view->hints.begin(), m_view->hints.end(), 13), 1);
    EXPECT_EQ(m_view->hints.back(), 14);

    std::vector<Call> expected{{Event::FolderAdded, folder, 0, {}}};
    for (uint32_t file : files)
        expected.push_back({Event::FileAdded, file, 0, {}});
    std::vector<Call> fired;
    for (const Call& call : m_events.calls)
        if (call.id == Event::FolderAdded || call.id == Event::FileAdded)
            fired.push_back(call);
    // The first event keeps its place, so the comparison still proves that the folder came first;
    // just the file events behind it are put in OID order.
    std::sort(fired.begin() + 1, fired.end(), [](const Call& a, const Call& b) { return a.objectOid < b.objectOid; });
    EXPECT_EQ(fired, expected);
    EXPECT_TRUE(m_xmp.empty());

    m_events.calls.clear();
    ASSERT_EQ(m_document->m_WinEngine.RemoveFile(files[2]), 10001u);
    std::vector<Call> deleted;
    for (const Call& call : m_events.calls)
        if (call.id == Event::BeforeFileDeleted || call.id == Event::AfterFileDeleted)
            deleted.push_back(call);
    // Before the removal the event carries the file's object. Afterwards there is no object to
    // carry, so the OID travels as the number instead.
    EXPECT_EQ(deleted, (std::vector<Call>{{Event::BeforeFileDeleted, files[2], 0, {}},
                                          {Event::AfterFileDeleted, 0, int32_t(files[2]), {}}}));
}

TEST_F(TavoraDocNotifyScanTest, AFolderLeavingACachedTreeDeletesTheOfflineImagesOfAllItsFiles) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"a"_qs), 2);
    WriteJpegs(Folder(u"a/b"_qs), 3);
    WriteJpegs(Folder(u"c"_qs), 1);
    ASSERT_EQ(Scan(m_env.Home() + u"/shots"_qs, true), 10001u);
    const uint32_t a = FolderOid(Folder(u"a"_qs));
    ASSERT_NE(a, 0u);
    // No folder is listed as cached yet, so the announced deletion must leave the off-line images
    // alone.
    Send(13, 15, a);
    EXPECT_TRUE(m_offlineDeleted.empty());
    // The parent is listed, not the folder itself: being anywhere below a cached folder has to
    // count.
    m_document->m_OfflineFolders = {FolderOid(m_env.Home() + u"/shots"_qs)};
    Send(13, 15, a);
    std::sort(m_offlineDeleted.begin(), m_offlineDeleted.end());
    // Code 15 comes before the deletion, so the files can still be listed. Two from a and three
    // from a/b make five; the one in c is outside the folder and must not appear.
    EXPECT_EQ(m_offlineDeleted, FilesOf(a, true));
    EXPECT_EQ(m_offlineDeleted.size(), 5u);
}

// One ordinary entry over files of two folders, each change outside and inside a bracket
// of the actions 13 and 14: the same entry once the bracket ends.
TEST_F(TavoraDocNotifyScanTest, ResultSetsFollowRemovalsRenamesAndMoves) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"one"_qs), 2);
    WriteJpegs(Folder(u"two"_qs), 2);
    ASSERT_EQ(Scan(m_env.Home() + u"/shots"_qs, true), 10001u);
    const uint32_t one = FolderOid(Folder(u"one"_qs));
    const uint32_t two = FolderOid(Folder(u"two"_qs));
    enum class Step { FolderRemoved, FolderRenamed, FileRemoved, FileRenamed, MovedAlone, MovedOver };
    const struct {
        Step step;
        const char* name;
    } cases[] = {
        {Step::FolderRemoved, "folder removed"}, {Step::FolderRenamed, "folder renamed"},
        {Step::FileRemoved, "file removed"},     {Step::FileRenamed, "file renamed"},
        {Step::MovedAlone, "moved, nothing replaced"}, {Step::MovedOver, "moved over another"},
    };
    int round = 0;
    for (const auto& c : cases) {
        for (bool bracket : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (bracket ? " in a bracket" : ""));
            ++round;
            const QString onePath = Folder(u"one"_qs);
            // Read anew in each round. The sent removals and moves leave the database as it was,
            // so both folders still hold two files each.
            const std::vector<uint32_t> inOne = FilesOf(one);
            const std::vector<uint32_t> inTwo = FilesOf(two);
            CTQResultSet set;
            set.Properties().Entries = {Item(inOne[0], 1), Item(inOne[1], 2), Item(inTwo[0], 3), Item(inTwo[1], 4)};
            // The first item refers to a file of each folder, so a removal has to be followed into
            // the matches too. When inOne[1] goes, both its own item and this match must
            // disappear.
            set.Properties().Entries[0].Matches = {{inTwo[1], two, 90.0}, {inOne[1], one, 80.0}};
            SResultEntry* entry = m_document->AddResultEntry(u"found"_qs, set, CTQSelector());
            ASSERT_NE(entry, nullptr);
            // The id is kept because the entry is fetched again after the change; the pointer is
            // not relied on across it.
            const int32_t id = entry->Id;
            if (bracket)
                m_document->DispatchAction(13, nullptr);
            std::set<uint32_t> expected = {inOne[0], inOne[1], inTwo[0], inTwo[1]};
            uint32_t replaced = inTwo[0];
            uint32_t nothing = 0;
            switch (c.step) {
            case Step::FolderRemoved:
                // All of the first folder's items go, and the matches of the first item go with
                // it, which leaves the two files of the second folder.
                Send(13, 16, one);
                expected = {inTwo[0], inTwo[1]};
                break;
            case Step::FolderRenamed: {
                // The round number makes the name unique. The folder is renamed on disk and in the
                // database, then back in both, so the next round finds it at the old path while
                // its items have still been through a rename.
                const QString renamed = Folder(u"one-%1"_qs.arg(round));
                ASSERT_TRUE(QDir().rename(onePath, renamed));
                ASSERT_EQ(m_document->m_WinEngine.RenameFolder(one, CTQURI(renamed, true)), 10001u);
                ASSERT_TRUE(QDir().rename(renamed, onePath));
                ASSERT_EQ(m_document->m_WinEngine.RenameFolder(one, CTQURI(onePath, true)), 10001u);
                break;
            }
            case Step::FileRemoved:
                Send(13, 22, inOne[1]);
                expected.erase(inOne[1]);
                break;
            case Step::FileRenamed:
                // This name is not changed back; the round number keeps the second rename from
                // meeting the first, as renamed7.jpg and renamed8.jpg.
                ASSERT_EQ(m_document->m_WinEngine.RenameFile(inTwo[1], u"renamed%1.jpg"_qs.arg(round)), 10001u);
                break;
            case Step::MovedAlone:
                // Data that points to 0 and no data at all both mean that nothing was replaced, so
                // no item may be lost in either case.
                Send(13, 25, inOne[0], {}, &nothing);
                Send(13, 25, inOne[0]);
                break;
            case Step::MovedOver:
                // The data names the file that was overwritten. That one leaves the set, while the
                // moved file keeps its item.
                Send(13, 25, inOne[0], {}, &replaced);
                expected.erase(inTwo[0]);
                break;
            }
            if (bracket)
                m_document->DispatchAction(14, nullptr);
            // Outside a bracket the entry is already up to date here; inside one the check comes
            // after action 14, and both must give the same result.
            entry = m_document->FindResultEntry(id);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(Referenced(*entry), expected);
            for (const STQResultSetEntry& item : entry->ResultSet.Properties().Entries) {
                // Items touched by a rename must have been read again and lost their mark. The
                // others must still carry it, which shows that a change does not reload the whole
                // set. A move does not count as a reason to re-read here.
                const bool reread = (c.step == Step::FolderRenamed && item.Original.FolderOid == one) ||
                                    (c.step == Step::FileRenamed && item.Original.Oid == inTwo[1]);
                EXPECT_EQ(item.File.Properties().Name == u"marked"_qs, !reread) << item.Original.Oid;
                if (c.step == Step::FileRenamed && item.Original.Oid == inTwo[1]) {
                    EXPECT_TRUE(item.Original.URI.AsString().endsWith(u"renamed%1.jpg"_qs.arg(round)));
                }
            }
            m_document->CloseResultWindow(id, true);
        }
    }
}

// While a bulk change runs the removals wait for the end of it, unless the entries are
// read before: then they are brought up to date first.
TEST_F(TavoraDocNotifyScanTest, RemovalsOfABulkChangeShowWheneverTheEntriesAreRead) {
    ASSERT_NE(OpenDocument(), nullptr);
    WriteJpegs(Folder(u"one"_qs), 3);
    ASSERT_EQ(Scan(Folder(u"one"_qs)), 10001u);
    const std::vector<uint32_t> files = FilesOf(FolderOid(Folder(u"one"_qs)));
    CTQResultSet set;
    set.Properties().Entries = {Item(files[0], 1), Item(files[1], 2), Item(files[2], 3)};
    const int32_t id = m_document->AddResultEntry(u"found"_qs, set, CTQSelector())->Id;
    // Stays in force until the test returns, so both reads below happen while the bulk change is
    // still running.
    CTavoraDoc::UpdateBracket bracket(*m_document);
    Send(13, 22, files[0]);
    // Reading through the document must apply the first removal at once.
    EXPECT_EQ(Referenced(*m_document->FindResultEntry(id)), (std::set<uint32_t>{files[1], files[2]}));
    Send(13, 22, files[1]);
    // The history is a second way to the same entry and must apply waiting removals too: three
    // items less two leave one.
    EXPECT_EQ(m_document->GetResultHistory()->GetEntry(id)->ResultSet.Properties().Entries.size(), 1u);
}

TEST_F(TavoraDocNotifyScanTest, AChangedTemplateReloadsIntoEntriesWithoutAWindow) {
    ASSERT_NE(OpenDocument(), nullptr);
    CTQSelector stored;
    stored.Properties().Name = u"Big ones"_qs;
    ASSERT_EQ(m_document->m_WinEngine.AddSelectionTemplate(stored), 10001u);
    // Copied after the template was added, so the copy has the same OID under a different name.
    // The reload then shows as the name going from "before" back to "Big ones".
    CTQSelector old = stored;
    old.Properties().Name = u"before"_qs;
    const int32_t first = m_document->AddResultEntry(u"a"_qs, CTQResultSet(), old)->Id;
    // An entry whose selector has nothing to do with the template must stay as it is.
    const int32_t other = m_document->AddResultEntry(u"b"_qs, CTQResultSet(), CTQSelector())->Id;
    Send(13, 36, stored.Oid());
    EXPECT_TRUE(m_document->FindResultEntry(first)->IsOutdated());
    EXPECT_EQ(m_document->FindResultEntry(first)->Selector.Properties().Name, u"Big ones"_qs);
    EXPECT_FALSE(m_document->FindResultEntry(other)->IsOutdated());
    EXPECT_TRUE(m_boxes.empty());

    // A template that cannot be read stops the walk with the engine's text.
    ASSERT_EQ(m_document->m_WinEngine.RemoveSelectionTemplate(stored.Oid()), 10001u);
    // Two further entries use the removed template, so a walk that went on after the failure would
    // show more than one message.
    const int32_t second = m_document->AddResultEntry(u"c"_qs, CTQResultSet(), old)->Id;
    const int32_t third = m_document->AddResultEntry(u"d"_qs, CTQResultSet(), old)->Id;
    Send(13, 36, stored.Oid());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(m_boxes[0].style, uint32_t(MB_ICONERROR));
    // The first entry was outdated already, so only the two new ones can show that a failed reload
    // marks nothing.
    EXPECT_FALSE(m_document->FindResultEntry(second)->IsOutdated());
    EXPECT_FALSE(m_document->FindResultEntry(third)->IsOutdated());
}

TEST_F(TavoraDocNotifyScanTest, PersistentEntriesWithoutAWindowGoWhenTheSelectionsChange) {
    ASSERT_NE(OpenDocument(), nullptr);
    CResultHistory& history = *m_document->GetResultHistory();
    CTQPersistantSelection selection;
    selection.Properties().Name = u"kept"_qs;
    ASSERT_EQ(m_document->m_WinEngine.AddPersSel(selection), 10001u);
    const int32_t ordinary = m_document->AddResultEntry(u"a"_qs, CTQResultSet(), CTQSelector())->Id;
    // The same selection is added twice to make two entries. With the ordinary one there are
    // three, and code 41 has to leave just the ordinary one.
    history.AddPersistentSelection(selection, nullptr);
    history.AddPersistentSelection(selection, nullptr);
    Send(13, 41, 0);
    EXPECT_EQ(history.Entries().size(), 1u);
    EXPECT_NE(history.GetEntry(ordinary), nullptr);
    const int32_t persistent = history.AddPersistentSelection(selection, nullptr);
    // Code 42 names the selection by its OID, where 41 was sent with 0; the entry has to go in
    // this case as well.
    Send(13, 42, selection.Oid());
    EXPECT_EQ(history.GetEntry(persistent), nullptr);
}

class TavoraDocLoadingTest : public TavoraDocNotifyFixture {
protected:
    // Stands where the left view will: hands every notification to the document and notes
    // the status text and progress it left.
    struct SLoadSpy : QObject {
        SLoadSpy(CTavoraDoc& document, CMainFrame& frame) : document(document), frame(frame) {}
        // A notification arrives as a window message whose LParam points to the record. Everything
        // else goes on to QObject, so normal event handling is kept.
        bool event(QEvent* e) override {
            if (e->type() != KSWindowMessageEvent::EventType())
                return QObject::event(e);
            auto* message = static_cast<KSWindowMessageEvent*>(e);
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            // The document's answer is passed back as the reply, so the engine sees what it would
            // see without the spy. This has to happen before the noting below, which records the
            // status and progress that the document left.
            message->SetReply(document.HandleEngineNotification(*record, nullptr));
            if (record->Code >= 89 && record->Code <= 93)
                seen.push_back({record->Code, frame.GetStatusText(), frame.GetProgressBar().value()});
            return true;
        }
        struct SSeen {
            uint32_t code;
            QString status;
            int progress;
        };
        CTavoraDoc& document;
        CMainFrame& frame;
        std::vector<SSeen> seen;
    };

    TavoraDocLoadingTest() {
        // The document is created through a template of its own, so that the spy is in place
        // before the database is opened and no loading phase is missed.
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Spied"_qs,
            [this] {
                auto document = std::make_unique<CTavoraDoc>();
                // The spy refers to the document, and m_spied points to it without owning it; the
                // template receives the ownership with the return.
                m_spy = std::make_unique<SLoadSpy>(*document, *m_frame);
                document->m_WinEngine.SetNotifyCallbackWindow(m_spy.get(), 0);
                m_spied = document.get();
                return document;
            },
            [] { return std::make_unique<TQChildFrame>(); },
            []() -> std::unique_ptr<TQView> { return std::make_unique<StandInDatabaseView>(); });
        made->SetMdiArea(m_frame->GetMdiArea());
        m_spiedTemplate = made.get();
        m_app->AddDocTemplate(std::move(made));
    }
    ~TavoraDocLoadingTest() override {
        // Documents are closed here in the body, while m_spy still exists, because the engine was
        // given a plain pointer to it. Members are destroyed only after the body has run.
        for (const QPointer<TQDocument>& document : m_spiedTemplate->GetDocuments())
            if (document && !document->IsClosed())
                document->OnCloseDocument();
        DeleteLater();
    }

    TQMultiDocTemplate* m_spiedTemplate = nullptr;
    std::unique_ptr<SLoadSpy> m_spy;
    CTavoraDoc* m_spied = nullptr;
};

TEST_F(TavoraDocLoadingTest, AnOpenShowsEachLoadingPhaseAndLeavesNoLockBehind) {
    const QString path = Database();
    MakeDatabase(path);
    ASSERT_NE(m_spiedTemplate->OpenDocumentFile(path, true), nullptr);
    std::vector<uint32_t> codes;
    for (const auto& seen : m_spy->seen)
        codes.push_back(seen.code);
    ASSERT_GE(codes.size(), 4u);
    std::vector<QString> started;
    for (const auto& seen : m_spy->seen)
        if (seen.code >= 89 && seen.code <= 91) {
            // The three starts must come in order, each with its own text and with the bar back at
            // 0.
            started.push_back(seen.status);
            EXPECT_EQ(seen.progress, 0);
        }
    EXPECT_EQ(started, (std::vector<QString>{LoadTavora4String(360), LoadTavora4String(361), LoadTavora4String(362)}));
    EXPECT_EQ(m_spy->seen.back().code, 93u);
    EXPECT_EQ(m_spy->seen.back().progress, 100);
    EXPECT_EQ(m_spy->seen.back().status, LoadTavora4String(363));
    // One more than the three starts seen above, so ends and starts do not pair off one to one.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 93u), 4);
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocLoadingTest, AnOpenThatThrowsInsideALoadingPhaseLeavesNoLockBehind) {
    const QString path = Database();
    MakeDatabase(path, u"pw"_qs);
    // The password makes the open call this function, which gives a point inside the open from
    // which to throw. A phase is started and brought to 40, and no 93 follows, so whatever the
    // start took must be given back by the failing open itself.
    CTavoraDoc::Services().AskPassword = [this](const QString&, QString&) -> bool {
        STQEngineNotification record;
        record.Code = 89;
        // Called on the document directly, past the engine and the spy. The template's factory has
        // set m_spied by the time a password is asked for.
        m_spied->HandleEngineNotification(record, nullptr);
        record.Code = 92;
        record.Value1 = 40;
        m_spied->HandleEngineNotification(record, nullptr);
        throw std::runtime_error("password dialog");
    };
    // The exception must end inside the open and turn into a null result.
    EXPECT_EQ(m_spiedTemplate->OpenDocumentFile(path, true), nullptr);
    DeleteLater();
    EXPECT_EQ(m_app->IdleLockCount(), 0);
    // Either state will do, so long as the bar is not left standing at 40.
    EXPECT_TRUE(m_frame->GetProgressBar().isHidden() || m_frame->GetProgressBar().value() == 0);
}

} // namespace
