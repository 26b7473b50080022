/*
 * Runs the database tree's commands that open a dialog or another window, and checks them against
 * a host that logs each call as a line of text. A test sets the host's replies first (which
 * windows exist, whether a dialog is accepted, which folder is found), then fills the tree,
 * selects an item and runs a command. The expected result is read from the log, the message boxes,
 * the folder records and the tree's fill counter. Log, boxes and counter live on in the fixture
 * during a test, so they are cleared before a step whose exact calls matter.
 */
#include "TreeCommandsFixture.h"

#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

using Host = IDBRepoTreeHost;

// Takes a copy, so the caller's list keeps its order. Duplicates stay in, so a file shown twice
// still fails a comparison.
std::vector<uint32_t> Sorted(std::vector<uint32_t> files) {
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

class TreeDialogsFixture : public TreeCommandsFixture {
protected:
    // A folder "p" with two files of its own and a sub-folder "p/c" with three.
    void MakeFolders() {
        // The parent has to exist first, because each folder is made with the id of the one above
        // it.
        m_parent = MakeFolder(u"p"_qs, m_folder);
        m_child = MakeFolder(u"p/c"_qs, m_parent);
        // One small JPEG on disk supplies the thumbnail for all five picture records.
        const CTQThumb thumb = WriteJpeg(u"p/a.jpg"_qs, {8, 8}, qRgb(1, 2, 3));
        for (const auto& [name, folder] : {std::pair{u"b.jpg", m_parent}, {u"a.jpg", m_parent}, {u"x.jpg", m_child},
                                           {u"y.jpg", m_child}, {u"z.jpg", m_child}}) {
            // The record starts with id 0 and the id that AddPicture returns is kept. The folder
            // picks the list: b.jpg and a.jpg go to m_own, x.jpg, y.jpg and z.jpg to m_below,
            // which gives the counts 2 and 5 that the slide show test expects.
            CTQCatFile file(0, QString::fromUtf16(name), folder);
            (folder == m_parent ? m_own : m_below).push_back(AddPicture(file, thumb));
        }
    }
    // The counter and the log are reset after the fill, so a test sees only the fills and calls
    // its own commands cause.
    ListingTree& Counted() {
        ListingTree& tree = MakeTree<ListingTree>();
        Filled(m_parent);
        tree.fills = 0;
        m_host.calls.clear();
        return tree;
    }
    // The filter would match anywhere in a line, so the pattern is anchored to its start. Coach
    // messages are kept too: one that a test does not expect makes an exact comparison fail. Beeps
    // and SaveSettings are left out.
    QStringList Runs() const { return m_host.calls.filter(QRegularExpression(u"^(Run|Ask|Relocate|Find|coach)"_qs)); }
    // A right click on the point of the viewport, as the mouse gives it.
    void RightClick(const QPoint& point) {
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can live on the stack and the checks can follow at once.
        QContextMenuEvent click(QContextMenuEvent::Mouse, point, m_tree->viewport()->mapToGlobal(point));
        QApplication::sendEvent(m_tree->viewport(), &click);
    }

    uint32_t m_parent = 0;
    uint32_t m_child = 0;
    // Ids in the order of insertion, not of names, which is why the tests compare them through
    // Sorted.
    std::vector<uint32_t> m_own;
    std::vector<uint32_t> m_below;
};

// The openings of the texts are the program's own; the rest explains them.
TEST_F(TreeDialogsFixture, CoachMessagesComeBeforeTheirCommands) {
    MakeFolders();
    Filled(m_parent);
    // The refused dialog is still logged, so the test can see that the coach message came before
    // it without any options being changed.
    m_host.windows = {Host::OfflineCacheWindow};
    m_host.dialogAccepted = false;
    m_host.calls.clear();
    // A right click shows the coach whether or not it finds an item; the database node
    // has no menu.
    RightClick(m_tree->visualRect(m_tree->Model().IndexOf(m_tree->Model().Root())).center());
    EXPECT_EQ(m_tree->currentIndex(), m_tree->Model().IndexOf(m_tree->Model().Root()));
    RightClick(QPoint(4, m_tree->viewport()->height() - 2));
    Run(CDBRepoTree::IdFriendlyNames);
    // The off-line cache command is disabled on the database node, which the first click made
    // current, so a real folder must be selected before it runs.
    Select(m_parent);
    Run(CDBRepoTree::IdOfflineCaching);
    // The order is the point here: 12971 appears once for each of the two right clicks, 13003
    // comes before the setting is saved, and 12997 comes before the dialog is asked for.
    EXPECT_EQ(m_host.calls.filter(QRegularExpression(u"^(coach|SaveSettings|Ask)"_qs)),
              QStringList({u"coach 12971"_qs, u"coach 12971"_qs, u"coach 13003"_qs, u"SaveSettings"_qs,
                           u"coach 12997"_qs, u"AskOfflineCache %1"_qs.arg(m_parent)}));
    EXPECT_EQ(Settings().ShowFriendlyNames, 1);

    const struct {
        uint32_t id;
        QString opening;
    } texts[] = {
        {12971, u"This is the Database View.\n\n"_qs},
        {12997, u"The Tavora off-line cache "_qs},
        {13003, u"Friendly Names "_qs},
        {11112, u"The target folder selected for the Relocate operation is already indexed by the current database!"_qs},
    };
    for (const auto& text : texts)
        EXPECT_TRUE(LoadTavora4String(text.id).startsWith(text.opening)) << text.id;
}

// The commands whose windows come from other parts of the program follow their rules once
// the program has the window, and show disabled without it.
TEST_F(TreeDialogsFixture, WindowCommandsEnableRules) {
    MakeFolders();
    const uint32_t empty = MakeFolder(u"e"_qs, m_folder);
    // Plain is the state in which the commands work; each other state spoils one condition. The
    // table leaves out combinations rather than implying a result for them.
    enum EState { Plain, NoWindow, IdleLock, ReadOnlyDb, DatabaseNode, NoFiles };
    const struct {
        EState state;
        uint32_t command;
        Host::EWindow window;
        bool enabled;
    } rows[] = {
        {Plain, CDBRepoTree::IdRelocateFolder, Host::RelocateWindow, true},
        {NoWindow, CDBRepoTree::IdRelocateFolder, Host::RelocateWindow, false},
        {IdleLock, CDBRepoTree::IdRelocateFolder, Host::RelocateWindow, false},
        {ReadOnlyDb, CDBRepoTree::IdRelocateFolder, Host::RelocateWindow, false},
        {DatabaseNode, CDBRepoTree::IdRelocateFolder, Host::RelocateWindow, false},
        {Plain, CDBRepoTree::IdRelocateDriveNode, Host::RelocateDriveWindow, true},
        {ReadOnlyDb, CDBRepoTree::IdRelocateDriveNode, Host::RelocateDriveWindow, false},
        {NoWindow, CDBRepoTree::IdRelocateDriveNode, Host::RelocateDriveWindow, false},
        {Plain, CDBRepoTree::IdFindFolder, Host::FindFolderWindow, true},
        {DatabaseNode, CDBRepoTree::IdFindFolder, Host::FindFolderWindow, true},
        {IdleLock, CDBRepoTree::IdFindFolder, Host::FindFolderWindow, false},
        {NoWindow, CDBRepoTree::IdFindFolder, Host::FindFolderWindow, false},
        {Plain, CDBRepoTree::IdOfflineCaching, Host::OfflineCacheWindow, true},
        {ReadOnlyDb, CDBRepoTree::IdOfflineCaching, Host::OfflineCacheWindow, true},
        {DatabaseNode, CDBRepoTree::IdOfflineCaching, Host::OfflineCacheWindow, false},
        {NoWindow, CDBRepoTree::IdOfflineCaching, Host::OfflineCacheWindow, false},
        {Plain, CDBRepoTree::IdSlideShow, Host::SlideShowWindow, true},
        {ReadOnlyDb, CDBRepoTree::IdSlideShow, Host::SlideShowWindow, true},
        {NoFiles, CDBRepoTree::IdSlideShow, Host::SlideShowWindow, false},
        {IdleLock, CDBRepoTree::IdSlideShow, Host::SlideShowWindow, false},
        {NoWindow, CDBRepoTree::IdSlideShow, Host::SlideShowWindow, false},
        {Plain, CDBRepoTree::IdReview, Host::ReviewerWindow, true},
        {ReadOnlyDb, CDBRepoTree::IdReview, Host::ReviewerWindow, false},
        {DatabaseNode, CDBRepoTree::IdReview, Host::ReviewerWindow, false},
        {NoWindow, CDBRepoTree::IdReview, Host::ReviewerWindow, false},
    };
    Filled(m_parent);
    for (const auto& row : rows) {
        // The state prints as a number, so a trace that begins with 2 means IdleLock.
        SCOPED_TRACE(testing::Message() << row.state << " " << row.command);
        // Only the window of the row's own command may be present, or a command tied to the wrong
        // window would go unnoticed.
        m_host.windows.clear();
        if (row.state != NoWindow)
            m_host.windows.insert(row.window);
        // An idle lock goes together with a document that cannot be modified. The slide show tells
        // the two apart: it stays enabled for ReadOnlyDb, so in its IdleLock row the held lock is
        // what disables it.
        m_host.canModify = row.state != ReadOnlyDb && row.state != IdleLock;
        if (row.state == DatabaseNode)
            m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->Model().Root()));
        else
            Select(row.state == NoFiles ? empty : m_parent);
        // The optional holds the lock just for IdleLock rows. It is destroyed at the end of each
        // pass, after the check, so the next row starts unlocked.
        std::optional<CIdleLock> lock;
        if (row.state == IdleLock)
            lock.emplace();
        EXPECT_EQ(Enabled(row.command), row.enabled);
    }
}

// The question about sub-folders decides the files; the lock of the question stays for the
// show and goes with it.
TEST_F(TreeDialogsFixture, SlideShowAsksAboutSubFoldersUnderAnIdleLock) {
    MakeFolders();
    m_host.windows = {Host::SlideShowWindow};
    Filled(m_parent);
    std::vector<uint32_t> all = m_own;
    all.insert(all.end(), m_below.begin(), m_below.end());
    // Yes takes the folder's 2 files and the 3 below it, so 5 are shown; No leaves the 2; Cancel
    // opens no show at all.
    const struct {
        int answer;
        QStringList runs;
        std::vector<uint32_t> files;
    } cases[] = {
        {IDYES, {u"RunSlideShow 5 locked"_qs}, Sorted(all)},
        {IDNO, {u"RunSlideShow 2 locked"_qs}, Sorted(m_own)},
        {IDCANCEL, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_host.calls.clear();
        // Without this the cancelled case would still find the files that the No case showed.
        m_host.shown.clear();
        boxes.clear();
        answers = {c.answer};
        Run(CDBRepoTree::IdSlideShow);
        // This must stop the test on failure, because the next lines read the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadTavora4String(13970));
        EXPECT_EQ(boxes[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(Runs(), c.runs);
        EXPECT_EQ(Sorted(m_host.shown), c.files);
        EXPECT_FALSE(CIdleLock::IsHeld());
    }
}

TEST_F(TreeDialogsFixture, ReviewShowsTheFolderOwnFilesOnly) {
    MakeFolders();
    m_host.windows = {Host::ReviewerWindow};
    Filled(m_parent);
    Run(CDBRepoTree::IdReview);
    // The count is 2 although three more files lie in the sub-folder.
    EXPECT_EQ(Runs(), QStringList{u"RunReviewer 2"_qs});
    EXPECT_EQ(Sorted(m_host.shown), Sorted(m_own));
    // A folder without files of its own has nothing to review.
    m_host.calls.clear();
    Select(m_folder);
    Run(CDBRepoTree::IdReview);
    EXPECT_TRUE(Runs().isEmpty());
}

// Where the relocation dialog points decides what happens to the folder's record; the path
// it opens at is the last one chosen in this run.
TEST_F(TreeDialogsFixture, RelocationCases) {
    MakeFolders();
    const uint32_t other = MakeFolder(u"o"_qs, m_folder);
    // A folder that exists on disk but has no record in the database, so nothing stands in the way
    // of moving there.
    const QString free = m_pictures.Path(u"moved");
    ASSERT_TRUE(QDir().mkpath(free));
    // Taken before any command runs, as the last case changes the record and the earlier ones are
    // compared with this state.
    const CTQFolder before = Folder(m_parent);
    const CTQFolder taken = Folder(other);
    enum EEnd { Unchanged, Renamed };
    // The renaming case comes last, since the others expect the folder at its first address.
    // Choosing the folder itself gives just a beep; choosing an indexed folder gives the box with
    // help id 11112, answered No here.
    const struct {
        const char* name;
        bool accepted;
        QString address, media, serial;
        std::deque<int> answers;
        QStringList asked; // the boxes' help ids and beeps
        EEnd end;
    } cases[] = {
        {"cancelled", false, free, {}, {}, {}, {}, Unchanged},
        {"itself", true, before.URI().AsString(), before.MediaID(), before.MediaSerial(), {}, {u"beep"_qs}, Unchanged},
        {"indexed, no", true, taken.URI().AsString(), taken.MediaID(), taken.MediaSerial(), {IDNO}, {u"11112"_qs},
         Unchanged},
        {"free", true, free, {}, {}, {}, {}, Renamed},
    };
    // The path is shared by the whole class and outlives a tree. Once it is empty, the first
    // dialog opens at the folder's own path.
    CDBRepoTree::LastRelocationPath().clear();
    m_host.windows = {Host::RelocateWindow};
    ListingTree& tree = Counted();
    QString offered = before.URI().WindowsPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.calls.clear();
        boxes.clear();
        tree.fills = 0;
        answers = c.answers;
        m_host.relocationAccepted = c.accepted;
        m_host.relocation = {c.address, c.media, c.serial};
        Select(m_parent);
        // Cleared again so that nothing logged while selecting the folder is counted as the
        // command's.
        m_host.calls.clear();
        Run(CDBRepoTree::IdRelocateFolder);
        EXPECT_EQ(m_host.Calls(u"AskRelocation"_qs), QStringList{u"AskRelocation %1 %2"_qs.arg(m_parent).arg(offered)});
        // Beeps are listed before boxes whatever their real order; no case here expects both.
        QStringList asked = m_host.Calls(u"beep"_qs);
        for (const SBox& box : boxes)
            asked << QString::number(box.help);
        EXPECT_EQ(asked, c.asked);
        const CTQFolder after = Folder(m_parent);
        // Trailing separators are stripped on both sides, so only the place itself is compared.
        EXPECT_EQ(CTQURI::StripTrailer(after.URI().AsString()),
                  CTQURI::StripTrailer(c.end == Renamed ? CTQURI(free, true).AsString() : before.URI().AsString()));
        EXPECT_EQ(tree.fills, c.end == Renamed ? 1 : 0);
        // The folder is watched again once its place is settled.
        ASSERT_NE(m_host.watch, nullptr);
        EXPECT_TRUE(m_host.watch->IsFolderWatched(m_parent));
        // Accepting the dialog is enough for the path to be remembered, even when the move is then
        // declined. The first three cases are offered the path of "p"; the last is offered that of
        // "o", although the answer there was No.
        if (c.accepted)
            offered = CTQURI(c.address, true).WindowsPath();
    }
    // The folder's files moved with it in the database alone.
    EXPECT_TRUE(QFile::exists(m_pictures.Path(u"p/a.jpg")));
    EXPECT_EQ(Sorted(Folder(m_parent).Files()), Sorted(m_own));
}

TEST_F(TreeDialogsFixture, RelocationOfAnAddressThatIsNoFolderOnDiskAsksNothing) {
    const uint32_t remote = AddFolder(u"ftp://host/pictures/"_qs);
    m_host.windows = {Host::RelocateWindow};
    Filled(remote);
    // The command is enabled, so the empty log below shows that the command itself turns the
    // address down, not that it never ran.
    ASSERT_TRUE(Enabled(CDBRepoTree::IdRelocateFolder));
    Run(CDBRepoTree::IdRelocateFolder);
    EXPECT_TRUE(m_host.Calls(u"AskRelocation"_qs).isEmpty());
}

// A drive node's dialog moves its folders itself; the tree only shows the result.
TEST_F(TreeDialogsFixture, DriveNodeRelocationAndFindFolder) {
    MakeFolders();
    // Set before the tree is built and filled, so that the folder gets a drive node as its parent.
    Settings().ShowDriveNodes = 1;
    m_host.windows = {Host::RelocateDriveWindow, Host::FindFolderWindow};
    ListingTree& tree = Counted();
    const CDBRepoTree::Item* drive = tree.FindFolderItem(m_folder)->Parent;
    ASSERT_EQ(drive->Kind, CDBRepoTreeModel::DriveNode);
    // The fill below makes the items anew.
    const QString name = drive->Drive;
    for (const bool accepted : {false, true}) {
        m_host.dialogAccepted = accepted;
        tree.setCurrentIndex(tree.Model().IndexOf(tree.FindFolderItem(m_folder)->Parent));
        Run(CDBRepoTree::IdRelocateDriveNode);
    }
    // With an ordinary folder selected the command logs nothing, so three runs leave two lines.
    Select(m_parent);
    Run(CDBRepoTree::IdRelocateDriveNode);
    EXPECT_EQ(Runs(), QStringList({u"RelocateDrive "_qs + name, u"RelocateDrive "_qs + name}));
    // The accepted dialog refills the tree once; the cancelled one does not.
    EXPECT_EQ(tree.fills, 1);

    m_host.calls.clear();
    Select(m_parent);
    // Zero stands for no folder found, and the selection must then stay where it was.
    m_host.foundFolder = 0;
    Run(CDBRepoTree::IdFindFolder);
    EXPECT_EQ(tree.GetSelectedFolder(), m_parent);
    m_host.foundFolder = m_child;
    Run(CDBRepoTree::IdFindFolder);
    EXPECT_EQ(tree.GetSelectedFolder(), m_child);
    EXPECT_EQ(Runs(), QStringList({u"FindFolder"_qs, u"FindFolder"_qs}));
}

// New options redraw the folders' pictures, so a folder that now has an off-line cache
// shows the cached picture; a cancelled dialog leaves them.
TEST_F(TreeDialogsFixture, OfflineCacheOptionsRedrawTheFolderPictures) {
    MakeFolders();
    m_host.windows = {Host::OfflineCacheWindow};
    Filled(m_parent);
    // This pointer is used to the end of the test, which works only as long as the command marks
    // items for redrawing and does not refill the tree.
    CDBRepoTree::Item* item = m_tree->FindFolderItem(m_parent);
    m_tree->ResolveItem(item);
    const int plain = item->Image;
    m_host.dialogAccepted = false;
    Run(CDBRepoTree::IdOfflineCaching);
    m_tree->ResolveItem(item);
    EXPECT_EQ(item->Image, plain);
    m_host.dialogAccepted = true;
    Run(CDBRepoTree::IdOfflineCaching);
    // Accepting only drops the resolved mark; the new picture is worked out at the next
    // ResolveItem.
    EXPECT_FALSE(item->Resolved);
    m_tree->ResolveItem(item);
    EXPECT_NE(item->Image, plain);
    // Just the selected folder is cached: neither its sub-folder nor the cancelled run adds an
    // entry.
    EXPECT_EQ(m_host.cached, std::set<uint32_t>{m_parent});
}
