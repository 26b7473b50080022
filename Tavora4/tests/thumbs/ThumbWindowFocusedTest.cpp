/*
 * Drives commands and direct calls on a thumbnail window and checks their effect on disk, in the
 * engine and on screen. The fixture puts a recording document in place of the one from the shell
 * fixture, so navigation and transformations land in vectors while renames and turns still reach
 * the engine. Prompts are answered by a runner that reads a member, so a test can switch between
 * agreeing and cancelling midway. The runner is installed after the base fixture is up and taken
 * out before it goes down.
 */
#include "ThumbWindowShellFixture.h"

#include "DlgPrompt.h"
#include "TQCatFileTransform.h"
#include "document/FileProcessor.h"

#include <QFileInfo>

namespace {

// The document as the focused-file commands see it: it records where it was sent and the
// transformations it was given, storing each as a turn, and renames through a processor.
class FocusedThumbDocument : public RecordingThumbDocument {
public:
    explicit FocusedThumbDocument(CTQWinEngine* engine) : RecordingThumbDocument(engine), m_engine(engine) {}

    // Navigation stops here: the pair is kept in the order folder, file, and no view changes, so
    // the window under test keeps its content and focus.
    void GotoFolder(uint32_t folder, uint32_t file) override { gotos.emplace_back(folder, file); }
    // The code is recorded but does not choose the turn: each listed file gets the same 90
    // degrees. Writing it to the engine is what gives a later redraw something different to show.
    // One call adds one code, however many files it names.
    void SetFileTransform(int32_t code, int32_t, const std::vector<uint32_t>& files) override {
        transforms.push_back(code);
        for (const uint32_t file : files) {
            CTQCatFileTransform transform;
            transform.Rotate(90);
            m_engine->SetFileTransform(file, transform);
        }
    }
    // A real processor does the work, so refusals and their message boxes come from the code the
    // tests are about, and the caller gets its result unchanged.
    uint32_t RenameFile(uint32_t file, const QString& newName, QWidget* window) override {
        ++renames;
        CFileProcessor processor(CFileProcessor::FP_DELETE, m_engine, window, nullptr);
        return processor.RenameFile(file, newName, false);
    }

    std::vector<std::pair<uint32_t, uint32_t>> gotos;
    std::vector<int32_t> transforms;
    int renames = 0;

private:
    CTQWinEngine* m_engine;
};

class ThumbWindowFocusedTest : public ThumbWindowShellTest {
protected:
    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the window is used.
        if (HasFatalFailure())
            return;
        m_window.SetDocument(&m_focused);
        // The lambda reads promptAnswer when a prompt runs, not when it is installed, so a test
        // may change the answer between two calls.
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            prompts.push_back(prompt.GetTemplateId());
            return promptAnswer;
        });
    }
    void TearDown() override {
        // The runner captures this fixture, so it must be out of the global slot before the
        // fixture is destroyed.
        CDlgPrompt::SetRunner(m_previousPrompt);
        ThumbWindowShellTest::TearDown();
    }
    std::vector<int> Selected() {
        std::vector<int> indices;
        Control().GetSelectedIndices(indices);
        return indices;
    }
    QImage Shown() {
        // Pending events go first, so that a redraw the command merely queued is already done when
        // the picture is taken.
        QCoreApplication::processEvents();
        return Control().grab().toImage();
    }
    QString NameOf(uint32_t file) {
        CTQCatFile record;
        // EXPECT is used because ASSERT cannot return from a function that has a result; after a
        // failure the name of the unfilled record is returned.
        EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
        return record.Properties().Name;
    }

    FocusedThumbDocument m_focused{&m_engine};
    std::vector<uint32_t> prompts;
    int promptAnswer = IDOK;
    CDlgPrompt::Runner m_previousPrompt;
};

} // namespace

// Each case catalogues a fresh "a.jpg" and renames it. With "A.JPG" and nothing beside it, the
// file on disk and its record take the new name; with another "A.JPG" present, both stay as they
// were and one box appears. The check that the old path is gone needs a file system that tells the
// two cases apart.
TEST_F(ThumbWindowFocusedTest, ARenameGoesAheadOnlyWhenNoOtherFileHasTheName) {
    struct Case {
        const char* name;
        QString newName;
        // Made before the rename beside the file "a.jpg": "other" a file, "link" a link to
        // another file, "" nothing.
        const char* beside;
        bool renamed;
        bool nameTaken;
    };
    const Case cases[] = {
        {"another case of the same name", u"A.JPG"_qs, "", true, false},
        {"both cases exist", u"A.JPG"_qs, "other", false, true},
        {"a link of the new name", u"A.JPG"_qs, "link", false, true},
        {"another file's name", u"pic01.jpg"_qs, "", false, true},
        {"a free name", u"b.jpg"_qs, "", true, false},
        {"a name leading into a folder", u"sub/b.jpg"_qs, "", false, false},
        {"an empty name", QString(), "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const uint32_t file = Catalogue(m_pictures.Folder(), m_folder, u"a.jpg"_qs, QSize(40, 30), qRgb(1, 2, 3), 0x8000);
        const QString oldPath = m_pictures.Folder() + u"/a.jpg"_qs;
        const QString newPath = m_pictures.Folder() + u'/' + c.newName;
        const QByteArray bytes = ReadFile(oldPath);
        // The view compares the text; comparing the two char pointers directly would compare
        // addresses.
        if (QByteArrayView(c.beside) == "other")
            WriteFile(newPath, "the other file");
        if (QByteArrayView(c.beside) == "link") {
            ASSERT_TRUE(QFile::link(m_pictures.Folder() + u"/pic02.jpg"_qs, newPath));
        }
        // Taken after the neighbour is made and before the rename, so a refused rename can be
        // shown to have left the neighbour's content alone. Through a link this reads the content
        // of pic02.jpg.
        const QByteArray besideBytes = ReadFile(newPath);

        EXPECT_EQ(m_window.RenameFile(file, c.newName), c.renamed);
        if (c.renamed) {
            EXPECT_EQ(ReadFile(newPath), bytes);
            EXPECT_FALSE(QFileInfo::exists(oldPath));
            EXPECT_EQ(NameOf(file), c.newName);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(ReadFile(oldPath), bytes);
            EXPECT_EQ(NameOf(file), u"a.jpg"_qs);
        }
        // Not the same as a refused rename: the name with a folder in it and the empty name are
        // refused too, but nothing is demanded about boxes for them.
        if (c.nameTaken) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Help, 16u);
            EXPECT_EQ(boxes[0].Text, u"A file with that name already exists!\nPlease choose a unique name and retry."_qs);
            EXPECT_EQ(ReadFile(newPath), besideBytes);
            // Equal bytes would not show that the link had been replaced by a copy of its target,
            // so its kind is checked as well.
            if (QByteArrayView(c.beside) == "link") {
                EXPECT_TRUE(QFileInfo(newPath).isSymLink());
            }
        }
        // The next case starts from a folder without either file.
        ASSERT_EQ(m_engine.RemoveFile(file), TQErr::Ok);
        QFile::remove(oldPath);
        // "pic01.jpg" belongs to the fixture's pictures and later cases need it. With an empty
        // name the path is the folder itself followed by a slash, which is no file to remove.
        if (c.newName != u"pic01.jpg"_qs && !c.newName.isEmpty())
            QFile::remove(newPath);
    }
}

TEST_F(ThumbWindowFocusedTest, SelectAllKeepsTheFocusMarkOnTheFirstItemSelectedBefore) {
    ShowHere();
    // Items 7 and 3 are selected and 7 has the focus. The expected mark is 3, the lowest index
    // selected before, so neither keeping the old focus nor following the order of this list would
    // pass.
    m_window.SelectFiles({m_here[7], m_here[3]});
    m_window.FocusFile(m_here[7], false);
    EXPECT_TRUE(RunCommand(CThumbWindow::SelectAllCommand));
    EXPECT_EQ(Selected().size(), size_t(kHere));
    EXPECT_EQ(m_window.GetFocusIndex(), 3);
}

// With items 0 and 1 selected, the inversion leaves kHere - 2 items selected and the focus on 2,
// the first of them. With nothing selected it equals selecting all, and the focus goes to 0.
TEST_F(ThumbWindowFocusedTest, InvertSelectionSelectsTheOthersAndMarksTheFirstOfThem) {
    struct Case {
        const char* name;
        std::vector<int> before;
        size_t selected;
        int focus;
    };
    const Case cases[] = {
        {"nothing selected", {}, size_t(kHere), 0},
        {"the first two selected", {0, 1}, size_t(kHere - 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowHere();
        std::vector<uint32_t> files;
        for (const int i : c.before)
            files.push_back(m_here[size_t(i)]);
        m_window.SelectFiles(files);
        EXPECT_TRUE(RunCommand(CThumbWindow::InvertSelectionCommand));
        EXPECT_EQ(Selected().size(), c.selected);
        EXPECT_EQ(m_window.GetFocusIndex(), c.focus);
    }
}

TEST_F(ThumbWindowFocusedTest, GotoFolderShowsTheFocusedFilesFolderAndNothingForAnUnreadableRecord) {
    // A category view can show files of different folders side by side, so the command has to find
    // the folder from the file's record rather than from the view.
    ShowCategory();
    m_window.FocusFile(m_away[0], true);
    EXPECT_TRUE(RunCommand(CThumbWindow::GotoFolderCommand));
    EXPECT_EQ(m_focused.gotos, (std::vector<std::pair<uint32_t, uint32_t>>{{m_awayFolder, m_away[0]}}));

    m_focused.gotos.clear();
    m_window.FocusFile(m_here[1], true);
    // The record goes while the window still has the file focused, so the command finds no folder
    // to go to and must not call the document.
    ASSERT_EQ(m_engine.RemoveFile(m_here[1]), TQErr::Ok);
    RunCommand(CThumbWindow::GotoFolderCommand);
    EXPECT_TRUE(m_focused.gotos.empty());
}

TEST_F(ThumbWindowFocusedTest, OpenDatabaseViewAsksForTheDatabaseWindowWithoutAFolder) {
    EXPECT_TRUE(RunCommand(CThumbWindow::DatabaseViewCommand));
    // Two zeros stand for no folder and no file.
    EXPECT_EQ(m_focused.gotos, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
}

TEST_F(ThumbWindowFocusedTest, SetAsFolderThumbnailStoresTheFileOrReportsWhyNot) {
    ShowHere();
    m_window.FocusFile(m_here[4], true);
    EXPECT_TRUE(RunCommand(CThumbWindow::SetFolderThumbnailCommand));
    CTQFolder folder;
    ASSERT_EQ(m_engine.GetFolder(m_folder, folder), TQErr::Ok);
    EXPECT_EQ(folder.Thumbnail(), m_here[4]);
    EXPECT_TRUE(boxes.empty());

    m_window.FocusFile(m_here[6], true);
    // The second half needs the first: the thumbnail stored there must still be the folder's after
    // the failed attempt with a file whose record is gone.
    ASSERT_EQ(m_engine.RemoveFile(m_here[6]), TQErr::Ok);
    RunCommand(CThumbWindow::SetFolderThumbnailCommand);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Help, 19u);
    EXPECT_EQ(boxes[0].Style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(LogText().contains(u"OnThumbSetasfolderthumbnail"_qs));
    ASSERT_EQ(m_engine.GetFolder(m_folder, folder), TQErr::Ok);
    EXPECT_EQ(folder.Thumbnail(), m_here[4]);
}

// The same call is made twice. Cancelled, it must leave the document uncalled and the pixels
// equal; agreed to, it reaches the document once for all three files, including m_away[0], which
// is not in the view, and the turned thumbnails change the picture.
TEST_F(ThumbWindowFocusedTest, TransformingThumbnailsRedrawsTheShownOnesOnlyAfterTheUserAgreed) {
    ShowHere();
    const QImage before = Shown();

    promptAnswer = IDCANCEL;
    m_window.TransformThumbnails(0, 0, {m_here[0], m_here[1]});
    EXPECT_EQ(prompts, std::vector<uint32_t>{12986});
    EXPECT_TRUE(m_focused.transforms.empty());
    EXPECT_EQ(Shown(), before);

    promptAnswer = IDOK;
    m_window.TransformThumbnails(0, 0, {m_here[0], m_here[1], m_away[0]});
    EXPECT_EQ(m_focused.transforms, std::vector<int32_t>{0});
    EXPECT_NE(Shown(), before);
}
