/*
 * Tests of scanning folders into the database, driven from the database window, together with the
 * commands that start a scan or depend on one. A test opens a document, plants answers for the
 * wizard, the message boxes and the service callbacks, then sends a command or calls the window
 * directly. The test window records its scans, hints, flushes and restarts, and its duringScan
 * callback runs test code in the middle of a scan. That record, the message texts and the wizard
 * runs are then compared with the expected values. After a scan the frame has to be visible, the
 * idle lock released and the folder selected. The records add up within a test unless it clears
 * them, so an expected count often includes earlier steps.
 */
#include "DBWindowScanFixture.h"

#include "FakeVolumeProvider.h"
#include "TQException.h"
#include "TQSystemError.h"
#include "document/TavoraDocServices.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQToolBarDefs.h"
#include "shell/ResultEntry.h"

#include <QToolButton>

namespace {

constexpr uint32_t Finish = SDBWindowServices::WizardFinish;

} // namespace

using DBWindowScanTest = DBWindowScanFixture;

// The main road: the wizard's record (or, without the wizard, the folder dialog's choice)
// is scanned with the frame away, and the new folder comes back selected.
TEST_F(DBWindowScanTest, AddingAFolderScansItWithTheFrameHiddenAndSelectsItAfterwards) {
    // The wizard pass has to come first, as the other pass sets RunWizard to null.
    for (const bool withWizard : {true, false}) {
        SCOPED_TRACE(withWizard ? "wizard" : "folder dialog");
        OpenNew();
        const QString folder = WriteJpegs(withWizard ? u"wizard"_qs : u"dialog"_qs, 12);
        if (withWizard) {
            WizardScans(folder);
        } else {
            // With no RunWizard the same command falls back on ChooseFolder. The lambda takes the
            // folder by copy because the service keeps it beyond this block.
            CDBWindow::Services().RunWizard = nullptr;
            CDBWindow::Services().ChooseFolder = [folder](QWidget*) { return folder; };
        }
        ScanningFolderWindow& window = Window();
        bool hiddenDuringScan = false;
        std::vector<std::pair<int32_t, bool>> idleBeforeWalk;
        // The callback only records, and the checks follow once the command has returned. The idle
        // calls are copied at this moment because the list may grow afterwards, and the last two
        // entries before the walk are what matters.
        window.duringScan = [&] {
            hiddenDuringScan = !Frame().isVisible() && !Frame().isEnabled();
            idleBeforeWalk = App().idleCalls;
        };
        Command(CDBWindow::IdMaintenance);

        EXPECT_TRUE(hiddenDuringScan);
        ASSERT_EQ(window.scans.size(), 1u);
        // A scan started from this window has to carry the folder just as the wizard or the dialog
        // gave it.
        EXPECT_EQ(window.scans[0].folder, folder);
        // The initial record: sub-folders, hidden folders skipped, empty ones left out.
        EXPECT_EQ(window.scans[0].flags, 0x02u | 0x04u | 0x08u);
        // Hiding the frame deactivates it, so activation hints may come ahead of the start hint.
        // They are skipped to find the first hint that belongs to the scan itself, which has to
        // arrive with the frame already hidden.
        const auto start = std::find_if(window.hints.begin(), window.hints.end(),
                                        [](const auto& h) { return h.hint != CDBChildFrame::ActivationHint; });
        ASSERT_NE(start, window.hints.end());
        EXPECT_EQ(start->hint, CDBWindow::ScanStartsHint);
        EXPECT_FALSE(start->frameVisible);
        // One complete scan sends the end hint twice, so 2 here means a single scan and not two.
        EXPECT_EQ(window.Count(CDBWindow::ScanEndedHint), 2);
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_TRUE(Frame().isEnabled());
        // FolderOf gives 0 for a folder the database does not know. The ASSERT keeps the later
        // comparisons from passing on 0.
        const uint32_t added = FolderOf(folder);
        ASSERT_NE(added, 0u);
        EXPECT_EQ(FileCount(added), 12u);
        EXPECT_EQ(window.GetSelectedFolder(), added);
        // The idle handler's last two calls before the engine's walk, under the scan's lock
        // (the idle timer only ever counts up).
        ASSERT_GE(idleBeforeWalk.size(), 2u);
        EXPECT_EQ(std::vector(idleBeforeWalk.end() - 2, idleBeforeWalk.end()),
                  (std::vector<std::pair<int32_t, bool>>{{2, true}, {1, true}}));
        // The right pane shows the new folder's 12 thumbnails, filled once in spite of the
        // two end-of-scan hints.
        SpyDBView& right = RightView();
        EXPECT_EQ(right.GetActiveThumbWindow(), &right.FolderWindow());
        EXPECT_EQ(right.FolderWindow().GetItemCount(), 12);
        // Keeps the file count of each fill of the folder pane for the new folder. The expected
        // vector holds one element of value 12; a second fill by the second end hint would give
        // {12, 12} and fail.
        std::vector<size_t> fills;
        for (const SpyDBView::SFill& fill : right.fills)
            if (fill.window == &right.FolderWindow() && fill.owner == added)
                fills.push_back(fill.files);
        EXPECT_EQ(fills, std::vector<size_t>{12});
        EXPECT_EQ(window.flushes, 1);
        EXPECT_EQ(window.restarts, 1);
        EXPECT_FALSE(window.IsScanRunning());
        EXPECT_FALSE(m_app->IsIdleLocked());
        EXPECT_TRUE(m_app->IsIdleEnabled());
        // The document is closed in each pass, so that the next one starts with a new window whose
        // scans, hints and flushes count from nothing.
        CloseDocuments();
    }
}

// The first scan leaves its folder selected, so the second has to move the selection and cannot
// pass by keeping it. The check that the second oid is not 0 rules out a match between two missing
// folders.
TEST_F(DBWindowScanTest, TheScannedFolderIsSelectedEvenWhenAnotherWasSelectedBefore) {
    OpenNew();
    const QString first = WriteJpegs(u"first"_qs, 2);
    const QString second = WriteJpegs(u"second"_qs, 3);
    WizardScans(first);
    Command(CDBWindow::IdMaintenance);
    ASSERT_EQ(Window().GetSelectedFolder(), FolderOf(first));
    WizardScans(second);
    Command(CDBWindow::IdMaintenance);
    EXPECT_NE(FolderOf(second), 0u);
    EXPECT_EQ(Window().GetSelectedFolder(), FolderOf(second));
}

// A quick rescan takes the stored profile's options without the wizard; without a profile
// it asks whether to run the wizard.
TEST_F(DBWindowScanTest, OneClickRescanTakesTheProfileAndAsksForTheWizardWithoutOne) {
    // The first scan only puts a folder into the tree and selects it, as a quick rescan works on
    // the selected folder. It remains in the record as scans[0].
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 2);
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    const uint32_t oid = FolderOf(folder);
    ASSERT_EQ(Window().GetSelectedFolder(), oid);

    // No profile: No ends the run, with no wizard.
    m_wizardRuns.clear();
    m_answers = {IDNO};
    // The command is offered even though no profile is stored; the question comes only when it
    // runs.
    EXPECT_EQ(Update(CDBWindow::IdOneClickRescan).first, true);
    Command(CDBWindow::IdOneClickRescan);
    // The boxes have not been cleared since the document was opened, so a size of 1 also shows
    // that the first scan asked nothing.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].startsWith(u"No One-click rescan profile found!"_qs));
    EXPECT_TRUE(m_wizardRuns.empty());
    EXPECT_EQ(Window().scans.size(), 1u);

    // Each value is chosen to show up in the scan's record. The folder is a path that does not
    // exist in the test, so a scan of the stored folder instead of the selected one would be
    // noticed.
    SDBWizardInfo profile;
    profile.Recursive = false;
    profile.NewImagesOnly = true;
    profile.BookmarkUpdated = true;
    profile.KeepVirtualTransformations = true;
    profile.AssignCategories = {7, 9};
    profile.Folder = u"/elsewhere"_qs;
    StoreProfile(Stored(profile));
    m_boxes.clear();
    Command(CDBWindow::IdOneClickRescan);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_wizardRuns.empty());
    ASSERT_EQ(Window().scans.size(), 2u);
    // The profile's options, the selected folder instead of the stored one.
    EXPECT_EQ(Window().scans[1].folder, folder);
    // Compared with the initial flags 0x02, 0x04 and 0x08, the bit 0x02 is gone because Recursive
    // is off. The bits 0x01, 0x40 and 0x80 are added by the three options switched on above, while
    // 0x04 and 0x08 stay, as the profile leaves their options at the initial values.
    EXPECT_EQ(Window().scans[1].flags, 0x01u | 0x04u | 0x08u | 0x40u | 0x80u);
    EXPECT_EQ(Window().scans[1].categories, (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(Window().GetSelectedFolder(), oid);
}

// A scan stopped by the user still returns true and still flushes the database, but the steps that
// follow a complete scan are left out. The second run, with the same record and no stop, shows
// that the import was skipped because of the stop and not because of the options.
TEST_F(DBWindowScanTest, AStoppedScanCountsAsSuccessAndSkipsTheImports) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 2);
    int imports = 0;
    CDBWindow::Services().ImportEXIF = [&](CTavoraDoc&, const SDBWizardInfo&, const std::vector<uint32_t>&) { ++imports; };
    m_wizardFill = [folder](SDBWizardInfo& info) {
        info.Folder = folder;
        info.ImportEXIF = true;
        info.BuildExtensions();
    };
    // Stop is confirmed while the scan runs; the engine answers with 10010.
    m_answers = {IDYES};
    // The dialog is made inside the scan and is not handed to the callback, so it is looked for
    // among the top-level windows. Its reject() asks for confirmation, which takes the IDYES
    // planted above.
    Window().duringScan = [this] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDlgScanFiles*>(top); dialog && dialog->isVisible())
                dialog->reject();
    };
    // The result is planted as well, because the answer to the dialog alone does not decide what
    // the scan returns here.
    Window().scanResult = 10010;
    EXPECT_TRUE(Window().RunDBWiz(CDBWindow::FolderMode, folder, false));
    EXPECT_EQ(Window().flushes, 1);
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(Frame().isVisible());

    // Not stopped: the EXIF import runs, also without new files.
    Window().duringScan = nullptr;
    Window().scanResult = 0;
    EXPECT_TRUE(Window().RunDBWiz(CDBWindow::FolderMode, folder, false));
    EXPECT_EQ(imports, 1);
}

TEST_F(DBWindowScanTest, AFolderOnOtherMediaShowsTheStoredLabelAndSerialAndStartsNothing) {
    // The folder is really there on disk, but its record claims another label and serial. The
    // refusal therefore comes from the comparison of the media and not from a missing path.
    OpenNew();
    const QString folder = WriteJpegs(u"card"_qs, 1);
    CTQFolder record(CTQURI(folder, true), 0, 0);
    record.MediaID() = u"HOLIDAY"_qs;
    record.MediaSerial() = u"439041101"_qs;
    CTQEngine& core = Engine();
    // The record goes straight into the engine without a scan. Its oid is read only after
    // AddFolder, and the tree has to be filled anew, since the window has no part in this change.
    ASSERT_EQ(core.AddFolder(record), TQErr::Ok);
    ASSERT_TRUE(Window().Fill(&Engine(), record.Oid()));
    ASSERT_EQ(Window().GetSelectedFolder(), record.Oid());
    Command(CDBWindow::IdRescanWizard);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].startsWith(u"This folder does not match the media in the drive!"_qs));
    // The expected text takes the serial from MediaSerialWindows() and not from the stored string,
    // as the message shows it in that form.
    EXPECT_TRUE(m_boxes[0].contains(u"the ID HOLIDAY and the serial number "_qs + record.MediaSerialWindows()));
    EXPECT_TRUE(m_wizardRuns.empty());
    EXPECT_TRUE(Window().scans.empty());
}

// A rescan of a catalogued folder on its own medium runs the wizard for the folder's path;
// a folder that is not there tells so and starts nothing.
TEST_F(DBWindowScanTest, RescanRunsTheWizardForTheFolderOnLineAndTellsWhenItIsNot) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    ASSERT_EQ(Window().GetSelectedFolder(), FolderOf(folder));
    // With 2 the wizard ends unfinished. A rescan then shows in m_wizardRuns with its mode and
    // path, but starts no scan that would change the database between the two passes.
    m_wizardEnd = 2;
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "on line" : "moved away");
        const QString moved = folder + u".away"_qs;
        if (!online) {
            ASSERT_TRUE(QDir().rename(folder, moved));
        }
        // The file system layer keeps what it found out earlier. Without clearing it the renamed
        // folder could still pass for on line.
        Engine().FileSys().ClearCache();
        m_boxes.clear();
        m_wizardRuns.clear();
        Command(CDBWindow::IdRescanWizard);
        if (online) {
            EXPECT_TRUE(m_boxes.empty());
            ASSERT_EQ(m_wizardRuns.size(), 1u);
            EXPECT_EQ(m_wizardRuns[0].mode, CDBWindow::FolderMode);
            EXPECT_EQ(m_wizardRuns[0].path, folder);
        } else {
            // The message takes the place of the wizard: one box and no wizard run.
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_TRUE(m_boxes[0].startsWith(u"This folder is currently not online or unaccessible"_qs));
            EXPECT_TRUE(m_wizardRuns.empty());
            // The folder gets its old name back, so that the path the database knows is valid
            // again.
            ASSERT_TRUE(QDir().rename(moved, folder));
        }
    }
}

// The coach message about the optimiser comes once per run, after the first scan that
// added or updated files: a scan of an empty folder does not use it up.
TEST_F(DBWindowScanTest, TheOptimiserCoachMessageComesOncePerRunAfterFilesWereAdded) {
    OpenNew();
    const QString empty = m_env.Home() + u"/empty"_qs;
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString full = WriteJpegs(u"full"_qs, 2);
    const QString more = WriteJpegs(u"more"_qs, 2);
    // Counts over the whole test, as m_coaches is not cleared in between.
    const auto coached = [this] {
        return std::count_if(m_coaches.begin(), m_coaches.end(),
                             [](const QString& text) { return text.contains(u"Database Diagnosis and Optimizer"_qs); });
    };
    // The expected counts are 0 after the empty folder, 1 after the full one and still 1 after the
    // third, whose two new files would earn the message if it came more than once.
    for (const QString& folder : {empty, full, more}) {
        WizardScans(folder);
        Command(CDBWindow::IdMaintenance);
        EXPECT_EQ(coached(), folder == empty ? 0 : 1) << folder.toStdString();
    }
}

TEST_F(DBWindowScanTest, AMaximisedFrameIsMaximisedAgainAndTheViewButtonFollowsTheSplitter) {
    OpenNew();
    // The frame is maximised before the scan hides it, so the scan has to remember this state and
    // bring it back, not just show the frame.
    Frame().showMaximized();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    EXPECT_TRUE(Frame().isMaximized());
    EXPECT_TRUE(Frame().isVisible());

    // The frame was deactivated while hidden and is active again.
    std::vector<int> activations;
    for (const auto& h : Window().hints)
        if (h.hint == CDBChildFrame::ActivationHint)
            activations.push_back(h.active);
    // A 0 somewhere in the list is the deactivation on hiding. The last entry has to be 1, or the
    // window would go on treating itself as inactive although it is back in front.
    EXPECT_NE(std::find(activations.begin(), activations.end(), 0), activations.end());
    // back() on an empty vector is undefined, so this check has to stay in front of the next line.
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back(), 1);
    EXPECT_EQ(m_frame->GetMdiArea()->activeSubWindow(), &Frame());

    // Update gives whether the command is enabled and whether it is checked. The check mark goes
    // from 0 to 1 with the pane maximised.
    EXPECT_EQ(Update(CDBWindow::IdMaximizeView), std::make_pair(true, 0));
    Command(CDBWindow::IdMaximizeView);
    EXPECT_TRUE(Frame().IsPaneMaximized());
    EXPECT_EQ(Update(CDBWindow::IdMaximizeView), std::make_pair(true, 1));
    Command(CDBWindow::IdMaximizeView);
    EXPECT_FALSE(Frame().IsPaneMaximized());
}

// While the dialog counts, the database and the program cannot be closed, no second scan
// can start and the folder watch's reports are ignored; the scan then ends as usual.
TEST_F(DBWindowScanTest, WhileTheScanRunsTheDatabaseStaysInUseAndTheScanEndsCleanly) {
    // Each tryIt runs in the middle of a scan and returns true when the attempt was refused. The
    // lambdas capture this and read m_document, m_frame and Window() only when called, because the
    // table is built before a document is open and each case opens its own.
    struct {
        const char* what;
        std::function<bool()> tryIt;
        // The beginning of the refusal's message, if there is one.
        QString box;
    } cases[] = {
        {"close the database", [this] { return !m_document->CanCloseFrame(&Frame()); },
         u"You cannot close this document at the moment!"_qs},
        {"a second Ctrl+W", [this] { return !Update(CDBWindow::IdMaintenance).first; }, {}},
        {"exit the program",
         [this] { return !m_frame->close() && m_frame->isVisible() && !m_document->IsClosed(); },
         u"The application is busy and cannot be closed right now!"_qs},
        {"a folder-watch report",
         [this] {
             // The report is sent directly to the tree's receiver, as the folder watch would do.
             // An ignored report leaves the change timer stopped, so no refresh of the tree is
             // waiting when the scan ends.
             CDBRepoTree& tree = *Window().GetTree();
             KSWindowMessageEvent::Send(tree.WatchReceiver(), CDBRepoTree::FolderChangeMessage(), 0, 1);
             return !tree.IsChangeTimerActive();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenNew();
        const QString folder = WriteJpegs(u"photos"_qs, 2);
        WizardScans(folder);
        bool refused = false;
        // The value starts as false, so a scan that does not reach the callback fails the test
        // too.
        Window().duringScan = [&] { refused = c.tryIt(); };
        m_boxes.clear();
        Command(CDBWindow::IdMaintenance);
        EXPECT_TRUE(refused);
        // A case with an empty text expects a silent refusal and checks no message. For the others
        // the text is looked for among all boxes, not at a fixed place.
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(std::any_of(m_boxes.begin(), m_boxes.end(),
                                    [&](const QString& box) { return box.startsWith(c.box); }));
        }
        // The refused attempt must not disturb the scan: the folder is stored and selected, the
        // lock is released and the command is offered again.
        EXPECT_NE(FolderOf(folder), 0u);
        EXPECT_EQ(Window().GetSelectedFolder(), FolderOf(folder));
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_FALSE(m_app->IsIdleLocked());
        EXPECT_EQ(Update(CDBWindow::IdMaintenance).first, true);
        CloseDocuments();
    }
}

TEST_F(DBWindowScanTest, TheWizardRunEndsWithoutATaskWhenItIsRefusedOrNotFinished) {
    OpenNew();
    // An open result window: Cancel shows no wizard.
    QWidget resultWindow;
    SResultEntry* entry = m_document->AddResultEntry(u"run"_qs, CTQResultSet(), CTQSelector());
    ASSERT_NE(entry, nullptr);
    // An entry with a window set counts as an open result window, which makes the run ask before
    // it closes anything.
    entry->Window = &resultWindow;
    m_answers = {IDCANCEL};
    EXPECT_FALSE(Window().RunDBWiz(CDBWindow::FolderMode, u"/x"_qs, false));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], u"Tavora will need to close all open result windows to proceed with this operation."_qs);
    EXPECT_TRUE(m_wizardRuns.empty());
    // The entry must not keep the address of a widget that lives on this test's stack. With no
    // window set, the second half is also not asked about result windows.
    entry->Window = nullptr;

    // A wizard that is not finished: false, no message, no scan.
    m_boxes.clear();
    m_wizardEnd = 2;
    EXPECT_FALSE(Window().RunDBWiz(CDBWindow::FolderMode, u"/x"_qs, false));
    EXPECT_TRUE(m_boxes.empty());
    // The refused run above added nothing, so this 1 is the unfinished wizard alone.
    EXPECT_EQ(m_wizardRuns.size(), 1u);
    EXPECT_TRUE(Window().scans.empty());
    EXPECT_EQ(Window().flushes, 0);
    EXPECT_TRUE(m_app->IsIdleEnabled());
    EXPECT_FALSE(m_app->IsIdleLocked());
}

// Save as default keeps the wizard's record as the profile: read back, it is the same
// record but for what is never kept (the password, a forced update).
TEST_F(DBWindowScanTest, SaveAsDefaultStoresTheRecordThatReadsBackTheSame) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    const std::vector<CTQImgEngine::SFileDescriptor> types = CTQImgEngine::GetFileDescriptors();
    // The lambda below uses types[0] and types[1], so two descriptors have to exist.
    ASSERT_GE(types.size(), 2u);
    m_wizardFill = [&](SDBWizardInfo& info) {
        info.Folder = folder;
        info.Recursive = false;
        info.SkipEmptyFolders = false;
        info.FTPLogin = true;
        info.FTPUser = u"user"_qs;
        // The types are listed in reverse and the categories out of order on purpose: a profile
        // that sorted them would come back different.
        info.FileTypes = {types[1], types[0]};
        info.AllFormats = false;
        // Called once the types and AllFormats are set, so that the extensions are built from this
        // choice.
        info.BuildExtensions();
        info.AssignCategories = {3, 1, 2};
        info.BookmarkNew = true;
        info.ImportDescriptions = true;
        info.DescriptionProperty = 0;
        info.EmptyPropertiesOnly = true;
        info.IgnoreQuotes = false;
        info.ImportEXIF = true;
        info.ProtocolFile = u"/tmp/protocol.txt"_qs;
        info.KeepVirtualTransformations = true;
    };
    m_saveAsDefault = true;
    EXPECT_TRUE(Window().RunDBWiz(CDBWindow::FolderMode, folder, false));
    const QByteArray stored = StoredProfile();
    ASSERT_FALSE(stored.isEmpty());

    // The expected record is made by the same fill function on a fresh record, so it starts from
    // the same initial values as the wizard's.
    SDBWizardInfo expected;
    m_wizardFill(expected);
    SDBWizardInfo loaded;
    ASSERT_TRUE(LoadProfileBytes(loaded, stored));
    // Comparing the stored bytes covers every value that Stored writes. A value it left out would
    // be missing on both sides and go unnoticed, so some fields are also compared one by one
    // below.
    EXPECT_EQ(Stored(loaded), Stored(expected));
    EXPECT_EQ(loaded.Extensions, expected.Extensions);
    EXPECT_EQ(loaded.AssignCategories, (std::vector<uint32_t>{3, 1, 2}));
    ASSERT_EQ(loaded.FileTypes.size(), 2u);
    EXPECT_EQ(loaded.FileTypes[0].Id, types[1].Id);
    EXPECT_EQ(loaded.FTPUser, u"user"_qs);
    EXPECT_FALSE(loaded.Recursive);

    // A record of another task is never kept.
    m_wizardFill = [](SDBWizardInfo& info) { info.Task = SDBWizardInfo::UpdateAllTask; };
    EXPECT_TRUE(Window().RunDBWiz(CDBWindow::FolderMode, folder, false));
    EXPECT_EQ(StoredProfile(), stored);
}

// A profile cut short, of an unknown version or with wild lengths opens the wizard with
// the initial values.
TEST_F(DBWindowScanTest, ADamagedProfileOpensTheWizardWithTheInitialValues) {
    OpenNew();
    // Recursive is off in the profile and on in the initial values. This one field therefore tells
    // whether the wizard was opened with the profile or without it.
    SDBWizardInfo profile;
    profile.Recursive = false;
    const QByteArray whole = Stored(profile);
    QByteArray wrongVersion = whole;
    // The version is in the first byte of the profile.
    wrongVersion[0] = 5;
    QByteArray wildLength = whole;
    // Eight bytes are replaced by eight, so the total size stays right and only the content is
    // wild. The explicit length of the QByteArray fixes the count whatever the bytes are.
    wildLength.replace(6, 8, QByteArray("\xFF\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 8));
    m_wizardEnd = 2;
    // A profile that lacks no more than its last three bytes is dropped as a whole, not used as
    // far as it goes.
    for (const QByteArray& bytes : {whole.left(whole.size() - 3), whole.left(1), wrongVersion, wildLength}) {
        StoreProfile(bytes);
        m_wizardRuns.clear();
        EXPECT_FALSE(Window().RunDBWiz(CDBWindow::FolderMode, u"/x"_qs, false));
        ASSERT_EQ(m_wizardRuns.size(), 1u);
        EXPECT_TRUE(m_wizardRuns[0].recursive);
    }
    // The undamaged bytes serve as the counter-check: they do reach the wizard, so the cases above
    // failed because of the damage.
    StoreProfile(whole);
    m_wizardRuns.clear();
    Window().RunDBWiz(CDBWindow::FolderMode, u"/x"_qs, false);
    ASSERT_EQ(m_wizardRuns.size(), 1u);
    EXPECT_FALSE(m_wizardRuns[0].recursive);
}

TEST_F(DBWindowScanTest, TheOptimiserRunsWithTheFrameHiddenAndTheFolderSelectedAgain) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    const uint32_t oid = FolderOf(folder);
    ASSERT_EQ(Window().GetSelectedFolder(), oid);
    // Pairs the way the optimiser ends with the result RunOptimize has to return: a normal end
    // gives Ok, an exception thrown with TQ_THROW gives Framework and any standard exception like
    // this one gives Unknown. None of them may leave RunOptimize as an exception.
    struct {
        std::function<void()> fault;
        uint32_t result;
    } cases[] = {
        {[] {}, TQErr::Ok},
        {[] { TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof); }, TQErr::Framework},
        {[] { throw std::runtime_error("optimiser"); }, TQErr::Unknown},
    };
    for (const auto& c : cases) {
        bool hidden = false;
        bool busy = false;
        QString protocol;
        CDBWindow::Services().RunOptimizer = [&](CTQWinEngine&, const QString& file, QWidget*) {
            // Everything is recorded before the fault is raised, because nothing after c.fault()
            // would run in the throwing cases.
            hidden = !Frame().isVisible();
            busy = m_app->IsIdleLocked() && m_frame->GetStatusText() == u"Running Database Diagnosis and Optimizer"_qs;
            protocol = file;
            c.fault();
        };
        SDBWizardInfo info;
        info.Task = SDBWizardInfo::OptimizeTask;
        info.ProtocolFile = u"/tmp/p.txt"_qs;
        EXPECT_EQ(Window().RunOptimize(info), c.result);
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(busy);
        EXPECT_EQ(protocol, u"/tmp/p.txt"_qs);
        // The same restoring is expected in all three cases, so it must not depend on the
        // optimiser returning normally.
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_FALSE(m_app->IsIdleLocked());
        EXPECT_NE(m_frame->GetStatusText(), u"Running Database Diagnosis and Optimizer"_qs);
        EXPECT_EQ(Window().GetSelectedFolder(), oid);
    }
}

// Each command against the idle lock, a read-only database, the tree's selection and
// whether the folder is on line.
TEST_F(DBWindowScanTest, CommandsAreOnlyOfferedWhereTheyCanRun) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    const uint32_t oid = FolderOf(folder);
    // The property editor command is offered only while this service is set, so an empty function
    // is enough to switch it on.
    CDBWindow::Services().RunPropertyEditor = [](CTQWinEngine&, QWidget*) {};
    // The first three flags are the situation, the last four what has to be offered in it. The
    // lock turns off all four commands; a missing selection or a folder that is off line turns off
    // only the rescans. Both rescan commands share one column.
    struct {
        const char* name;
        bool locked;
        bool selected;
        bool online;
        bool maintenance, rescan, editor, match;
    } cases[] = {
        {"free", false, true, true, true, true, true, true},
        // The document refuses changes under the idle lock.
        {"locked", true, true, true, false, false, false, false},
        {"no folder", false, false, true, true, false, true, true},
        {"off line", false, true, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting 0 clears the selection.
        Window().SelectFolder(c.selected ? oid : 0);
        const QString moved = folder + u".away"_qs;
        if (!c.online) {
            ASSERT_TRUE(QDir().rename(folder, moved));
        }
        Engine().FileSys().ClearCache();
        if (c.locked)
            m_app->LockIdle(true);
        // These are EXPECT checks, which do not leave the test on failure. The idle lock is
        // therefore given back and the folder renamed again below, and the next case starts from a
        // clean state.
        EXPECT_EQ(Update(CDBWindow::IdMaintenance).first, c.maintenance);
        EXPECT_EQ(Update(CDBWindow::IdRescanWizard).first, c.rescan);
        EXPECT_EQ(Update(CDBWindow::IdOneClickRescan).first, c.rescan);
        EXPECT_EQ(Update(CDBWindow::IdPropertyEditor).first, c.editor);
        EXPECT_EQ(Update(CDBWindow::IdMatchExternal).first, c.match);
        EXPECT_EQ(Update(CDBWindow::IdMaximizeView).first, true);
        if (c.locked)
            m_app->LockIdle(false);
        if (!c.online) {
            ASSERT_TRUE(QDir().rename(moved, folder));
        }
    }
    // Without the editor its command is off.
    CDBWindow::Services().RunPropertyEditor = nullptr;
    EXPECT_FALSE(Update(CDBWindow::IdPropertyEditor).first);
}

TEST_F(DBWindowScanTest, ADialogThatCannotBeMadeChangesNothing) {
    // With failDialog set the scan's dialog cannot be made. This has to happen before the frame is
    // hidden or any hint is sent.
    OpenNew();
    Window().failDialog = true;
    SDBWizardInfo info;
    info.Folder = WriteJpegs(u"photos"_qs, 1);
    // Drops the hints from opening the document, so that the empty list below speaks for the scan
    // alone.
    Window().hints.clear();
    EXPECT_EQ(Window().ScanFolders(info), TQErr::Error);
    EXPECT_TRUE(Window().scans.empty());
    EXPECT_TRUE(Window().hints.empty());
    EXPECT_EQ(m_frame->GetMdiArea()->activeSubWindow(), &Frame());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_FALSE(m_app->IsIdleLocked());
}

// A fault after the scan still brings the frame back, gives back the idle lock and ends
// the scan once.
TEST_F(DBWindowScanTest, AFailingImageEngineRestartStillEndsTheScanOnce) {
    OpenNew();
    // The restart comes after the scan itself, so the files are already in the database when it
    // throws. The result is Unknown, but the folder is still found and selected.
    Window().restartThrows = true;
    SDBWizardInfo info;
    info.Folder = WriteJpegs(u"photos"_qs, 2);
    info.BuildExtensions();
    EXPECT_EQ(Window().ScanFolders(info), TQErr::Unknown);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_FALSE(m_app->IsIdleLocked());
    EXPECT_FALSE(Window().IsScanRunning());
    // Two hints are what a single undisturbed scan sends. More would mean that the handling of the
    // fault ended the scan a second time.
    EXPECT_EQ(Window().Count(CDBWindow::ScanEndedHint), 2);
    EXPECT_EQ(Window().GetSelectedFolder(), FolderOf(info.Folder));
}

// The message carries the path as a pointer to UTF-16 text in its second parameter. The string
// stays alive around Send, which handles the message before it returns.
TEST_F(DBWindowScanTest, TheReferenceMessageRunsTheWizardOnlyForWParamOneWithThePathUnchanged) {
    OpenNew();
    m_wizardEnd = 2;
    QString path = u"/photos/\"quoted\"\nline"_qs;
    // Fills the path up to exactly 4096 characters. Together with the quotes and the line break
    // this shows whether the path is cut or cleaned on its way to the wizard.
    path += QString(4096 - path.size(), u'x');
    // The value 1 comes last. A single wizard run after all three messages means that 0 and 2 were
    // ignored.
    for (const uintptr_t wParam : {uintptr_t(0), uintptr_t(2), uintptr_t(1)})
        KSWindowMessageEvent::Send(&Window(), CDBWindow::RefMessage(), wParam, intptr_t(path.utf16()));
    ASSERT_EQ(m_wizardRuns.size(), 1u);
    EXPECT_EQ(m_wizardRuns[0].mode, CDBWindow::FolderMode);
    EXPECT_EQ(m_wizardRuns[0].path, path);
    EXPECT_EQ(m_wizardRuns[0].recordFolder, path);
}

TEST_F(DBWindowScanTest, TheToolBarCarriesTheButtonsAboveTheTree) {
    OpenNew();
    CTQToolBar* bar = Window().GetToolBar();
    ASSERT_NE(bar, nullptr);
    // The order is part of what is tested. A 0 is a separator: 13 entries less 3 separators leave
    // the 10 buttons counted below.
    const std::vector<uint32_t> expected = {32779, 34302, 35383, 0, 32795, 34186, 32938, 0, 32961, 34167, 0, 34236, 34235};
    std::vector<uint32_t> ids;
    for (int i = 0; i < bar->GetCount(); ++i)
        ids.push_back(bar->GetItemID(i));
    EXPECT_EQ(ids, expected);
    for (uint32_t id : {32779u, 34302u})
        EXPECT_TRUE(bar->GetButtonStyle(bar->CommandToIndex(id)) & TBBS_CHECKBOX) << id;
    for (uint32_t id : {34236u, 34235u, 35383u})
        EXPECT_TRUE(bar->GetButtonStyle(bar->CommandToIndex(id)) & TBBS_DROPDOWN) << id;
    // Every button shows its own picture of the window's strips.
    std::vector<QImage> pictures;
    for (int i = 0; i < bar->GetCount(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(bar->ButtonWidget(i)); button && bar->GetItemID(i))
            pictures.push_back(button->icon().pixmap(16, 15).toImage());
    ASSERT_EQ(pictures.size(), 10u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << i;
        // Each picture is compared with its left neighbour only, which would reveal an index into
        // the strip that fails to move on.
        if (i > 0) {
            EXPECT_NE(pictures[i], pictures[i - 1]) << i;
        }
    }
    const QRect barRect = Window().GetRebar()->geometry();
    EXPECT_EQ(barRect.top(), 0);
    // The bar is one pixel wider than the window.
    EXPECT_EQ(barRect.width(), Window().width() + 1);
    EXPECT_GT(barRect.height(), 15);
    // The bar starts at 0, so its height is also the first free row, where the tree begins.
    // QRect::bottom() is the last row inside the rectangle, hence the height less 1.
    EXPECT_EQ(Window().GetTree()->geometry().top(), barRect.height());
    EXPECT_EQ(Window().GetTree()->geometry().bottom(), Window().height() - 1);
}

TEST_F(DBWindowScanTest, ACommandPostedDuringTheScanDoesNotReachTheHiddenFrame) {
    OpenNew();
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    WizardScans(folder);
    // Posting alone only queues the command. Running the events here delivers it while the frame
    // is still hidden.
    Window().duringScan = [] {
        CTQGUIMessages::PostCommand(CDBWindow::IdMaximizeView);
        QCoreApplication::processEvents();
    };
    Command(CDBWindow::IdMaintenance);
    // Events are run once more, so that a command held back until the end of the scan would show
    // up as well.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame().IsPaneMaximized());
    // Once the frame is back the same command reaches it.
    CTQGUIMessages::PostCommand(CDBWindow::IdMaximizeView);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().IsPaneMaximized());
}

// The history arrows open the history dialog at the neighbouring folder and go to the
// folder chosen; other buttons' arrows are not this window's.
TEST_F(DBWindowScanTest, TheHistoryArrowsOfferTheHistoryAndGoToTheChosenFolder) {
    OpenNew();
    const QString first = WriteJpegs(u"first"_qs, 1);
    const QString second = WriteJpegs(u"second"_qs, 1);
    for (const QString& folder : {first, second}) {
        WizardScans(folder);
        Command(CDBWindow::IdMaintenance);
    }
    const uint32_t a = FolderOf(first);
    const uint32_t b = FolderOf(second);
    m_document->m_FolderHistory = {a, b};
    // The current place is b, the last of the two, so the previous entry, and the one to be
    // preselected, is a. The second scan left b selected, and a selection of a at the end can only
    // come from the dialog's choice.
    m_document->SetHistoryFolder(b);
    std::vector<uint32_t> offered;
    uint32_t preselected = 0;
    CDBWindow::Services().RunFolderHistory = [&](CTQWinEngine&, const std::vector<uint32_t>& history, uint32_t preselect,
                                                 uint32_t& chosen, QWidget*) {
        offered = history;
        preselected = preselect;
        chosen = a;
        return true;
    };
    // Sends the notification a toolbar gives when the arrow of a button is pressed. The record may
    // live on the stack because Send returns only after it was handled. No reply at all becomes
    // -1, which cannot be mistaken for the 0 of a handled arrow or the 1 of one that is left
    // alone.
    const auto arrow = [this](uint32_t id) {
        NMTOOLBAR record;
        record.hdr.hwndFrom = Window().GetToolBar();
        record.hdr.code = TBN_DROPDOWN;
        record.iItem = int32_t(id);
        return KSWindowMessageEvent::Send(&Window(), WM_NOTIFY, CDBWindow::ToolBarId, intptr_t(&record)).value_or(-1);
    };
    EXPECT_EQ(arrow(CDBWindow::IdHistoryPrevious), 0);
    EXPECT_EQ(offered, (std::vector<uint32_t>{a, b}));
    EXPECT_EQ(preselected, a);
    EXPECT_EQ(Window().GetSelectedFolder(), a);
    EXPECT_EQ(arrow(CDBWindow::IdMaintenance), 1);
}

// A database that cannot be changed offers the maintenance wizard but neither a rescan nor
// the property editor.
TEST_F(DBWindowScanTest, AReadOnlyDatabaseOffersNoRescanAndNoPropertyEditor) {
    const QString folder = WriteJpegs(u"photos"_qs, 1);
    const QString path = m_env.Home() + u"/locked.tqd4"_qs;
    // The database has to be made and filled while it can still be written. The engine that does
    // this is closed at the end of the block, before the file is made read-only.
    MakeDatabase(path);
    uint32_t oid = 0;
    {
        CTQWinEngine engine;
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        ASSERT_EQ(engine.Open(info), TQErr::Ok);
        CTQFolder record(CTQURI(folder, true), 0, 0);
        // Takes the folder's properties from the disk into the record, so that the stored folder
        // matches its medium and counts as on line.
        ASSERT_TRUE(engine.GetFolderProperties(folder, record));
        CTQEngine& core = engine;
        ASSERT_EQ(core.AddFolder(record), TQErr::Ok);
        oid = record.Oid();
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    m_document = Open(path);
    ASSERT_NE(m_document, nullptr);
    // Without this check the commands could be off for another reason, or the test could run on a
    // database that can be changed after all.
    ASSERT_FALSE(Engine().IsMutable());
    CDBWindow::Services().RunPropertyEditor = [](CTQWinEngine&, QWidget*) {};
    Window().SelectFolder(oid);
    ASSERT_EQ(Window().GetSelectedFolder(), oid);
    // A folder off line would turn off the rescans too, so this makes sure that only the read-only
    // state does it.
    ASSERT_EQ(Engine().FileSys().IsFolderOnline(oid), TQErr::Ok);
    EXPECT_TRUE(Update(CDBWindow::IdMaintenance).first);
    EXPECT_FALSE(Update(CDBWindow::IdRescanWizard).first);
    EXPECT_FALSE(Update(CDBWindow::IdOneClickRescan).first);
    EXPECT_FALSE(Update(CDBWindow::IdPropertyEditor).first);
    EXPECT_TRUE(Update(CDBWindow::IdMatchExternal).first);
}

// On a removable volume of the test's own, the scan stores the volume's label and serial
// with the folder and finds it again by them.
TEST_F(DBWindowScanTest, OnARemovableVolumeTheScannedFolderIsFoundByItsLabelAndSerial) {
    const QString card = m_env.Home() + u"/card"_qs;
    // The fake volumes are in force as long as this object lives, so it is kept to the end of the
    // test and made before the document is opened.
    const auto volumes = FakeVolumeProvider::Scoped({
        {{u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
         {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
         {true, false, false},
         {uint64_t(1) << 40, uint64_t(1) << 41, 255, false}},
        {{card, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
         {u"holiday"_qs, u"1A2B-3C4D"_qs, u"vfat"_qs},
         {true, true, false},
         {uint64_t(1) << 34, uint64_t(1) << 35, 255, false}},
    });
    OpenNew();
    const QString other = WriteJpegs(u"other"_qs, 1);
    const QString folder = WriteJpegs(u"card/dcim"_qs, 3);
    // A folder on the other volume is scanned and selected first, so the selection has to move
    // across volumes to the card.
    WizardScans(other);
    Command(CDBWindow::IdMaintenance);
    ASSERT_EQ(Window().GetSelectedFolder(), FolderOf(other));
    WizardScans(folder);
    Command(CDBWindow::IdMaintenance);
    const uint32_t oid = FolderOf(folder);
    ASSERT_NE(oid, 0u);
    CTQFolder record;
    ASSERT_EQ(Engine().GetFolder(oid, record), TQErr::Ok);
    // The volume reports its label as "holiday", but the folder keeps it in capitals. The label in
    // the record also shows that the folder was assigned to the card and not to the volume mounted
    // at the root, whose path contains it as well.
    EXPECT_EQ(record.MediaID(), u"HOLIDAY"_qs);
    EXPECT_FALSE(record.MediaSerial().isEmpty());
    EXPECT_EQ(Window().GetSelectedFolder(), oid);
    EXPECT_EQ(FileCount(oid), 3u);
}
