// Undoing disk steps whose records fail, target folders the database does not index, the
// conflict dialog's answers, and what brackets every run.
#include "FileProcessorFixture.h"

#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQUnnamedCopies.h"
#include "res/Tavora4Strings.h"

#include <QScopeGuard>

namespace {

using FP = CFileProcessor;
constexpr uint32_t InjectedFailure = 17201;

class FileProcessorStepsTest : public FileProcessorFixture {
protected:
    FileProcessorStepsTest() { Settings().Data.BuddyFlags = 0; }

    // Record steps fail while the second pair is handled.
    void FailSecondPair() {
        CFileProcessor::SetPairHook([this](size_t position) { m_failing = position == 0; });
        CFileProcessor::SetRecordFault([this](QStringView) { return m_failing ? InjectedFailure : 10001u; });
    }
    bool m_failing = false;
};

// A record step made to fail deletes the copied target, or moves the moved file back
// (and the copy tried in its place is deleted as well); the other pairs go on.
TEST_F(FileProcessorStepsTest, FailingRecordStepUndoesItsDiskStepAndTheRunGoesOn) {
    const struct {
        const char* name;
        uint32_t flags;
        QStringList src;
        QStringList dst;
    } cases[] = {
        {"copy", FP::FP_COPY, Jpegs(), {u"img0.jpg"_qs, u"img2.jpg"_qs}},
        {"move", FP::FP_MOVE, {u"img1.jpg"_qs}, {u"img0.jpg"_qs, u"img2.jpg"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        const std::vector<uint32_t> masters = Masters();
        FailSecondPair();
        m_answers = {IDYES};
        m_boxes.clear();
        auto processor = Processor(c.flags);
        ASSERT_TRUE(processor->AddFiles(masters, Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_EQ(States(processor->GetPairs()), (QStringList{u"img0.jpg=0"_qs, u"img1.jpg=4"_qs, u"img2.jpg=0"_qs}));
        EXPECT_EQ(OnDisk(Src()).filter(u".jpg"_qs), c.src);
        EXPECT_EQ(OnDisk(Dst()), c.dst);
        EXPECT_EQ(Names(Dst()), c.dst);
        EXPECT_EQ(FileOid(Src(), u"img1.jpg"_qs), masters[1]);
        EXPECT_EQ(m_boxes.size(), 1u);
    }
}

// An unknown target folder: 133 is asked once per run, Yes adds it, No leaves a copy
// on disk only and takes a moved file's record out; the setting adds without asking and
// the no-add flag never adds.
TEST_F(FileProcessorStepsTest, UnknownTargetFolderIsAddedAsTheRunAndTheUserAllow) {
    const struct {
        const char* name;
        uint32_t flags;
        int32_t setting;
        std::deque<int> answers;
        size_t questions;
        bool added;
    } cases[] = {
        {"copy, Yes", FP::FP_COPY, 0, {IDYES}, 1, true},
        {"copy, No", FP::FP_COPY, 0, {IDNO}, 1, false},
        {"move, No", FP::FP_MOVE, 0, {IDNO}, 1, false},
        {"setting", FP::FP_COPY, 1, {}, 0, true},
        {"no-add flag", FP::FP_COPY | FP::FP_NOADDFOLDER, 1, {}, 0, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        MakeShots();
        const QString fresh = Folder(u"fresh%1/"_qs.arg(++round));
        QDir(fresh).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(fresh));
        Settings().Data.AddTargetToDatabase = c.setting;
        m_answers = c.answers;
        m_boxes.clear();
        const uint32_t file = Masters()[0];
        auto processor = Processor(c.flags);
        ASSERT_TRUE(processor->AddFiles({file}, fresh));
        EXPECT_TRUE(processor->Run());
        EXPECT_TRUE(QFile::exists(fresh + u"img0.jpg"_qs));
        ASSERT_EQ(m_boxes.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(m_boxes[0], (SShownBox{TQFormat(LoadTavora4String(133), CTQURI(fresh, true).NoProtocol()),
                                             MB_YESNO | MB_ICONQUESTION, 133}));
        }
        EXPECT_EQ(FolderOid(fresh) != 0, c.added);
        EXPECT_EQ(Names(fresh), c.added ? QStringList{u"img0.jpg"_qs} : QStringList{});
        EXPECT_EQ(FileOid(Src(), u"img0.jpg"_qs), c.flags == FP::FP_MOVE ? 0u : file);
    }
}

// Two unknown folders in one run: the question comes once, and the second folder is not
// added.
TEST_F(FileProcessorStepsTest, SecondUnknownFolderOfARunIsNotAdded) {
    MakeShots();
    const QString first = Folder(u"first/"_qs);
    const QString second = Folder(u"second/"_qs);
    QDir().mkpath(first);
    QDir().mkpath(second);
    m_answers = {IDYES, IDYES};
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles({Masters()[0]}, first));
    ASSERT_TRUE(processor->AddFiles({Masters()[1]}, second));
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(FolderOid(first), 0u);
    EXPECT_EQ(FolderOid(second), 0u);
    EXPECT_TRUE(QFile::exists(second + u"img1.jpg"_qs));
}

// The conflict dialog's answers, each on a run of the three masters onto existing
// targets: skip, source deleted, proceed for all, cancel.
TEST_F(FileProcessorStepsTest, ConflictDialogAnswersDecideThePairs) {
    using D = IFileConflictDialog;
    const struct {
        const char* name;
        std::vector<SFakeConflictAnswer> answers;
        size_t shown;
        QStringList states;
        bool result;
        QStringList replaced;
    } cases[] = {
        {"skip", {{D::Skip}, {D::Skip}, {D::Skip}}, 3, {u"img0.jpg=2"_qs, u"img1.jpg=2"_qs, u"img2.jpg=2"_qs}, false, {}},
        {"source deleted", {{D::SourceDeleted}, {D::Skip}, {D::Skip}}, 3,
         {u"img0.jpg=3"_qs, u"img1.jpg=2"_qs, u"img2.jpg=2"_qs}, true, {}},
        {"proceed all", {{D::ProceedAll}}, 1, {u"img0.jpg=0"_qs, u"img1.jpg=0"_qs, u"img2.jpg=0"_qs}, true, Jpegs()},
        {"proceed, then cancel", {{D::Proceed}, {D::Cancel}}, 2,
         {u"img0.jpg=0"_qs, u"img1.jpg=2"_qs, u"img2.jpg=2"_qs}, true, {u"img0.jpg"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        for (const QString& name : Jpegs())
            WriteFile(Dst(name), "old");
        FakeConflictDialog::answers = {c.answers.begin(), c.answers.end()};
        FakeConflictDialog::shown.clear();
        m_window.calls.clear();
        auto processor = Processor(FP::FP_COPY);
        ASSERT_TRUE(processor->AddFiles(Masters(), Dst()));
        EXPECT_EQ(processor->Run(), c.result);
        EXPECT_EQ(FakeConflictDialog::shown.size(), c.shown);
        EXPECT_EQ(States(processor->GetPairs()), c.states);
        for (const QString& name : Jpegs())
            EXPECT_EQ(ReadFile(Dst(name)) != "old", c.replaced.contains(name)) << name.toStdString();
        EXPECT_EQ(Names(Dst()), c.replaced);
        if (c.states[0].endsWith(u"=3"_qs)) {
            const auto deleted = std::find_if(m_window.calls.begin(), m_window.calls.end(),
                                              [](const auto& call) { return call.code == FP::FPN_DELETE; });
            ASSERT_NE(deleted, m_window.calls.end());
            EXPECT_EQ(deleted->source, Src(u"img0.jpg"_qs));
            EXPECT_EQ(deleted->sourceOid, Masters()[0]);
            EXPECT_EQ(deleted->target, Dst(u"img0.jpg"_qs));
        }
    }
}

// A new target name from the dialog renames the buddies' targets alike.
TEST_F(FileProcessorStepsTest, NewTargetNameTakesTheBuddiesAlong) {
    Settings().Data.BuddyFlags = 1;
    MakeShots();
    WriteFile(Dst(u"img0.jpg"_qs), "old");
    FakeConflictDialog::answers = {{IFileConflictDialog::Proceed, false, u"holiday.jpg"_qs}};
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles({Masters()[0]}, Dst()));
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(OnDisk(Dst()), (QStringList{u"holiday.jpg"_qs, u"holiday.thm"_qs, u"holiday.xmp"_qs, u"img0.jpg"_qs}));
    EXPECT_EQ(ReadFile(Dst(u"img0.jpg"_qs)), "old");
    EXPECT_EQ(Names(Dst()), QStringList{u"holiday.jpg"_qs});
}

// Every run is bracketed by document actions 13 and 14 and "TQFPMsg" begin and end, holds
// the idle lock meanwhile and gives it back; each disk step is announced with its files.
TEST_F(FileProcessorStepsTest, RunIsBracketedByActionsMessagesAndTheIdleLock) {
    MakeShots();
    WriteFile(Dst(u"img1.jpg"_qs), "old");
    FakeConflictDialog::answers = {{IFileConflictDialog::Proceed}};
    const int32_t locks = m_app->IdleLockCount();
    m_view->hints.clear();
    auto processor = Processor(FP::FP_COPY);
    const std::vector<uint32_t> masters = Masters();
    ASSERT_TRUE(processor->AddFiles({masters[0], masters[1]}, Dst()));
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(m_window.lockAtBegin, locks + 1);
    EXPECT_EQ(m_app->IdleLockCount(), locks);
    EXPECT_EQ(m_window.Codes(), (std::vector<uintptr_t>{FP::FPN_BEGIN, FP::FPN_COPY, FP::FPN_DIALOGOPEN,
                                                         FP::FPN_DIALOGCLOSED, FP::FPN_COPY, FP::FPN_END}));
    EXPECT_EQ(m_window.calls[1], (SFPRecordingWindow::SCall{FP::FPN_COPY, true, Src(u"img0.jpg"_qs), masters[0],
                                                             Dst(u"img0.jpg"_qs), 0}));
    const auto first13 = std::find(m_view->hints.begin(), m_view->hints.end(), 13);
    const auto first14 = std::find(m_view->hints.begin(), m_view->hints.end(), 14);
    EXPECT_NE(first13, m_view->hints.end());
    EXPECT_NE(first14, m_view->hints.end());
    EXPECT_LT(first13, first14);
}

} // namespace

namespace {

// The progress window as a run drives it: its status lines, and a Cancel pressed once the
// bar reaches a position.
struct SProgressLog {
    QStringList texts;
    int32_t position = 0;
    int32_t cancelAt = -1;
};

class FakeProgress : public CDlgWaitModal {
public:
    explicit FakeProgress(SProgressLog& log) : m_log(log) {}
    bool SetRange(int32_t, int32_t) override { return true; }
    void SetProgress(int32_t position) override { m_log.position = position; }
    void SetStatusText(const QString& text) override { m_log.texts.push_back(text); }
    bool IsCancelled() const override { return m_log.cancelAt >= 0 && m_log.position >= m_log.cancelAt; }

private:
    SProgressLog& m_log;
};

class FileProcessorProgressTest : public FileProcessorFixture {
protected:
    FileProcessorProgressTest() {
        CDlgWaitModal::Creator::Set([this](const QString&, int32_t, int32_t, QWidget*, bool) {
            return std::make_unique<FakeProgress>(m_progress);
        });
    }
    ~FileProcessorProgressTest() override {
        CDlgWaitModal::Creator::Set({});
        CFileProcessor::SetClock({});
    }
    SProgressLog m_progress;
};

// The status line changes at most every 50 ms of the run's clock; Cancel in the progress
// window leaves the rest of the pairs alone and keeps what was done.
TEST_F(FileProcessorProgressTest, StatusLineIsThrottledAndCancelKeepsWhatWasDone) {
    const struct {
        const char* name;
        int stepMs;
        int32_t cancelAt;
        int texts;
        QStringList dst;
    } cases[] = {
        {"frozen clock", 0, -1, 1, AllNineNames()},
        {"60 ms a look", 60, -1, 9, AllNineNames()},
        {"cancel at the fourth", 60, 4, 3, {u"img0.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
        CFileProcessor::SetClock([&now, step = c.stepMs] {
            now += std::chrono::milliseconds(step);
            return now;
        });
        m_progress = SProgressLog();
        m_progress.cancelAt = c.cancelAt;
        auto processor = Processor(CFileProcessor::FP_COPY);
        ASSERT_TRUE(processor->AddFiles(Masters(), Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_EQ(m_progress.texts.size(), c.texts);
        EXPECT_EQ(m_progress.texts.value(0), TQFormat(LoadTavora4String(61), Src(u"img0.jpg"_qs), Dst(u"img0.jpg"_qs)));
        EXPECT_EQ(OnDisk(Dst()), c.dst);
        EXPECT_EQ(Names(Dst()), c.dst.filter(u".jpg"_qs));
    }
}

} // namespace

// The copies of a batch are forced to disk before its records are committed: a copy the
// disk could not be made to keep loses its record and its file, its pair fails, and the
// other copies stay with their records.
TEST_F(FileProcessorStepsTest, ACopyThatCannotBeForcedToDiskKeepsNoRecord) {
    MakeShots();
    int syncs = 0;
    int32_t uncommitted = 0;
    CFileProcessor::SetRecordFault([&](QStringView step) {
        if (step != u"SyncCopy")
            return 10001u;
        uncommitted += Engine().DB()->GetTransactionLevel() > 0 ? 1 : 0;
        return ++syncs == 2 ? InjectedFailure : 10001u;
    });
    m_boxes.clear();
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles(Masters(), Dst()));
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(syncs, 3);
    EXPECT_EQ(uncommitted, 3);
    EXPECT_EQ(States(processor->GetPairs()), (QStringList{u"img0.jpg=0"_qs, u"img1.jpg=4"_qs, u"img2.jpg=0"_qs}));
    EXPECT_EQ(OnDisk(Dst()), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs}));
    EXPECT_EQ(Names(Dst()), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs}));
    EXPECT_EQ(OnDisk(Src()).filter(u".jpg"_qs), Jpegs());
    EXPECT_TRUE(m_boxes.empty());
}

namespace {

QStringList WithHidden(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

// The copies of a batch wait under temporary names while the batch is forced to disk
// (where the file system makes no files without a name), so that none is under its name
// before its bytes are on disk; afterwards every copy has its name and no temporary is
// left, not even of a copy whose record step failed.
TEST_F(FileProcessorStepsTest, CopiesWaitUnderTemporaryNamesUntilTheBatchIsOnDisk) {
    TQUnnamedCopies::SetUnsupported(true);
    const auto unnamed = qScopeGuard([] { TQUnnamedCopies::SetUnsupported(false); });
    MakeShots();
    QStringList atSync;
    bool first = true;
    CFileProcessor::SetRecordFault([&](QStringView step) {
        if (step == u"SyncCopy" && first) {
            first = false;
            atSync = WithHidden(Dst());
        }
        return step == u"CopyFile" && m_failing ? InjectedFailure : 10001u;
    });
    CFileProcessor::SetPairHook([this](size_t position) { m_failing = position == 0; });
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles(Masters(), Dst()));
    m_boxes.clear();
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(atSync, (QStringList{u".tqcopy-img0.jpg"_qs, u".tqcopy-img2.jpg"_qs}));
    EXPECT_EQ(States(processor->GetPairs()),
              (QStringList{u"img0.jpg=0"_qs, u"img1.jpg=4"_qs, u"img2.jpg=0"_qs}));
    EXPECT_EQ(WithHidden(Dst()), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs}));
    EXPECT_EQ(Names(Dst()), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs}));
    EXPECT_EQ(ReadFile(Dst(u"img2.jpg"_qs)), ReadFile(Src(u"img2.jpg"_qs)));
}

// A later pair of a batch whose target is an earlier pair's waiting copy meets that copy
// under its name: the conflict is asked, and replacing it leaves one file with one record.
TEST_F(FileProcessorStepsTest, ALaterPairMeetsAnEarlierCopyOfItsBatchUnderItsName) {
    MakeShots();
    const QString other = Folder(u"other/"_qs);
    ASSERT_TRUE(QDir().mkpath(other));
    WriteFile(other + u"img0.jpg"_qs, Jpeg(5));
    ASSERT_EQ(Scan(other), 10001u);
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles(
        {FileOid(Src(), u"img0.jpg"_qs), FileOid(other, u"img0.jpg"_qs)}, Dst()));
    m_boxes.clear();
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(FakeConflictDialog::shown.size(), 1u);
    const std::vector<SFPFilePair>& pairs = processor->GetPairs();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(States(pairs), (QStringList{u"img0.jpg=0"_qs, u"img0.jpg=0"_qs}));
    EXPECT_EQ(WithHidden(Dst()), QStringList{u"img0.jpg"_qs});
    EXPECT_EQ(Names(Dst()), QStringList{u"img0.jpg"_qs});
    EXPECT_EQ(ReadFile(Dst(u"img0.jpg"_qs)), ReadFile(pairs[1].Source.URI.WindowsPath()));
}
