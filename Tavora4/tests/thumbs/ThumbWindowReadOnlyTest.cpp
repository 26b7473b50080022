/*
 * Runs the window's read-only command on real files and checks the owner's write permission, the
 * message boxes, the repaint and the dialog itself. The window tests show files, set the focus or
 * the selection, put the dialog's answer in toggleChoice and run the command; an empty
 * toggleChoice stands for a cancelled dialog. Two caches sit between the window and the disk, its
 * own and the engine's, and some tests change files behind them.
 */
#include "ThumbWindowFilesFixture.h"

#include "PaintCounter.h"

#include <map>

namespace {

constexpr uint32_t Toggle = CThumbWindow::ReadOnlyCommand;

} // namespace

TEST_F(ThumbWindowFilesTest, TheReadOnlyToggleSetsEachFileAndItsCameraCompanionFoundInAnyCase) {
    struct Case {
        int choice;
        // Writable afterwards, by name.
        std::map<QString, bool> writable;
    };
    // Toggling goes by each file's own state: the five writable files become read-only while
    // locked.jpg, read-only at the start, becomes writable. A companion flipped twice, once for
    // itself and once with its picture, would end up writable again and fail the first case.
    const Case cases[] = {
        {CDlgReadOnlyToggle::ChoiceToggle,
         {{u"photo1.CR2"_qs, false}, {u"photo1.THM"_qs, false}, {u"photo2.THM"_qs, false},
          {u"photo2.crw"_qs, false}, {u"photo3.jpg"_qs, false}, {u"locked.jpg"_qs, true}}},
        {CDlgReadOnlyToggle::ChoiceWritable,
         {{u"photo1.CR2"_qs, true}, {u"photo1.THM"_qs, true}, {u"photo2.THM"_qs, true},
          {u"photo2.crw"_qs, true}, {u"photo3.jpg"_qs, true}, {u"locked.jpg"_qs, true}}},
        {CDlgReadOnlyToggle::ChoiceReadOnly,
         {{u"photo1.CR2"_qs, false}, {u"photo1.THM"_qs, false}, {u"photo2.THM"_qs, false},
          {u"photo2.crw"_qs, false}, {u"photo3.jpg"_qs, false}, {u"locked.jpg"_qs, false}}},
    };
    ShowCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case changes the files, so the starting permissions are set again: after the toggle
        // case locked.jpg is writable and the others are read-only.
        for (const QString& name : {u"photo1.CR2"_qs, u"photo1.THM"_qs, u"photo2.THM"_qs, u"photo2.crw"_qs,
                                    u"photo3.jpg"_qs})
            ASSERT_TRUE(QFile::setPermissions(CameraPath() + u'/' + name, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(CameraPath() + u"/locked.jpg"_qs, QFile::ReadOwner));
        m_window.FocusFile(m_camera[0], true);
        m_window.SelectFiles(m_camera);
        toggleChoice = c.choice;
        boxes.clear();
        EXPECT_TRUE(Run(Toggle));
        EXPECT_TRUE(boxes.empty());
        for (const auto& [name, writable] : c.writable)
            EXPECT_EQ(OwnerWritable(CameraPath() + u'/' + name), writable) << name.toStdString();
    }
}

TEST_F(ThumbWindowFilesTest, TogglingFlipsTheStateOnDiskNotTheOneTheWindowLastSaw) {
    ShowCamera();
    m_window.FocusFile(m_camera[2], true);
    const QString photo3 = CameraPath() + u"/photo3.jpg"_qs;
    ASSERT_TRUE(m_window.IsFileWritable(m_camera[2]));
    // Another program makes the file read-only within the window's minute.
    ASSERT_TRUE(QFile::setPermissions(photo3, QFile::ReadOwner));
    // Only the engine's cache is emptied here; the window still remembers the file as writable. A
    // toggle going by that memory would set read-only once more and fail the check on disk.
    m_engine.FileSys().ClearCache();
    toggleChoice = CDlgReadOnlyToggle::ChoiceToggle;
    EXPECT_TRUE(Run(Toggle));
    EXPECT_TRUE(OwnerWritable(photo3));
    // The window asks the disk again and sees it.
    const int asked = m_window.fileQuestions;
    EXPECT_TRUE(m_window.IsFileWritable(m_camera[2]));
    // The answer alone proves nothing, as the remembered one was writable too. The higher count
    // shows a new question, though no time was advanced.
    EXPECT_GT(m_window.fileQuestions, asked) << "the state cache was emptied";
}

TEST_F(ThumbWindowFilesTest, EachFileWhoseStateCannotBeSetShowsOneBoxAndTheOthersGoOn) {
    ShowCamera();
    m_window.FocusFile(m_camera[0], true);
    m_window.SelectFiles(m_camera);
    // Files the window saw on line a moment ago, gone since.
    ASSERT_TRUE(m_window.IsFileOnline(m_camera[2]) && m_window.IsFileOnline(m_camera[3]));
    // The files go only after the window has remembered them as on line, so the command still
    // tries them and fails instead of passing them over.
    ASSERT_TRUE(QFile::remove(CameraPath() + u"/photo3.jpg"_qs));
    ASSERT_TRUE(QFile::remove(CameraPath() + u"/locked.jpg"_qs));
    toggleChoice = CDlgReadOnlyToggle::ChoiceReadOnly;
    EXPECT_TRUE(Run(Toggle));
    ASSERT_EQ(boxes.size(), 2u);
    for (const SBox& box : boxes) {
        EXPECT_EQ(box.Help, 7u);
        EXPECT_EQ(box.Style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(box.Text, u"An error ocurred while trying to set/reset the read-only flag for one or more files."_qs);
    }
    EXPECT_FALSE(OwnerWritable(CameraPath() + u"/photo1.CR2"_qs));
    EXPECT_FALSE(OwnerWritable(CameraPath() + u"/photo2.THM"_qs));
}

// Files the window has no answer of the last minute for are asked once: those gone from
// disk and those of a folder that is away are off line, left alone without a box.
TEST_F(ThumbWindowFilesTest, FilesTheWindowHasNotAskedAboutAreSetOnlyWhenOnLine) {
    ShowCategory();
    const std::vector<uint32_t> shown = {m_here[0], m_here[1], m_away[0]};
    m_window.FocusFile(m_here[0], true);
    m_window.SelectFiles(shown);
    ASSERT_TRUE(m_window.IsFileOnline(m_away[0]) && m_window.IsFileOnline(m_here[1]));
    const QString away = FilePath(m_away[0]);
    ASSERT_TRUE(QFile::remove(FilePath(m_here[1])));
    Unplug();
    // One second past the limit the remembered on-line answers no longer count. Without this step
    // both vanished files would still pass as on line and bring up boxes.
    Advance(CThumbWindow::StateFreshFor + std::chrono::seconds(1));
    toggleChoice = CDlgReadOnlyToggle::ChoiceReadOnly;
    EXPECT_TRUE(Run(Toggle));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(OwnerWritable(FilePath(m_here[0])));
    EXPECT_TRUE(OwnerWritable(AwayPath() + u".gone/"_qs + QFileInfo(away).fileName()));
}

TEST_F(ThumbWindowFilesTest, ACancelledToggleDialogAndAnEmptySelectionChangeNoFile) {
    ShowCamera();
    m_window.FocusFile(m_camera[0], true);
    toggleChoice.reset();
    EXPECT_TRUE(Run(Toggle));
    EXPECT_TRUE(OwnerWritable(CameraPath() + u"/photo1.CR2"_qs));
    // With nothing shown there is no focus or selection to act on. The choice is a real one this
    // time, so a file reached by mistake would turn read-only.
    m_window.ShowFiles({}, m_cameraFolder, 1.0);
    toggleChoice = CDlgReadOnlyToggle::ChoiceReadOnly;
    EXPECT_TRUE(Run(Toggle));
    EXPECT_TRUE(OwnerWritable(CameraPath() + u"/photo1.CR2"_qs));
}

TEST_F(ThumbWindowFilesTest, TheToggleRepaintsTheGrid) {
    ShowCamera();
    m_window.FocusFile(m_camera[2], true);
    CPaintCounter counter;
    Control().viewport()->installEventFilter(&counter);
    // Paints still queued from showing and focusing are worked off before the count is zeroed;
    // otherwise they would pass for the toggle's own repaint.
    QCoreApplication::processEvents();
    counter.paints = 0;
    toggleChoice = CDlgReadOnlyToggle::ChoiceReadOnly;
    EXPECT_TRUE(Run(Toggle));
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    Control().viewport()->removeEventFilter(&counter);
}

TEST(DlgReadOnlyToggle, OffersTheThreeChoicesWithTheToggleFirst) {
    CDlgReadOnlyToggle dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"Read-Only Toggle"_qs);
    EXPECT_EQ(dialog.GetTemplateId(), 6372u);
    EXPECT_EQ(dialog.Choice(0).text(), u"&Toggle read-only flag"_qs);
    EXPECT_EQ(dialog.Choice(1).text(), u"Make files &writable "_qs);
    EXPECT_EQ(dialog.Choice(2).text(), u"Make files &read-only "_qs);
    EXPECT_EQ(dialog.GetChoice(), CDlgReadOnlyToggle::ChoiceToggle);
    dialog.Choice(2).click();
    EXPECT_EQ(dialog.GetChoice(), CDlgReadOnlyToggle::ChoiceReadOnly);
    // With read-only picked just before, a value of 7 must leave that pick in place and not fall
    // back to the toggle.
    dialog.SetChoice(7);
    EXPECT_EQ(dialog.GetChoice(), CDlgReadOnlyToggle::ChoiceReadOnly);
}
