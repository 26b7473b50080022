#include "SelectionRunFixture.h"

#include "SelFolders.h"
#include "SelCategories.h"
#include "TQMemFile.h"
#include "res/Tavora4Strings.h"

namespace {

class TavoraDocSelectionRunTest : public SelectionRunFixture {};

TEST_F(TavoraDocSelectionRunTest, TheCopiesOfTheSelectedImageOpenInOneResultWindow) {
    MakePhotos();
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    const uint32_t wide = FileId(u"wide.jpg"_qs);
    ASSERT_NE(same, 0u);
    ASSERT_NE(wide, 0u);
    const int32_t locks = IdleLocks();
    m_view->selected = {same};
    TakeHints();
    Command(34218);
    ASSERT_EQ(m_windows.size(), 1u);
    ASSERT_TRUE(m_windows[0]);
    EXPECT_EQ(m_windows[0]->title, u"Results for Interactive Selection [1]"_qs);
    const SResultEntry* entry = m_document->FindResultEntry(m_windows[0]->EntryId());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->ResultSet.Properties().Entries.size(), 1u);
    EXPECT_EQ(entry->ResultSet.Properties().Entries.front().Original.Oid, same);
    EXPECT_EQ(Matches(entry->ResultSet),
              (std::vector<uint32_t>{FileId(u"same-2.jpg"_qs), FileId(u"same-3.jpg"_qs)}));
    const std::vector<intptr_t> hints = TakeHints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), 5), hints.end());
    EXPECT_NE(std::find(hints.begin(), hints.end(), 7), hints.end());
    ASSERT_FALSE(m_coaches.empty());
    EXPECT_EQ(m_coaches.back(), LoadTavora4String(12963));
    EXPECT_TRUE(m_boxes.empty());
    // The running dialog came and went with the run.
    EXPECT_TRUE(m_dialog.contains(u"made"_qs));
    EXPECT_EQ(m_dialog.last(), u"destroyed"_qs);
    EXPECT_EQ(IdleLocks(), locks);

    ActivateDatabaseWindow();
    m_view->selected = {wide};
    Command(34219);
    ASSERT_EQ(m_windows.size(), 2u);
    ASSERT_TRUE(m_windows[1]);
    entry = m_document->FindResultEntry(m_windows[1]->EntryId());
    ASSERT_NE(entry, nullptr);
    std::vector<uint32_t> resized = {FileId(u"wide-half.jpg"_qs), FileId(u"wide-three-quarters.jpg"_qs)};
    std::sort(resized.begin(), resized.end());
    EXPECT_EQ(Matches(entry->ResultSet), resized);
    EXPECT_EQ(IdleLocks(), locks);
}

TEST_F(TavoraDocSelectionRunTest, TheSearchesOfTheSelectedImagesWaitForASelection) {
    m_view->selected.clear();
    for (uint32_t id = 34218; id <= 34221; ++id)
        EXPECT_FALSE(Update(id).first) << id;
    m_view->selected = {1};
    for (uint32_t id = 34218; id <= 34221; ++id)
        EXPECT_TRUE(Update(id).first) << id;
    // Tool bars update after every event: the rule never collects the files.
    EXPECT_EQ(m_view->treeCollections + m_view->viewCollections, 0);
}

TEST_F(TavoraDocSelectionRunTest, AFileFormatSearchWithoutSelectionRunsOnNoOriginals) {
    MakePhotos();
    m_view->selected.clear();
    m_builderAnswer = 10001;
    Command(34214);
    // The format search asks for its formats: the builder had it, with no reference name.
    ASSERT_EQ(m_builderNames.size(), 1u);
    EXPECT_TRUE(m_builderNames.front().isEmpty());
    EXPECT_TRUE(m_matchStartAsked.empty());
    EXPECT_TRUE(m_dialog.contains(u"made"_qs));
}

TEST_F(TavoraDocSelectionRunTest, ExternalFilesAreMatchedByTheirAddress) {
    MakePhotos();
    const QString outside = m_env.Home() + u"/outside.jpg"_qs;
    ASSERT_TRUE(QFile::copy(Path(u"wide.jpg"_qs), outside));
    CTavoraDoc::Services().RunExternalMatch = [&](CTavoraDoc&, SExternalMatchChoice& choice) {
        choice.Originals = {{0, 0, CTQURI(outside, false)}};
        choice.Flags = 2;
        choice.Selector = CTavoraDoc::BuildSearchSelector(34221);
        return true;
    };
    m_builderAnswer = 10000;
    EXPECT_TRUE(Update(32961).first);
    Command(32961);
    // The similarity search asks for its weights first, shown the outside file.
    ASSERT_EQ(m_builderNames.size(), 1u);
    EXPECT_EQ(m_builderNames.front(), QStringList{outside});
    EXPECT_EQ(IdleLocks(), 0);
}

TEST_F(TavoraDocSelectionRunTest, TheBuilderGetsTheFirstOriginalsPathAsItsReference) {
    MakePhotos();
    m_view->selected = {FileId(u"wide.jpg"_qs), FileId(u"same-1.jpg"_qs)};
    m_builderAnswer = 10000;
    Command(34221);
    ASSERT_EQ(m_builderNames.size(), 1u);
    EXPECT_EQ(m_builderNames.front(), QStringList{Path(u"wide.jpg"_qs)});
    EXPECT_TRUE(m_windows.empty());
}

TEST_F(TavoraDocSelectionRunTest, BitTenReachesTheRunDialogOnlyWithASelector) {
    const CTQSelector selector = CTavoraDoc::BuildSearchSelector(34218);
    m_document->HandleSelection({}, 0x401, 0, nullptr);
    m_document->HandleSelection({}, 0x401, 0, &selector);
    ASSERT_EQ(m_matchStartAsked.size(), 2u);
    EXPECT_FALSE(m_matchStartAsked[0].Flag400);
    EXPECT_TRUE(m_matchStartAsked[1].Flag400);
    EXPECT_FALSE(m_matchStartAsked[1].HasOriginals);
}

template <class Record> CTQSelector WithRecord(int32_t mode) {
    CTQSelector selector = CTavoraDoc::BuildSearchSelector(34217);
    selector.Clear();
    CTQMemFile stream(false, 4096, 4096);
    Record record;
    record.Reset();
    record.Active = true;
    record.Mode = mode;
    record.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(Record::Key), stream);
    return selector;
}

TEST_F(TavoraDocSelectionRunTest, EachOutcomeOfARunIsShownOnceAndTheIdleLockIsGivenBack) {
    MakePhotos();
    const uint32_t own = FileId(u"own-3.jpg"_qs);
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    const uint32_t folder = [&] {
        uint32_t oid = 0;
        Engine().GetFileFolder(same, oid);
        return oid;
    }();
    const CTQSelector crc = CTavoraDoc::BuildSearchSelector(34218);
    CTQSelector stored = crc;
    stored.Properties().Name = u"Copies"_qs;
    ASSERT_EQ(Engine().AddSelectionTemplate(stored), TQErr::Ok);
    const uint32_t firstTemplate = stored.Oid();
    const CTQSelector interactive = CTavoraDoc::BuildSearchSelector(34214);
    const CTQSelector byFolder = WithRecord<SSelFolders>(0);
    const CTQSelector byCategory = WithRecord<SSelCategories>(2);
    // An original the catalog does not hold fails the run.
    const QString errorText = CTQWinEngine::GetErrorMessage(10020);
    const auto of = [&](uint32_t file) { return std::vector<STQFileDescriptor>{{file, folder, CTQURI()}}; };
    struct Case {
        const char* name;
        std::vector<STQFileDescriptor> originals;
        uint32_t flags;
        uint32_t templateOid;
        const CTQSelector* selector;
        std::optional<SMatchStartChoice> dialog;
        bool cancel;
        std::vector<SShownBox> boxes;
        size_t windows;
        size_t builderRuns;
    };
    const std::vector<Case> cases = {
        {"an empty result", of(own), 2, 0, &crc, {}, false,
         {{LoadTavora4String(11050), MB_ICONWARNING, 11050}}, 0, 0},
        {"no active folder", of(same), 2, 0, &byFolder, {}, false,
         {{LoadTavora4String(11053), MB_ICONINFORMATION, 11053}}, 0, 0},
        {"no active category", of(same), 2, 0, &byCategory, {}, false,
         {{LoadTavora4String(11054), MB_ICONINFORMATION, 11054}}, 0, 0},
        {"cancel in the running dialog", of(same), 2, 0, &crc, {}, true, {}, 0, 0},
        {"an engine error", of(4000000), 2, 0, &crc, {}, false, {{errorText, MB_ICONERROR, 19}}, 0, 0},
        {"the run dialog's Run", of(same), 1, 0, nullptr, SMatchStartChoice{false, false, false, firstTemplate, false},
         false, {}, 1, 0},
        {"the run dialog's Edit", of(same), 1, 0, nullptr, SMatchStartChoice{false, false, true, firstTemplate, false},
         false, {}, 1, 1},
        {"the run dialog's new interactive entry", of(same), 3, 0, &crc,
         SMatchStartChoice{false, false, true, 0, true}, false, {}, 1, 1},
        {"the run dialog's Cancel", of(same), 1, 0, nullptr, {}, false, {}, 0, 0},
        {"an interactive selector in Run mode", {}, 2, 0, &interactive, {}, false, {}, 1, 1},
        {"a template that fails to load", of(same), 2, 987654, nullptr, {}, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t locks = IdleLocks();
        m_boxes.clear();
        m_windows.clear();
        m_builderNames.clear();
        m_matchStart = c.dialog;
        SFakeRunSelFeedback::cancelled = c.cancel;
        m_document->m_pRunSelFeedback.reset();
        m_view->selectedFolder = c.selector == &byFolder ? 0 : folder;
        m_view->selectedCategory = 0;
        m_document->HandleSelection(c.originals, c.flags, c.templateOid, c.selector);
        EXPECT_EQ(m_boxes, c.boxes);
        EXPECT_EQ(m_windows.size(), c.windows);
        EXPECT_EQ(m_builderNames.size(), c.builderRuns);
        EXPECT_FALSE(m_document->IsSelectionRunning());
        EXPECT_EQ(IdleLocks(), locks);
        ActivateDatabaseWindow();
    }
}

TEST_F(TavoraDocSelectionRunTest, AnOriginalWithoutFolderIsLeftOutAndTheRunGoesOn) {
    MakePhotos();
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    SSelectionRequest request;
    request.Files = {4000000, same};
    request.Flags = 2;
    request.Selector = CTavoraDoc::BuildSearchSelector(34218);
    m_document->HandleSelectionForFiles(request);
    EXPECT_EQ(m_env.CountInLog(u"No folder for the original 4000000"_qs), 1);
    ASSERT_EQ(m_windows.size(), 1u);
    const SResultEntry* entry = m_document->FindResultEntry(m_windows[0]->EntryId());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ResultSet.Properties().Entries.size(), 1u);
}

TEST_F(TavoraDocSelectionRunTest, TheSelectedFilesComeFromTheActiveChildWindow) {
    m_view->selected = {7, 8};
    std::vector<uint32_t> files;
    EXPECT_TRUE(m_document->GetSelectedFiles(files, false, true));
    EXPECT_EQ(files, (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(m_view->treeCollections, 1);
    EXPECT_TRUE(m_view->lastCurrentOnly);
    // Thumbnails preferred: the right view's.
    EXPECT_TRUE(m_document->GetSelectedFiles(files, true, false));
    EXPECT_EQ(m_view->viewCollections, 1);
    // A result window on top gives the files of its pane.
    CTQResultSet set;
    set.Properties().Entries.emplace_back();
    auto* window = dynamic_cast<FakeResultWindow*>(m_document->OpenResultWindow(set, CTQSelector()));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(m_document->GetSelectedFiles(files, false, true));
    EXPECT_FALSE(m_document->AnyFileSelected(false, true));
    window->selected = {9};
    EXPECT_TRUE(m_document->GetSelectedFiles(files, false, true));
    EXPECT_EQ(files, std::vector<uint32_t>{9});
    EXPECT_TRUE(m_document->AnyFileSelected(false, true));
}

} // namespace
