/*
 * Checks how the document runs searches again, both for entries of the result history and for
 * persistent selections stored in the catalog. Tests build result sets that hold little more than
 * originals, open or store them with a search selector, and then show or rerun them. The outcome
 * is read from the fake windows, the view hints, the message boxes, the log and the selection as
 * the engine returns it. MakePhotos comes first in each test, before FileId is asked for a photo.
 * Several tests end on an idle lock count of 0, so that failed and cancelled paths are also seen
 * to release their locks.
 */
#include "SelectionRunFixture.h"

#include "FakeVolumeProvider.h"
#include "TQCatalog.h"
#include <sqlite3.h>
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "res/Tavora4Strings.h"

namespace {

class TavoraDocRerunTest : public SelectionRunFixture {
protected:
    // Fills in only the two OIDs; the other fields keep their defaults, so a rerun has to find the
    // file through the database.
    STQFileDescriptor Original(uint32_t file) {
        STQFileDescriptor original;
        original.Oid = file;
        Engine().GetFileFolder(file, original.FolderOid);
        return original;
    }
    // A result set whose entries have these originals and nothing else.
    CTQResultSet WithOriginals(const std::vector<STQFileDescriptor>& originals) {
        CTQResultSet set;
        uint32_t number = 0;
        for (const STQFileDescriptor& original : originals) {
            STQResultSetEntry entry;
            entry.Number = ++number;
            entry.Original = original;
            set.Properties().Entries.push_back(entry);
        }
        return set;
    }
    // A stored persistent selection of the search (the CRC search unless told) over the
    // originals, out of date.
    uint32_t AddPersistent(const std::vector<STQFileDescriptor>& originals, uint32_t selectorOid = 0,
                           uint32_t search = 34218) {
        // The OID is read after AddPersSel, since the selection is built without one. The dirty
        // mark is what makes the first showing run the search.
        CTQPersistantSelection selection;
        selection.Properties().Name = u"Kept"_qs;
        selection.Properties().Selector = CTavoraDoc::BuildSearchSelector(search);
        selection.Properties().SelectorOid = selectorOid;
        selection.Properties().ResultSet = WithOriginals(originals);
        selection.SetDirty(true);
        EXPECT_EQ(Engine().AddPersSel(selection), TQErr::Ok);
        return selection.Oid();
    }
    // Reads the selection through the engine by its OID, so that checks see what the rerun stored
    // and not the object the test built.
    CTQPersistantSelection Stored(uint32_t oid) {
        CTQPersistantSelection selection(oid);
        EXPECT_EQ(Engine().GetPersSel(selection), TQErr::Ok);
        return selection;
    }
    static std::vector<uint32_t> OriginalsOf(const CTQPersistantSelection& selection) {
        std::vector<uint32_t> oids;
        for (const STQResultSetEntry& entry : selection.Properties().ResultSet.Properties().Entries)
            oids.push_back(entry.Original.Oid);
        return oids;
    }
    // Counts the "made" notes of the run dialog, one for each run that was started.
    int Runs() const { return int(m_dialog.count(u"made"_qs)); }
};

TEST_F(TavoraDocRerunTest, AnOpenEntryIsOnlyRaisedAndAClosedOutdatedOneRunsOnceOnOpening) {
    MakePhotos();
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    auto* window = dynamic_cast<FakeResultWindow*>(
        m_document->OpenResultWindow(WithOriginals({Original(same)}), CTavoraDoc::BuildSearchSelector(34218)));
    ASSERT_NE(window, nullptr);
    const int32_t id = window->EntryId();
    // Drops the hints that came from opening, so the next check sees only those of
    // ShowResultWindow.
    TakeHints();
    EXPECT_EQ(m_document->ShowResultWindow(id), window);
    EXPECT_EQ(window->raised, 2);
    EXPECT_EQ(TakeHints(), std::vector<intptr_t>{});
    EXPECT_EQ(m_windows.size(), 1u);

    // Closing with false leaves the entry in the history, which is why it can still be found,
    // marked and shown again under the same id.
    m_document->CloseResultWindow(id, false);
    SResultEntry* entry = m_document->FindResultEntry(id);
    ASSERT_NE(entry, nullptr);
    entry->SetOutdated(true);
    auto* reopened = dynamic_cast<FakeResultWindow*>(m_document->ShowResultWindow(id));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->EntryId(), id);
    // Hint 7 comes with the run; raising the open window above sent no hint at all.
    EXPECT_EQ(TakeHints(), std::vector<intptr_t>{7});
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(reopened->refreshed, 1);
    EXPECT_FALSE(m_document->FindResultEntry(id)->IsOutdated());
    // The original itself is not among its matches: same-1.jpg gives only the other two copies.
    EXPECT_EQ(Matches(m_document->FindResultEntry(id)->ResultSet),
              (std::vector<uint32_t>{FileId(u"same-2.jpg"_qs), FileId(u"same-3.jpg"_qs)}));
    // The run cleared the outdated mark, so showing the entry once more must leave the count at 1.
    m_document->ShowResultWindow(id);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(TavoraDocRerunTest, APersistentSelectionGetsOneEntryThatEachShowingReuses) {
    MakePhotos();
    const uint32_t oid = AddPersistent({Original(FileId(u"same-1.jpg"_qs))});
    Stored(oid);
    auto* first = dynamic_cast<FakeResultWindow*>(m_document->ShowPersistentResultSet(oid));
    ASSERT_NE(first, nullptr);
    // Entries of persistent selections take ids above LastRunId, which keeps them apart from those
    // of ordinary runs.
    EXPECT_GT(first->EntryId(), SResultEntry::LastRunId);
    // Stored out of date: opening ran it.
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(m_document->ShowPersistentResultSet(oid), first);
    EXPECT_EQ(m_document->m_pResultHistory->Entries().size(), 1u);
    // No selection has this OID, so there is no window, and the lock check below covers this way
    // out too.
    EXPECT_EQ(m_document->ShowPersistentResultSet(oid + 1000), nullptr);
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocRerunTest, AFailingRerunClosesTheWindowAndKeepsTheEntry) {
    MakePhotos();
    STQFileDescriptor gone = Original(FileId(u"same-1.jpg"_qs));
    // No file has this OID, so the search fails while it runs, although the window opened without
    // trouble.
    gone.Oid = 4000000;
    auto* window = dynamic_cast<FakeResultWindow*>(
        m_document->OpenResultWindow(WithOriginals({gone}), CTavoraDoc::BuildSearchSelector(34218)));
    ASSERT_NE(window, nullptr);
    // Taken before the rerun, because the rerun closes the window and the pointer must not be used
    // after it.
    const int32_t id = window->EntryId();
    // Only the boxes of the rerun may count in the comparison below.
    m_boxes.clear();
    m_document->RerunResultWindow(window, 2);
    EXPECT_EQ(m_boxes, (std::vector<SShownBox>{{CTQWinEngine::GetErrorMessage(10020), MB_ICONERROR, 19}}));
    const SResultEntry* entry = m_document->FindResultEntry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->HasWindow());
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocRerunTest, AnEditedSelectorIsStoredWithTheEntrysActiveFolderAndCategory) {
    MakePhotos();
    CTQSelector selector = CTavoraDoc::BuildSearchSelector(34218);
    // The edit below replaces the whole selector, so 11 and 12 can only be in the stored one if
    // the document carries them over from the entry.
    selector.Properties().ActiveFolder = 11;
    selector.Properties().ActiveCategory = 12;
    auto* window = dynamic_cast<FakeResultWindow*>(
        m_document->OpenResultWindow(WithOriginals({Original(FileId(u"wide.jpg"_qs))}), selector));
    ASSERT_NE(window, nullptr);
    m_builderEdit = [](CTQSelector& edited) {
        edited = CTavoraDoc::BuildSearchSelector(34219);
        edited.Properties().Name = u"edited"_qs;
    };
    // Mode 4 takes the rerun through the selector builder, which calls m_builderEdit; the failing
    // rerun above uses mode 2 and no edit.
    m_document->RerunResultWindow(window, 4);
    ASSERT_EQ(m_builderNames.size(), 1u);
    // The builder is given the originals as file paths, not as OIDs.
    EXPECT_EQ(m_builderNames.front(), QStringList{Path(u"wide.jpg"_qs)});
    const SResultEntry* entry = m_document->FindResultEntry(window->EntryId());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Selector.Properties().Name, u"edited"_qs);
    EXPECT_EQ(entry->Selector.Properties().ActiveFolder, 11u);
    EXPECT_EQ(entry->Selector.Properties().ActiveCategory, 12u);
    EXPECT_EQ(Matches(entry->ResultSet).size(), 2u);
}

TEST_F(TavoraDocRerunTest, AnEditThatNeedsOriginalsTheEntryNeverHadIsRefused) {
    MakePhotos();
    // The photo and the new search are those of the test before; there the entry began with search
    // 34218 and the edit went through. The set does hold an original, so the refusal rests on the
    // search the entry was opened with.
    const CTQSelector bySize = CTavoraDoc::BuildSearchSelector(34217);
    auto* window = dynamic_cast<FakeResultWindow*>(
        m_document->OpenResultWindow(WithOriginals({Original(FileId(u"wide.jpg"_qs))}), bySize));
    ASSERT_NE(window, nullptr);
    m_builderEdit = [](CTQSelector& edited) { edited = CTavoraDoc::BuildSearchSelector(34219); };
    m_boxes.clear();
    m_document->RerunResultWindow(window, 4);
    EXPECT_EQ(m_boxes, (std::vector<SShownBox>{{LoadTavora4String(11010), MB_ICONWARNING, 11010}}));
    // A refused edit must leave the entry's selector untouched and start no run.
    EXPECT_TRUE(m_document->FindResultEntry(window->EntryId())->Selector == bySize);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(TavoraDocRerunTest, ARerunDropsTheOriginalsWhoseFilesWereDeletedAndStoresTheResult) {
    MakePhotos();
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    const uint32_t wide = FileId(u"wide.jpg"_qs);
    // Two originals, of which one will be deleted: the rerun has to go on with same-1.jpg alone.
    const uint32_t some = AddPersistent({Original(same), Original(wide)});
    // A search that needs no originals runs when all of them went.
    const uint32_t all = AddPersistent({Original(wide)}, 0, 34217);
    // Removed on disk only. The database still knows the file, so the rerun itself has to notice
    // that it is gone.
    ASSERT_TRUE(QFile::remove(Path(u"wide.jpg"_qs)));
    m_document->RerunPersistentResultSet({some, all});
    EXPECT_EQ(Runs(), 2);
    const CTQPersistantSelection kept = Stored(some);
    EXPECT_EQ(OriginalsOf(kept), std::vector<uint32_t>{same});
    EXPECT_EQ(Matches(kept.Properties().ResultSet),
              (std::vector<uint32_t>{FileId(u"same-2.jpg"_qs), FileId(u"same-3.jpg"_qs)}));
    EXPECT_FALSE(kept.IsDirty());
    const CTQPersistantSelection none = Stored(all);
    const std::vector<uint32_t> left = OriginalsOf(none);
    // Counts the deleted file instead of expecting an empty list, because the new result may bring
    // originals of its own.
    EXPECT_EQ(std::count(left.begin(), left.end(), wide), 0);
    EXPECT_FALSE(none.Properties().ResultSet.IsEmpty());
    EXPECT_FALSE(none.IsDirty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocRerunTest, OriginalsOnAVolumeThatIsNotMountedStay) {
    std::vector<FakeVolumeProvider::Volume> volumes = FakeVolumeProvider::DiskAndCard();
    // Puts the card's mount point on the photo folder, so the photos are recorded as lying on the
    // card.
    volumes[1].mount.mountPoint = m_photos;
    // Room enough for the database's growth on both.
    for (FakeVolumeProvider::Volume& volume : volumes)
        volume.space = {uint64_t(1) << 40, uint64_t(1) << 41, 255, false};
    // Declared outside the block because the OIDs are needed after the card's provider has gone.
    uint32_t wide = 0;
    uint32_t same = 0;
    uint32_t oid = 0;
    {
        auto card = FakeVolumeProvider::Scoped(volumes);
        MakePhotos();
        wide = FileId(u"wide.jpg"_qs);
        same = FileId(u"same-1.jpg"_qs);
        // The duplicate search keeps each original for its copies.
        oid = AddPersistent({Original(same), Original(wide)}, 0, 34219);
    }
    ASSERT_NE(wide, 0u);
    // The card is gone; the folder now lies on the system disk, which holds another copy.
    auto unplugged = FakeVolumeProvider::Scoped({volumes[0]});
    // Without this, volumes remembered from the time the card was mounted could still answer.
    Engine().FileSys().ClearCache();
    // The file is now missing at its path, just as in the test before, where the original was
    // dropped. Here its volume is not mounted, so its absence proves nothing and the original has
    // to stay.
    ASSERT_TRUE(QFile::remove(Path(u"wide.jpg"_qs)));
    m_document->RerunPersistentResultSet({oid});
    EXPECT_EQ(OriginalsOf(Stored(oid)), (std::vector<uint32_t>{same, wide}));
}

TEST_F(TavoraDocRerunTest, ATemplateThatCannotBeLoadedLeavesTheStoredSelector) {
    MakePhotos();
    // No selector is stored under OID 987654, so loading the template fails and the rerun falls
    // back on the selector kept in the selection.
    const uint32_t oid = AddPersistent({Original(FileId(u"same-1.jpg"_qs))}, 987654);
    m_document->RerunPersistentResultSet({oid, oid + 1000});
    EXPECT_EQ(m_env.CountInLog(u"Failed to load selector for persistant result set!"_qs), 1);
    const CTQPersistantSelection stored = Stored(oid);
    // Two matches show that the fallback really ran the CRC search: same-1.jpg finds its two
    // copies.
    EXPECT_EQ(Matches(stored.Properties().ResultSet).size(), 2u);
    EXPECT_FALSE(stored.IsDirty());
    // The OID without a selection is logged and passed by.
    EXPECT_EQ(m_env.CountInLog(u"Failed to load persistent selection %1"_qs.arg(oid + 1000)), 1);
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocRerunTest, ACancelledRerunStopsTheWholeCommand) {
    MakePhotos();
    const uint32_t first = AddPersistent({Original(FileId(u"same-1.jpg"_qs))});
    const uint32_t second = AddPersistent({Original(FileId(u"same-1.jpg"_qs))});
    // Set before the command starts, so the first run already finds itself cancelled.
    SFakeRunSelFeedback::cancelled = true;
    m_document->RerunPersistentResultSet({first, second});
    // One run, not two: the second selection is never started. Both keep their dirty mark, so a
    // later showing or rerun still knows they are out of date.
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(Stored(first).IsDirty());
    EXPECT_TRUE(Stored(second).IsDirty());
    EXPECT_FALSE(m_document->IsSelectionRunning());
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

TEST_F(TavoraDocRerunTest, APersistentSelectionThatDoesNotParseIsLoggedAndPassedBy) {
    MakePhotos();
    const uint32_t oid = AddPersistent({Original(FileId(u"same-1.jpg"_qs))});
    // The stored record ends inside its selector.
    CTQMemFile damaged(false, 4096, 4096);
    damaged << uint16_t(16) << oid << uint16_t(16) << u"Kept"_qs << int32_t(0) << uint32_t(0) << uint32_t(0xFFFFFF);
    CTQEngine& core = Engine();
    // Written straight into the catalog's store, below AddPersSel, because a selection object
    // could not produce a record that is cut short.
    ASSERT_EQ(core.Catalog().Store(CTQCatalog::StorePersSel).Set(oid, damaged, true), SQLITE_OK);
    // The catalog keeps what it read: it reads the damaged record when the database opens.
    m_document->RefreshViews(true);
    EXPECT_EQ(m_document->ShowPersistentResultSet(oid), nullptr);
    m_document->RerunPersistentResultSet({oid});
    // One line from the showing and one from the rerun; each tries to load the selection for
    // itself.
    EXPECT_EQ(m_env.CountInLog(u"Failed to load persistent selection %1"_qs.arg(oid)), 2);
    EXPECT_TRUE(m_windows.empty());
    // The rerun must also clear its running state when it had nothing it could run.
    EXPECT_FALSE(m_document->IsSelectionRunning());
    EXPECT_EQ(m_app->IdleLockCount(), 0);
}

} // namespace
