// The FolderWatch monitor: reported folders gathered until the interval has passed, the
// scan of each, duplicate detection among the new files and what is done with the
// duplicates, the blinking light, the status texts and stopping.
#include "BitVector.h"
#include "FolderWatchFixture.h"
#include "Locale.h"
#include "OleDateTime.h"
#include "TQResultSetEntry.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

using FW = CDlgFolderWatch;

// Counts the paint events of the widgets it watches.
class CountPaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        // The base class returns false, so the event goes on to the widget, which paints as usual.
        return QObject::eventFilter(watched, event);
    }
};

class DlgFolderWatchMonitorTest : public FolderWatchFixture {
protected:
    // The dialog watching the folders with the settings changed as asked, started.
    void StartWatching(const std::vector<uint32_t>& folders,
                       const std::function<void(SFolderWatchSettings&)>& change = {}) {
        // The settings are stored before the dialog is opened. The interval is set to 0 ahead of
        // the change function, so a test can still override it.
        StoreSettings([&](SFolderWatchSettings& s) {
            s.Folders = folders;
            s.Interval = 0;
            if (change)
                change(s);
        });
        OpenDialog();
        // Accepting works as a switch: it starts a stopped monitor and stops a running one, which
        // is how the tests below end their rounds.
        m_dialog->accept();
        ASSERT_TRUE(m_dialog->IsRunning());
    }
    // QFile::copy does not overwrite, so the name must be new in the folder.
    void Copy(const QString& from, const QString& folder, const QString& name) {
        ASSERT_TRUE(QFile::copy(from, Folder(folder) + u'/' + name));
    }
    QString Path(const QString& folder, const QString& name) { return Folder(folder) + u'/' + name; }
    // A file number of 0 means that the catalog has no record of the file.
    bool Catalogued(const QString& folder, const QString& name) { return FileOid(Folder(folder), name) != 0; }
};

} // namespace

TEST_F(DlgFolderWatchMonitorTest, StartShowsTheRunningStateAndTheLightBlinksPerTick) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    EXPECT_EQ(Control<QPushButton>(FW::IdStart)->text(), u"Stop Monitor"_qs);
    EXPECT_EQ(m_dialog->StatusText(), u"Monitoring..."_qs);
    EXPECT_TRUE(m_dialog->IsTimerActive());
    EXPECT_TRUE(m_dialog->Monitor().IsRunning());
    // Holds the state before the tick. With lit false, the first tick must show the light that is
    // on and hide the other, and the next tick must swap them back.
    bool lit = false;
    for (int tick = 0; tick < 4; ++tick) {
        TickAfter(1);
        EXPECT_NE(Control(FW::IdLightOn)->isVisible(), lit) << tick;
        EXPECT_EQ(Control(FW::IdLightOff)->isVisible(), lit) << tick;
        EXPECT_TRUE(m_dialog->IsTimerActive());
        lit = !lit;
    }
    // The second accept stops the monitor. Both light controls are then hidden, whichever was
    // showing.
    m_dialog->accept();
    EXPECT_FALSE(Control(FW::IdLightOn)->isVisible());
    EXPECT_FALSE(Control(FW::IdLightOff)->isVisible());
    EXPECT_FALSE(m_dialog->IsTimerActive());
    EXPECT_FALSE(m_dialog->Monitor().IsRunning());
}

TEST_F(DlgFolderWatchMonitorTest, TheStatusFollowsTheEnginesNotifications) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    // For code 5 the second value picks the text: 0, 1 and 3 add new, updated or skipped to the
    // file name, and 2 shows the scanning text without the name. The other codes set a fixed text.
    const struct {
        uint32_t code, value1;
        QString status;
    } cases[] = {
        {5, 0, u"a.jpg ( new )"_qs},         {5, 1, u"a.jpg ( updated )"_qs},
        {5, 3, u"a.jpg ( skipped )"_qs},     {5, 2, u"Scanning for updates..."_qs},
        {63, 0, u"Running selection..."_qs}, {68, 0, u"Monitoring..."_qs},
        {7, 0, u"Monitoring..."_qs},
    };
    for (const auto& c : cases) {
        // The answer 1 lets the engine go on. After the monitor has stopped, the same call gives
        // 0.
        EXPECT_EQ(Notify(c.code, c.value1, 77, u"a.jpg"_qs), 1);
        EXPECT_EQ(m_dialog->StatusText(), c.status) << c.code << ' ' << c.value1;
    }
    m_dialog->accept();
    // A stopped monitor asks the engine to stop what it runs.
    EXPECT_EQ(Notify(6, 0, 0, QString()), 0);
}

// The engine reports from inside its run, which holds the GUI thread: the status it
// changed is painted before the report returns, while a folder report waits its turn.
TEST_F(DlgFolderWatchMonitorTest, AnEngineReportIsPaintedAtOnceAndFolderReportsWait) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    // The progress bar, which paints itself at once, stays where the report leaves it.
    EXPECT_EQ(Notify(63, 0, 0, QString()), 1);
    // Paints that are already waiting are handled before the counter is installed, so what it
    // counts comes from the next report.
    QCoreApplication::processEvents();
    CountPaints paints;
    Control(FW::IdStatus)->installEventFilter(&paints);
    // The folder report is queued ahead of the engine's report. If that report worked off the
    // whole queue to get its paint, the folder would already be pending at the check below.
    KSWindowMessageEvent::Post(m_dialog.get(), CFileSystemMonitor::Message(), 0, intptr_t(watched));
    EXPECT_EQ(Notify(7, 0, 0, QString()), 1);
    EXPECT_GT(paints.count, 0);
    EXPECT_TRUE(m_dialog->PendingFolders().isEmpty());
    // Delivers just the dialog's window messages, which now turn the waiting report into a pending
    // folder.
    QCoreApplication::sendPostedEvents(m_dialog.get(), KSWindowMessageEvent::EventType());
    EXPECT_EQ(m_dialog->PendingFolders(), QStringList{Folder(u"watched"_qs)});
}

TEST_F(DlgFolderWatchMonitorTest, ReportsWaitForTheIntervalAndAreProcessedTogetherOnce) {
    const uint32_t first = CataloguedFolder(u"first"_qs, 1);
    const uint32_t second = CataloguedFolder(u"second"_qs, 1, 10);
    // With an interval of 0 the next tick processes the folders. With 10 they must still wait
    // after 599 and go at 599 + 1 = 600, so one unit of the interval counts 60.
    const struct {
        uint32_t interval;
        int64_t before;
    } cases[] = {{0, 1}, {10, 599}};
    for (const auto& c : cases) {
        StartWatching({first, second}, [&](SFolderWatchSettings& s) { s.Interval = c.interval; });
        // The name depends on the interval, so the second round brings files that the first has
        // not catalogued.
        const QString name = u"new%1.jpg"_qs.arg(c.interval);
        WriteFile(Path(u"second"_qs, name), Jpeg(30 + int(c.interval)));
        WriteFile(Path(u"first"_qs, name), Jpeg(40 + int(c.interval)));
        Report(second);
        Report(first);
        // A folder reported again gets no second entry and keeps its first place, so the list
        // stays second, first.
        Report(second);
        EXPECT_EQ(m_dialog->PendingFolders(), (QStringList{Folder(u"second"_qs), Folder(u"first"_qs)}));
        if (c.interval > 0) {
            TickAfter(c.before);
            EXPECT_EQ(m_dialog->PendingFolders().size(), 2) << c.interval;
            EXPECT_FALSE(Catalogued(u"first"_qs, name));
        }
        TickAfter(1);
        EXPECT_TRUE(m_dialog->PendingFolders().empty()) << c.interval;
        EXPECT_TRUE(Catalogued(u"first"_qs, name)) << c.interval;
        EXPECT_TRUE(Catalogued(u"second"_qs, name)) << c.interval;
        EXPECT_TRUE(m_dialog->IsRunning());
        EXPECT_TRUE(m_dialog->IsTimerActive());
        // Stops the monitor with nothing pending, so the next round can start from a stopped
        // state.
        m_dialog->accept();
    }
    // The log shows what the catalog cannot: the folders are handled in the order of their first
    // report, and the two folders of a round share one run, which gives 2 runs for 2 rounds and
    // not 4.
    const QString log = m_env.LogText();
    EXPECT_LT(log.indexOf(u"    Processing folder "_qs + Folder(u"second"_qs)),
              log.indexOf(u"    Processing folder "_qs + Folder(u"first"_qs)));
    EXPECT_EQ(log.count(u"FW: Processing updates"_qs), 2);
    EXPECT_EQ(log.count(u"FW: Done"_qs), 2);
}

TEST_F(DlgFolderWatchMonitorTest, AScanWithoutNewFilesRunsNoSelection) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 2);
    // Result sets are kept so that a selection run by mistake would leave one behind and change
    // the count.
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.KeepResultSets = true; });
    const size_t results = ResultNames().size();
    // The folder is reported although nothing in it has changed, so its scan finds no new file.
    Report(watched);
    TickAfter(1);
    EXPECT_EQ(ResultNames().size(), results);
    EXPECT_FALSE(m_env.LogText().contains(u"Detecting Duplicates"_qs));
    EXPECT_TRUE(m_env.LogText().contains(u"DONE Processing folder "_qs + Folder(u"watched"_qs)));
}

TEST_F(DlgFolderWatchMonitorTest, KeptRunsAreResultSetsNamedWithTheDay) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.KeepResultSets = true; });
    const size_t before = ResultNames().size();
    for (int run = 0; run < 2; ++run) {
        // Each run needs a file of its own, because a scan that finds nothing new starts no
        // selection and leaves no result set.
        WriteFile(Path(u"watched"_qs, u"run%1.jpg"_qs.arg(run)), Jpeg(60 + run));
        Report(watched);
        TickAfter(1);
    }
    const std::vector<QString> names = ResultNames();
    ASSERT_EQ(names.size(), before + 2);
    const CLocale locale;
    // The day is formatted from m_now and not from the computer's clock, in the locale's short
    // form.
    const QString day = locale.FormatDate(COleDateTime::FromTimeT(m_now), DATE_SHORTDATE);
    EXPECT_EQ(names[before], u"FolderWatch Result Set ("_qs + day + u')');
    // Two runs on the same day get the same name, and the second is added beside the first without
    // replacing it.
    EXPECT_EQ(names[before + 1], names[before]);
}

// Which entries of a run are duplicates: by CRC any match, by a template a match of at
// least the minimum.
TEST_F(DlgFolderWatchMonitorTest, DuplicatesByCRCTakeAnyMatchAndByTemplateTheMinimum) {
    // With a minimum of 98, a score of 97.9 is too low and 98.0 is enough. In the last case 50.0
    // fails but 99.5 passes, so one good match among several will do. By CRC even 12.0 counts, and
    // an entry without matches is no duplicate either way.
    const struct {
        bool crc;
        std::vector<double> scores;
        bool duplicate;
    } cases[] = {
        {true, {}, false},         {true, {12.0}, true},       {false, {}, false},
        {false, {97.9}, false},    {false, {98.0}, true},      {false, {50.0, 99.5}, true},
    };
    for (const auto& c : cases) {
        STQResultSetEntry entry;
        for (const double score : c.scores)
            entry.Matches.push_back({7, 1, score});
        EXPECT_EQ(CDlgFolderWatch::IsDuplicate(entry, c.crc, 98), c.duplicate) << c.crc << ' ' << c.scores.size();
    }
}

TEST_F(DlgFolderWatchMonitorTest, TheActionsTouchOnlyTheNewCopies) {
    CataloguedFolder(u"old"_qs, 2);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    const uint32_t category = AddCategory(u"Doubles"_qs);
    // Action 0 bookmarks the copy, 1 puts it into the category, and 2 sends it to the trash and
    // removes its record. Each round checks the effects of all three, so an action that also did
    // the work of another would be noticed.
    for (const int32_t action : {0, 1, 2}) {
        const QString copy = u"copy%1.jpg"_qs.arg(action);
        StartWatching({watched}, [&](SFolderWatchSettings& s) {
            s.DuplicateAction = action;
            s.DuplicateCategory = category;
        });
        // The copy is made after the monitor has started and before the report, so the scan meets
        // it as a new file beside a catalogued original.
        Copy(Path(u"old"_qs, u"img0.jpg"_qs), u"watched"_qs, copy);
        Report(watched);
        TickAfter(1);
        // The numbers are looked up after the run. In the round with action 2 the copy has lost
        // its record, so newer is 0 there, while the original must keep its number in each round.
        const uint32_t older = FileOid(Folder(u"old"_qs), u"img0.jpg"_qs);
        const uint32_t newer = FileOid(Folder(u"watched"_qs), copy);
        std::vector<uint32_t> inCategory;
        Engine().GetGroupImages(category, inCategory);
        EXPECT_EQ(Engine().Bookmarks().Test(newer), action == 0) << action;
        EXPECT_FALSE(Engine().Bookmarks().Test(older)) << action;
        EXPECT_EQ(std::count(inCategory.begin(), inCategory.end(), newer), action == 1 ? 1 : 0) << action;
        EXPECT_EQ(std::count(inCategory.begin(), inCategory.end(), older), 0) << action;
        EXPECT_EQ(newer != 0, action != 2) << action;
        EXPECT_EQ(OnDisk(u"watched"_qs, copy), action != 2) << action;
        EXPECT_TRUE(OnDisk(u"old"_qs, u"img0.jpg"_qs));
        EXPECT_NE(older, 0u);
        EXPECT_TRUE(m_dialog->IsRunning()) << action;
        m_dialog->accept();
    }
    // The list covers the three rounds together, so a single name shows that the other two actions
    // trashed nothing.
    EXPECT_EQ(m_trashed, QStringList{u"copy2.jpg"_qs});
}

TEST_F(DlgFolderWatchMonitorTest, WithoutDuplicatesTheActionsChangeNothing) {
    CataloguedFolder(u"old"_qs, 2);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    const uint32_t category = AddCategory(u"Doubles"_qs);
    for (const int32_t action : {0, 1, 2}) {
        // A copy by value, taken before the run, so that it does not change along with the
        // engine's bookmarks and the counts can be compared.
        const CBitVector bookmarks = Engine().Bookmarks();
        StartWatching({watched}, [&](SFolderWatchSettings& s) {
            s.DuplicateAction = action;
            s.DuplicateCategory = category;
        });
        const QString name = u"unique%1.jpg"_qs.arg(action);
        // The picture is made from a number that differs in each round and from those of the
        // catalogued files, so that the new file has no match.
        WriteFile(Path(u"watched"_qs, name), Jpeg(70 + action));
        Report(watched);
        TickAfter(1);
        std::vector<uint32_t> inCategory;
        EXPECT_EQ(Engine().GetGroupImages(category, inCategory), 10001u);
        EXPECT_TRUE(inCategory.empty()) << action;
        // Even the bookmarking action must leave the count as it was, since it has no duplicate to
        // mark.
        EXPECT_EQ(Engine().Bookmarks().Count(), bookmarks.Count()) << action;
        EXPECT_TRUE(Catalogued(u"watched"_qs, name)) << action;
        EXPECT_TRUE(OnDisk(u"watched"_qs, name)) << action;
        EXPECT_TRUE(m_dialog->IsRunning()) << action;
        m_dialog->accept();
    }
    EXPECT_TRUE(m_trashed.isEmpty());
}

TEST_F(DlgFolderWatchMonitorTest, OfTwoNewIdenticalCopiesOneStays) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    // Both files are new in the same scan and each is the other's match. Deleting every file that
    // has a match would lose the picture altogether.
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.DuplicateAction = 2; });
    WriteFile(Path(u"watched"_qs, u"a.jpg"_qs), Jpeg(80));
    Copy(Path(u"watched"_qs, u"a.jpg"_qs), u"watched"_qs, u"b.jpg"_qs);
    Report(watched);
    TickAfter(1);
    EXPECT_EQ(m_trashed.size(), 1);
    // Which of the two stays is left open. The values must differ, so exactly one file is on the
    // disk.
    EXPECT_NE(OnDisk(u"watched"_qs, u"a.jpg"_qs), OnDisk(u"watched"_qs, u"b.jpg"_qs));
    EXPECT_NE(Catalogued(u"watched"_qs, u"a.jpg"_qs), Catalogued(u"watched"_qs, u"b.jpg"_qs));
    // The file left on the disk must be the one that still has a record: if a.jpg is there, a.jpg
    // must be catalogued, and if it is gone, so must its record be.
    EXPECT_EQ(OnDisk(u"watched"_qs, u"a.jpg"_qs), Catalogued(u"watched"_qs, u"a.jpg"_qs));
}

// Only a match that stays, holds the same bytes and can be reached lets a copy go.
TEST_F(DlgFolderWatchMonitorTest, ACopyIsDeletedOnlyBesideAnIdenticalReachableFile) {
    CataloguedFolder(u"old"_qs, 1);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    const QString older = Path(u"old"_qs, u"img0.jpg"_qs);
    // The original bytes are read before the file is changed, as they become the content of the
    // new copy.
    const QByteArray bytes = ReadFile(older);
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.DuplicateAction = 2; });
    // The catalog still has the old CRC-32 and size of a file whose bytes now differ.
    QByteArray changed = bytes;
    // Flipping bits of one byte in the middle changes the content for certain, since the mask is
    // not zero, and leaves the length alone.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x55);
    WriteFile(older, changed);
    ASSERT_EQ(QFileInfo(older).size(), bytes.size());
    // The new file has the CRC-32 that the catalog still stores for the old one, so the two match
    // in the database. Comparing the bytes on the disk shows that they differ, and the new file
    // must stay.
    WriteFile(Path(u"watched"_qs, u"same crc.jpg"_qs), bytes);
    Report(watched);
    TickAfter(1);
    EXPECT_TRUE(OnDisk(u"watched"_qs, u"same crc.jpg"_qs));
    EXPECT_TRUE(Catalogued(u"watched"_qs, u"same crc.jpg"_qs));
    EXPECT_TRUE(m_trashed.isEmpty());
    EXPECT_TRUE(m_dialog->IsRunning());
}

TEST_F(DlgFolderWatchMonitorTest, ACopyWhoseOnlyMatchIsOffLineStays) {
    CataloguedFolder(u"old"_qs, 1);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    // The bytes must be read before the folder is renamed below, as the path no longer leads to
    // the file afterwards.
    const QByteArray bytes = ReadFile(Path(u"old"_qs, u"img0.jpg"_qs));
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.DuplicateAction = 2; });
    // The folder is renamed behind the catalog's back. The record still matches the new file, but
    // the file it names cannot be opened, so nothing proves that a second copy exists.
    ASSERT_TRUE(QDir().rename(Folder(u"old"_qs), Folder(u"old gone"_qs)));
    WriteFile(Path(u"watched"_qs, u"offline match.jpg"_qs), bytes);
    Report(watched);
    TickAfter(1);
    EXPECT_TRUE(OnDisk(u"watched"_qs, u"offline match.jpg"_qs));
    EXPECT_TRUE(Catalogued(u"watched"_qs, u"offline match.jpg"_qs));
    EXPECT_TRUE(m_trashed.isEmpty());
    EXPECT_TRUE(m_dialog->IsRunning());
}

// Without a trash the file stays and its record too.
TEST_F(DlgFolderWatchMonitorTest, ACopyTheTrashRefusesStaysCatalogued) {
    CataloguedFolder(u"old"_qs, 1);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    // Makes the replaced trash refuse the file. The record may go only after the file has gone, so
    // both must still be there after the run.
    m_trashWorks = false;
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.DuplicateAction = 2; });
    Copy(Path(u"old"_qs, u"img0.jpg"_qs), u"watched"_qs, u"copy.jpg"_qs);
    Report(watched);
    TickAfter(1);
    EXPECT_TRUE(OnDisk(u"watched"_qs, u"copy.jpg"_qs));
    EXPECT_TRUE(Catalogued(u"watched"_qs, u"copy.jpg"_qs));
}

TEST_F(DlgFolderWatchMonitorTest, StoppingWithPendingFoldersAsksFirst) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    // Answering No drops the pending folder without a scan, and Yes scans it before the monitor
    // stops. The list of pending folders is empty afterwards in both cases.
    const struct {
        int answer;
        bool processed;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& c : cases) {
        // The interval of 10 and the lack of a tick keep the folder pending until the monitor is
        // stopped.
        StartWatching({watched}, [](SFolderWatchSettings& s) { s.Interval = 10; });
        const QString name = u"pending%1.jpg"_qs.arg(c.answer);
        WriteFile(Path(u"watched"_qs, name), Jpeg(90 + c.answer));
        Report(watched);
        m_boxes.clear();
        // The question is asked inside accept, so the answer has to be queued before the call.
        m_answers.push_back(c.answer);
        m_dialog->accept();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], (SShownBox{LoadTavora4String(14425), MB_YESNO | MB_ICONQUESTION, 14425}));
        EXPECT_TRUE(m_dialog->PendingFolders().empty());
        EXPECT_FALSE(m_dialog->IsRunning());
        EXPECT_EQ(Catalogued(u"watched"_qs, name), c.processed) << c.answer;
    }
}

TEST_F(DlgFolderWatchMonitorTest, AWatchedFolderGoneFromTheDatabaseStopsTheStart) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StoreSettings([&](SFolderWatchSettings& s) { s.Folders = {watched}; });
    OpenDialog();
    // The folder is removed after the dialog has opened, so it is the start that finds it missing.
    ASSERT_EQ(Engine().RemoveFolder(watched), 10001u);
    // Boxes shown up to here are cleared, so the single box expected below belongs to the start.
    m_boxes.clear();
    m_dialog->accept();
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_FALSE(m_dialog->IsTimerActive());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_boxes[0].help, 19u);
    CTQFolder folder;
    // The expected text comes from asking the engine for the same missing folder, so it follows
    // whatever error code that lookup gives.
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(Engine().GetFolder(watched, folder)));
}

TEST_F(DlgFolderWatchMonitorTest, AFolderThatVanishedBeforeItsScanStopsTheMonitor) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    const uint32_t other = CataloguedFolder(u"other"_qs, 1, 10);
    StartWatching({watched, other});
    // The folder that will vanish is reported first. The run stops at it and does not reach the
    // other folder, whose new file therefore stays without a record.
    Report(watched);
    Report(other);
    WriteFile(Path(u"other"_qs, u"late.jpg"_qs), Jpeg(99));
    ASSERT_TRUE(QDir(Folder(u"watched"_qs)).removeRecursively());
    TickAfter(1);
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_FALSE(m_dialog->IsTimerActive());
    // The folder that was not reached is dropped too, and does not wait for the next start.
    EXPECT_TRUE(m_dialog->PendingFolders().empty());
    EXPECT_FALSE(Catalogued(u"other"_qs, u"late.jpg"_qs));
    // The button offers the start again and is enabled, so the monitor can be restarted after the
    // failure.
    EXPECT_EQ(Control<QPushButton>(FW::IdStart)->text(), u"Start Monitor"_qs);
    EXPECT_TRUE(Control(FW::IdStart)->isEnabled());
    EXPECT_TRUE(m_env.LogText().contains(u"FW: ABORTED"_qs));
}

// The record goes after the file; when it cannot go, the run ends with the code.
TEST_F(DlgFolderWatchMonitorTest, ADuplicateWhoseRecordCannotBeRemovedStopsTheMonitor) {
    CataloguedFolder(u"old"_qs, 1);
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1, 20);
    StartWatching({watched}, [](SFolderWatchSettings& s) { s.DuplicateAction = 2; });
    Copy(Path(u"old"_qs, u"img0.jpg"_qs), u"watched"_qs, u"copy.jpg"_qs);
    uint32_t removedBefore = 0;
    // The hook removes the record while the file is being trashed. When the monitor then tries to
    // remove it itself, the record is already gone and the removal fails.
    m_onTrash = [&](const QString&) {
        removedBefore = FileOid(Folder(u"watched"_qs), u"copy.jpg"_qs);
        ASSERT_EQ(Engine().RemoveFile(removedBefore), 10001u);
    };
    Report(watched);
    TickAfter(1);
    // A number other than 0 shows that the scan had catalogued the copy, so the hook did remove a
    // real record.
    EXPECT_NE(removedBefore, 0u);
    EXPECT_EQ(m_trashed, QStringList{u"copy.jpg"_qs});
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_TRUE(m_env.LogText().contains(u"FW: ABORTED"_qs));
}

TEST_F(DlgFolderWatchMonitorTest, TheTrayMenuCommandBringsTheWindowsBack) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(FW::TrayId);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), u"&Open Tavora..."_qs);
    EXPECT_EQ(CTQResources::CommandOf(menu->actions()[0]), FW::OpenCommand);
    EXPECT_EQ(m_dialog->Tray().Tip(), u"Tavora FolderWatch is monitoring..."_qs);
    m_main.hide();
    m_dialog->hide();
    // The command message is sent straight to the dialog, as a choice in the tray menu would, so
    // the test needs no visible tray icon.
    KSWindowMessageEvent::Send(m_dialog.get(), CTrayIcon::CommandMessage(), FW::OpenCommand, 0);
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_TRUE(m_dialog->isVisible());
    // The icon goes away once the windows are back, while the monitor keeps running.
    EXPECT_FALSE(m_dialog->IsTrayShown());
    EXPECT_TRUE(m_dialog->IsRunning());
}

// A run holds the GUI thread: the tray's clicks are answered at the run's reports, while
// the folder reports wait for its end.
TEST_F(DlgFolderWatchMonitorTest, TrayClicksAreAnsweredWhileARunHoldsTheThread) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    // A double click restores the windows, the context click shows the menu, and a single click
    // does neither.
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        bool restored, menu;
    } cases[] = {
        {QSystemTrayIcon::DoubleClick, true, false},
        {QSystemTrayIcon::Context, false, true},
        {QSystemTrayIcon::Trigger, false, false},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QString name = u"new%1.jpg"_qs.arg(number);
        WriteFile(Path(u"watched"_qs, name), Jpeg(40 + number++));
        // From the second round on the folder is already pending, left there by the report
        // delivered at the end of the round before. Reporting it again adds no second entry.
        Report(watched);
        m_main.hide();
        m_dialog->hide();
        // The click comes before the tick and is expected to be answered by the time the tick
        // returns, without the test running the event loop in between.
        m_dialog->Tray().Activate(c.reason);
        // This report is queued during the wait for the run and must not be taken along with the
        // click. The pending list is therefore empty after the tick and holds the folder once the
        // messages are delivered.
        KSWindowMessageEvent::Post(m_dialog.get(), CFileSystemMonitor::Message(), 0, intptr_t(watched));
        TickAfter(1);
        EXPECT_TRUE(Catalogued(u"watched"_qs, name)) << c.reason;
        EXPECT_EQ(m_main.isVisible(), c.restored) << c.reason;
        EXPECT_EQ(m_dialog->isVisible(), c.restored) << c.reason;
        QMenu* menu = m_dialog->Tray().ShownMenu();
        // There may be no menu at all, so the pointer is tested before its visibility is asked
        // for.
        EXPECT_EQ(menu && menu->isVisible(), c.menu) << c.reason;
        EXPECT_TRUE(m_dialog->PendingFolders().isEmpty()) << c.reason;
        QCoreApplication::sendPostedEvents(m_dialog.get(), KSWindowMessageEvent::EventType());
        EXPECT_EQ(m_dialog->PendingFolders(), QStringList{Folder(u"watched"_qs)}) << c.reason;
        if (c.menu && menu) {
            // The menu's command, chosen once the run has let go, brings the windows back.
            menu->actions().front()->trigger();
            menu->hide();
            EXPECT_TRUE(m_main.isVisible());
            EXPECT_TRUE(m_dialog->isVisible());
        }
    }
    EXPECT_TRUE(m_dialog->IsRunning());
}

// Where the desktop has no notification area nothing could bring hidden windows back.
TEST_F(DlgFolderWatchMonitorTest, ShrinkingWithoutANotificationAreaKeepsTheWindows) {
    const uint32_t watched = CataloguedFolder(u"watched"_qs, 1);
    StartWatching({watched});
    // The test needs a platform without a notification area and stops here on one that has it,
    // since shrinking could then hide the windows.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    Click(FW::IdShrink);
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->IsTrayShown());
}
