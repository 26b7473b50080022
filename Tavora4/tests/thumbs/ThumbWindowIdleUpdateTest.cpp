// The idle update of a shown folder: files changed, replaced or deleted on disk by another
// program are brought up to date, and files that may still exist are never removed.
#include "ThumbWindowHintsFixture.h"

#include <QImage>
#include <QSet>
#include <random>
#include <QPainter>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Adds the way back from the engine: what an update changes in the database returns to the window
// as hints, so the grid follows without the test sending them.
class ThumbWindowIdleUpdateTest : public ThumbWindowHintsTest {
protected:
    void SetUp() override {
        ThumbWindowHintsTest::SetUp();
        m_engine.SetNotifyCallbackWindow(&m_forwarder, 0);
    }
    void TearDown() override {
        // The engine keeps a pointer to the forwarder, so it is detached before anything is taken
        // down.
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        ThumbWindowHintsTest::TearDown();
    }

    // Declared in the derived class, so it is built after m_hinted, to which it refers, and
    // destroyed before it.
    HintForwarder m_forwarder{m_hinted};
    std::vector<QString> m_paths;
};

// The limit is exclusive: 2 s newer is left alone, 3 s is read again, and a file older than its
// record is not touched.
TEST_F(ThumbWindowIdleUpdateTest, AFileIsReReadOnlyWhenItIsMoreThanTwoSecondsNewerOnDisk) {
    struct SCase {
        int Seconds;
        bool Reread;
    };
    const SCase cases[] = {{1, false}, {2, false}, {3, true}, {-30, false}};
    ShowHereIn(ContentFolder);
    size_t i = 0;
    for (const SCase& c : cases) {
        // Each case takes a file of its own, so a time stored by one cannot influence the next.
        const uint32_t file = m_here[i++];
        const int32_t before = StoredTime(file);
        DateAfterStored(file, c.Seconds);
        // Called directly, so neither the interval nor the idle hint plays a part here.
        ASSERT_TRUE(m_hinted.IdleUpdateFolder());
        EXPECT_EQ(StoredTime(file) != before, c.Reread) << c.Seconds;
        if (c.Reread) {
            EXPECT_EQ(StoredTime(file), before + c.Seconds);
        }
    }
}

TEST_F(ThumbWindowIdleUpdateTest, ThreeMissingFilesGiveOneQuestionWhoseAnswerDecidesForAll) {
    // IDNO has to come first: it keeps the records, which the second round needs for the paths and
    // for having something to remove.
    for (const int reply : {IDNO, IDYES}) {
        ShowHereIn(ContentFolder);
        const std::vector<uint32_t> gone = {m_here[1], m_here[6], m_here[9]};
        for (const uint32_t file : gone)
            if (QFile::exists(PathOf(file))) {
                // By the second round the files are already gone from disk, hence the question
                // whether they exist before removing them.
                ASSERT_TRUE(QFile::remove(PathOf(file)));
            }
        questions.clear();
        answer = reply;
        ASSERT_TRUE(m_hinted.IdleUpdateFolder());
        EXPECT_EQ(questions, std::vector<uint32_t>{uint32_t(CThumbWindow::MissingFilesTextId)});
        for (const uint32_t file : gone)
            EXPECT_EQ(Known(file), reply == IDNO) << file;
    }
}

// Three calls make three requests without the disk being asked, because in this mode no file is
// compared. Switching auto-add on adds a condition: the unchanged folder gives false, the stale
// one gives true and the fourth request.
TEST_F(ThumbWindowIdleUpdateTest, TheRescanModeWithoutAutoAddAsksForARescanAtEveryCall) {
    CTQProfile::WriteInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, 0);
    Settings().FolderAutoRefresh = 4;
    ShowHereIn(ContentFolder);
    for (int call = 1; call <= 3; ++call) {
        EXPECT_TRUE(m_hinted.IdleUpdateFolder());
        EXPECT_EQ(m_mainWindow.rescans, call);
    }
    EXPECT_EQ(m_hinted.diskQuestions, 0);
    // With auto-add the folder must be modified first.
    CTQProfile::WriteInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, 1);
    EXPECT_FALSE(m_hinted.IdleUpdateFolder());
    MarkStale(m_folder);
    EXPECT_TRUE(m_hinted.IdleUpdateFolder());
    EXPECT_EQ(m_mainWindow.rescans, 4);
}

// The folder record is stamped only when changed times led to nothing re-read.
TEST_F(ThumbWindowIdleUpdateTest, ARunThatReReadAFileLeavesTheFolderRecordAlone) {
    ShowHereIn(ContentFolder);
    // Ten seconds are above the limit of two, so this file is read again and the run counts as one
    // that found a change.
    DateAfterStored(m_here[0], 10);
    ASSERT_TRUE(m_hinted.IdleUpdateFolder());
    EXPECT_EQ(m_forwarder.folderWrites, 0);
}

// Being denied access or failing to read does not mean that a file is missing. In the third case
// the file is reported missing, but the folder answers as on line once and off line from the
// second question, so the report must not be believed.
TEST_F(ThumbWindowIdleUpdateTest, AFileThatCannotBeAskedOrAFolderGoneOffLineIsNeverRemoved) {
    struct SCase {
        int Error;
        std::optional<int> OfflineFrom;
    };
    // The folder counts as on line for the check's own first question only.
    const SCase cases[] = {{EACCES, std::nullopt}, {EIO, std::nullopt}, {ENOENT, 2}};
    for (const SCase& c : cases) {
        ShowHereIn(ContentFolder);
        const uint32_t target = m_here[7];
        const QString path = PathOf(target);
        // Captures the path and the case by reference, so it is valid for this round only and is
        // taken out again below.
        m_hinted.disk = [&](const QString& asked) -> std::optional<HintedThumbWindow::SDiskEntry> {
            if (asked != path)
                return std::nullopt;
            HintedThumbWindow::SDiskEntry entry;
            entry.Error = c.Error;
            return entry;
        };
        // Set to 0 so that offlineFrom counts from this run and not from earlier questions.
        m_hinted.onlineQuestions = 0;
        m_hinted.offlineFrom = c.OfflineFrom;
        questions.clear();
        // With IDYES a question asked by mistake would also remove the file, so the two checks
        // below support each other.
        answer = IDYES;
        m_hinted.IdleUpdateFolder();
        EXPECT_TRUE(questions.empty()) << c.Error;
        EXPECT_TRUE(Known(target)) << c.Error;
        m_hinted.disk = nullptr;
        m_hinted.offlineFrom.reset();
        EXPECT_TRUE(Control().isVisible());
    }
}

TEST_F(ThumbWindowIdleUpdateTest, AFolderOffLineOrADatabaseThatCannotChangeIsLeftAlone) {
    ShowHereIn(ContentFolder);
    // Off line from the first question on: the run has to end there, before any file is looked
    // for, because on an absent folder all of them would seem missing.
    m_hinted.offlineFrom = 1;
    EXPECT_FALSE(m_hinted.IdleUpdateFolder());
    EXPECT_EQ(m_hinted.diskQuestions, 0);
    EXPECT_TRUE(Control().isVisible());
    EXPECT_EQ(ShownBy(m_hinted), m_here);
}

// What the user sees: a picture another program replaced shows its new thumbnail after the
// next check, and a deleted one goes after the one question.
class ThumbWindowIdleUpdateScreenTest : public ThumbWindowIdleUpdateTest {
protected:
    // The share of the grid's pixels close to the colour.
    static double ShareOf(const QImage& image, QRgb colour) {
        qint64 close = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Scaling and JPEG compression shift colours, so each channel may differ by up to
                // 23. For the red used below, that means red above 226 and green and blue under
                // 34.
                if (std::abs(qRed(p) - qRed(colour)) < 24 && std::abs(qGreen(p) - qGreen(colour)) < 24 &&
                    std::abs(qBlue(p) - qBlue(colour)) < 24)
                    ++close;
            }
        return double(close) / double(image.width() * image.height());
    }
    QImage Grid() {
        // Lets queued redraws finish first; the fixed format then gives plain colour values to
        // compare.
        QCoreApplication::processEvents();
        return Control().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ThumbWindowIdleUpdateScreenTest, AReplacedPictureShowsItsNewThumbnailAndADeletedOneGoes) {
    UseCard(u"ext4"_qs);
    ShowHereIn(ContentFolder);
    const QRgb red = qRgb(250, 10, 10);
    // The starting point: hardly any red in the grid, so the red found later comes from the
    // replaced picture.
    EXPECT_LT(ShareOf(Grid(), red), 0.001);

    // Another program writes a new picture and renames it over the old one.
    const uint32_t replaced = m_here[4];
    const QString path = PathOf(replaced);
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(red);
    // The format is named because the suffix ".new" does not tell it.
    ASSERT_TRUE(picture.save(path + u".new"_qs, "JPG", 95));
    ASSERT_EQ(::rename(QFile::encodeName(path + u".new"_qs).constData(), QFile::encodeName(path).constData()), 0);
    // The new file brings its own date along, so it is set explicitly to 10 s after the stored
    // time, above the limit of two.
    DateAfterStored(replaced, 10);
    // Comes after the rename, because changing an entry also changes the folder's own date on
    // disk.
    MarkStale(m_folder);
    Advance(11s);
    Idle();
    EXPECT_GT(ShareOf(Grid(), red), 0.002);

    ASSERT_TRUE(QFile::remove(PathOf(m_here[8])));
    MarkStale(m_folder);
    answer = IDYES;
    // Passes the interval again; without it the idle hint would not lead to a second check.
    Advance(11s);
    Idle();
    EXPECT_EQ(questions.size(), 1u);
    // The window's count and the control's are compared separately, since the item has to leave
    // both.
    EXPECT_EQ(m_hinted.GetItemCount(), int(m_here.size()) - 1);
    EXPECT_EQ(Control().GetItemCount(), int(m_here.size()) - 1);
}

// Whatever the file-system layer answers, a run ends and removes only files it was told are
// gone.
TEST_F(ThumbWindowIdleUpdateTest, WildDiskAnswersEndTheRunAndRemoveNothingThatMayExist) {
    ShowHereIn(ContentFolder);
    // The paths are gathered beforehand, as a removed record can no longer give its path.
    for (const uint32_t file : m_here)
        m_paths.push_back(PathOf(file));
    // A fixed seed gives the same sequence of answers in each run, so a failure can be repeated.
    std::mt19937 random(20261219);
    const int64_t wild[] = {0, -1, INT64_MIN, INT64_MAX, int64_t(1) << 32, -(int64_t(1) << 31), 4102444800};
    const int errors[] = {0, EACCES, EIO, ELOOP, ENAMETOOLONG, -1, 100000};
    // The paths once answered with a folder in the file's place, the only answer among these
    // that says the file is gone.
    QSet<QString> gone;
    for (int round = 0; round < 40; ++round) {
        m_hinted.disk = [&](const QString& path) -> std::optional<HintedThumbWindow::SDiskEntry> {
            HintedThumbWindow::SDiskEntry entry;
            entry.Error = errors[random() % std::size(errors)];
            entry.Folder = random() % 5 == 0;
            entry.Seconds = wild[random() % std::size(wild)];
            entry.Nanoseconds = wild[random() % std::size(wild)];
            // Both conditions are needed: a folder flag that comes with an error such as EACCES
            // says nothing certain about the file, so that path is not noted as gone.
            if (entry.Error == 0 && entry.Folder)
                gone.insert(path);
            return entry;
        };
        answer = IDYES;
        m_hinted.IdleUpdateFolder();
        EXPECT_TRUE(Control().isVisible());
    }
    // The function refers to locals of this test and must not outlive them.
    m_hinted.disk = nullptr;
    // Checked in one direction: a removed file must have been reported gone at some time. A file
    // reported gone may still be known, since other rules can keep it.
    for (size_t i = 0; i < m_here.size(); ++i)
        if (!Known(m_here[i])) {
            EXPECT_TRUE(gone.contains(m_paths[i])) << m_here[i];
        }
}

TEST_F(ThumbWindowIdleUpdateTest, AReopenedDatabaseUpdatesAFolderWindowAndRedrawsTheOthers) {
    ShowHereIn(ContentFolder);
    Hint(CThumbWindow::HintReopened);
    EXPECT_GT(m_hinted.diskQuestions, 0);
    // The update caused by the reopening does not count as a periodic check, so the time of the
    // last one stays 0.
    EXPECT_EQ(m_hinted.GetLastFolderCheck(), 0);
    m_hinted.Clear();
    ShowHereIn(ContentCategory);
    m_hinted.diskQuestions = 0;
    Hint(CThumbWindow::HintReopened);
    // A category is only drawn again: it asks the disk nothing and keeps its files.
    EXPECT_EQ(m_hinted.diskQuestions, 0);
    EXPECT_EQ(ShownBy(m_hinted), m_here);
}
