// The editor's undo: the Undo item names the newest step, undo gives the pixels back from
// temporary files or memory, and a failed undo loses nothing silently.
#include "ImageEditFixture.h"
#include "imageeditor/TQImgBitmapCopyUndoTask.h"
#include "imageeditor/TQImgEditStep.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The item's text while there is no step to undo.
const QString kUndoText = u"&Undo\tCtrl+Z"_qs;

QString UndoOf(const char16_t* label) { return u"&Undo %1\tCtrl+Z"_qs.arg(QString::fromUtf16(label)); }

// A step that cannot be kept, as when neither memory nor the temporary folder has room.
class UnpreparedTask : public CUndoTask {
public:
    UnpreparedTask() : CUndoTask(12831) {}
    // Refusing here is what makes the undo manager ask the user whether to go on.
    bool Prepare(CTQImgUndoManager*) override { return false; }
    bool Undo() override { return true; }
};

} // namespace

using TQImgUndoTest = ImageEditFixture;

TEST_F(TQImgUndoTest, UndoNamesTheNewestStepAndGivesBackEachImageInTurn) {
    // One run of commands on a picture of the given depth, followed by undoing everything and one
    // undo more.
    struct SCase {
        const char* name;
        int bits;
        std::vector<uint32_t> commands;
        std::vector<QString> texts;  // the Undo item after the commands, then after each undo
        int files;                   // undo copies waiting after the commands
    };
    // Of these steps, the rotation and the inversion of a 24-bit picture each leave a file.
    // Mirroring leaves none, and neither does inverting at 8 or 32 bits.
    const SCase cases[] = {
        {"nothing", 24, {}, {kUndoText}, 0},
        {"rotate then mirror", 24, {CTQImgContainer::CmdRotateRight, CTQImgContainer::CmdMirror},
         {UndoOf(u"Mirror"), UndoOf(u"Rotate"), kUndoText}, 1},
        {"mirror twice", 24, {CTQImgContainer::CmdMirror, CTQImgContainer::CmdMirror},
         {UndoOf(u"Mirror"), UndoOf(u"Mirror"), kUndoText}, 0},
        {"24-bit invert", 24, {CTQImgContainer::CmdInvert}, {UndoOf(u"Invert"), kUndoText}, 1},
        {"grey invert", 8, {CTQImgContainer::CmdInvert}, {UndoOf(u"Invert"), kUndoText}, 0},
        {"32-bit invert", 32, {CTQImgContainer::CmdInvert}, {UndoOf(u"Invert"), kUndoText}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(PictureAt(c.bits));
        // Entry n is the picture after n commands, with entry 0 the start, so it can be looked up
        // by the number of steps still left.
        std::vector<QImage> images{Shown()};
        for (const uint32_t id : c.commands) {
            Command(id);
            images.push_back(Shown());
        }
        EXPECT_EQ(TempCopies().size(), c.files);
        EXPECT_EQ(container.GetUndoManager().GetCount(), int(c.commands.size()));
        // There is one text more than there are commands, so the last pass issues Undo with
        // nothing left; the item must be disabled and the picture must stay.
        for (size_t undo = 0; undo < c.texts.size(); ++undo) {
            const CCmdUI item = UndoItem();
            EXPECT_EQ(item.Text(), c.texts[undo]) << undo;
            EXPECT_EQ(item.IsEnabled(), undo < c.commands.size()) << undo;
            Command(CTQImgUndoManager::CmdEditUndo);
            // The min keeps the unsigned subtraction from wrapping on that extra pass. With two
            // commands, the passes give 2 - 1 = 1, 2 - 2 = 0 and 2 - min(2, 3) = 0.
            const size_t left = c.commands.size() - std::min(c.commands.size(), undo + 1);
            EXPECT_EQ(Shown(), images[left]) << undo;
        }
        EXPECT_TRUE(TempCopies().isEmpty());
    }
}

TEST_F(TQImgUndoTest, MirrorTwiceGivesTheStartPixelsWithTwoSteps) {
    const QImage start = Shown();
    Command(CTQImgContainer::CmdMirror);
    EXPECT_NE(Shown(), start);
    Command(CTQImgContainer::CmdMirror);
    EXPECT_EQ(Shown(), start);
    // Equal pixels do not cancel the steps out: both stay undoable and the document still counts
    // as modified.
    EXPECT_EQ(container.GetUndoManager().GetCount(), 2);
    EXPECT_TRUE(host.modified);
}

TEST_F(TQImgUndoTest, ClosingTheEditorDeletesTheWaitingCopies) {
    {
        // The inner scope ends the editor's life before the last check. The parent is declared
        // first and so is destroyed after the editor.
        QWidget top;
        CTQImgContainer editor;
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &top, 1));
        editor.GetVovaWnd().Load(PictureAt(24));
        // Every inversion of a 24-bit picture adds a file of its own, which gives three waiting
        // copies.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(editor.OnCmdMsg(CTQImgContainer::CmdInvert, CN_COMMAND, nullptr));
        EXPECT_EQ(TempCopies().size(), 3);
    }
    EXPECT_TRUE(TempCopies().isEmpty());
}

TEST_F(TQImgUndoTest, WithoutAPrivateFolderTheCopyStaysInMemory) {
    // The folder is made unsafe below: never one that other tests or programs share.
    if (!OwnTempFolder())
        GTEST_SKIP() << "the process's temporary folder is an earlier test's";
    Show(PictureAt(24));
    const QImage start = Shown();
    // The folder in use stops being private and no new one can be made: the variable
    // names a plain file.
    const QByteArray folder = QFile::encodeName(GetTempFolder());
    ASSERT_FALSE(folder.isEmpty());
    // Mode 0755 lets other users read the folder, which ends its being private.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    WriteFile(m_tmp.Path(u"plain"), "x");
    qputenv("TMPDIR", QFile::encodeName(m_tmp.Path(u"plain")));
    // Confirms that both measures work before the command runs; otherwise the copy could quietly
    // land in a file and the test would show nothing.
    ASSERT_TRUE(GetTempFolder().isEmpty());
    Command(CTQImgContainer::CmdInvert);
    // Restored straight after the command, ahead of the checks that could leave the test early.
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    // Lists the old folder by its remembered path, to show that the copy was not written there
    // after all.
    EXPECT_TRUE(QDir(QFile::decodeName(folder)).entryList({u"TQT*"_qs}, QDir::Files).isEmpty());
    ASSERT_EQ(container.GetUndoManager().GetCount(), 1);
    // TMPDIR still names the plain file here, so the pixels can only come back from memory.
    Command(CTQImgUndoManager::CmdEditUndo);
    EXPECT_EQ(Shown(), start);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TQImgUndoTest, ALostCopyIsReportedDroppedAndTheDocumentStaysModified) {
    Show(PictureAt(24));
    Command(CTQImgContainer::CmdInvert);
    const QImage inverted = Shown();
    ASSERT_TRUE(host.modified);
    const QStringList copies = TempCopies();
    ASSERT_EQ(copies.size(), 1);
    // Deletes the copy behind the editor's back, so that the undo finds nothing to read.
    ASSERT_TRUE(QFile::remove(GetTempFolder() + copies.front()));
    Command(CTQImgUndoManager::CmdEditUndo);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"There was an error while undoing the last operation!"_qs);
    // Masks out the button bits; only the icon is of interest.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONERROR);
    // The step is dropped although it failed, so the user does not meet the same error again on
    // the next undo. The inverted picture stays, and so does the modified flag.
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_EQ(Shown(), inverted);
    EXPECT_TRUE(host.modified);
}

TEST_F(TQImgUndoTest, UndoGivesBackTheModifiedFlagOfTheStepsStart) {
    // Starting from true matters: an undo that always cleared the flag would lose changes made
    // before the step.
    for (const bool before : {false, true}) {
        host.modified = before;
        Command(CTQImgContainer::CmdFlip);
        EXPECT_TRUE(host.modified);
        Command(CTQImgUndoManager::CmdEditUndo);
        EXPECT_EQ(host.modified, before);
    }
}

TEST_F(TQImgUndoTest, AStepThatCannotBeKeptRunsTheCommandOnlyWhenTheUserSaysYes) {
    CTQImgUndoManager& undo = container.GetUndoManager();
    // One answer per message box, in order. No makes AddTask return false, so the command should
    // not run; Yes makes it return true, but without a step to undo, hence the count of 0 after
    // both.
    answers = {IDNO, IDYES};
    EXPECT_FALSE(undo.AddTask(std::make_unique<UnpreparedTask>()));
    EXPECT_TRUE(undo.AddTask(std::make_unique<UnpreparedTask>()));
    EXPECT_EQ(undo.GetCount(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.startsWith(u"Tavora is unable to undo this operation!\nTry to free"_qs));
    EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONERROR);
}

TEST_F(TQImgUndoTest, AStepLeftUncommittedGivesBackWhatItsCommandChanged) {
    Show(PictureAt(24));
    const QImage start = Shown();
    for (const bool change : {false, true}) {
        {
            // The step lives in the inner scope and is never committed, so its destructor has to
            // withdraw it and give the pixels back.
            CTQImgEditStep step(container);
            ASSERT_TRUE(step.Begin(CTQImgContainer::UndoBitmapCopy, 12851));
            // A begun step counts as pending and is not yet in the undo manager's list.
            EXPECT_EQ(container.PendingSteps(), 1);
            // Without the change, only the bookkeeping is undone; with it, the saved pixels have
            // to be restored too.
            if (change) {
                // The first stage of a command that then fails.
                LBitmap half = Vova().Bitmap();
                ASSERT_EQ(half.Invert(), LBase::Success);
                Vova().SetBitmap(half);
            }
        }
        EXPECT_EQ(container.PendingSteps(), 0);
        EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
        EXPECT_EQ(Shown(), start) << change;
        EXPECT_FALSE(host.modified);
        EXPECT_TRUE(TempCopies().isEmpty());
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TQImgUndoTest, UndoOfAStepThatChangedTheSizeFitsTheFrameAgain) {
    Command(CTQImgContainer::CmdRotateLeft);
    // Drops what the command itself reported, so that only the calls made during the undo are
    // compared.
    host.calls.clear();
    Command(CTQImgUndoManager::CmdEditUndo);
    EXPECT_EQ(host.calls, std::vector<std::string>{});
    // The steps that change the size fit the frame again.
    for (const uint32_t label : {12830u, 12847u, 12848u, 12849u}) {
        // The event is given to the container directly, so no step with this label needs to exist.
        // The record is emptied each round, so exactly one call per label is expected.
        container.OnUndoEvent(CTQImgContainer::UndoEventRemoved, label, false, true);
        EXPECT_EQ(host.calls, std::vector<std::string>{"fit"}) << label;
        host.calls.clear();
    }
}

TEST_F(TQImgUndoTest, ASizeOfAStepCountsOnlyTheCopyItHoldsInMemory) {
    LBitmapWindow window;
    for (const int bits : {8, 24, 32}) {
        window.SetBitmap(PictureAt(bits));
        CTQImgBitmapCopyUndoTask task(12831, &window);
        ASSERT_TRUE(task.Prepare(nullptr));
        // A copy in memory counts its pixel bytes on top of a fixed 20; the 24-bit copy lies in a
        // file and counts only the 20.
        EXPECT_EQ(task.GetSize(), bits == 24 ? 20 : 20 + window.Bitmap().GetMemSize()) << bits;
        EXPECT_EQ(task.GetTempPath().isEmpty(), bits != 24);
    }
    // Without a window there is nothing to copy from or restore to, so both calls report failure.
    CTQImgBitmapCopyUndoTask without(12831, nullptr);
    EXPECT_FALSE(without.Prepare(nullptr));
    EXPECT_FALSE(without.Undo());
}
