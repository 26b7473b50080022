/*
 * Checks how the folder tree follows changes that reach it after, or even before, its first fill.
 * A test usually writes the new state to m_engine first and then tells the tree, either with
 * Notify and a numeric code, with a hint passed to OnDocumentUpdate, or with a message to the
 * tree's watch receiver. The outcome is read from the tree's items and from m_host, whose calls
 * list records what the tree asked of its surroundings. Since that list keeps growing, tests clear
 * it before the step they want to measure.
 */
#include "RepoTreeFixture.h"

#include "TQProfile.h"
#include "dbwindow/DBRepoTreeModel.h"
#include "document/TavoraRepoView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <map>

namespace {

using Item = CDBRepoTree::Item;

// A photos folder with the sub-folders b, d and f, sorted as the tree shows them.
class RepoTreeUpdateFixture : public RepoTreeFixture {
protected:
    // The base set-up has to run first because m_pictures and the engine come from it. The
    // sub-folders are created as f, b, d on purpose, so a tree that merely kept creation order
    // would fail the checks for b, d, f. Filled comes last so that the tree starts out holding all
    // four folders.
    void SetUp() override {
        RepoTreeFixture::SetUp();
        m_photos = AddFolder(m_pictures.Path(u"photos"));
        for (const char16_t* name : {u"f", u"b", u"d"})
            m_children.push_back(AddFolder(m_pictures.Path(u"photos/") + QString::fromUtf16(name), m_photos));
        Filled();
    }
    // Finds a sub-folder by the name its record has now, not the one it was created with. Once b
    // is renamed to zz, Child("b") gives 0, so a test that renames or moves a folder keeps the oid
    // in a local variable first.
    uint32_t Child(const QString& name) {
        for (uint32_t oid : m_children)
            if (Folder(oid).URI().LastName() == name)
                return oid;
        return 0;
    }
    QStringList PhotoChildren() { return Children(m_tree->FindFolderItem(m_photos)); }
    void PostChange(uint32_t folder) {
        // Posting only queues the message, with the folder's oid in its last argument. Sending the
        // receiver's posted events right after it delivers the report before this method returns,
        // so callers can check the timer at once.
        KSWindowMessageEvent::Post(m_tree->WatchReceiver(), CDBRepoTree::FolderChangeMessage(), 0,
                                   intptr_t(folder));
        QCoreApplication::sendPostedEvents(m_tree->WatchReceiver());
    }

    uint32_t m_photos = 0;
    // Oids in creation order f, b, d, which is not the order the tree shows.
    std::vector<uint32_t> m_children;
};

} // namespace

// Runs on the base fixture, because RepoTreeUpdateFixture already fills the tree in SetUp. The
// folder exists in the database while the codes arrive, and it appears after Filled, so the
// earlier null results come from the missing fill and not from a missing record.
TEST_F(RepoTreeFixture, FolderNotificationsBeforeTheFirstFillChangeNothing) {
    MakeTree();
    const uint32_t photos = AddFolder(m_pictures.Path(u"photos"));
    for (const bool driveNodes : {false, true}) {
        Settings().ShowDriveNodes = driveNodes ? 1 : 0;
        for (const int32_t code : {14, 15, 16, 17, 18, 19})
            Notify(code, photos);
        EXPECT_EQ(m_tree->FindFolderItem(photos), nullptr) << driveNodes;
    }
    Filled();
    EXPECT_NE(m_tree->FindFolderItem(photos), nullptr);
}

// The capital C must land between b and d, which needs a comparison without case: by character
// code, "C" (67) would come before "b" (98).
TEST_F(RepoTreeUpdateFixture, AddedFolderGoesToItsSortedPlaceOrUnderTheDatabaseUntilItsParentComes) {
    const uint32_t c = AddFolder(m_pictures.Path(u"photos/C"), m_photos);
    Notify(14, c);
    EXPECT_EQ(PhotoChildren(), QStringList({u"b"_qs, u"C"_qs, u"d"_qs, u"f"_qs}));

    // Both records exist before either notification, but the child is announced first. Its item
    // therefore waits directly under the root and is moved when the parent's own notification
    // arrives.
    const uint32_t album = AddFolder(m_pictures.Path(u"album"));
    const uint32_t inner = AddFolder(m_pictures.Path(u"album/inner"), album);
    Notify(14, inner);
    EXPECT_EQ(m_tree->FindFolderItem(inner)->Parent, m_tree->Model().Root());
    Notify(14, album);
    EXPECT_EQ(m_tree->FindFolderItem(inner)->Parent, m_tree->FindFolderItem(album));
}

// The steps walk through the fallbacks in turn: b goes and its next sibling d is selected; f is
// last, so the previous sibling d is; d is then the only child, so the parent photos is.
TEST_F(RepoTreeUpdateFixture, RemovingTheSelectedFolderSelectsNextPreviousParentOrDatabase) {
    Select(Child(u"b"_qs));
    Notify(16, Child(u"b"_qs));
    EXPECT_EQ(m_tree->GetSelectedFolder(), Child(u"d"_qs));
    Select(Child(u"f"_qs));
    Notify(16, Child(u"f"_qs));
    EXPECT_EQ(m_tree->GetSelectedFolder(), Child(u"d"_qs));
    Notify(16, Child(u"d"_qs));
    EXPECT_EQ(m_tree->GetSelectedFolder(), m_photos);
    // The fixture's own folder of pictures goes first, so photos is left without siblings.
    Notify(16, m_folder);
    // Removing a folder that is not selected must leave the selection where it is.
    EXPECT_EQ(m_tree->GetSelectedFolder(), m_photos);
    Notify(16, m_photos);
    SRepoNodeInfo info;
    EXPECT_TRUE(m_tree->GetSelectedItemInfo(info));
    EXPECT_EQ(info.Kind, 1);
    EXPECT_TRUE(m_tree->Model().Root()->Children.empty());
}

TEST_F(RepoTreeUpdateFixture, RemovingAHiddenFolderLeavesTheTreeWhole) {
    const uint32_t hidden = AddFolder(m_pictures.Path(u"photos/empty"), m_photos);
    // Giving b a file keeps that folder from counting as empty under the mask, while the folder
    // "empty" stays without an item. Codes 16 and 18 then name a folder the tree does not hold:
    // neither may disturb the count, and 18 may not insert it.
    CTQFolder withFile = Folder(Child(u"b"_qs));
    withFile.Files().push_back(1);
    ASSERT_EQ(m_engine.SetFolder(withFile), TQErr::Ok);
    m_tree->SetHideMask(CDBRepoTree::HideEmpty);
    Filled();
    ASSERT_EQ(m_tree->FindFolderItem(hidden), nullptr);
    const size_t before = m_tree->Model().FolderCount();
    Notify(16, hidden);
    Notify(18, hidden);
    EXPECT_EQ(m_tree->Model().FolderCount(), before);
    EXPECT_EQ(m_tree->FindFolderItem(hidden), nullptr);
}

TEST_F(RepoTreeUpdateFixture, RenameMovesTheOneItemAndMoveTakesTheBranchToItsNewParent) {
    const uint32_t b = Child(u"b"_qs);
    const uint32_t grandchild = AddFolder(m_pictures.Path(u"photos/b/x"), b);
    Filled();
    // The notification carries just the oid, so the changed record has to be in the engine before
    // Notify is called. After the rename the order b, d, f becomes d, f, zz.
    CTQFolder renamed = Folder(b);
    renamed.URI() = CTQURI(m_pictures.Path(u"photos/zz"), true);
    ASSERT_EQ(m_engine.SetFolder(renamed), TQErr::Ok);
    Notify(17, b);
    EXPECT_EQ(PhotoChildren(), QStringList({u"d"_qs, u"f"_qs, u"zz"_qs}));

    // The record is read again so that it keeps the new name, and only its parent changes. The
    // grandchild gets no notification of its own; it must come along because its item hangs below
    // the moved one.
    CTQFolder moved = Folder(b);
    moved.ParentFolder() = Child(u"d"_qs);
    ASSERT_EQ(m_engine.SetFolder(moved), TQErr::Ok);
    Notify(18, b);
    Item* item = m_tree->FindFolderItem(b);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent, m_tree->FindFolderItem(Child(u"d"_qs)));
    EXPECT_EQ(m_tree->FindFolderItem(grandchild)->Parent, item);
    EXPECT_EQ(PhotoChildren(), QStringList({u"d"_qs, u"f"_qs}));
}

TEST_F(RepoTreeUpdateFixture, ContentsChangeRenewsOnlyThatItem) {
    const uint32_t d = Child(u"d"_qs);
    Item* item = m_tree->FindFolderItem(d);
    Item* sibling = m_tree->FindFolderItem(Child(u"b"_qs));
    // Both items are resolved first, so the flag can show which of them the notification reset.
    // The same pointers are read afterwards, which relies on code 19 keeping the items instead of
    // building new ones.
    m_tree->ResolveItem(item);
    m_tree->ResolveItem(sibling);
    Notify(19, d);
    EXPECT_FALSE(item->Resolved);
    EXPECT_TRUE(sibling->Resolved);
    EXPECT_EQ(PhotoChildren(), QStringList({u"b"_qs, u"d"_qs, u"f"_qs}));
}

TEST_F(RepoTreeUpdateFixture, ScanEndShowsTheSelectedFolderOnceAndResumesTheWatch) {
    const uint32_t d = Child(u"d"_qs);
    Select(d);
    m_tree->OnDocumentUpdate(9, nullptr);
    EXPECT_FALSE(m_host.watch->running);
    // Selecting d and stopping the watch may have left entries, so the list is emptied to count
    // what the second hint alone causes.
    m_host.calls.clear();
    m_tree->OnDocumentUpdate(10, nullptr);
    EXPECT_EQ(m_host.Calls(u"ShowFolder"_qs), QStringList{u"ShowFolder %1 0"_qs.arg(d)});
    EXPECT_TRUE(m_host.watch->running);
}

TEST_F(RepoTreeUpdateFixture, FocusLoadsTheFolderKeysAndShowsTheFolderAndTabSwitchesPanes) {
    const uint32_t d = Child(u"d"_qs);
    Select(d);
    m_host.calls.clear();
    // The events are sent straight to the tree, so the test does not depend on the window system
    // granting real focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(m_tree.get(), &in);
    EXPECT_TRUE(m_host.calls.contains(u"SetAccelTable 6366"_qs));
    EXPECT_TRUE(m_host.calls.contains(u"ShowFolderInView %1"_qs.arg(d)));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(m_tree.get(), &out);
    EXPECT_TRUE(m_host.calls.contains(u"ClearAccelTable"_qs));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tree.get(), &tab);
    EXPECT_EQ(m_host.Calls(u"command"_qs), QStringList{u"command 32818"_qs});
}

TEST_F(RepoTreeUpdateFixture, ReportedChangeMarksTheFolderWhenTheDelayEndsAndTheIdleTickRescansIt) {
    const uint32_t d = Child(u"d"_qs);
    Select(d);
    ASSERT_EQ(m_host.watch->owner, m_tree->WatchReceiver());
    PostChange(d);
    EXPECT_TRUE(m_tree->IsChangeTimerActive());
    m_host.modified = {d};
    // The handler is called directly instead of waiting for the delay to run out. The host is told
    // beforehand that d is modified.
    m_tree->OnChangeTimer();
    const QString path = Folder(d).URI().WindowsPath();
    EXPECT_EQ(m_tree->FindFolderItem(d)->State, 11);
    EXPECT_EQ(m_host.Calls(u"action"_qs), QStringList{u"action 17 %1 %2"_qs.arg(d).arg(path)});

    struct SCase {
        int allow;
        int32_t autoRefresh;
        bool rescans;
    };
    // A rescan needs both settings: the permission set to 1 and the refresh mode at 4. The second
    // and third cases each break one of them.
    const SCase cases[] = {{1, 4, true}, {0, 4, false}, {1, 1, false}};
    for (const SCase& c : cases) {
        // Joins both settings into one number for the failure message: 14, 4 and 11 for the three
        // cases.
        SCOPED_TRACE(c.allow * 10 + c.autoRefresh);
        CTQProfile::WriteInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, c.allow);
        Settings().FolderAutoRefresh = c.autoRefresh;
        PostChange(d);
        m_tree->OnChangeTimer();
        // Without this, the rescan recorded by the first case would still be listed when the next
        // two expect none.
        m_host.calls.clear();
        m_tree->OnDocumentUpdate(1, nullptr);
        EXPECT_EQ(m_host.Calls(u"RescanFolder"_qs),
                  c.rescans ? QStringList{u"RescanFolder %1 0 1"_qs.arg(path)} : QStringList{});
    }
}

TEST_F(RepoTreeUpdateFixture, OnlyTheLastOfQuickReportsIsMarkedAndSuspensionIgnoresThem) {
    Select(m_photos);
    // Four reports arrive before the handler runs once: the three sub-folders, then photos. One
    // action results, and no sub-folder gets state 11.
    for (uint32_t oid : m_children)
        PostChange(oid);
    PostChange(m_photos);
    m_tree->OnChangeTimer();
    EXPECT_EQ(m_host.Calls(u"action"_qs).size(), 1);
    for (uint32_t oid : m_children)
        EXPECT_NE(m_tree->FindFolderItem(oid)->State, 11);

    struct SCase {
        intptr_t suspend, resume;
    };
    // These numbers are hints for OnDocumentUpdate, so 14 here is not the added-folder code that
    // other tests pass to Notify.
    for (const SCase& c : {SCase{9, 10}, SCase{13, 14}}) {
        SCOPED_TRACE(c.suspend);
        m_tree->OnDocumentUpdate(c.suspend, nullptr);
        PostChange(m_photos);
        EXPECT_FALSE(m_tree->IsChangeTimerActive());
        m_tree->OnDocumentUpdate(c.resume, nullptr);
        EXPECT_TRUE(m_host.watch->running);
        PostChange(m_photos);
        EXPECT_TRUE(m_tree->IsChangeTimerActive());
        // Finishes the delay begun by the last report, so the next pair does not start with a
        // timer still pending.
        m_tree->OnChangeTimer();
    }
}

TEST_F(RepoTreeUpdateFixture, NoReportArrivesAfterTheWatchStops) {
    Select(m_photos);
    // PostChange would deliver the message immediately. Here it must still be queued when the
    // watch stops, and sending the posted events afterwards shows that it no longer has an effect.
    KSWindowMessageEvent::Post(m_tree->WatchReceiver(), CDBRepoTree::FolderChangeMessage(), 0,
                               intptr_t(m_photos));
    m_tree->StopFolderWatch();
    QCoreApplication::sendPostedEvents(m_tree->WatchReceiver());
    EXPECT_FALSE(m_tree->IsChangeTimerActive());
}

TEST_F(RepoTreeUpdateFixture, SlideShowGoesToTheFolderOfItsFile) {
    CTQCatFile file(0, u"a.jpg"_qs, Child(u"d"_qs));
    const uint32_t oid = AddPicture(file, WriteJpeg(u"a.jpg"_qs, QSize(8, 8), qRgb(1, 2, 3)));
    // Only the last pair may lead to a jump: the first has a zero first argument, the second names
    // no file. The single expected entry covers all three.
    const std::pair<uintptr_t, intptr_t> cases[] = {{0, intptr_t(oid)}, {1, 0}, {1, intptr_t(oid)}};
    for (const auto& [wParam, lParam] : cases)
        KSWindowMessageEvent::Send(m_tree.get(), CDBRepoTree::SlideShowMessage(), wParam, lParam);
    EXPECT_EQ(m_host.Calls(u"GotoFolder"_qs),
              QStringList{u"GotoFolder %1 %2"_qs.arg(Child(u"d"_qs)).arg(oid)});
}

TEST_F(RepoTreeUpdateFixture, ThumbnailModeFramesFolderThumbnailsAndShowsThePlaceholderForDamagedOnes) {
    CTQCatFile file(0, u"t.jpg"_qs, m_folder);
    const uint32_t picture = AddPicture(file, WriteJpeg(u"t.jpg"_qs, QSize(40, 30), qRgb(0, 200, 0)));
    const uint32_t d = Child(u"d"_qs), f = Child(u"f"_qs), b = Child(u"b"_qs);
    // d and f share a real picture, while b points to an oid for which this test adds no file. f
    // is also listed as cached below, so each folder takes a different way to its image.
    const std::pair<uint32_t, uint32_t> thumbnails[] = {{d, picture}, {f, picture}, {b, 999999}};
    for (const auto& [folder, thumbnail] : thumbnails) {
        CTQFolder record = Folder(folder);
        record.Thumbnail() = thumbnail;
        ASSERT_EQ(m_engine.SetFolder(record), TQErr::Ok);
    }
    m_host.cached = {f};
    Settings().ShowFolderThumbnails = 1;
    Filled();
    ASSERT_TRUE(m_tree->IsThumbnailMode());
    // The item is resolved before its decoration is read, since the picture is looked up at that
    // step. Converting to an image allows single pixels to be compared.
    const auto image = [this](uint32_t folder) {
        Item* item = m_tree->FindFolderItem(folder);
        m_tree->ResolveItem(item);
        return m_tree->Model().IndexOf(item).data(Qt::DecorationRole).value<QPixmap>().toImage();
    };
    const QImage framed = image(d);
    ASSERT_FALSE(framed.isNull());
    // The frame colour is at (2, 2) but not at (1, 1), so the frame begins two pixels in. The
    // source picture has one plain colour, which makes the centre pixel comparable at any scaled
    // size.
    EXPECT_EQ(framed.pixelColor(2, 2), QColor(128, 32, 32));
    EXPECT_NE(framed.pixelColor(1, 1), QColor(128, 32, 32));
    EXPECT_EQ(framed.pixelColor(framed.width() / 2, framed.height() / 2), QColor(0, 200, 0));
    const QImage cached = image(f);
    // The cached image is blue at both points, so no frame is drawn over it.
    EXPECT_EQ(cached.pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(cached.pixelColor(2, 2), QColor(0, 0, 255));
    const QImage damaged = image(b);
    EXPECT_NE(damaged.pixelColor(2, 2), QColor(128, 32, 32));
    // photos has no thumbnail set here, so an equal image means b fell back to the ordinary
    // placeholder.
    EXPECT_EQ(damaged, image(m_photos));
}

TEST_F(RepoTreeUpdateFixture, ScanEndAsksStatesOnlyForTheItemsInView) {
    for (int i = 0; i < 300; ++i)
        AddFolder(m_pictures.Path(u"many/") + QString::number(i));
    Filled();
    // Reset after the fill, so that only questions caused by the scan's end are counted.
    m_host.diskQuestions = 0;
    m_tree->OnDocumentUpdate(10, nullptr);
    // The added one covers a partly visible last row. With a height of 200 and rows of 16 this
    // gives 12 + 1 = 13, a limit of 39 questions, far below the 300 folders.
    const int rows = m_tree->viewport()->height() / m_tree->sizeHintForRow(0) + 1;
    EXPECT_GT(m_host.diskQuestions, 0);
    EXPECT_LE(m_host.diskQuestions, 3 * rows);
}

// A scan stops the watch; its first end hint starts it again over the selected folder, and
// its second leaves the running watch alone instead of walking the folder's tree once more.
TEST_F(RepoTreeUpdateFixture, TheTwoEndHintsOfAScanStartTheWatchOnce) {
    Select(m_photos);
    // Selecting a folder already starts the watch, which is why the list is cleared again before
    // the end hints are counted.
    ASSERT_EQ(m_host.Calls(u"watch start"_qs).size(), 1);
    m_tree->OnDocumentUpdate(9, nullptr);
    EXPECT_EQ(m_host.Calls(u"watch stop"_qs).size(), 1);
    m_host.calls.clear();
    m_tree->OnDocumentUpdate(10, nullptr);
    m_tree->OnDocumentUpdate(10, nullptr);
    EXPECT_EQ(m_host.Calls(u"watch start"_qs).size(), 1);
    EXPECT_TRUE(m_host.Calls(u"watch stop"_qs).isEmpty());
    ASSERT_NE(m_host.watch, nullptr);
    EXPECT_TRUE(m_host.watch->IsFolderWatched(m_photos));
}

TEST_F(RepoTreeUpdateFixture, DisabledWatchIsNeverStarted) {
    // Written before the selection, because selecting is what would start the watch.
    CTQProfile::WriteInt(u"Settings"_qs, u"DisableFSM"_qs, 1);
    Select(m_photos);
    EXPECT_TRUE(m_host.Calls(u"watch start"_qs).isEmpty());
}

// Folders added under a folder with hundreds of children are appended and sorted once the
// stream pauses: when the event loop runs, before another change and before the view lays
// the rows out. The selection and the open and closed branches stay as they were.
TEST_F(RepoTreeUpdateFixture, FoldersAddedUnderACrowdedFolderAreSortedBeforeAnythingSeesThem) {
    const std::function<void()> pauses[] = {
        [] { QCoreApplication::processEvents(); },
        [this] { Notify(19, Child(u"d"_qs)); },
        [this] { m_tree->viewport()->grab(); },
    };
    QStringList names({u"b"_qs, u"d"_qs, u"f"_qs});
    std::map<QString, uint32_t> crowd;
    // The numbers are padded to three digits, c000 to c299, so that text order matches numeric
    // order.
    for (int i = 0; i < 300; ++i) {
        const QString name = u"c%1"_qs.arg(i, 3, 10, QLatin1Char('0'));
        crowd[name] = AddFolder(m_pictures.Path(u"photos/") + name, m_photos);
        names << name;
    }
    // Two crowded folders get a child each: c150 stays open and c100 is collapsed in every round,
    // which lets the test see whether sorting disturbs either state.
    const uint32_t open = AddFolder(m_pictures.Path(u"photos/c150/inner"), crowd[u"c150"_qs]);
    const uint32_t closed = AddFolder(m_pictures.Path(u"photos/c100/inner"), crowd[u"c100"_qs]);
    for (size_t pause = 0; pause < std::size(pauses); ++pause) {
        Filled();
        m_tree->collapse(m_tree->Model().IndexOf(m_tree->FindFolderItem(crowd[u"c100"_qs])));
        Select(crowd[u"c150"_qs]);
        QStringList expected = names;
        std::vector<uint32_t> added;
        // The first sorts right after c150 and before those of the earlier rounds.
        const QString round = QString::number(pause);
        // Round 0 adds C150x, a0 and zz0, round 1 adds C150w, a1 and zz1, round 2 adds C150v, a2
        // and zz2. Since w sorts before x and v before w, the newest folder always comes directly
        // after c150.
        const QStringList newNames{u"C150"_qs + QChar(char16_t(u'x' - pause)), u"a"_qs + round,
                                   u"zz"_qs + round};
        for (const QString& name : newNames) {
            added.push_back(AddFolder(m_pictures.Path(u"photos/") + name, m_photos));
            expected << name;
            Notify(14, added.back());
            // The item must be found at once, even while its place among the siblings is not
            // final.
            EXPECT_NE(m_tree->FindFolderItem(added.back()), nullptr) << pause;
        }
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        pauses[pause]();
        EXPECT_EQ(PhotoChildren(), expected) << pause;
        const QRect selected = m_tree->visualRect(m_tree->currentIndex());
        EXPECT_EQ(m_tree->FindFolderItem(crowd[u"c150"_qs]),
                  CDBRepoTreeModel::ItemOf(m_tree->currentIndex())) << pause;
        // The open branch's child and then the new folder follow the selected folder.
        const QModelIndex inner = m_tree->Model().IndexOf(m_tree->FindFolderItem(open));
        // QRect's bottom is the last pixel row inside the rectangle, so the row directly below
        // starts at bottom + 1.
        EXPECT_EQ(m_tree->visualRect(inner).top(), selected.bottom() + 1) << pause;
        const QModelIndex next = m_tree->Model().IndexOf(m_tree->FindFolderItem(added.front()));
        EXPECT_EQ(m_tree->visualRect(next).top(), m_tree->visualRect(inner).bottom() + 1) << pause;
        EXPECT_FALSE(m_tree->isExpanded(m_tree->Model().IndexOf(m_tree->FindFolderItem(crowd[u"c100"_qs]))));
        // A row under a collapsed parent has no visible rectangle, which confirms that c100 is
        // still closed.
        EXPECT_FALSE(m_tree->visualRect(m_tree->Model().IndexOf(m_tree->FindFolderItem(closed))).isValid());
        // The folders of this round stay in the database and return with the next fill, so they
        // belong to the next expected list.
        names = expected;
    }
}

// The frame's context-help request opens the tree's topic, or the one it names, and is
// answered as handled so that no other pane is asked.
TEST_F(RepoTreeUpdateFixture, ContextHelpOpensTheTreesTopicOrTheOneAsked) {
    // A context of 0 names no topic and leads to the tree's own, 166003; any other number, such as
    // 4711, is passed on unchanged.
    const std::pair<intptr_t, QString> cases[] = {{0, u"help 166003"_qs}, {4711, u"help 4711"_qs}};
    for (const auto& [context, expected] : cases) {
        m_host.calls.clear();
        EXPECT_EQ(KSWindowMessageEvent::Send(m_tree.get(), CDBRepoTree::CommandHelpMessage, 0, context),
                  std::optional<intptr_t>(1)) << context;
        EXPECT_EQ(m_host.Calls(u"help"_qs), QStringList{expected}) << context;
    }
}
