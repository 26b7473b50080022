/*
 * Runs the folder tree's commands as a user would and compares the disk, the database and the host
 * afterwards. A test makes its folders, fills the tree, which leaves the given folder current,
 * queues replies in answers and then calls Run. Message boxes shown gather in boxes, and calls to
 * the main frame in m_host.calls; both are cleared before a step whose own traces count. Tests
 * with a table repeat this for each row and clean up between rows, as disk and database both
 * outlast a round.
 */
#include "TreeCommandsFixture.h"

#include "ScriptingFakes.h"

#include "TQFileSystemAccessor.h"
#include "foundation/TQClipboardHelper.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QMenu>
#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kNewFolder = CDBRepoTree::IdNewFolder;
constexpr uint32_t kRename = CDBRepoTree::IdRenameFolder;
constexpr uint32_t kDelete = CDBRepoTree::IdDeleteFolder;

QString Repeat(int bytes) {
    // The letter takes one byte in UTF-8, so the count of characters is also the count of bytes
    // the disk sees.
    return QString(bytes, u'n');
}

// Scripts whose folder cannot be read.
class UnloadedScripts : public FakeScriptManager {
public:
    // A result that cannot equal Loaded, whatever value that has.
    int32_t LoadScripts(bool) override { return CTQScriptManager::Loaded + 1; }
};

// A scripts folder without scripts: the fresh pop-up comes empty.
class NoScripts : public FakeScriptManager {
public:
    // The caller gets a bare pointer and with it the ownership; a request that is not fresh gets
    // no menu at all.
    QMenu* GetScriptMenu(uint32_t, bool fresh) override { return fresh ? std::make_unique<QMenu>().release() : nullptr; }
};

// The menu's entries in order: a pop-up by its title and entries, a command by its text.
QStringList Entries(const QMenu& menu) {
    // Calls itself for each pop-up, so nested menus come out nested: a pop-up T with entries a and
    // b reads "T [a,b]". Separators are left out, so positions here are not those of actions().
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        QString entry = action->text();
        if (const QMenu* popup = action->menu())
            entry += u" [%1]"_qs.arg(Entries(*popup).join(u','));
        entries << entry;
    }
    return entries;
}

} // namespace

// Ctrl+N under the folder, next to "New Folder" and "New Folder 2" on disk, and F2 after it.
TEST_F(TreeCommandsFixture, NewFolderTakesTheFirstFreeNumberOpensItsLabelAndTheNameGoesToDiskAndDatabase) {
    // Both directories are made on disk only. The child list below holds just "New Folder 3", so
    // the free number is sought on the disk and not among the catalogued names.
    ASSERT_TRUE(QDir().mkpath(m_pictures.Path(u"New Folder")));
    ASSERT_TRUE(QDir().mkpath(m_pictures.Path(u"New Folder 2")));
    Filled(m_folder);
    Select(m_folder);
    m_host.calls.clear();
    Run(kNewFolder);
    EXPECT_TRUE(OnDisk(u"New Folder 3"_qs));
    EXPECT_EQ(ChildNames(m_folder), QStringList{u"New Folder 3"_qs});
    // The pair 13, 14 encloses a change on disk; the refused rename and the delete to the trash
    // below expect the same pair.
    EXPECT_EQ(Actions(), QStringList({u"action 13 0 "_qs, u"action 14 0 "_qs}));
    ASSERT_TRUE(m_tree->IsEditingLabel());
    EXPECT_EQ(m_tree->LabelEditor()->text(), u"New Folder 3"_qs);
    EXPECT_TRUE(m_tree->LabelEditor()->isVisible());
    // The accelerators go off while the label is open, so that typed keys reach the editor, and
    // come back once it closes: first 0, then 1.
    EXPECT_EQ(m_host.Calls(u"EnableMainAccelerators"_qs), QStringList{u"EnableMainAccelerators 0"_qs});

    // Without a key given, Type ends the input as Return does and so commits the name.
    Type(u"Holiday"_qs);
    EXPECT_FALSE(m_tree->IsEditingLabel());
    EXPECT_TRUE(OnDisk(u"Holiday"_qs));
    EXPECT_FALSE(OnDisk(u"New Folder 3"_qs));
    EXPECT_EQ(ChildNames(m_folder), QStringList{u"Holiday"_qs});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(m_host.Calls(u"EnableMainAccelerators"_qs),
              QStringList({u"EnableMainAccelerators 0"_qs, u"EnableMainAccelerators 1"_qs}));
}

// Under a folder with off-line caching the new folder is cached too when the user says so.
TEST_F(TreeCommandsFixture, NewFolderUnderACachedParentAsksWhetherToCacheIt) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The round before took "c" out of the database only. Left on disk, its "New Folder" would
        // make this round's folder "New Folder 2".
        QDir(m_pictures.Path(u"c")).removeRecursively();
        const uint32_t parent = MakeFolder(u"c"_qs, m_folder);
        m_host.cached = {parent};
        Filled(parent);
        boxes.clear();
        answers = {answer};
        Run(kNewFolder);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadTavora4String(15002));
        ASSERT_EQ(ChildNames(parent), QStringList{u"New Folder"_qs});
        // The parent alone counts 1; a Yes adds the new folder and makes it 2.
        EXPECT_EQ(m_host.cached.size(), answer == IDYES ? 2u : 1u);
        // The new folder's label is still open and is closed before its folder is removed from the
        // database.
        Type(QString(), Qt::Key_Escape);
        EXPECT_EQ(m_engine.RemoveFolder(parent), TQErr::Ok);
    }
}

TEST_F(TreeCommandsFixture, NewFolderIsRefusedWhileFriendlyNamesShow) {
    Settings().ShowFriendlyNames = 1;
    Filled(m_folder);
    Select(m_folder);
    // The command stays enabled in this mode, as EnableRules has it, and refuses when it runs: a
    // box with help 1804 and no new folder.
    Run(kNewFolder);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].help, 1804u);
    EXPECT_TRUE(ChildNames(m_folder).isEmpty());
}

// What a typed label does to a folder "a" beside a folder "c" and a file "f".
TEST_F(TreeCommandsFixture, RenameCases) {
    // Three outcomes: input that changes nothing (the same name, blanks around it, an empty text,
    // Escape) closes quietly; the name of the catalogued sibling "c" shows box 17 and opens the
    // editor again; a name the disk will not take shows box 18 and leaves the editor closed. The
    // 300 bytes are beyond the 255 that common Linux file systems allow for a name.
    struct Case {
        QString typed;
        Qt::Key key;
        QStringList names; // the catalogued sub-folders afterwards
        uint32_t help;     // the box shown, 0 none
        bool reopened;
    } cases[] = {
        {u"b"_qs, Qt::Key_Return, {u"b"_qs, u"c"_qs}, 0, false},
        {u"a"_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 0, false},
        {u"  a  "_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 0, false},
        {u""_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 0, false},
        {u"b"_qs, Qt::Key_Escape, {u"a"_qs, u"c"_qs}, 0, false},
        {u"c"_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 17, true},
        // A file of the name is no folder to point at: the disk refuses.
        {u"f"_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 18, false},
        {u"x/y"_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 18, false},
        {u".."_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 18, false},
        {u"x"_qs + QChar(0) + u"y"_qs, Qt::Key_Return, {u"a"_qs, u"c"_qs}, 18, false},
        {Repeat(300), Qt::Key_Return, {u"a"_qs, u"c"_qs}, 18, false},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters, or the long name would flood the trace.
        SCOPED_TRACE(c.typed.left(20).toStdString());
        const QString root = m_pictures.Path(u"r");
        // RemoveFolder at the end of a round forgets the records only, so a renamed "b" would
        // still lie here for the next row.
        QDir(root).removeRecursively();
        const uint32_t parent = MakeFolder(u"r"_qs, m_folder);
        const uint32_t a = MakeFolder(u"r/a"_qs, parent);
        MakeFolder(u"r/c"_qs, parent);
        // An empty file is enough: it holds the name "f" on disk without being a folder in the
        // database.
        QFile file(root + u"/f"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        Filled(a);
        boxes.clear();
        m_tree->EditLabel(m_tree->FindFolderItem(a));
        ASSERT_TRUE(m_tree->IsEditingLabel());
        EXPECT_EQ(m_tree->LabelEditor()->text(), u"a"_qs);
        Type(c.typed, c.key);
        EXPECT_EQ(ChildNames(parent), c.names);
        QStringList onDisk = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The expected names are in sorted order, and the same list serves for the catalogue and
        // for the disk. The file "f" is not in it, as only directories are listed.
        onDisk.sort();
        EXPECT_EQ(onDisk, c.names);
        // The first box is read only when there is one; 0 stands for none and matches the table.
        EXPECT_EQ(boxes.empty() ? 0u : boxes[0].help, c.help);
        EXPECT_EQ(boxes.size(), c.help ? 1u : 0u);
        EXPECT_EQ(m_tree->IsEditingLabel(), c.reopened);
        // An editor opened again must be closed before its folder goes and the next row opens its
        // own.
        if (m_tree->IsEditingLabel())
            Type(QString(), Qt::Key_Escape);
        EXPECT_EQ(m_engine.RemoveFolder(parent), TQErr::Ok);
    }
}

// A transaction left open elsewhere makes the database refuse the rename after the disk
// rename, which is then undone.
TEST_F(TreeCommandsFixture, RenameRefusedByTheDatabaseRenamesTheDiskFolderBack) {
    const uint32_t a = MakeFolder(u"a"_qs, m_folder);
    Filled(a);
    m_host.calls.clear();
    m_tree->EditLabel(m_tree->FindFolderItem(a));
    // Begun only now, with the label already open, so that the commit of the name is what meets
    // the open transaction.
    ASSERT_EQ(m_engine.DB()->Execute(u"BEGIN"_qs), 0);
    Type(u"b"_qs);
    // Ended before the checks, as they read the database and the fixture goes on using it.
    ASSERT_EQ(m_engine.DB()->Execute(u"ROLLBACK"_qs), 0);
    EXPECT_TRUE(OnDisk(u"a"_qs));
    EXPECT_FALSE(OnDisk(u"b"_qs));
    // Disk and record must agree again: the rename to "b" is undone on disk, and the record never
    // left "a".
    EXPECT_EQ(Folder(a).URI().LastName(), u"a"_qs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].help, 19u);
    EXPECT_EQ(Actions(), QStringList({u"action 13 0 "_qs, u"action 14 0 "_qs}));
}

TEST_F(TreeCommandsFixture, ClearedFriendlyNameShowsTheFolderNameAgain) {
    const uint32_t a = MakeFolder(u"a"_qs, m_folder);
    CTQFolder named = Folder(a);
    named.SetFriendlyName(u"Holiday"_qs);
    ASSERT_EQ(m_engine.SetFolder(named), TQErr::Ok);
    Settings().ShowFriendlyNames = 1;
    Filled(a);
    m_tree->EditLabel(m_tree->FindFolderItem(a));
    ASSERT_TRUE(m_tree->IsEditingLabel());
    EXPECT_EQ(m_tree->LabelEditor()->text(), u"Holiday"_qs);
    // In this mode an empty text is a real input: it clears the friendly name, and the record then
    // gives the folder name "a" in its place. With folder names showing, an empty text changes
    // nothing.
    Type(QString());
    EXPECT_EQ(Folder(a).FriendlyName(), u"a"_qs);
    EXPECT_EQ(Text(a), u"a"_qs);
    EXPECT_TRUE(OnDisk(u"a"_qs));
    // Friendly names live in the database alone, so the disk is not touched and no action is
    // reported.
    EXPECT_TRUE(Actions().isEmpty());
}

// A mount point is the root of its drive, as "C:\" is for an address written on Windows.
TEST_F(TreeCommandsFixture, DriveRootsAreNeitherRenamedNorDeleted) {
    const uint32_t mounted = MakeFolder(u"stick"_qs, m_folder);
    const uint32_t inside = MakeFolder(u"stick/photos"_qs, mounted);
    // Catalogued without a directory behind it: the address alone makes it a root.
    const uint32_t windows = AddFolder(u"C:\\"_qs);
    m_host.mounts[m_pictures.Path(u"stick")] = m_pictures.Path(u"stick");
    Filled(m_folder);
    const struct {
        uint32_t folder;
        bool root;
    } cases[] = {{mounted, true}, {windows, true}, {inside, false}, {m_folder, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Folder(c.folder).URI().AsString().toStdString());
        // Roots and other folders are told apart three ways: by the test itself, by the state of
        // the delete command and by whether a label opens. "inside" lies below a mount point and
        // is still an ordinary folder.
        EXPECT_EQ(m_tree->IsDriveRoot(Folder(c.folder).URI()), c.root);
        Select(c.folder);
        EXPECT_EQ(Enabled(kDelete), !c.root);
        m_tree->EditLabel(m_tree->FindFolderItem(c.folder));
        EXPECT_EQ(m_tree->IsEditingLabel(), !c.root);
        if (m_tree->IsEditingLabel())
            Type(QString(), Qt::Key_Escape);
    }
}

// The question of a delete tells what the directory holds beside what the database knows.
TEST_F(TreeCommandsFixture, DeleteAsksByTheDirectorysContent) {
    // An empty directory brings 189, a file alone 190, a sub-folder the database knows 412, and a
    // further one it does not know 191. In the last row neither the hidden directory nor the file
    // beside "k" moves the question away from 412.
    const struct {
        QStringList dirs;  // on disk below the folder, the first one catalogued
        QStringList files;
        uint32_t question;
    } cases[] = {
        {{}, {}, 189},
        {{}, {u"x.jpg"_qs}, 190},
        {{u"k"_qs}, {}, 412},
        {{u"k"_qs, u"u"_qs}, {}, 191},
        {{u"k"_qs, u".hidden"_qs}, {u"x.jpg"_qs}, 412},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // Nothing of the row before may be left, as the question depends on what the directory
        // holds.
        QDir(m_pictures.Path(u"d")).removeRecursively();
        const uint32_t folder = MakeFolder(u"d"_qs, m_folder);
        for (const QString& dir : c.dirs)
            ASSERT_TRUE(QDir().mkpath(m_pictures.Path(u"d/") + dir));
        // Only the first directory gets a record; the others stay unknown to the database, which
        // is what tells 412 from 191.
        if (!c.dirs.isEmpty())
            Catalogue(m_pictures.Path(u"d/") + c.dirs[0], folder);
        for (const QString& name : c.files) {
            QFile file(m_pictures.Path(u"d/") + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Filled(folder);
        boxes.clear();
        Run(kDelete);
        ASSERT_EQ(boxes.size(), 1u);
        // Question 189 names the path as the address gives it; the other questions have its
        // trailing separator stripped.
        const QString path = c.question == 189 ? Folder(folder).URI().WindowsPath()
                                               : CTQURI::StripTrailer(Folder(folder).URI().WindowsPath());
        EXPECT_EQ(boxes[0].text, LoadTavora4String(c.question).replace(u"%s"_qs, path));
        EXPECT_EQ(boxes[0].style, uint32_t(MB_YESNO | MB_ICONERROR));
        // No answer is queued, and the directory is still there: showing the question alone
        // deletes nothing.
        EXPECT_TRUE(OnDisk(u"d"_qs));
        EXPECT_EQ(m_engine.RemoveFolder(folder), TQErr::Ok);
    }
}

TEST_F(TreeCommandsFixture, DeleteToTheTrashEndsInTheDesktopTrashAndForgetsTheRecords) {
    // The desktop trash lies in the Trash directory of the user's data home, with the content
    // under "files", so the test looks for the folder there.
    const QString data = m_env.DataHome();
    const uint32_t folder = MakeFolder(u"gone"_qs, m_folder);
    const uint32_t child = MakeFolder(u"gone/inner"_qs, folder);
    Settings().UseRecycleBin = 1;
    Filled(folder);
    m_host.calls.clear();
    answers = {IDYES};
    Run(kDelete);
    EXPECT_FALSE(OnDisk(u"gone"_qs));
    EXPECT_TRUE(QDir(data + u"/Trash/files/gone/inner"_qs).exists());
    CTQFolder record;
    EXPECT_NE(m_engine.GetFolder(folder, record), TQErr::Ok);
    // The sub-folder's record must go with its parent's, or it would point to a path that is now
    // in the trash.
    EXPECT_NE(m_engine.GetFolder(child, record), TQErr::Ok);
    EXPECT_EQ(Actions(), QStringList({u"action 13 0 "_qs, u"action 14 0 "_qs}));
}

// A trash that will not take the folder leaves the choice to delete it for good, No first.
TEST_F(TreeCommandsFixture, TrashRefusedAsksAndOnlyYesDeletesForGood) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const uint32_t folder = MakeFolder(u"kept"_qs, m_folder);
        Settings().UseRecycleBin = 1;
        // Stands in for a desktop whose trash refuses each folder.
        m_engine.FileSys().SetTrash([](const QString&) { return false; });
        Filled(folder);
        boxes.clear();
        // The first answer accepts the delete, the second decides about deleting for good.
        answers = {IDYES, answer};
        Run(kDelete);
        ASSERT_EQ(boxes.size(), 2u);
        // MB_DEFBUTTON2 puts the default on No, so a hasty Return keeps the folder.
        EXPECT_EQ(boxes[1].style, uint32_t(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        CTQFolder record;
        EXPECT_EQ(OnDisk(u"kept"_qs), answer == IDNO);
        // Disk and record go together: after No both are still there, after Yes both are gone.
        EXPECT_EQ(m_engine.GetFolder(folder, record) == TQErr::Ok, answer == IDNO);
    }
}

TEST_F(TreeCommandsFixture, DeleteWithoutTheTrashFailingOnDiskKeepsTheRecords) {
    // A record whose directory was never made, so the delete fails on disk.
    const uint32_t folder = AddFolder(m_pictures.Path(u"missing"), m_folder);
    Settings().UseRecycleBin = 0;
    Filled(folder);
    answers = {IDYES};
    Run(kDelete);
    // The question comes first and the failure second. The record is kept because the disk
    // refused: it is dropped only after the directory is gone.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].help, 19u);
    CTQFolder record;
    EXPECT_EQ(m_engine.GetFolder(folder, record), TQErr::Ok);
}

TEST_F(TreeCommandsFixture, RemoveFromDatabaseLeavesTheDisk) {
    const uint32_t folder = MakeFolder(u"only"_qs, m_folder);
    Filled(folder);
    answers = {IDYES};
    Run(CDBRepoTree::IdRemoveFolder);
    // One question and no second box; the record goes while the directory stays.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].help, 29u);
    EXPECT_TRUE(OnDisk(u"only"_qs));
    CTQFolder record;
    EXPECT_NE(m_engine.GetFolder(folder, record), TQErr::Ok);
}

// One row per state and command: whether the command may run.
TEST_F(TreeCommandsFixture, EnableRules) {
    const uint32_t folder = MakeFolder(u"e"_qs, m_folder);
    // A state names the one thing that differs from an ordinary folder in a database that may be
    // changed.
    enum EState { Plain, IdleLock, ReadOnlyDb, Friendly, DatabaseNode, Offline, OtherMedium };
    // Off-line, a new folder may still be made while the file manager is out of reach. On another
    // medium only the removal from the database is left. The user tool is disabled here because no
    // tool menu is set up.
    const struct {
        EState state;
        uint32_t command;
        bool enabled;
    } rows[] = {
        {Plain, kNewFolder, true},          {Plain, kRename, true},
        {Plain, kDelete, true},             {Plain, CDBRepoTree::IdRemoveFolder, true},
        {Plain, CDBRepoTree::IdOpenFileManager, true},
        {IdleLock, kNewFolder, false},      {IdleLock, kRename, false},
        {IdleLock, CDBRepoTree::IdHistoryBack, false},
        {ReadOnlyDb, kNewFolder, false},    {ReadOnlyDb, kDelete, false},
        {ReadOnlyDb, CDBRepoTree::IdRemoveFolder, false},
        {ReadOnlyDb, CDBRepoTree::IdOpenFileManager, true},
        {Friendly, kRename, true},          {Friendly, kNewFolder, true},
        {DatabaseNode, kNewFolder, false},  {DatabaseNode, kRename, false},
        {DatabaseNode, CDBRepoTree::IdRemoveFolder, false},
        {DatabaseNode, CDBRepoTree::IdFriendlyNames, true},
        {Offline, kNewFolder, true},        {Offline, CDBRepoTree::IdOpenFileManager, false},
        {OtherMedium, kDelete, false},      {OtherMedium, kRename, false},
        {OtherMedium, kNewFolder, false},   {OtherMedium, CDBRepoTree::IdOpenFileManager, false},
        {OtherMedium, CDBRepoTree::IdRemoveFolder, true},
        {Plain, CDBRepoTree::IdRelocateFolder, false},
        {Plain, CDBRepoTree::IdFirstUserTool + 3, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << " " << row.command);
        Settings().ShowFriendlyNames = row.state == Friendly ? 1 : 0;
        // Set afresh for each row, like the settings and sets below, so that no state leaks into
        // the next one.
        m_host.canModify = row.state != ReadOnlyDb && row.state != IdleLock;
        m_host.offline.clear();
        m_host.otherMedium.clear();
        if (row.state == Offline)
            m_host.offline.insert(folder);
        if (row.state == OtherMedium)
            m_host.otherMedium.insert(folder);
        // Standing on the second of two entries, Back would be possible; in the row with the lock
        // it is the lock that forbids it.
        m_host.history = {m_folder, folder};
        m_host.historyAt = 1;
        Filled(folder);
        // Done after Filled, which makes the folder current.
        if (row.state == DatabaseNode)
            m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->Model().Root()));
        // Holds the lock for this row only: it is taken once the tree is filled and given back at
        // the end of the round.
        std::optional<CIdleLock> lock;
        if (row.state == IdleLock)
            lock.emplace();
        EXPECT_EQ(Enabled(row.command), row.enabled);
    }
}

TEST_F(TreeCommandsFixture, HistoryCommandsAreDisabledAtItsEnds) {
    const uint32_t a = MakeFolder(u"a"_qs, m_folder);
    const uint32_t b = MakeFolder(u"b"_qs, m_folder);
    m_host.history = {m_folder, a, b};
    // The last of three entries, so there is nothing to go forward to.
    m_host.historyAt = 2;
    Filled(b);
    EXPECT_FALSE(Enabled(CDBRepoTree::IdHistoryForward));
    EXPECT_TRUE(Enabled(CDBRepoTree::IdHistoryBack));
    // Two steps back lead from index 2 over 1 to 0, that is to a and then to the first folder, and
    // turn both ends' states round.
    Run(CDBRepoTree::IdHistoryBack);
    Run(CDBRepoTree::IdHistoryBack);
    EXPECT_EQ(m_host.Calls(u"GotoFolder"_qs),
              QStringList({u"GotoFolder %1 0"_qs.arg(a), u"GotoFolder %1 0"_qs.arg(m_folder)}));
    EXPECT_FALSE(Enabled(CDBRepoTree::IdHistoryBack));
    EXPECT_TRUE(Enabled(CDBRepoTree::IdHistoryForward));
}

TEST_F(TreeCommandsFixture, ContextMenusOfFolderAndDriveNodeShowTheirCommandsEnabledByTheirRules) {
    Settings().ShowDriveNodes = 1;
    const uint32_t folder = MakeFolder(u"m"_qs, m_folder);
    Filled(folder);
    std::unique_ptr<QMenu> menu = m_tree->ContextMenuFor(m_tree->FindFolderItem(folder));
    ASSERT_NE(menu, nullptr);
    // Entries without a command of their own give 0 and are skipped. An id missing from the menu
    // would read as false, so a true below also proves that the entry is there.
    std::map<uint32_t, bool> enabled;
    QStringList texts;
    for (QAction* action : menu->actions())
        if (const uint32_t command = CTQResources::CommandOf(action)) {
            enabled[command] = action->isEnabled();
            texts << action->text();
        }
    EXPECT_EQ(texts.size(), 20);
    EXPECT_TRUE(texts.contains(u"Open in File &Manager...\tCtrl+Return"_qs));
    EXPECT_TRUE(enabled[kNewFolder]);
    EXPECT_TRUE(enabled[kRename]);
    EXPECT_FALSE(enabled[CDBRepoTree::IdSlideShow]);
    // The folder window's rescans are not the tree's: nothing handles them here.
    EXPECT_FALSE(enabled[32881]);

    Settings().ShowFriendlyNames = 1;
    // Built anew, as the text of the rename entry is chosen while the menu is made; the old menu
    // is freed by the assignment.
    menu = m_tree->ContextMenuFor(m_tree->FindFolderItem(folder));
    for (QAction* action : menu->actions())
        if (CTQResources::CommandOf(action) == kRename) {
            EXPECT_EQ(action->text(), u"Change Friendl&y Name\tF2"_qs);
        }
    Settings().ShowFriendlyNames = 0;

    // With drive nodes showing, the parent of the topmost folder is its drive.
    CDBRepoTree::Item* drive = m_tree->FindFolderItem(m_folder)->Parent;
    ASSERT_EQ(drive->Kind, CDBRepoTreeModel::DriveNode);
    menu = m_tree->ContextMenuFor(drive);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[2]->isEnabled());
    // The database node has no context menu, so a caller must expect null.
    EXPECT_EQ(m_tree->ContextMenuFor(m_tree->Model().Root()), nullptr);
}

// The scripts' pop-up, built afresh for every folder menu, sits right after Run Selection;
// without a manager, with scripts that do not load or with none it stays out, and a drive
// node's menu never has it.
TEST_F(TreeCommandsFixture, FolderMenuCarriesTheContextScriptsAfterRunSelection) {
    Settings().ShowDriveNodes = 1;
    const uint32_t folder = MakeFolder(u"s"_qs, m_folder);
    Filled(folder);
    FakeScriptManager loaded;
    UnloadedScripts unloaded;
    NoScripts empty;
    // Three different reasons keep the pop-up out, and the last row shows that the same menu has
    // it otherwise.
    const struct {
        const char* name;
        CTQScriptManager* scripts;
        bool shown;
    } cases[] = {
        {"no manager", nullptr, false},
        {"not loaded", &unloaded, false},
        {"no scripts", &empty, false},
        {"loaded", &loaded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.scripts = c.scripts;
        const std::unique_ptr<QMenu> menu = m_tree->ContextMenuFor(m_tree->FindFolderItem(folder));
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        // Looked up by command id and not by position, so that other entries may come and go.
        const auto run = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            return CTQResources::CommandOf(action) == CDBRepoTree::IdRunSelection;
        });
        ASSERT_NE(run, actions.end());
        // Makes sure that there is an entry after Run Selection before run[1] is read.
        ASSERT_NE(run + 1, actions.end());
        const QMenu* popup = run[1]->menu();
        EXPECT_EQ(popup != nullptr, c.shown) << Entries(*menu).join(u" | "_qs).toStdString();
        if (popup) {
            EXPECT_EQ(run[1]->text(), u"Conte&xt Scripts"_qs);
        }
        // Counts the pop-ups of the whole menu: the scripts' one may not turn up a second time
        // somewhere else.
        const auto popups = std::count_if(actions.begin(), actions.end(), [](const QAction* a) { return a->menu(); });
        EXPECT_EQ(popups, c.shown ? 1 : 0);
    }
    // Each menu has a pop-up of its own, freed with it.
    const std::unique_ptr<QMenu> again = m_tree->ContextMenuFor(m_tree->FindFolderItem(folder));
    // The host still has the loaded manager from the last row. The pop-up's entry reads 2,
    // matching the second load counted below.
    EXPECT_TRUE(Entries(*again).contains(u"Conte&xt Scripts [2]"_qs));
    EXPECT_EQ(loaded.loads, 2);

    const std::unique_ptr<QMenu> drive = m_tree->ContextMenuFor(m_tree->FindFolderItem(m_folder)->Parent);
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(Entries(*drive).join(u'|').contains(u"Conte&xt Scripts"_qs));
    // The count stays at 2: a drive node's menu does not even load the scripts.
    EXPECT_EQ(loaded.loads, 2);
}

// A script picked from the menu is the main frame's to run; the tree's own commands run
// in the tree and reach the main frame no more.
TEST_F(TreeCommandsFixture, ChosenScriptGoesToTheMainFrame) {
    Filled(m_folder);
    Select(m_folder);
    m_host.calls.clear();
    // The second id of the script range reaches the host as 33108. The hide command sets the
    // tree's own mask and is not passed on, and 0 does nothing.
    m_tree->RunChosenCommand(CDBRepoTree::FirstScriptCommand + 1);
    m_tree->RunChosenCommand(CDBRepoTree::IdHideEmpty);
    m_tree->RunChosenCommand(0);
    EXPECT_EQ(m_host.Calls(u"command"_qs), QStringList{u"command 33108"_qs});
    EXPECT_EQ(m_tree->GetHideMask(), uint32_t(CDBRepoTree::HideEmpty));
}

TEST_F(TreeCommandsFixture, HideOptionsAndDriveNodesToggle) {
    Filled(m_folder);
    Run(CDBRepoTree::IdHideEmpty);
    Run(CDBRepoTree::IdHideOffline);
    // Each option is a bit of its own, so the second command adds to the first.
    EXPECT_EQ(m_tree->GetHideMask(), uint32_t(CDBRepoTree::HideEmpty | CDBRepoTree::HideOffline));
    CCmdUI ui;
    // CN_UPDATE_COMMAND_UI asks for a command's state without running it; the mask is the same
    // afterwards.
    m_tree->OnCmdMsg(CDBRepoTree::IdHideNetwork, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_EQ(ui.Check(), 0);
    // The entry that clears the options is checked while two of them are set; running it then
    // takes the mask to 0.
    m_tree->OnCmdMsg(CDBRepoTree::IdClearHideOptions, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_EQ(ui.Check(), 1);
    Run(CDBRepoTree::IdClearHideOptions);
    EXPECT_EQ(m_tree->GetHideMask(), 0u);

    Settings().ShowDriveNodes = 1;
    Run(CDBRepoTree::IdToggleDriveNodes);
    EXPECT_EQ(Settings().ShowDriveNodes, 0);
    Run(CDBRepoTree::IdToggleDriveNodes);
    EXPECT_EQ(Settings().ShowDriveNodes, 1);
    // Both toggles report the same 1, though the setting goes to 0 and back to 1: the argument is
    // not the setting's value. The coach message comes once for the two.
    EXPECT_EQ(m_host.Calls(u"OptionsChanged"_qs), QStringList({u"OptionsChanged 1"_qs, u"OptionsChanged 1"_qs}));
    EXPECT_EQ(m_host.Calls(u"coach"_qs), QStringList{u"coach 13023"_qs});
}

// Where a folder on the clipboard may go: never into itself, its parent or a path that
// holds its path while both lie on one medium.
TEST_F(TreeCommandsFixture, PasteRefusalCases) {
    // Builds a record in memory only. The rule looks at OID, path and medium, so neither disk nor
    // database is needed.
    const auto folder = [](uint32_t oid, const QString& path, const QString& media) {
        CTQFolder record(CTQURI(path, true), 0, 0);
        record.Oid() = oid;
        record.MediaID() = media;
        return record;
    };
    // Paths are compared as text: "/p/ab" is refused because it begins with "/p/a", and "/q/p/a"
    // because it holds it. A different medium lifts the refusal, even for the parent. A Windows
    // path does not match a source written with slashes.
    const struct {
        QString target;
        QString media;
        bool refused;
    } cases[] = {
        {u"/p/a"_qs, u"DATA"_qs, true},     // itself
        {u"/p"_qs, u"DATA"_qs, true},       // its parent
        {u"/p/a/b/c"_qs, u"DATA"_qs, true}, // below it
        {u"/p/ab"_qs, u"DATA"_qs, true},    // a sibling whose path begins with its path
        {u"/q/p/a"_qs, u"DATA"_qs, true},   // a path that holds its path
        {u"/p/b"_qs, u"DATA"_qs, false},
        {u"/q"_qs, u"DATA"_qs, false},
        {u"/p/a/b"_qs, u"OTHER"_qs, false}, // another medium
        {u"/p"_qs, u"OTHER"_qs, false},
        {u"C:\\P\\A\\B"_qs, u"DATA"_qs, false},
    };
    const CTQFolder source = folder(1, u"/p/a"_qs, u"DATA"_qs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + " " + c.media.toStdString());
        // The target with the source's own path is the source itself and so gets its OID 1.
        const uint32_t oid = c.target == u"/p/a"_qs ? 1 : 2;
        EXPECT_EQ(CDBRepoTree::RefusesFolderPaste(source, folder(oid, c.target, c.media)), c.refused);
    }
    const CTQFolder windows = folder(3, u"C:\\P\\A"_qs, u"DATA"_qs);
    // Windows paths are compared without regard to case: "c:\p\a\x" lies below "C:\P\A".
    EXPECT_TRUE(CDBRepoTree::RefusesFolderPaste(windows, folder(4, u"c:\\p\\a\\x"_qs, u"DATA"_qs)));
    EXPECT_TRUE(CDBRepoTree::RefusesFolderPaste(windows, folder(4, u"C:\\P"_qs, u"DATA"_qs)));
}

TEST_F(TreeCommandsFixture, CopiedFolderPastesIntoAnotherAndNotIntoItsParent) {
    const uint32_t source = MakeFolder(u"src"_qs, m_folder);
    const uint32_t target = MakeFolder(u"dst"_qs, m_folder);
    Filled(source);
    EXPECT_TRUE(Enabled(CDBRepoTree::IdCopyFolder));
    Run(CDBRepoTree::IdCopyFolder);
    Select(m_folder);
    ASSERT_TRUE(Enabled(CDBRepoTree::IdPasteFolder));
    // The parent already holds the folder, so this paste is refused with box 13502. The clipboard
    // keeps its reference, and the command stays enabled for another target.
    Run(CDBRepoTree::IdPasteFolder);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].help, 13502u);
    EXPECT_TRUE(Enabled(CDBRepoTree::IdPasteFolder));

    Select(target);
    Run(CDBRepoTree::IdPasteFolder);
    // Still the one box from the refusal: this paste shows none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(OnDisk(u"dst/src"_qs));
    // The source stays, as it was copied and not moved.
    EXPECT_TRUE(OnDisk(u"src"_qs));
    EXPECT_EQ(ChildNames(target), QStringList{u"src"_qs});
    // After a paste that worked the command is disabled, unlike after the refusal.
    EXPECT_FALSE(Enabled(CDBRepoTree::IdPasteFolder));
}

TEST_F(TreeCommandsFixture, FolderReferenceOfAnotherDatabaseBeeps) {
    const uint32_t target = MakeFolder(u"dst"_qs, m_folder);
    Filled(target);
    // Of the right size and format but with content that leads to no folder here, so the command
    // is enabled and finds out only when it runs.
    QByteArray reference(CTQClipboardHelper::FolderRefSize, '\x5a');
    reference[0] = 1;
    auto data = std::make_unique<QMimeData>();
    data->setData(CTQClipboardHelper::GetFolderFormat(), reference);
    // The clipboard takes over the data and frees it, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    ASSERT_TRUE(Enabled(CDBRepoTree::IdPasteFolder));
    Run(CDBRepoTree::IdPasteFolder);
    // A foreign reference ends in a beep alone, without a box or a new folder.
    EXPECT_EQ(m_host.Calls(u"beep"_qs), QStringList{u"beep"_qs});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ChildNames(target).isEmpty());
}

// The XMP cache of the database node is every file's, of an on-line folder the folder's,
// with its sub-folders when the user says so; a drive node or an off-line folder gives nothing.
TEST_F(TreeCommandsFixture, RefreshXmpCacheRequests) {
    Settings().ShowDriveNodes = 1;
    const uint32_t parent = MakeFolder(u"x"_qs, m_folder);
    const uint32_t child = MakeFolder(u"x/y"_qs, parent);
    CTQCatFile file(0, u"a.jpg"_qs, child);
    const uint32_t picture = AddPicture(file, WriteJpeg(u"x/y/a.jpg"_qs, {8, 8}, qRgb(1, 2, 3)));
    // Only the child is off-line; its parent still gives requests.
    m_host.offline.insert(child);
    Filled(parent);
    const auto requests = [this] { return m_host.Calls(u"RefreshXMPCache"_qs); };
    // Yes to the sub-folders makes the request 2, No makes it 1, both for the same folder.
    answers = {IDYES};
    Run(CDBRepoTree::IdRefreshXmpCache);
    answers = {IDNO};
    Run(CDBRepoTree::IdRefreshXmpCache);
    EXPECT_EQ(requests(), QStringList({u"RefreshXMPCache 2 %1"_qs.arg(parent), u"RefreshXMPCache 1 %1"_qs.arg(parent)}));
    m_host.calls.clear();
    boxes.clear();
    Select(child);
    Run(CDBRepoTree::IdRefreshXmpCache);
    m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->FindFolderItem(m_folder)->Parent));
    Run(CDBRepoTree::IdRefreshXmpCache);
    EXPECT_TRUE(requests().isEmpty());
    // The off-line folder and the drive node give up before the question about sub-folders.
    EXPECT_TRUE(boxes.empty());
    m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->Model().Root()));
    Run(CDBRepoTree::IdRefreshXmpCache);
    // The database node asks for files by their ids and not for a folder. The picture is on the
    // list although its folder is off-line.
    EXPECT_EQ(requests(), QStringList{u"RefreshXMPCache 0 %1"_qs.arg(picture)});
}

// A tool on more than 20 files asks first, as some programs cannot take many at once.
TEST_F(TreeCommandsFixture, UserToolAsksBeforeMoreThanTwentyFiles) {
    m_host.toolMenu = true;
    // Both sides of the limit: 20 files run without a question, 21 are the first to ask.
    for (const int count : {20, 21}) {
        SCOPED_TRACE(count);
        QDir(m_pictures.Path(u"t")).removeRecursively();
        const uint32_t folder = MakeFolder(u"t"_qs, m_folder);
        const CTQThumb thumb = WriteJpeg(u"t/a.jpg"_qs, {8, 8}, qRgb(1, 2, 3));
        // The files are records that share one thumbnail; the tool counts what the database holds.
        for (int i = 0; i < count; ++i) {
            CTQCatFile file(0, u"%1.jpg"_qs.arg(i), folder);
            AddPicture(file, thumb);
        }
        Filled(folder);
        m_host.calls.clear();
        const uint32_t tool = CDBRepoTree::IdFirstUserTool + 7;
        ASSERT_TRUE(Enabled(tool));
        // Cancelled first, accepted next. With 21 files that makes two questions and one run; with
        // 20 the answer is never asked for, and the tool runs twice.
        m_host.coachAnswer = IDCANCEL;
        Run(tool);
        m_host.coachAnswer = IDOK;
        Run(tool);
        const QString ran = u"RunTool %1 %2"_qs.arg(tool).arg(count);
        const QStringList expected = count > 20 ? QStringList({u"coach 12985"_qs, u"coach 12985"_qs, ran})
                                                : QStringList({ran, ran});
        // One expression for both kinds of call keeps their order, so the question must come
        // before the run.
        EXPECT_EQ(m_host.calls.filter(QRegularExpression(u"^(coach|RunTool)"_qs)), expected);
        EXPECT_EQ(m_engine.RemoveFolder(folder), TQErr::Ok);
    }
}

TEST_F(TreeCommandsFixture, ModulesRunOnTheSelectedFolderOrAllFolders) {
    const uint32_t folder = MakeFolder(u"m"_qs, m_folder);
    Filled(folder);
    for (const uint32_t id : {CDBRepoTree::IdImportExport, CDBRepoTree::IdBatchProcessor, CDBRepoTree::IdImportExif})
        Run(id);
    // The same command on the database node: the import and export runs under 40509 with folder 0
    // in place of 40502 with the folder's id.
    m_tree->setCurrentIndex(m_tree->Model().IndexOf(m_tree->Model().Root()));
    Run(CDBRepoTree::IdImportExport);
    // Contact sheets need a folder and are not offered on the database node.
    EXPECT_FALSE(Enabled(CDBRepoTree::IdContactSheets));
    EXPECT_EQ(m_host.Calls(u"RunImportExport"_qs),
              QStringList({u"RunImportExport 0 40502 %1 0"_qs.arg(folder), u"RunImportExport 1 40502 %1 1"_qs.arg(folder),
                           u"RunImportExport 4 40502 %1 1"_qs.arg(folder), u"RunImportExport 0 40509 0 0"_qs}));
}

// A folder with sub-folders asks whether they count; one without runs on its own files.
TEST_F(TreeCommandsFixture, RunSelectionOnAFolderAsksOnlyWithSubFolders) {
    const uint32_t parent = MakeFolder(u"s"_qs, m_folder);
    const uint32_t child = MakeFolder(u"s/t"_qs, parent);
    const CTQThumb thumb = WriteJpeg(u"s/a.jpg"_qs, {8, 8}, qRgb(1, 2, 3));
    CTQCatFile own(0, u"a.jpg"_qs, parent);
    CTQCatFile below(0, u"b.jpg"_qs, child);
    const uint32_t a = AddPicture(own, thumb);
    const uint32_t b = AddPicture(below, thumb);
    Filled(parent);
    // The first number of HandleSelectionForFiles is the count of files: 2 with the child's
    // picture, 1 without. A declined question runs nothing. The child has no sub-folders, so it is
    // not asked about, whatever matchRecursive says.
    const struct {
        uint32_t folder;
        bool accepted, recursive;
        QStringList calls;
        std::vector<uint32_t> files;
    } cases[] = {
        {parent, true, true, {u"AskFolderMatch"_qs, u"HandleSelectionForFiles 2 1"_qs}, {a, b}},
        {parent, true, false, {u"AskFolderMatch"_qs, u"HandleSelectionForFiles 1 1"_qs}, {a}},
        {parent, false, true, {u"AskFolderMatch"_qs}, {}},
        {child, true, true, {u"HandleSelectionForFiles 1 1"_qs}, {b}},
    };
    for (const auto& c : cases) {
        m_host.calls.clear();
        m_host.selected.clear();
        m_host.matchAccepted = c.accepted;
        m_host.matchRecursive = c.recursive;
        Select(c.folder);
        Run(CDBRepoTree::IdRunSelection);
        EXPECT_EQ(m_host.calls.filter(QRegularExpression(u"^(Ask|Handle)"_qs)), c.calls);
        std::vector<uint32_t> selected = m_host.selected;
        // The order in which the files are handed over is not part of the test.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.files);
    }
}

TEST_F(TreeCommandsFixture, PropertiesGoToTheFileManagerOnlyWhenOneOffersThem) {
    // The blank in the name shows that the path is handed on as it is, without quotes or escapes.
    const uint32_t folder = MakeFolder(u"p q"_qs, m_folder);
    Filled(folder);
    EXPECT_FALSE(Enabled(CDBRepoTree::IdProperties));
    m_host.fileManager = true;
    ASSERT_TRUE(Enabled(CDBRepoTree::IdProperties));
    Run(CDBRepoTree::IdProperties);
    EXPECT_EQ(m_host.Calls(u"ShowProperties"_qs), QStringList{u"ShowProperties "_qs + m_pictures.Path(u"p q")});
}

TEST_F(TreeCommandsFixture, SmartRenameTakesTheFolderAndItsOwnFiles) {
    const uint32_t folder = MakeFolder(u"r"_qs, m_folder);
    const uint32_t child = MakeFolder(u"r/s"_qs, folder);
    const CTQThumb thumb = WriteJpeg(u"r/a.jpg"_qs, {8, 8}, qRgb(1, 2, 3));
    // Two files lie in the folder itself and one in its sub-folder; the expected count of 2 leaves
    // the latter out.
    for (const auto& [name, in] : {std::pair{u"a.jpg", folder}, {u"b.jpg", folder}, {u"c.jpg", child}}) {
        CTQCatFile file(0, QString::fromUtf16(name), in);
        AddPicture(file, thumb);
    }
    Filled(folder);
    // Smart rename changes files, so it is disabled while the database may not be changed.
    m_host.canModify = false;
    EXPECT_FALSE(Enabled(CDBRepoTree::IdSmartRename));
    m_host.canModify = true;
    Run(CDBRepoTree::IdSmartRename);
    EXPECT_EQ(m_host.Calls(u"RunSmartRename"_qs), QStringList{u"RunSmartRename %1 2"_qs.arg(folder)});
}
