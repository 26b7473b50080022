#include "RepoTreeFixture.h"

#include "TQProfile.h"
#include "dbwindow/DBRepoTreeModel.h"
#include "document/TavoraRepoView.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Accelerators.h"
#include "shell/RessourceCache.h"

#include <QPainter>
#include <QTest>

namespace {

using Item = CDBRepoTree::Item;

// The state picture drawn at the left of the item's row, as the view shows it.
bool ShowsStatePicture(CDBRepoTree& tree, const Item* item, int state) {
    // The whole viewport is grabbed and compared at the item's row, so this checks what is really
    // painted and not just the item's State.
    const QModelIndex index = tree.Model().IndexOf(item);
    const QRect row = tree.visualRect(index);
    const QImage shot = tree.viewport()->grab().toImage();
    const QImage expected = tree.StatePicture(state).toImage();
    // The picture is expected at the row's left edge and centred in its height: a 16 pixel picture
    // in a 20 pixel row starts 2 pixels below the row's top.
    const int top = row.top() + (row.height() - expected.height()) / 2;
    // Only fully opaque pixels are compared, because the others let the row's background shine
    // through and would differ from the bare picture.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (qAlpha(expected.pixel(x, y)) == 255 &&
                shot.pixel(row.left() + x, top + y) != expected.pixel(x, y))
                return false;
    return true;
}

} // namespace

TEST_F(RepoTreeFixture, AddedFolderShowsSortedUnderTheDatabaseWithTheHardDiskAndSelectingShowsIt) {
    const uint32_t photos = AddFolder(m_pictures.Path(u"photos"));
    // The children are added as b, then A, and must come out as A, b, so the order seen below is
    // the tree's sorting and not the order of adding.
    AddFolder(m_pictures.Path(u"photos/b"), photos);
    AddFolder(m_pictures.Path(u"photos/A"), photos);
    CDBRepoTree& tree = Filled();
    Item* root = tree.Model().Root();
    EXPECT_EQ(root->Text, u"Database"_qs);
    Item* item = tree.FindFolderItem(photos);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent->Kind, CDBRepoTreeModel::DatabaseNode);
    EXPECT_EQ(Children(item), QStringList({u"A"_qs, u"b"_qs}));
    EXPECT_EQ(item->State, 1);
    EXPECT_TRUE(ShowsStatePicture(tree, item, 1));
    // Filling without a folder to select reports one change, from no folder to no folder.
    EXPECT_EQ(m_host.Calls(u"ShowFolder"_qs), QStringList{u"ShowFolder 0 0"_qs});

    // Clearing the recorded calls separates what the selection causes from what the fill caused.
    m_host.calls.clear();
    Select(photos);
    // The first number is the folder now shown, the second the one shown before; going back to the
    // database node below gives the same two numbers swapped.
    EXPECT_EQ(m_host.Calls(u"ShowFolder"_qs), QStringList{u"ShowFolder %1 0"_qs.arg(photos)});
    EXPECT_EQ(m_host.Calls(u"watch add"_qs),
              QStringList{u"watch add %1 %2 1 287"_qs.arg(Folder(photos).URI().WindowsPath()).arg(photos)});
    EXPECT_TRUE(m_host.watch->running);

    m_host.calls.clear();
    // The database node stands for no folder, so the change is reported with 0, no new watch is
    // added and the running one stops.
    tree.setCurrentIndex(tree.Model().IndexOf(root));
    EXPECT_EQ(m_host.Calls(u"ShowFolder"_qs), QStringList{u"ShowFolder 0 %1"_qs.arg(photos)});
    EXPECT_TRUE(m_host.Calls(u"watch add"_qs).isEmpty());
    EXPECT_FALSE(m_host.watch->running);
    SRepoNodeInfo info;
    EXPECT_TRUE(tree.GetSelectedItemInfo(info));
    EXPECT_EQ(info.Kind, 1);
}

TEST_F(RepoTreeFixture, RefreshDelayIsTheSettingButNeverBelowTwentySeconds) {
    // The setting is raised to 20 when it is lower and kept otherwise: 5 gives 20, 20 stays 20 and
    // 30 stays 30.
    const std::pair<int, int> cases[] = {{5, 20}, {20, 20}, {30, 30}};
    for (const auto& [stored, delay] : cases) {
        CTQProfile::WriteInt(u"Settings"_qs, u"FolderRefreshDelay"_qs, stored);
        EXPECT_EQ(CDBRepoTree::RefreshDelaySeconds(), delay) << stored;
    }
}

TEST_F(RepoTreeFixture, HideOptionsLeaveOutWholeBranches) {
    // The numbers are drive types given by path: 2 is removable, 4 is a network drive and 5 a CD
    // or DVD.
    m_host.driveTypes = {{u"/media/card"_qs, 2}, {u"/media/dvd"_qs, 5}, {u"/net"_qs, 4}};
    const uint32_t card = AddFolder(u"/media/card/dcim"_qs);
    const uint32_t cardChild = AddFolder(u"/media/card/dcim/100"_qs, card);
    const uint32_t dvd = AddFolder(u"/media/dvd/photos"_qs);
    const uint32_t net = AddFolder(u"/net/share"_qs);
    const uint32_t empty = AddFolder(m_pictures.Path(u"empty"));
    const uint32_t holder = AddFolder(m_pictures.Path(u"holder"));
    const uint32_t inner = AddFolder(m_pictures.Path(u"holder/inner"), holder);
    CTQFolder withFile = Folder(inner);
    // No record is stored here for file 4242. A file number in the list is enough to make the
    // folder count as not empty.
    withFile.Files().push_back(4242);
    ASSERT_EQ(m_engine.SetFolder(withFile), TQErr::Ok);
    // The network folder is off-line in all the cases, yet with mask 0 it still shows: being
    // off-line hides a folder only when the mask asks for it.
    m_host.offline = {net};
    struct SCase {
        uint32_t mask;
        std::vector<uint32_t> shown, hidden;
    };
    // HideRemovable covers both the card (type 2) and the DVD (type 5), and a hidden parent takes
    // its child along. With HideEmpty, holder stays although it has no files of its own, because
    // inner below it has one.
    const SCase cases[] = {
        {0, {card, cardChild, dvd, net, empty, holder, inner}, {}},
        {CDBRepoTree::HideRemovable, {net, empty, holder}, {card, cardChild, dvd}},
        {CDBRepoTree::HideNetwork, {card, dvd}, {net}},
        {CDBRepoTree::HideOffline, {card, dvd}, {net}},
        {CDBRepoTree::HideEmpty, {holder, inner}, {empty, card, cardChild, dvd, net}},
    };
    CDBRepoTree& tree = MakeTree();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mask);
        // The mask is set before the fill, which decides what gets an item. The same tree is
        // filled again for each case, so folders hidden by one mask must come back under the next.
        tree.SetHideMask(c.mask);
        ASSERT_TRUE(tree.Fill(&m_engine, 0));
        for (uint32_t oid : c.shown)
            EXPECT_NE(tree.FindFolderItem(oid), nullptr) << oid;
        for (uint32_t oid : c.hidden)
            EXPECT_EQ(tree.FindFolderItem(oid), nullptr) << oid;
    }
}

TEST_F(RepoTreeFixture, DriveNodesGatherFoldersOfOneDriveWhateverTheLetterCase) {
    Settings().ShowDriveNodes = 1;
    // The temporary folder is declared a mount of its own named /srv/photos, which gives the local
    // folders a drive node with a known text.
    m_host.mounts = {{m_pictures.Folder(), u"/srv/photos"_qs}};
    const uint32_t lower = AddFolder(u"c:\\Photos"_qs);
    const uint32_t upper = AddFolder(u"C:\\Scans"_qs);
    const uint32_t localA = AddFolder(m_pictures.Path(u"a"));
    const uint32_t localB = AddFolder(m_pictures.Path(u"b"));
    CDBRepoTree& tree = Filled();
    EXPECT_EQ(Children(tree.Model().Root()), QStringList({u"Drive /srv/photos"_qs, u"Drive C:"_qs}));
    // The paths start with c: and C:, yet both folders must hang under the very same drive item.
    EXPECT_EQ(tree.FindFolderItem(lower)->Parent, tree.FindFolderItem(upper)->Parent);
    EXPECT_EQ(tree.FindFolderItem(localA)->Parent, tree.FindFolderItem(localB)->Parent);
    Item* drive = tree.FindFolderItem(upper)->Parent;
    SRepoNodeInfo info;
    EXPECT_TRUE(tree.GetItemInfo(drive, info));
    EXPECT_EQ(info.Kind, 2);
    EXPECT_EQ(info.Drive, u"C:"_qs);
    // Nothing answers for drive C: on this machine: its node shows the off-line disk.
    EXPECT_EQ(drive->State, 1);
}

TEST_F(RepoTreeFixture, ItemTextsFollowAddressOnLineStateAndDriveNodes) {
    // The serial is stored as a decimal string and shown as two hexadecimal halves: 305419896 is
    // 0x12345678, shown as 1234-5678, and the 1 of the ftp folder becomes 0-1.
    const uint32_t local = AddFolder(u"C:\\Photos"_qs, 0, u"DISK1"_qs, u"305419896"_qs);
    const uint32_t child = AddFolder(u"C:\\Photos\\Trip"_qs, local);
    const uint32_t ftp = AddFolder(u"ftp://example.org/pub/pics"_qs, 0, u"FTP"_qs, u"1"_qs);
    const uint32_t http = AddFolder(u"http://example.org/gallery"_qs, 0, u"WEB"_qs, u"2"_qs);
    const uint32_t posix = AddFolder(m_pictures.Path(u"albums"));
    m_host.mounts = {{m_pictures.Folder(), u"/data"_qs}};
    struct SCase {
        bool online, driveNodes;
        QStringList texts;
    };
    // The drive is added to a text only when no drive nodes show it already, and the label and
    // serial only when the folder is off-line. Trip gets neither, being below another folder. Web
    // and ftp folders carry their host in each case, but off-line they get the label and serial
    // only without drive nodes.
    const SCase cases[] = {
        {true, true, {u"Photos"_qs, u"Trip"_qs, u"pics (example.org)"_qs, u"gallery (example.org)"_qs, u"albums"_qs}},
        {true, false, {u"Photos (C:)"_qs, u"Trip"_qs, u"pics (example.org)"_qs, u"gallery (example.org)"_qs, u"albums (/data)"_qs}},
        {false, true, {u"Photos [DISK1 : 1234-5678]"_qs, u"Trip"_qs, u"pics (example.org)"_qs,
                       u"gallery (example.org)"_qs, u"albums [ : 0-0]"_qs}},
        {false, false, {u"Photos (C:) [DISK1 : 1234-5678]"_qs, u"Trip"_qs, u"pics (example.org) [FTP : 0-1]"_qs,
                        u"gallery (example.org) [WEB : 0-2]"_qs, u"albums (/data) [ : 0-0]"_qs}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.texts.join(u'|').toStdString());
        Settings().ShowDriveNodes = c.driveNodes ? 1 : 0;
        // The off-line set is replaced before the refill, as the texts are made from the state
        // found at that time.
        m_host.offline = c.online ? std::set<uint32_t>{} : std::set<uint32_t>{local, child, ftp, http, posix};
        Filled();
        QStringList texts;
        for (uint32_t oid : {local, child, ftp, http, posix})
            texts << Text(oid);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(RepoTreeFixture, StatePicturesTellDriveKindOnLineOffLineAndChanged) {
    m_host.driveTypes = {{u"/fixed"_qs, 3}, {u"/removable"_qs, 2}, {u"/remote"_qs, 4}, {u"/cd"_qs, 5}};
    struct SCase {
        QString path;
        int online, offline, modified;
    };
    // The states are spaced by five: a fixed drive is 1 on line, 6 off-line and 11 when changed,
    // and a CD 3, 8 and 13.
    const SCase cases[] = {{u"/fixed/a"_qs, 1, 6, 11}, {u"/removable/a"_qs, 2, 7, 12},
                           {u"/remote/a"_qs, 4, 9, 14}, {u"/cd/a"_qs, 3, 8, 13}};
    // The tree is never filled here: GetFolderState works from the folder's number and needs no
    // item.
    CDBRepoTree& tree = MakeTree();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const uint32_t oid = AddFolder(c.path);
        m_host.offline.clear();
        m_host.modified.clear();
        EXPECT_EQ(tree.GetFolderState(oid), c.online);
        m_host.modified = {oid};
        EXPECT_EQ(tree.GetFolderState(oid), c.modified);
        // The folder is still in the modified set at this point, so the next check also proves
        // that off-line wins over changed.
        m_host.offline = {oid};
        EXPECT_EQ(tree.GetFolderState(oid), c.offline);
    }
    // A folder number without a record counts as an off-line fixed disk, while 0, which is no
    // folder, gets state 0.
    EXPECT_EQ(tree.GetFolderState(987654), 6);
    EXPECT_EQ(tree.GetFolderState(0), 0);
}

TEST_F(RepoTreeFixture, RepaintAsksTheDiskNothingAndADeviceChangeAsksAgain) {
    for (const char16_t* name : {u"one", u"two", u"three"})
        AddFolder(m_pictures.Folder() + u"/"_qs + QString::fromUtf16(name));
    CDBRepoTree& tree = Filled();
    // The first painting may still ask for states, so the count is taken after it. From then on,
    // paintings must live on what is already known.
    tree.viewport()->grab();
    const int asked = m_host.diskQuestions;
    for (int i = 0; i < 3; ++i)
        tree.viewport()->grab();
    EXPECT_EQ(m_host.diskQuestions, asked);
    // Update 18 is the device change: it drops the known states, and the next painting has to ask
    // again.
    tree.OnDocumentUpdate(18, nullptr);
    tree.viewport()->grab();
    EXPECT_GT(m_host.diskQuestions, asked);
}

TEST_F(RepoTreeFixture, ReadOnlyDatabaseNodeAndFriendlyNamesInTheirColour) {
    const uint32_t oid = AddFolder(m_pictures.Path(u"named"));
    CTQFolder named = Folder(oid);
    named.SetFriendlyName(u"Holiday"_qs);
    ASSERT_EQ(m_engine.SetFolder(named), TQErr::Ok);
    CRessourceCache& colours = m_app->GetResourceCache();
    colours.DBTreeFriendlyColor = RGB(0, 0, 255);
    colours.TreeTextColor = RGB(10, 10, 10);
    CDBRepoTree& tree = Filled();
    // With friendly names off, the folder shows its directory name and mount, although a friendly
    // name is stored.
    EXPECT_EQ(Text(oid), u"named (/)"_qs);
    Settings().ShowFriendlyNames = 1;
    // The changed setting reaches the items already built through this update; there is no new
    // fill.
    tree.OnDocumentUpdate(4, nullptr);
    EXPECT_EQ(Text(oid), u"Holiday"_qs);
    const QModelIndex index = tree.Model().IndexOf(tree.FindFolderItem(oid));
    // The ordinary text colour was set to a different value above, so blue can only come from the
    // friendly name colour.
    EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));

    // The database is closed and opened again from the same path, now read-only. The tree has to
    // be filled anew, since the root's text is made from the engine's mode.
    m_engine.Close();
    CTQEngine::STQCreateInfo open;
    open.Path = m_dbDir.Path(u"db.tqd4");
    open.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(open), TQErr::Ok);
    tree.Fill(&m_engine, 0);
    EXPECT_EQ(tree.Model().Root()->Text, u"Database (read-only)"_qs);
}

TEST_F(RepoTreeFixture, HideOptionsAreWrittenBackWhenTheTreeGoes) {
    MakeTree().SetHideMask(CDBRepoTree::HideEmpty | CDBRepoTree::HideNetwork);
    // Destroying the tree is what writes the mask into the settings; the two flags together make
    // 12.
    m_tree.reset();
    EXPECT_EQ(Settings().FolderTreeFilter, 12);
}

TEST_F(RepoTreeFixture, FolderKeysTableSendsTheTreesCopy) {
    RegisterTavora4Accelerators();
    const auto table = CTQResources::Accelerators(FolderTreeAccelTable);
    ASSERT_TRUE(table.has_value());
    // Stays 0 when the table has no Ctrl+C, so a missing key fails the check below just as a wrong
    // command does.
    uint32_t copy = 0;
    for (const CTQResources::SAccel& key : *table)
        if (key.key == (Qt::CTRL | Qt::Key_C))
            copy = key.command;
    EXPECT_EQ(copy, 34315u);
}

TEST_F(RepoTreeFixture, UnreadableFoldersStayOutWithoutAMessage) {
    const uint32_t parent = AddFolder(m_pictures.Path(u"parent"));
    CTQFolder broken = Folder(parent);
    // The parent now lists a child for which no record was stored, so reading that child fails
    // during the fill.
    broken.Children().push_back(777777);
    ASSERT_EQ(m_engine.SetFolder(broken), TQErr::Ok);
    CDBRepoTree& tree = Filled();
    EXPECT_TRUE(tree.FindFolderItem(parent)->Children.empty());
    EXPECT_EQ(tree.FindFolderItem(777777), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A fill whose folder list fails leaves only the database node, on screen too, and says so;
// the next fill that can list them shows the folders again.
TEST_F(RepoTreeFixture, FailingFolderListLeavesOnlyTheDatabaseNode) {
    const uint32_t photos = AddFolder(m_pictures.Path(u"photos"));
    AddFolder(m_pictures.Path(u"photos/a"), photos);
    ListingTree& tree = MakeTree<ListingTree>();
    // A good fill comes first, so that the failing ones below have items and a selection to clear
    // away.
    ASSERT_TRUE(tree.Fill(&m_engine, photos));
    ASSERT_NE(tree.FindFolderItem(photos), nullptr);
    for (const uint32_t failure : {TQErr::Unknown, TQErr::Framework}) {
        tree.failure = failure;
        m_host.calls.clear();
        EXPECT_FALSE(tree.Fill(&m_engine, photos)) << failure;
        // With everything expanded, an item left behind would be visible and caught by the checks
        // that follow.
        tree.expandAll();
        EXPECT_EQ(tree.Model().rowCount(), 1) << failure;
        EXPECT_EQ(tree.Model().Root()->Text, u"Database"_qs);
        EXPECT_TRUE(tree.Model().Root()->Children.empty()) << failure;
        EXPECT_EQ(tree.FindFolderItem(photos), nullptr) << failure;
        // Looks 4 pixels below the database row: no item may be found there, which checks the
        // view's layout besides the model.
        const QRect database = tree.visualRect(tree.Model().IndexOf(tree.Model().Root()));
        EXPECT_FALSE(tree.indexAt(QPoint(database.center().x(), database.bottom() + 4)).isValid()) << failure;
        // The folder asked for cannot be selected any more, so the current item has to be the
        // database node and not one that is gone.
        EXPECT_EQ(CDBRepoTreeModel::ItemOf(tree.currentIndex()), tree.Model().Root()) << failure;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    tree.failure = 0;
    EXPECT_TRUE(tree.Fill(&m_engine, photos));
    EXPECT_NE(tree.FindFolderItem(photos), nullptr);
}
