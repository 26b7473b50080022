/*
 * Moves and copies files out of a thumbnail window through the target dialog, the history entries
 * and the repeat commands, and compares the folders on disk, the catalog and the grid afterwards.
 * The dialog and the message boxes are answered from folderAnswer and answers, which a test fills
 * before it runs the command. The histories in the settings are both input and result: the history
 * and repeat commands pick their target there, and a target that was used ends up first.
 */
#include "ThumbWindowFilesFixture.h"

#include "TQFileDialog.h"
#include "thumbs/MoveCopyFolderChooser.h"

TEST_F(ThumbWindowFilesTest, MoveAndCopyToTheChosenFolderKeepDiskDatabaseAndGridInStep) {
    struct Case {
        const char* name;
        uint32_t command;
        int mode;
        bool sourcesStay;
    };
    const Case cases[] = {
        {"move", CThumbWindow::MoveCommand, IMoveCopyFolderDialog::ModeMove, false},
        {"copy", CThumbWindow::CopyCommand, IMoveCopyFolderDialog::ModeCopy, true},
    };
    ShowHere();
    // Moved files leave the folder, so the copy case may not use them again: move takes m_here[0]
    // and [1], copy takes [2] and [3].
    size_t next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> chosen{m_here[next], m_here[next + 1]};
        next += 2;
        const QStringList names{QFileInfo(FilePath(chosen[0])).fileName(), QFileInfo(FilePath(chosen[1])).fileName()};
        m_window.FocusFile(chosen[0], true);
        m_window.SelectFiles(chosen);
        // Assigning the whole answer also empties Modes, so that exactly one dialog, in the right
        // mode, is found after the command.
        folderAnswer = {true, TargetPath(), true, {}};
        m_parent.messages.clear();
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(folderAnswer.Modes, std::vector<int>{c.mode});
        const QStringList& history = c.mode == IMoveCopyFolderDialog::ModeMove ? Settings().MoveHistory
                                                                                : Settings().CopyHistory;
        ASSERT_FALSE(history.isEmpty());
        EXPECT_EQ(history.front(), TargetPath());
        for (const QString& name : names) {
            EXPECT_TRUE(OnDisk(TargetPath()).contains(name));
            EXPECT_EQ(OnDisk(m_pictures.Folder()).contains(name), c.sourcesStay);
        }
        ExpectCatalogAgrees(m_pictures.Folder(), m_folder, TargetPath(), m_targetFolder);
        if (!c.sourcesStay) {
            // A move takes the focused file out of the window; the last focus report the parent
            // got must name the file that now has it.
            ASSERT_FALSE(m_parent.FocusReports().empty());
            EXPECT_EQ(m_parent.FocusReports().back(), m_window.GetFocusedFile());
        }
    }
}

TEST_F(ThumbWindowFilesTest, ACancelledTargetDialogChangesNothingAndAFolderLeftOutStaysOutOfTheDatabase) {
    ShowHere();
    m_window.FocusFile(m_here[0], true);
    // The first field is the dialog's outcome: with false, the path filled in beside it must reach
    // neither the disk nor the history.
    folderAnswer = {false, TargetPath(), true, {}};
    const QStringList before = OnDisk(m_pictures.Folder());
    EXPECT_TRUE(Run(CThumbWindow::MoveCommand));
    EXPECT_EQ(OnDisk(m_pictures.Folder()), before);
    EXPECT_TRUE(Settings().MoveHistory.isEmpty());

    folderAnswer = {true, OutsidePath(), false, {}};
    boxes.clear();
    EXPECT_TRUE(Run(CThumbWindow::CopyCommand));
    EXPECT_EQ(OnDisk(OutsidePath()), QStringList{u"pic00.jpg"_qs});
    EXPECT_EQ(IndexedFolder(OutsidePath()), 0u) << "the target folder was not to join the database";
    EXPECT_TRUE(boxes.empty()) << "nobody asked whether to add it";
}

TEST_F(ThumbWindowFilesTest, MovingToAHistoryEntryPutsItFirstAndAnIndexBeyondTheListDoesNothing) {
    ShowHere();
    QStringList history;
    for (int i = 0; i < 5; ++i)
        history << m_pictures.Folder() + u"/elsewhere"_qs + QString::number(i);
    // The target stands at index 5 of six entries, so + 6 is the first id beyond the list. That
    // one runs first, while list and file are still untouched.
    history << TargetPath();
    Settings().MoveHistory = history;
    m_window.FocusFile(m_here[6], true);
    const QString name = QFileInfo(FilePath(m_here[6])).fileName();

    EXPECT_TRUE(Run(CThumbWindow::FirstMoveHistoryCommand + 6));
    EXPECT_EQ(Settings().MoveHistory, history);
    EXPECT_TRUE(OnDisk(m_pictures.Folder()).contains(name));

    EXPECT_TRUE(Run(CThumbWindow::FirstMoveHistoryCommand + 5));
    QStringList expected = history;
    // The used entry moves to the front and the five others each slip back by one, keeping their
    // order.
    expected.move(5, 0);
    EXPECT_EQ(Settings().MoveHistory, expected);
    EXPECT_EQ(OnDisk(TargetPath()), QStringList{name});
    ExpectCatalogAgrees(m_pictures.Folder(), m_folder, TargetPath(), m_targetFolder);
}

TEST_F(ThumbWindowFilesTest, CopyToAHistoryFolderOutsideTheDatabaseAsksAndANoLeavesItOut) {
    ShowHere();
    Settings().CopyHistory = {OutsidePath(), TargetPath()};
    m_window.FocusFile(m_here[2], true);
    // No refuses only the catalog entry; the copy itself still goes ahead.
    answers = {IDNO};
    EXPECT_TRUE(Run(CThumbWindow::FirstCopyHistoryCommand));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Help, 133u);
    EXPECT_TRUE(boxes[0].Text.contains(OutsidePath()));
    EXPECT_EQ(OnDisk(OutsidePath()), QStringList{u"pic02.jpg"_qs});
    EXPECT_EQ(IndexedFolder(OutsidePath()), 0u);

    boxes.clear();
    EXPECT_TRUE(Run(CThumbWindow::FirstCopyHistoryCommand + 1));
    EXPECT_TRUE(boxes.empty()) << "the target folder is indexed";
    EXPECT_EQ(Settings().CopyHistory, (QStringList{TargetPath(), OutsidePath()}));
    ExpectCatalogAgrees(m_pictures.Folder(), m_folder, TargetPath(), m_targetFolder);
}

TEST_F(ThumbWindowFilesTest, CopyAgainSkipsTheShownFolderExactlyAndMoveAgainInACategoryUsesEntryZero) {
    // The camera folder's own path is skipped; a folder spelt in other letters is another.
    ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"Camera"_qs));
    const QString otherCase = m_pictures.Folder() + u"/Camera"_qs;
    const uint32_t otherFolder = AddFolder(otherCase);
    ShowCamera();
    m_window.FocusFile(m_camera[2], true);
    // Entry 0 is the shown folder with a trailing separator and must be skipped all the same;
    // entry 1 is the folder spelt in other letters and is taken, so the target folder at entry 2
    // gets nothing.
    Settings().CopyHistory = {CameraPath() + u'/', otherCase, TargetPath()};
    EXPECT_TRUE(Run(CThumbWindow::CopyAgainCommand));
    EXPECT_EQ(OnDisk(otherCase), QStringList{u"photo3.jpg"_qs});
    EXPECT_TRUE(OnDisk(TargetPath()).isEmpty());
    EXPECT_EQ(Settings().CopyHistory.front(), otherCase);
    // The camera's companions are on disk only.
    EXPECT_EQ(InDatabase(otherFolder), OnDisk(otherCase));
    EXPECT_EQ(InDatabase(m_cameraFolder).size(), 4);
    EXPECT_EQ(Shown(), FilesOf(m_cameraFolder));

    ShowCategory();
    m_window.FocusFile(m_here[1], true);
    // A category window has no shown folder to skip, so the first entry is used as it stands.
    Settings().MoveHistory = {TargetPath(), otherCase};
    EXPECT_TRUE(Run(CThumbWindow::MoveAgainCommand));
    EXPECT_EQ(OnDisk(TargetPath()), QStringList{u"pic01.jpg"_qs});
    EXPECT_EQ(InDatabase(m_targetFolder), OnDisk(TargetPath()));
    EXPECT_EQ(InDatabase(m_folder), OnDisk(m_pictures.Folder()));
}

TEST_F(ThumbWindowFilesTest, AgainWithoutAnEntryOtherThanTheShownFolderDoesNothing) {
    ShowHere();
    m_window.FocusFile(m_here[0], true);
    // The only copy entry is the shown folder and the move list is empty: two ways of having no
    // target left.
    Settings().CopyHistory = {m_pictures.Folder()};
    Settings().MoveHistory = {};
    const QStringList before = OnDisk(m_pictures.Folder());
    EXPECT_TRUE(Run(CThumbWindow::CopyAgainCommand));
    EXPECT_TRUE(Run(CThumbWindow::MoveAgainCommand));
    EXPECT_EQ(OnDisk(m_pictures.Folder()), before);
    EXPECT_EQ(Settings().CopyHistory, QStringList{m_pictures.Folder()});
    EXPECT_TRUE(boxes.empty());
}

// A read-only folder is no test of this: the tests run as root, who may write into it.
TEST_F(ThumbWindowFilesTest, ATargetThatIsGoneLeavesSourcesAndRecordsAndOnlyTheProcessorReports) {
    ShowHere();
    m_window.FocusFile(m_here[3], true);
    const QString gone = m_pictures.Folder() + u"/gone"_qs;
    Settings().MoveHistory = {gone};
    // The missing folder is not in the catalog either; Yes answers the question about adding it,
    // so that the command goes on to the move.
    answers = {IDYES};
    const QStringList before = OnDisk(m_pictures.Folder());
    EXPECT_TRUE(Run(CThumbWindow::FirstMoveHistoryCommand));
    EXPECT_EQ(OnDisk(m_pictures.Folder()), before);
    EXPECT_EQ(InDatabase(m_folder), before);
    EXPECT_EQ(Shown(), FilesOf(m_folder));
    EXPECT_FALSE(QFileInfo::exists(gone));
    size_t errors = 0;
    // Questions land in boxes as well, so only those with an error or warning icon are counted.
    for (const SBox& box : boxes)
        errors += (box.Style & MB_ICONMASK) == MB_ICONERROR || (box.Style & MB_ICONMASK) == MB_ICONWARNING ? 1 : 0;
    EXPECT_EQ(errors, 1u);
}

TEST(MoveCopyFolderChooser, GivesTheChosenFolderWithoutItsSeparatorAndTheStandingAddOption) {
    TempFolder folder;
    const QString path = folder.Folder() + u"/photos"_qs;
    ASSERT_TRUE(QDir().mkpath(path));
    // The handler answers in place of the user and selects the folder with a trailing separator,
    // which GetFolder must drop. It refers to local variables, so the previous handler is put back
    // right after DoModal.
    const TQFileDialog::Handler previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        dialog.setDirectory(folder.Folder());
        dialog.selectFile(u"photos/"_qs);
        return int(QDialog::Accepted);
    });
    CMoveCopyFolderChooser chooser(IMoveCopyFolderDialog::ModeMove, nullptr);
    const bool chosen = chooser.DoModal();
    TQFileDialog::SetHandler(previous);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(chooser.GetFolder().toStdString(), path.toStdString());
    EXPECT_TRUE(chooser.GetAddToDatabase());
}
