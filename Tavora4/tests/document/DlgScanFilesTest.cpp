/*
 * Drives the scan progress window in two ways: real scans over JPEGs written to disk, and
 * hand-made notifications sent with codes, values and text. The window answers each notification
 * with 1 to go on or 0 to stop, and turns it into text lines, counters, a preview, and lists of
 * folders, added files and skipped files. Time comes from a clock the tests move themselves, so
 * refresh intervals and estimates can be checked to the millisecond. Most tests begin with a start
 * notification (code 0), because its totals are what later counts, percentages and estimates are
 * measured against.
 */
#include "BitVector.h"
#include "ScanFilesFixture.h"
#include "TQThumb.h"
#include "TQFormat.h"
#include "TQURI.h"
#include "document/TavoraDoc.h"
#include "shell/IdleLock.h"

#include <QCheckBox>
#include <QPushButton>
#include <QFileInfo>
#include <QTreeWidget>
#include <algorithm>
#include <set>

namespace {

using namespace std::chrono_literals;
using Scan = CDlgScanFiles;

class DlgScanFilesTest : public ScanFilesFixture {
protected:
    int FrameProgress() { return m_frame->GetProgressBar().value(); }
    // Uses isHidden rather than isVisible, so the answer does not depend on the main frame itself
    // being on screen.
    bool FrameProgressShown() { return !m_frame->GetProgressBar().isHidden(); }
    // The rows a skipped-files list shows.
    std::vector<std::pair<QString, QString>> SkippedRows() {
        std::vector<std::pair<QString, QString>> rows;
        // The runner stands in for the modal run: it reads the rows while the list object exists,
        // then returns Accepted as if the user had closed the list.
        CDlgSkippedFiles::SetRunner([&rows](CDlgSkippedFiles& list) {
            for (int i = 0; i < list.List()->topLevelItemCount(); ++i)
                rows.emplace_back(list.List()->topLevelItem(i)->text(0), list.List()->topLevelItem(i)->text(1));
            return int(QDialog::Accepted);
        });
        Dialog().ShowSkippedFiles();
        return rows;
    }
    // Compares the full ARGB value, so a transparent black pixel does not count as black. An image
    // without pixels does count as black.
    static bool IsBlack(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }
};

// The main road: the database window's part played by the test, a real scan with four
// workers over 200 JPEGs of which 5 are cut short.
TEST_F(DlgScanFilesTest, AScanOfTwoHundredFilesEndsWithItsCountsListsAndSkippedErrors) {
    // The cut files are the first five, img000.jpg to img004.jpg, as the skipped rows at the end
    // of the test confirm.
    WriteJpegs(200, 5);
    m_engine.SetScanWorkers(4);
    s_step = 20ms;
    {
        // The block ends the lock's life before the count is read again. The count must be 1
        // during the scan and back at 0 afterwards.
        CIdleLock lock;
        EXPECT_EQ(m_app->IdleLockCount(), 1);
        ASSERT_EQ(Scan(), 10001u);
    }
    EXPECT_EQ(m_app->IdleLockCount(), 0);
    const QString files = Text(Scan::IdFiles);
    // Only the beginning is compared, since the rest of the line gives the bytes processed, which
    // depend on the size of the written files.
    EXPECT_TRUE(files.startsWith(u"200 of 200  ("_qs)) << files.toStdString();
    EXPECT_EQ(Text(Scan::IdFolders), u"1 of 1"_qs);
    EXPECT_EQ(Text(Scan::IdSkipped), u"5"_qs);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().IsStopEnabled());
    // Skipped files count as handled: 195 added and 5 refused together bring the bar to 200.
    EXPECT_EQ(Dialog().GetBarPosition(), 200);
    EXPECT_FALSE(Dialog().IsCancelled());
    ASSERT_EQ(Dialog().ScannedFolders().size(), 1u);

    CBitVector all;
    m_engine.GetFiles(all);
    std::set<uint32_t> stored;
    // Walks the set bits: each search starts one past the last hit, and npos ends the loop.
    for (uint32_t id = all.NextSet(0); id != CBitVector::npos; id = all.NextSet(id + 1))
        stored.insert(id);
    const std::vector<uint32_t>& added = Dialog().NewOrUpdatedFiles();
    // The size is checked apart from the contents, because the set built below would swallow an id
    // reported twice.
    EXPECT_EQ(added.size(), 195u);
    // Compared as sets, since four workers may finish their files in any order.
    EXPECT_EQ(std::set<uint32_t>(added.begin(), added.end()), stored);

    // The last file added stays in the preview, as the window showed it.
    Dialog().show();
    const QImage shown = Dialog().grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(m_env.Home() + u"/scan.png"_qs));
    EXPECT_FALSE(IsBlack(Dialog().PreviewImage()));
    Dialog().hide();

    const auto rows = SkippedRows();
    ASSERT_EQ(rows.size(), 5u);
    // Row i must be file i, so the list has to come out in name order however the workers
    // finished.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(QFileInfo(rows[size_t(i)].first).fileName(), u"img%1.jpg"_qs.arg(i, 3, 10, QChar(u'0')));
        EXPECT_EQ(rows[size_t(i)].second, CTQWinEngine::GetErrorMessage(10901));
    }
}

// Each class of the scan and what the window shows after it, with the clock moved past
// both intervals before each.
TEST_F(DlgScanFilesTest, EachNotificationShowsItsLineCountsAndProgress) {
    // The batch step stores this variable's address and the window reads the count through it, so
    // it has to outlive the loop over the steps.
    uint32_t batch = 250;
    struct SStep {
        const char* name;
        uint32_t code, value1, value2;
        QString text;
        void* data;
        int32_t id; // the line that changes, 0 for none
        QString shown;
        QString files;
        int bar;
    };
    const QString path = u"/x/photos"_qs;
    // The steps build on each other and cannot be reordered. Four single files make 4, the batch
    // of 250 makes 254, and the file not added makes 255. The unknown code changes nothing, and
    // the end fills the bar to 300 while the text stays at the 255 really handled.
    const std::vector<SStep> steps = {
        {"start", 0, 300, 2, {}, nullptr, Scan::IdFolders, u"0 of 2"_qs, u"0 of 300  (0 Bytes processed)"_qs, 0},
        {"counting", 1, 1234, 5, {}, nullptr, Scan::IdActivity,
         u"Scanning folders.  1,234 files in 5 folders found..."_qs, u"0 of 300  (0 Bytes processed)"_qs, 0},
        {"folder", 3, 0, 7, path, nullptr, Scan::IdStatus, path, u"0 of 300  (0 Bytes processed)"_qs, 0},
        {"links", 4, 0, 0, {}, nullptr, Scan::IdActivity, u"Loading folders, updating links...\n"_qs,
         u"0 of 300  (0 Bytes processed)"_qs, 0},
        {"new", 5, 0, 11, path + u"/a.jpg"_qs, nullptr, Scan::IdActivity, u"a.jpg ( new )"_qs,
         u"1 of 300  (0 Bytes processed)"_qs, 1},
        {"updated", 5, 1, 12, path + u"/b.jpg"_qs, nullptr, Scan::IdActivity, u"b.jpg ( updated )"_qs,
         u"2 of 300  (0 Bytes processed)"_qs, 2},
        {"current", 5, 2, 13, path + u"/c.jpg"_qs, nullptr, Scan::IdActivity, u"c.jpg ( current )"_qs,
         u"3 of 300  (0 Bytes processed)"_qs, 3},
        {"skipped state", 5, 3, 14, path + u"/d.jpg"_qs, nullptr, Scan::IdActivity, u"d.jpg ( skipped )"_qs,
         u"4 of 300  (0 Bytes processed)"_qs, 4},
        {"batch", 5, 2, 0, {}, &batch, Scan::IdActivity, u"Verifying unmodified files..."_qs,
         u"254 of 300  (0 Bytes processed)"_qs, 254},
        {"not added", 6, 0, 0, path + u"/e.jpg"_qs, nullptr, Scan::IdSkipped, u"1"_qs,
         u"255 of 300  (0 Bytes processed)"_qs, 255},
        {"unknown", 42, 9, 9, u"x"_qs, nullptr, 0, {}, u"255 of 300  (0 Bytes processed)"_qs, 255},
        {"end", 7, 0, 0, {}, nullptr, 0, {}, u"255 of 300  (0 Bytes processed)"_qs, 300},
    };
    Dialog();
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        Advance(600ms);
        EXPECT_EQ(Send(step.code, step.value1, step.value2, step.text, step.data), 1);
        // Steps with id 0 change no line of their own; for them the file counter and the bar are
        // still checked.
        if (step.id != 0) {
            EXPECT_EQ(Text(step.id), step.shown);
        }
        EXPECT_EQ(Text(Scan::IdFiles), step.files);
        EXPECT_EQ(Dialog().GetBarPosition(), step.bar);
        EXPECT_EQ(Dialog().GetBarMaximum(), 300);
        // While the window shows the progress, the main frame's stays at 0.
        EXPECT_LE(FrameProgress(), 0);
        // Only the end notification (code 7) disables Stop; even an unknown code leaves it usable.
        EXPECT_EQ(Dialog().IsStopEnabled(), step.code != 7);
    }
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(FrameProgressShown());
    // Value2 of the folder step is the folder's id, here 7.
    EXPECT_EQ(Dialog().ScannedFolders(), std::vector<uint32_t>{7});
    // Only the states 0 (new) and 1 (updated) enter this list, so 13 (current) and 14 (skipped)
    // are absent.
    EXPECT_EQ(Dialog().NewOrUpdatedFiles(), (std::vector<uint32_t>{11, 12}));
    ASSERT_EQ(Dialog().SkippedFiles().size(), 1u);
    EXPECT_EQ(CDlgSkippedFiles::AddressText(Dialog().SkippedFiles().begin()->first), path + u"/e.jpg"_qs);
}

TEST_F(DlgScanFilesTest, TheEstimateWaitsForItsThresholdAndThreeSecondsAndScalesTheChart) {
    struct SThreshold {
        uint32_t total, files;
    };
    // The rows fit a tenth of the total, rounded down and held between 1 and 20: 19 files give 1,
    // 100 give 10, and 1,000 give 20 instead of 100.
    for (const SThreshold& c : std::vector<SThreshold>{{0, 1}, {5, 1}, {19, 1}, {100, 10}, {1000, 20}, {1000000, 20}})
        EXPECT_EQ(Scan::EstimateThreshold(c.total), c.files) << c.total;

    // The chart's next upper bound for a rate: kept (0) while the rate lies between half
    // the bound and the bound less 50.
    struct SChart {
        uint32_t upper, rate, next;
    };
    // A new bound is the rate plus 50, as in 620 to 670 or 249 to 299. Both edges belong to the
    // kept range: with a bound of 500, the rates 250 and 450 change nothing.
    for (const SChart& c : std::vector<SChart>{
             {500, 620, 670}, {500, 451, 501}, {500, 450, 0}, {500, 250, 0}, {500, 249, 299}, {670, 0, 50}})
        EXPECT_EQ(Scan::ChartUpperFor(c.upper, c.rate), c.next) << c.upper << " " << c.rate;

    Send(0, 1000, 1);
    // Thirty files are past the threshold of 20 for a total of 1,000, so it is the elapsed time
    // alone that holds the estimate back.
    for (int i = 0; i < 30; ++i) {
        Advance(90ms);
        Send(5, 0, uint32_t(100 + i), u"/p/f%1.jpg"_qs.arg(i));
    }
    // 2.7 s: counters move, but no estimate before three seconds.
    EXPECT_EQ(Text(Scan::IdEstimate), QString());
    EXPECT_EQ(Dialog().LastRate(), 0u);
    // Brings the time since the start to 2,700 + 600 = 3,300 ms, past the three seconds.
    Advance(600ms);
    Send(5, 0, 200, u"/p/g.jpg"_qs);
    // 31 files in 3300 ms: 563.6 a minute; 969 files left take 103.15 s.
    const QString expected = TQFormat(u"%s. %s files/min.", m_app->FormatRemainingTime(103, true), u"563"_qs);
    EXPECT_EQ(Text(Scan::IdEstimate), expected);
    EXPECT_EQ(Dialog().LastRate(), 563u);
    // The chart rule again: 563 + 50 = 613.
    EXPECT_EQ(Dialog().ChartUpper(), 613u);
}

TEST_F(DlgScanFilesTest, CountersChangeAtMostEveryHalfSecond) {
    Send(0, 1000, 1);
    EXPECT_EQ(Text(Scan::IdFiles), u"0 of 1,000  (0 Bytes processed)"_qs);
    Advance(100ms);
    Send(5, 0, 1, u"/p/a.jpg"_qs);
    Advance(300ms);
    // This is 400 ms after the start was shown, so both files are counted but the line still says
    // 0.
    Send(5, 0, 2, u"/p/b.jpg"_qs);
    EXPECT_EQ(Text(Scan::IdFiles), u"0 of 1,000  (0 Bytes processed)"_qs);
    Advance(100ms);
    // Exactly 500 ms after the start: the limit itself is enough for a refresh, and the files held
    // back appear together with this one.
    Send(5, 0, 3, u"/p/c.jpg"_qs);
    EXPECT_EQ(Text(Scan::IdFiles), u"3 of 1,000  (0 Bytes processed)"_qs);
}

// A tree with no files, a total that was 0 when counted, and more files than counted.
TEST_F(DlgScanFilesTest, EmptyAndGrownTreesNeitherDivideByZeroNorEstimate) {
    struct SPercent {
        uint64_t handled;
        uint32_t total;
        int32_t percent;
    };
    // A total of 0 counts as done, fractions are cut (1 of 3 is 33), and more files than counted
    // stay at 100.
    for (const SPercent& c : std::vector<SPercent>{{0, 0, 100}, {1, 0, 100}, {1, 3, 33}, {5, 1, 100}, {0, 7, 0}})
        EXPECT_EQ(Scan::Percent(c.handled, c.total), c.percent) << c.handled << "/" << c.total;

    Send(0, 0, 1);
    EXPECT_EQ(Text(Scan::IdFiles), u"0 of 0  (0 Bytes processed)"_qs);
    EXPECT_EQ(Text(Scan::IdFolders), u"0 of 1"_qs);
    EXPECT_EQ(Text(Scan::IdEstimate), QString());
    // Hiding the window sends the progress to the main frame, where the percent is read below.
    Dialog().hide();
    for (int i = 0; i < 4; ++i) {
        // Four seconds and four files satisfy both conditions for a rate, as the threshold for a
        // total of 0 is 1. The estimate must still stay empty: 0 files minus 4 handled leaves
        // nothing to wait for, and in unsigned arithmetic would wrap to a huge number.
        Advance(1000ms);
        EXPECT_EQ(Send(5, 0, uint32_t(i + 1), u"/p/late%1.jpg"_qs.arg(i)), 1);
    }
    EXPECT_EQ(FrameProgress(), 100);
    // Files beyond the count leave no time to estimate, though the rate is known.
    EXPECT_EQ(Text(Scan::IdEstimate), QString());
    EXPECT_GT(Dialog().LastRate(), 0u);
}

TEST_F(DlgScanFilesTest, WithTheWindowHiddenTheMainFrameCarriesThePercent) {
    Send(0, 10, 1);
    Dialog().hide();
    // The clock is not moved anywhere in this test, so the frame's percent does not wait for the
    // half second that the counters need.
    Send(5, 0, 1, u"/p/a.jpg"_qs);
    EXPECT_EQ(FrameProgress(), 10);
    // A file that could not be added moves the percent just as an added one does.
    Send(6, 0, 0, u"/p/b.jpg"_qs);
    EXPECT_EQ(FrameProgress(), 20);
    uint32_t three = 3;
    // An empty text with a count behind the data pointer reports a whole batch: 2 + 3 = 5 of 10
    // files.
    Send(5, 2, 0, {}, &three);
    EXPECT_EQ(FrameProgress(), 50);
    EXPECT_TRUE(FrameProgressShown());
}

TEST_F(DlgScanFilesTest, StopAnsweredNoGoesOnAndYesAnswersZeroFromTheNextNotification) {
    Send(0, 10, 1);
    // The answer has to be queued before reject(), which asks its question during the call.
    m_answers = {IDNO};
    Dialog().reject();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], u"Do you really want to abort this operation?\n(All files added so far will "
                          u"remain in the database)"_qs);
    EXPECT_TRUE(Dialog().IsStopEnabled());
    // After No the window keeps answering 1, so the scan would go on.
    EXPECT_EQ(Send(5, 0, 1, u"/p/a.jpg"_qs), 1);
    m_answers = {IDYES};
    Dialog().reject();
    EXPECT_FALSE(Dialog().IsStopEnabled());
    EXPECT_TRUE(Dialog().IsCancelled());
    // The Yes itself stops nothing; the engine learns of it through the 0 given to the next
    // notification.
    EXPECT_EQ(Send(5, 0, 2, u"/p/b.jpg"_qs), 0);
}

// Stop pressed in the middle of a real scan: the engine ends with the cancelled code and
// keeps the files it had added.
TEST_F(DlgScanFilesTest, StopDuringAScanEndsItWithTheFilesSoFarKept) {
    WriteJpegs(30);
    // With a single worker no second one can store another file while the tenth is being answered,
    // which the exact count of 10 below relies on.
    m_engine.SetScanWorkers(1);
    // Presses Stop from inside the scan. As an event filter it sees each message before the window
    // does, so the question is answered first and the window then replies to that same tenth
    // message with 0.
    class CStopAfter : public QObject {
    public:
        CStopAfter(CDlgScanFiles& dialog, int files) : m_dialog(dialog), m_files(files) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == KSWindowMessageEvent::EventType()) {
                // LParam carries the address of the notification record and can be 0, hence the
                // null check before Code is read.
                const auto* record = reinterpret_cast<const STQEngineNotification*>(
                    static_cast<KSWindowMessageEvent*>(event)->LParam());
                // The countdown runs only for file messages (code 5) and hits 0 once, so reject()
                // is called a single time even if more messages follow.
                if (record && record->Code == 5 && --m_files == 0)
                    m_dialog.reject();
            }
            // Returning false passes the message on; otherwise the window would neither record the
            // file nor answer the engine.
            return false;
        }
        CDlgScanFiles& m_dialog;
        int m_files;
    } stopper(Dialog(), 10);
    Dialog().installEventFilter(&stopper);
    m_answers = {IDYES};
    CIdleLock lock;
    EXPECT_EQ(Scan(), 10010u);
    Dialog().removeEventFilter(&stopper);
    EXPECT_TRUE(Dialog().IsCancelled());
    CBitVector all;
    m_engine.GetFiles(all);
    // The tenth file was in the database when its message was answered with 0.
    EXPECT_EQ(all.Count(), 10u);
    // The tenth file is recorded as well, although its message was answered with 0.
    EXPECT_EQ(Dialog().NewOrUpdatedFiles().size(), 10u);
}

TEST_F(DlgScanFilesTest, PreviewFitsTheThumbnailAndFollowsTheTwoBoxes) {
    struct SFit {
        int areaWidth, areaHeight, width, height;
    };
    // Landscape, portrait, a very flat area and a nearly square picture, so that sometimes the
    // width and sometimes the height decides.
    for (const SFit& c : std::vector<SFit>{{100, 80, 160, 120}, {80, 100, 120, 160}, {150, 50, 160, 120}, {60, 60, 60, 61}}) {
        // For 160 x 120 in 100 x 80 the width decides: 98 / 160 = 0.6125 is the upper limit, and
        // the checks accept factors above 0.6064, which is one step of 0.99 below it.
        const double f = Scan::PreviewFactor(c.areaWidth, c.areaHeight, c.width, c.height);
        EXPECT_LE(c.width * f, c.areaWidth - 2);
        EXPECT_LE(c.height * f, c.areaHeight - 2);
        // The largest step of the rule that fits: one step less would not.
        EXPECT_TRUE(c.width * f / 0.99 > c.areaWidth - 2 || c.height * f / 0.99 > c.areaHeight - 2);
    }
    // Small pictures are not enlarged, and one of exactly the area's size stays at 1.0 without the
    // two-pixel margin.
    EXPECT_EQ(Scan::PreviewFactor(100, 80, 40, 30), 1.0);
    EXPECT_EQ(Scan::PreviewFactor(100, 80, 100, 80), 1.0);
    // A width of 2 less the margin leaves no room, and the result is 0 rather than a negative
    // factor.
    EXPECT_EQ(Scan::PreviewFactor(2, 0, 160, 120), 0.0);

    // A 160 x 120 thumbnail is larger than the area: scaled, centred, black around.
    WriteJpegs(2, 0, 640, 480);
    ASSERT_EQ(Scan(), 10001u);
    Dialog().show();
    // A copy, not a reference: the notifications sent below change the window's own list.
    std::vector<uint32_t> files = Dialog().NewOrUpdatedFiles();
    ASSERT_EQ(files.size(), 2u);
    Send(0, 3, 1);
    // Moves past the fifty milliseconds between pumps; without this the notification would only be
    // counted and the preview not redrawn.
    Advance(60ms);
    Send(5, 1, files[0], Folder() + u"/img000.jpg"_qs);
    const QImage preview = Dialog().PreviewImage();
    const QRect area(QPoint(0, 0), preview.size());
    CTQThumb thumb;
    ASSERT_EQ(m_engine.GetThumb(files[0], thumb), 10001u);
    // Makes sure that scaling really happens; a thumbnail that fits would be drawn at full size
    // and prove nothing here.
    ASSERT_GT(int(thumb.Width()), preview.width());
    const double f = Scan::PreviewFactor(area.width(), area.height(), int(thumb.Width()), int(thumb.Height()));
    const int drawnWidth = int(thumb.Width() * f);
    const int left = (area.width() - drawnWidth) / 2;
    EXPECT_NE(preview.pixel(area.center()), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(0, area.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(area.width() - 1, area.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(preview.pixel(area.center().x(), 0), qRgb(0, 0, 0));
    // Probes two pixels inside the computed left edge, which leaves room for rounding of the drawn
    // position.
    EXPECT_NE(preview.pixel(left + 2, area.center().y()), qRgb(0, 0, 0));
    EXPECT_TRUE(Dialog().grab().toImage().save(m_env.Home() + u"/preview.png"_qs));

    // Unchanged files clear it while "Show only new or updated images" is on.
    Advance(60ms);
    Send(5, 2, files[1], Folder() + u"/img001.jpg"_qs);
    EXPECT_TRUE(IsBlack(Dialog().PreviewImage()));
    Dialog().NewOnlyBox()->setChecked(false);
    Advance(60ms);
    // The same unchanged file as before, now drawn because the box no longer restricts the
    // preview.
    Send(5, 2, files[1], Folder() + u"/img001.jpg"_qs);
    EXPECT_FALSE(IsBlack(Dialog().PreviewImage()));

    // "Enable Preview" off only invalidates: the last picture stays.
    const QImage before = Dialog().PreviewImage();
    Dialog().EnablePreviewBox()->setChecked(false);
    Advance(60ms);
    Send(5, 0, files[0], Folder() + u"/img000.jpg"_qs);
    EXPECT_EQ(Dialog().PreviewImage(), before);
    // Called for its side effect: it stores the state of the preview box in the settings, which
    // are read next.
    Dialog().ShowSkippedFiles();
    EXPECT_EQ(Settings().Data.ScanPreview, 0);
    Dialog().EnablePreviewBox()->setChecked(true);
    Dialog().ShowSkippedFiles();
    EXPECT_EQ(Settings().Data.ScanPreview, 1);
}

// Between pumps a notification only counts; the start, every folder and the end pump at
// once.
TEST_F(DlgScanFilesTest, PumpsRunAfterStartFolderAndEndAndOtherwiseEveryFiftyMilliseconds) {
    Send(0, 1000, 1);
    const int afterStart = Dialog().PumpCount();
    // The number of pumps at the start is left open; everything below is counted relative to it.
    EXPECT_GE(afterStart, 1);
    // A hundred notifications with the clock standing still must not pump even once.
    for (int i = 0; i < 100; ++i)
        Send(5, 2, 0, {}, nullptr);
    EXPECT_EQ(Dialog().PumpCount(), afterStart);
    // Exactly fifty milliseconds are enough for the next pump.
    Advance(50ms);
    Send(5, 0, 1, u"/p/a.jpg"_qs);
    EXPECT_EQ(Dialog().PumpCount(), afterStart + 1);
    EXPECT_EQ(Text(Scan::IdActivity), u"a.jpg ( new )"_qs);
    Send(5, 0, 2, u"/p/b.jpg"_qs);
    EXPECT_EQ(Text(Scan::IdActivity), u"a.jpg ( new )"_qs);
    // The folder pumps without any time having passed, and thereby brings out b.jpg, which had
    // been waiting.
    Send(3, 0, 4, u"/p"_qs);
    EXPECT_EQ(Dialog().PumpCount(), afterStart + 2);
    EXPECT_EQ(Text(Scan::IdActivity), u"b.jpg ( new )"_qs);
    Send(7);
    EXPECT_EQ(Dialog().PumpCount(), afterStart + 3);
}

TEST_F(DlgScanFilesTest, BadNotificationsAreIgnored) {
    Send(0, 10, 1);
    Advance(600ms);
    // A batch without its count, an unknown class, a path with a line break, no record.
    EXPECT_EQ(Send(5, 2, 0, {}, nullptr), 1);
    EXPECT_EQ(Send(99, 1, 2, u"odd"_qs), 1);
    EXPECT_EQ(Send(3, 0, 5, u"/p/two\nlines"_qs), 1);
    EXPECT_EQ(Text(Scan::IdStatus), u"/p/two\nlines"_qs);
    EXPECT_EQ(Send(6, 0, 0, u"/p/no\naddress.jpg"_qs, nullptr), 1);
    // A message without a record is answered with 0. The fallback of -1 keeps a message that got
    // no answer apart from a real 0.
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&Dialog()), CTQWinEngine::TQWinEngineNotifyMessage, 0, 0)
                  .value_or(-1),
              0);
    EXPECT_EQ(KSWindowMessageEvent::Send(QPointer<QObject>(&Dialog()), 12345, 0, 0).value_or(-1), 0);
    Advance(600ms);
    Send(7);
    // Only the file that was not added counts as handled; the batch without its count adds
    // nothing.
    EXPECT_EQ(Text(Scan::IdFiles), u"1 of 10  (0 Bytes processed)"_qs);
    EXPECT_EQ(Text(Scan::IdSkipped), u"1"_qs);
    ASSERT_EQ(Dialog().SkippedFiles().size(), 1u);
    EXPECT_EQ(CDlgSkippedFiles::AddressText(Dialog().SkippedFiles().begin()->first), u"/p/no\naddress.jpg"_qs);
}

// A scan that caches its folders adds each folder it reaches that is not cached itself
// (a cached parent does not count); without the option, or without a document, none.
TEST_F(DlgScanFilesTest, FoldersReachedAreAddedToTheOfflineCacheWhenAsked) {
    CTavoraDoc document;
    std::vector<uint32_t> cached{5};
    std::vector<bool> ancestorsAsked;
    STavoraDocServices& services = CTavoraDoc::Services();
    // The services are shared by all documents, and the functions set below refer to locals of
    // this test, so the saved ones must be put back before it ends.
    const STavoraDocServices saved = services;
    services.IsOfflineCached = [&](CTavoraDoc& doc, uint32_t folder, bool ancestors) {
        EXPECT_EQ(&doc, &document);
        ancestorsAsked.push_back(ancestors);
        return std::find(cached.begin(), cached.end(), folder) != cached.end();
    };
    // Adding to the same list that the query above searches lets the second visit to folder 6 find
    // it cached.
    services.AddOfflineCachedFolder = [&](CTavoraDoc&, uint32_t folder) { cached.push_back(folder); };
    struct SCase {
        bool option;
        bool withDocument;
        std::vector<uint32_t> after;
    };
    // Folder 5 is cached beforehand and 6 is reached twice, so the full case ends with 5, 6, 7 and
    // no repeats.
    for (const SCase& c : std::vector<SCase>{{true, true, {5, 6, 7}}, {false, true, {5}}, {true, false, {5}}}) {
        cached = {5};
        CDlgScanFiles dialog(&m_engine, m_frame.get(), c.withDocument ? &document : nullptr, c.option);
        dialog.OnInitDialog();
        for (uint32_t folder : {5u, 6u, 7u, 6u}) {
            STQEngineNotification record;
            record.Code = CTQWinEngine::CBScanFolder;
            record.Value2 = folder;
            record.Text = u"/p/%1"_qs.arg(folder);
            // Calls the handler directly, without the window message used by the other tests.
            EXPECT_EQ(dialog.HandleNotification(record), 1);
        }
        EXPECT_EQ(cached, c.after) << c.option << c.withDocument;
        // The list of scanned folders keeps the repeated 6 and is the same in all three cases,
        // whatever happens to the cache.
        EXPECT_EQ(dialog.ScannedFolders(), (std::vector<uint32_t>{5, 6, 7, 6}));
    }
    // The query must not ask about ancestors, or a folder below a cached parent would be taken as
    // cached and left out.
    EXPECT_EQ(std::count(ancestorsAsked.begin(), ancestorsAsked.end(), true), 0);
    services = saved;
}

} // namespace
