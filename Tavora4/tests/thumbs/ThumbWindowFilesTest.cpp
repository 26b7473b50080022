/*
 * Runs the window's delete, edit, open and copy-name commands on catalogued files and checks the
 * effect on disk, trash, database, clipboard and view. A test normally shows the files, sets the
 * focus and selection, and then sends the command, because the commands act on that state. The
 * test sets the held keys in `modifiers` and the replies to message boxes in `answers` beforehand;
 * the boxes and hints that appeared are read back from `boxes` and `coaches`. These lists keep
 * growing, so loops clear them before each command.
 */
#include "ThumbWindowFilesFixture.h"

#include "TQGUIWinDefs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

constexpr uint32_t Delete = CThumbWindow::DeleteCommand;

} // namespace

TEST_F(ThumbWindowFilesTest, DeleteAsksUnlessCtrlIsHeldOrTheSwitchIsOffAndNoKeepsEverything) {
    struct Case {
        const char* name;
        int32_t confirm;
        Qt::KeyboardModifiers keys;
        // Replies for the boxes of this case; empty where no question may appear.
        std::deque<int> answers;
        bool asked;
        bool deleted;
    };
    const Case cases[] = {
        {"ctrl held with the switch on", 1, Qt::ControlModifier, {}, false, true},
        {"asked and yes", 1, Qt::NoModifier, {IDYES}, true, true},
        {"asked and no", 1, Qt::NoModifier, {IDNO}, true, false},
        {"switch off", 0, Qt::NoModifier, {}, false, true},
        {"shift is not ctrl", 1, Qt::ShiftModifier, {IDNO}, true, false},
    };
    ShowHere();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the next file, 0 to 4, because all cases share one window and an earlier
        // case may have deleted its file.
        const uint32_t victim = m_here[size_t(index++)];
        // Kept before the command runs, so that the check on disk needs no lookup by the id of a
        // file that may be gone.
        const QString name = QFileInfo(FilePath(victim)).fileName();
        m_window.FocusFile(victim, true);
        Settings().ConfirmDelete = c.confirm;
        modifiers = c.keys;
        answers = c.answers;
        boxes.clear();
        // Cleared after FocusFile, so that the focus reports read below come from the command
        // alone.
        m_parent.messages.clear();
        // The trash fills up over the cases, so only the difference counts: the sizes after the
        // five cases are 1, 2, 2, 3 and 3.
        const QStringList trashedBefore = Trashed();
        // Answering No still counts as a handled command, hence true in each case.
        EXPECT_TRUE(Run(Delete));
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes[0].Help, 4000u);
            EXPECT_EQ(boxes[0].Text, u"Do you really want to delete the selected file(s) from your disk?"_qs);
            EXPECT_EQ(boxes[0].Style, MB_YESNO | MB_ICONQUESTION);
        }
        EXPECT_EQ(QFileInfo::exists(m_pictures.Folder() + u'/' + name), !c.deleted);
        EXPECT_EQ(Trashed().size(), trashedBefore.size() + (c.deleted ? 1 : 0));
        ExpectCatalogAgrees(m_pictures.Folder(), m_folder, TargetPath(), m_targetFolder);
        if (c.deleted) {
            // Stops here on an empty list, since back() on it would be undefined.
            ASSERT_FALSE(m_parent.FocusReports().empty());
            EXPECT_EQ(m_parent.FocusReports().back(), m_window.GetFocusedFile());
            EXPECT_NE(m_window.GetFocusedFile(), victim);
        } else {
            EXPECT_TRUE(m_parent.FocusReports().empty()) << "No ends the command";
        }
    }
}

TEST_F(ThumbWindowFilesTest, TheDeleteKeyOfTheGridDeletesAndOtherKeysPassOn) {
    ShowHere();
    m_window.FocusFile(m_here[4], true);
    // With Ctrl held the deletion asks nothing, so no answer has to be queued.
    modifiers = Qt::ControlModifier;
    // Imitates the grid's key notification, which carries the key code in lParam.
    const auto key = [this](uint32_t code) {
        m_window.Proc(CThumbControlWnd::Message(), CThumbControlWnd::TCN_KEYDOWN, intptr_t(code));
    };
    // A code other than DeleteKey must leave the focused file alone.
    key(45);
    EXPECT_TRUE(QFileInfo::exists(FilePath(m_here[4])));
    key(CThumbWindow::DeleteKey);
    EXPECT_EQ(Trashed().size(), 1);
    ExpectCatalogAgrees(m_pictures.Folder(), m_folder, TargetPath(), m_targetFolder);
    // With the idle lock held the database may not change: the key goes on.
    const uint32_t next = m_window.GetFocusedFile();
    const CIdleLock idle;
    // The key arrives here as a plain window message with the code in wParam. The lock lives until
    // the end of the test, so both checks below run under it.
    m_window.Proc(WM_KEYDOWN, CThumbWindow::DeleteKey, 0);
    EXPECT_TRUE(QFileInfo::exists(FilePath(next)));
    EXPECT_EQ(Trashed().size(), 1);
}

TEST_F(ThumbWindowFilesTest, ADeleteThatFailsShowsTheProcessorsTextAndLeavesTheFileAndItsRecord) {
    ShowHere();
    m_window.FocusFile(m_here[2], true);
    modifiers = Qt::ControlModifier;
    const QString path = FilePath(m_here[2]);
    // Makes moving to the trash report failure, whatever the path.
    m_engine.FileSys().SetTrash([](const QString&) { return false; });
    EXPECT_TRUE(Run(Delete));
    EXPECT_TRUE(QFileInfo::exists(path));
    // Neither side may have changed alone: the record must not go while the file stays.
    EXPECT_EQ(InDatabase(m_folder), OnDisk(m_pictures.Folder()));
    EXPECT_EQ(Shown(), FilesOf(m_folder));
    // Searched by help number rather than taken from boxes[0], so other boxes do not disturb the
    // check.
    const auto stop = std::find_if(boxes.begin(), boxes.end(), [](const SBox& box) { return box.Help == 18; });
    ASSERT_NE(stop, boxes.end()) << "the processor's error text in a stop box";
    EXPECT_EQ(stop->Style, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(stop->Text.isEmpty());
}

TEST_F(ThumbWindowFilesTest, EditOffersToOpenASingleUnsupportedFileAndEditsTheOthersOfASelection) {
    struct Case {
        const char* name;
        // Indexes into m_here, as in `edited`; the last one receives the focus.
        std::vector<size_t> selected;
        int coachAnswer;
        int32_t singleWindow;
        // Empty: the focused file alone.
        std::vector<size_t> edited;
        // The hint depends on how many editable files are left. A single unsupported file gives
        // 12954; of three selected files two remain, giving 12953 for separate editors or 12952
        // for one series; of two only one remains, and no hint appears.
        std::vector<uint32_t> coachIds;
        size_t boxes261;
    };
    // File 1 cannot be edited.
    const Case cases[] = {
        {"one unsupported, OK opens it", {1}, IDOK, 1, {1}, {12954}, 0},
        {"one unsupported, cancel", {1}, IDCANCEL, 1, {99}, {12954}, 0},
        {"two with one unsupported, separate editors", {0, 1}, IDOK, 0, {0}, {}, 1},
        {"three with one unsupported, separate editors", {0, 1, 2}, IDOK, 0, {0, 2}, {12953}, 1},
        {"three with one unsupported, one series of the focused", {0, 1, 2}, IDOK, 1, {}, {12952}, 1},
    };
    ShowHere();
    m_window.format = [this](uint32_t file, uint32_t& flags) {
        // The two values differ only in bit 0x8000, and its absence makes file 1 the unsupported
        // one.
        flags = file == m_here[1] ? 0x000C : 0x800C;
        return TQErr::Ok;
    };
    int scope = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives the names edit-case-1 to edit-case-5, so that no case shares a module
        // scope with another.
        const TQStringTable::ModuleScope fresh(u"edit-case-"_qs + QString::number(++scope));
        std::vector<uint32_t> selected;
        for (const size_t i : c.selected)
            selected.push_back(m_here[i]);
        m_window.FocusFile(selected.back(), true);
        m_window.SelectFiles(selected);
        Settings().EditorSingleWindow = c.singleWindow;
        coachAnswer = c.coachAnswer;
        coaches.clear();
        boxes.clear();
        m_media.processed.clear();
        EXPECT_TRUE(Run(CThumbWindow::EditCommand));
        std::vector<uint32_t> edited;
        // Index 99 lies outside m_here and is dropped, so the cancel case expects no file at all.
        // An empty list in the table means something else: the focused file is added below.
        for (const size_t i : c.edited)
            if (i < m_here.size())
                edited.push_back(m_here[i]);
        if (c.edited.empty())
            edited.push_back(m_window.GetFocusedFile());
        EXPECT_EQ(m_media.processed, edited);
        QStringList expectedCoaches;
        for (const uint32_t id : c.coachIds)
            expectedCoaches << Coach(id);
        EXPECT_EQ(coaches, expectedCoaches);
        size_t unsupported = 0;
        for (const SBox& box : boxes)
            if (box.Help == 261) {
                ++unsupported;
                EXPECT_EQ(box.Style, MB_OK | MB_ICONWARNING);
                EXPECT_TRUE(box.Text.startsWith(u"One or more of the selected images are unsupported"_qs));
            }
        EXPECT_EQ(unsupported, c.boxes261);
    }
}

TEST_F(ThumbWindowFilesTest, EditPassesOverAFileWhoseRecordCannotBeRead) {
    Settings().EditorSingleWindow = 0;
    // The record goes before the files are shown, so the window holds an id that the engine can no
    // longer resolve.
    ASSERT_EQ(m_engine.RemoveFile(m_here[1]), TQErr::Ok);
    m_window.ShowFiles({m_here[0], m_here[1]}, m_folder, 1.0);
    m_window.FocusFile(m_here[0], true);
    m_window.SelectFiles({m_here[0], m_here[1]});
    m_media.processed.clear();
    EXPECT_TRUE(Run(CThumbWindow::EditCommand));
    EXPECT_EQ(m_media.processed, std::vector<uint32_t>{m_here[0]});
    EXPECT_TRUE(coaches.isEmpty()) << "one file is left to edit";
}

TEST_F(ThumbWindowFilesTest, OpenHandsTheSelectionToTheOffLineHandlerUnderTheIdleLock) {
    ShowHere();
    m_window.SelectFiles({m_here[2], m_here[5]});
    m_media.processed.clear();
    EXPECT_TRUE(Run(CThumbWindow::OpenCommand));
    EXPECT_EQ(m_media.processed, (std::vector<uint32_t>{m_here[2], m_here[5]}));
    // No idle lock may remain once the command has returned.
    EXPECT_FALSE(TavoraApp()->IsIdleLocked());
}

TEST_F(ThumbWindowFilesTest, CopyNamePutsOneLinePerFileWithoutATrailingBreak) {
    ShowHere();
    // A known text, so that leftovers on the clipboard cannot pass for the command's result.
    QGuiApplication::clipboard()->setText(u"before"_qs);
    m_window.FocusFile(m_here[0], true);
    m_window.SelectFiles({m_here[0], m_here[3], m_here[7]});
    EXPECT_TRUE(Run(CThumbWindow::CopyNameCommand));
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, FilePath(m_here[0]) + u'\n' + FilePath(m_here[3]) + u'\n' + FilePath(m_here[7]));
    EXPECT_FALSE(text.endsWith(u'\n'));
    EXPECT_FALSE(text.contains(u'\r'));
}

TEST_F(ThumbWindowFilesTest, CopyNameStopsAtTheFirstUnreadableRecordAndReportsWhenNothingWasRead) {
    ASSERT_EQ(m_engine.RemoveFile(m_here[1]), TQErr::Ok);
    m_window.ShowFiles({m_here[0], m_here[1], m_here[2]}, m_folder, 1.0);
    // Each call resets the clipboard and the boxes, so a returned "before" proves that the command
    // wrote nothing.
    const auto copyName = [this](const std::vector<uint32_t>& selected) {
        m_window.FocusFile(selected.front(), true);
        m_window.SelectFiles(selected);
        QGuiApplication::clipboard()->setText(u"before"_qs);
        boxes.clear();
        EXPECT_TRUE(Run(CThumbWindow::CopyNameCommand));
        return QGuiApplication::clipboard()->text();
    };
    // File 2 is readable but comes after the broken record, so it is not copied. One path was
    // read, which is enough to suppress the error box.
    EXPECT_EQ(copyName({m_here[0], m_here[1], m_here[2]}), FilePath(m_here[0]));
    EXPECT_TRUE(boxes.empty());
    // Nothing read: the engine's text of the failure, and the clipboard as it was.
    EXPECT_EQ(copyName({m_here[1]}), u"before"_qs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Help, 19u);
    // The mask keeps only the icon bits, leaving the buttons open.
    EXPECT_EQ(boxes[0].Style & MB_ICONMASK, MB_ICONERROR);
    CTQURI unread;
    // Repeats the failing lookup to obtain its error code, so the expected text follows the
    // engine's own wording.
    EXPECT_EQ(boxes[0].Text, CTQWinEngine::GetErrorMessage(m_engine.GetFileURI(m_here[1], unread)));
}
