/*
 * Tests CQDLLogfile, which writes UTF-16 lines headed by time, thread id, level and mark, together
 * with the method trackers that indent them and the CTQMemoryStatus figures behind its periodic
 * memory line. LogFile supplies a temporary path and decodes the raw bytes, often while the log is
 * still open, so a line must have reached the file when the adding call returns. The timer of the
 * memory line is shared by the logs of the process. Tests therefore use OpenQuiet to keep that
 * line out, or TestLog to restart the timer and make it appear.
 */
#include "QDLLogfile.h"
#include "QStringPrinter.h"
#include "TQException.h"
#include "TQMemoryStatus.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reaches the protected parts the tests look at.
class TestLog : public CQDLLogfile {
public:
    using CQDLLogfile::MemoryInfoText;
    using CQDLLogfile::RestartMemoryInfoTimer;
};

struct LogFile {
    // Must stay declared before path, whose initialiser uses it. The directory is deleted with
    // this object, so tests declare it before the log that writes there.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tavora.log"));

    QByteArray Bytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lines after the mark, without their CR LF.
    QStringList Lines() const {
        const QByteArray bytes = Bytes();
        // These two bytes are the UTF-16 little-endian byte order mark.
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
        EXPECT_EQ(bytes.size() % 2, 0);
        // The mark takes up one 16-bit unit, hence the minus one: 12 bytes hold 5 characters of
        // text.
        QString text(reinterpret_cast<const QChar*>(bytes.constData() + 2), bytes.size() / 2 - 1);
        EXPECT_TRUE(text.isEmpty() || text.endsWith(u"\r\n"));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting "a", CR LF, "b", CR LF gives a third, empty piece after the last line end.
        // Without any text the single empty piece goes too, leaving no lines.
        lines.removeLast();
        return lines;
    }
    // Lines without the opening and closing lines.
    QStringList Body() const {
        QStringList lines = Lines();
        lines.removeIf([](const QString& l) { return l.contains(u"# Logfile"); });
        return lines;
    }
};

// The text after the header: "time [tid] lvl mark" and the indentation blanks.
QString TextOf(const QString& line) {
    // The closing " +" swallows all blanks before the text, so results of this function say
    // nothing about indentation. Tests that care about depth compare the raw line.
    static const QRegularExpression header(
        QStringLiteral(R"(^.{24} \[[0-9A-F]{4,}\] \d{3} .{3} +)"));
    const auto m = header.match(line);
    // The prefix makes a line with a malformed header fail the comparison while still showing its
    // content.
    return m.hasMatch() ? line.mid(m.capturedLength()) : QStringLiteral("<no header> ") + line;
}

// Opens a log without the periodic memory line, which would come at an unknown place.
bool OpenQuiet(CQDLLogfile& log, const LogFile& file, int level) {
    // MemoryTracking returns a reference to the log's own switch, turned off here before the first
    // line is written.
    log.MemoryTracking() = false;
    return log.Open(file.path, level);
}

QString TidHex() {
    // Four digits are the minimum, not the limit: id 255 gives 00FF, and longer ids are kept
    // whole.
    return QString::number(::gettid(), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

TEST(CQDLLogfile, OpenReplacesTheFileAndWritesTheHeaderedFirstLine) {
    LogFile f;
    {
        // The inner block closes this file, so the old content is on disk before the log replaces
        // it.
        QFile old(f.path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content that must vanish");
    }
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(f.path, 2));
    EXPECT_TRUE(log.Enabled());
    EXPECT_EQ(log.GetFilename(), f.path);
    EXPECT_EQ(log.GetLogLevel(), 2);
    ASSERT_TRUE(log.Close());
    EXPECT_FALSE(log.Enabled());

    const QStringList lines = f.Lines();
    ASSERT_EQ(lines.size(), 2);
    // %1 receives this thread's id, so the header must name the thread that opened the log.
    const QRegularExpression first(
        QStringLiteral(R"(^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|)"
                       R"(Nov|Dec) \d\d \d\d:\d\d:\d\d \d{4} \[%1\] 000  I> # Logfile opened\.$)")
            .arg(TidHex()));
    EXPECT_TRUE(first.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u" 000  I> # Logfile closed.")) << lines[1].toStdString();
}

TEST(CQDLLogfile, LinesOutsideAnOpenLogGiveFalse) {
    LogFile f;
    CQDLLogfile log;
    EXPECT_FALSE(log.AddInformal(u"before", 0));
    EXPECT_FALSE(log.AddFormat(u"before %d", 0, 0, {}, 1));
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    ASSERT_TRUE(log.Close());
    // Closing a closed log counts as success, whereas adding to one gives false.
    EXPECT_TRUE(log.Close());
    EXPECT_FALSE(log.AddError(u"after"));
    EXPECT_EQ(f.Body(), QStringList());

    // A failed Open keeps the name and leaves the log closed.
    const QString bad = f.dir.filePath(QStringLiteral("missing/tavora.log"));
    EXPECT_FALSE(log.Open(bad, 9));
    EXPECT_EQ(log.GetFilename(), bad);
    EXPECT_FALSE(log.AddWarning(u"lost", 0));
}

TEST(CQDLLogfile, SecondOpenClosesTheFirstFile) {
    LogFile f;
    LogFile g;
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(f.path, 0));
    ASSERT_TRUE(log.Open(g.path, 0));
    EXPECT_TRUE(f.Lines().last().endsWith(u"# Logfile closed."));
    // The second log is still open, so its file has an opening line but no closing one.
    EXPECT_EQ(g.Lines().size(), 1);
}

TEST(CQDLLogfile, LevelsFilterLinesButErrorsAlwaysShow) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 2));
    // A line dropped by its level still gives true; false is what a closed log answers.
    EXPECT_TRUE(log.AddWarning(u"filtered", 3));
    EXPECT_TRUE(log.AddFormat(u"filtered %d", 3, 0, {}, 1));
    EXPECT_TRUE(log.AddWarning(u"kept", 2));
    EXPECT_FALSE(log.HadErrors());
    EXPECT_TRUE(log.AddError(u"failure"));
    // The warning above did not set this flag, the error does.
    EXPECT_TRUE(log.HadErrors());
    const QStringList body = f.Body();
    ASSERT_EQ(body.size(), 2);
    EXPECT_TRUE(body[0].contains(u" 002  W> kept")) << body[0].toStdString();
    EXPECT_TRUE(body[1].contains(u" 000 *E> failure")) << body[1].toStdString();

    LogFile z;
    CQDLLogfile quiet;
    ASSERT_TRUE(quiet.Open(z.path, 0));
    EXPECT_TRUE(quiet.AddError(u"shown at level 0"));
    EXPECT_EQ(z.Body().size(), 1);
}

TEST(CQDLLogfile, AddDropsTabCrLfWhileAddFormatKeepsThem) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    EXPECT_TRUE(log.AddInformal(u"a\tb\rc\nd", 1));
    EXPECT_TRUE(log.AddFormat(u"x\ty\n%d|%s", 1, 0, {}, 42, QStringLiteral("w")));
    const QStringList body = f.Body();
    ASSERT_EQ(body.size(), 2);
    // The three control characters are removed, not replaced by blanks.
    EXPECT_EQ(TextOf(body[0]), u"abcd");
    // The lone line feed does not break the entry in two here, because Lines splits at CR LF
    // pairs.
    EXPECT_TRUE(body[1].endsWith(u" S> x\ty\n42|w")) << body[1].toStdString();
}

TEST(CQDLLogfile, SourcePositionNeedsALineAndASource) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    log.AddWarning(u"w1", 1, 12, u"TQFile");
    log.AddWarning(u"w2", 1, 0, u"TQFile");
    log.AddWarning(u"w3", 1, 12, {});
    // Informal text leaves the position out even when line and source are both given. The form
    // taking a code, in the next test, does write it.
    log.AddInformal(u"i1", 1, 12, u"TQFile");
    log.AddFormat(u"f%d", 1, 7, u"BitVector", 1);
    const QStringList expected = {u"w1  'TQFile(12)'"_qs, u"w2"_qs, u"w3"_qs, u"i1"_qs,
                                  u"f1  'BitVector(7)'"_qs};
    QStringList texts;
    for (const QString& line : f.Body())
        texts << TextOf(line);
    EXPECT_EQ(texts, expected);
}

TEST(CQDLLogfile, CodeAndExceptionLines) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    // Code 10001 gives true but writes nothing, whichever overload takes it: the expected lines
    // below begin with 10020.
    EXPECT_TRUE(log.AddError(10001u, 5, u"M"));
    EXPECT_TRUE(log.AddInformal(10001u, 1));
    EXPECT_TRUE(log.AddError(10001u, u"nothing"));
    // Code 10020 is written as a level 1 warning although it comes in through AddError, so
    // HadErrors is still false afterwards.
    EXPECT_TRUE(log.AddError(10020, 7, u"M"));
    EXPECT_TRUE(log.AddError(10020u, u"key", 8, u"M"));
    EXPECT_FALSE(log.HadErrors());
    EXPECT_TRUE(log.AddInformal(10200u, 4, 9, u"M"));
    EXPECT_TRUE(log.AddError(10203u));
    EXPECT_TRUE(log.AddError(10210u, u"disk"));
    EXPECT_TRUE(log.AddError(CTQException(99003, 2, u"TQFile"_qs, 1)));
    EXPECT_TRUE(log.AddError(std::runtime_error("boom")));
    // Binding to the reference keeps the temporary alive. Its static type is std::exception, yet
    // the expected line has the TQException form, so the log must look at the dynamic type.
    const std::exception& asStd = CTQException(99004, 2, u"TQFile"_qs, 1);
    EXPECT_TRUE(log.AddError(asStd, 3, u"X"));
    EXPECT_TRUE(log.HadErrors());

    const QStringList body = f.Body();
    // A bare code is written as "TQERR 10203", and one with a text as "TQERR(10210) 'disk'". The
    // position shown for 99004 is the one passed to AddError, not the exception's own.
    const QStringList expected = {
        u" 001  W> 10020  'M(7)'"_qs,
        u" 001  W> TQERR(10020) 'key'  'M(8)'"_qs,
        u" 004  I> TQERR 10200  'M(9)'"_qs,
        u" 000 *E> TQERR 10203"_qs,
        u" 000 *E> TQERR(10210) 'disk'"_qs,
        u" 000 *E> TQException: 99003 - 'Cannot map error code to message!'"_qs,
        u" 000 *E> CException(CException): 'boom'"_qs,
        u" 000 *E> TQException: 99004 - 'Cannot map error code to message!'  'X(3)'"_qs,
    };
    ASSERT_EQ(body.size(), expected.size());
    for (qsizetype i = 0; i < body.size(); ++i)
        EXPECT_TRUE(body[i].endsWith(expected[i])) << body[i].toStdString();
}

TEST(CQDLLogfile, TrackersNestTenDeepAndWriteMatchingEntryAndExitLines) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 5));
    {
        std::vector<std::unique_ptr<CQDLogfileMethodTracker>> scopes;
        for (int i = 0; i < 11; ++i)
            scopes.push_back(std::make_unique<CQDLogfileMethodTracker>(
                &log, 1, u"CTest::Level%1"_qs.arg(i + 1), 100 + i, u"Test"));
        // Popped one by one so that the innermost tracker ends first; the order in which a vector
        // destroys its elements is not fixed by the standard.
        while (!scopes.empty())
            scopes.pop_back();
    }
    const QStringList body = f.Body();
    // Ten trackers write two lines each. The eleventh exceeds the nesting limit and adds none.
    ASSERT_EQ(body.size(), 20);
    for (int d = 1; d <= 10; ++d) {
        const QString& entry = body[d - 1];
        const QString& exit = body[20 - d];
        SCOPED_TRACE(d);
        // The entry line is indented by the depth after it was raised, the exit line by
        // the depth after it was lowered.
        EXPECT_TRUE(
            entry.contains(u" 005  M>"_qs + QString(d + 1, u' ') +
                           u"|>%1 CTest::Level%2  'Test(%3)'"_qs.arg(d, 3).arg(d).arg(99 + d)))
            << entry.toStdString();
        // The exit text begins with a blank of its own, which makes up for the lower depth. At d =
        // 1 both lines have two blanks before the bar.
        EXPECT_TRUE(QRegularExpression(u" 005  M>"_qs + QString(d, u' ') +
                                       u" \\|<%1 \\[\\d+ms\\] CTest::Level%2$"_qs.arg(d, 3).arg(d))
                        .match(exit)
                        .hasMatch())
            << exit.toStdString();
    }
}

TEST(CQDLLogfile, TrackersNotAdmittedDoNothing) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    { CQDLogfileMethodTracker none(nullptr, 1, u"A", 1, u"S"); }
    {
        // A tracker refused for its level writes nothing and does not raise the depth either, so
        // the line inside keeps a single blank.
        CQDLogfileMethodTracker tooHigh(&log, 10000, u"B", 1, u"S");
        log.AddInformal(u"inside", 1);
    }
    const QStringList body = f.Body();
    ASSERT_EQ(body.size(), 1);
    EXPECT_TRUE(body[0].endsWith(u" I> inside")); // indentation of depth 1 only
}

TEST(CQDLLogfile, TrackersBelowTheirLevelStillIndent) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 4));
    {
        // Tracker lines have level 5 and this log stops at 4, so entry and exit are filtered out.
        // The depth is raised all the same: "nested" gets two blanks, "after" one again.
        CQDLogfileMethodTracker outer(&log, 1, u"A", 1, u"S");
        log.AddInformal(u"nested", 1);
    }
    log.AddInformal(u"after", 1);
    const QStringList body = f.Body();
    ASSERT_EQ(body.size(), 2);
    EXPECT_TRUE(body[0].endsWith(u" I>  nested"));
    EXPECT_TRUE(body[1].endsWith(u" I> after"));
}

TEST(CQDLLogfile, ThreadsNeverInterleaveInsideALine) {
    LogFile f;
    CQDLLogfile log;
    ASSERT_TRUE(OpenQuiet(log, f, 9));
    constexpr int kLines = 1000;
    const auto writer = [&log](QChar fill) {
        const QString text(300, fill);
        for (int i = 0; i < kLines; ++i) {
            // Alternating between the two calls checks that they exclude each other across
            // threads, not just themselves.
            if (i % 2)
                log.AddInformal(text, 1);
            else
                log.AddFormat(u"%s", 1, i, u"T", text);
        }
    };
    std::thread a(writer, QChar(u'a'));
    std::thread b(writer, QChar(u'b'));
    a.join();
    b.join();
    const QStringList body = f.Body();
    ASSERT_EQ(body.size(), 2 * kLines);
    const QRegularExpression whole(QStringLiteral(R"(^.{24} \[[0-9A-F]{4,}\] 001 ( I> |)"
                                                  R"( S> )(a{300}|b{300})(  'T\(\d+\)')?$)"));
    for (const QString& line : body)
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

TEST(CQDLLogfile, MemoryLineAtMostEveryThirtySecondsAtLevelThree) {
    // The timer may have been used by an earlier test in this process; after a restart the next
    // admitted line brings a memory line with it.
    TestLog::RestartMemoryInfoTimer();
    LogFile f;
    TestLog log;
    ASSERT_TRUE(log.Open(f.path, 3));
    log.AddInformal(u"one", 0);
    log.AddInformal(u"two", 0);
    log.AddFormat(u"three", 0, 0, {});
    const QStringList lines = f.Lines();
    // Opening line, memory line and the three added ones. The memory line stands before "one", and
    // the two later calls come too soon for another.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(u"# Logfile opened."));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral(R"( 003  I> # Memory Info\(\d+%\)TP\(\d+\)AP\(\d+\)TPF\(\d+\))"
                                   R"(APF\(\d+\)TV\(\d+\)AV\(\d+\)(MEMORY WARNING: System is)"
                                   R"( under stress!)?$)"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(u" one"));

    // Below level 3, or with tracking off, no memory line; the timer still runs out.
    for (const bool tracking : {true, false}) {
        TestLog::RestartMemoryInfoTimer();
        LogFile g;
        TestLog other;
        // One pass has tracking on but a level too low, the other a sufficient level but tracking
        // off, so each condition is tested alone.
        ASSERT_TRUE(other.Open(g.path, tracking ? 2 : 9));
        other.MemoryTracking() = tracking;
        other.AddInformal(u"one", 0);
        EXPECT_EQ(g.Body().size(), 1);
    }
}

TEST(CQDLLogfile, MemoryLineIsWrittenOncePerProcessByLogsOnSeveralThreads) {
    constexpr int kLogs = 4;
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<LogFile>> files;
        std::vector<std::unique_ptr<TestLog>> logs;
        for (int i = 0; i < kLogs; ++i) {
            files.push_back(std::make_unique<LogFile>());
            logs.push_back(std::make_unique<TestLog>());
            ASSERT_TRUE(logs.back()->Open(files.back()->path, 3));
        }
        // Restarted after all logs are open and before any thread runs, so the one memory line is
        // still to be had when the threads start.
        TestLog::RestartMemoryInfoTimer();
        std::atomic<int> ready = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kLogs; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                // Spinning until all threads have arrived makes them reach the shared timer at
                // nearly the same moment.
                while (ready < kLogs) {
                }
                logs[i]->AddInformal(u"line", 0);
            });
        for (std::thread& t : threads)
            t.join();
        int memoryLines = 0;
        for (const auto& f : files)
            for (const QString& line : f->Lines())
                memoryLines += line.contains(u"# Memory Info(");
        // Which log receives the line is left open; the sum over all files has to be one.
        EXPECT_EQ(memoryLines, 1) << "round " << round;
    }
}

TEST(CQDLLogfile, MemoryInfoTextWarnsAboveEightyPercent) {
    // A load of exactly 80 gives no warning, 81 does. The warning follows the figures without a
    // blank.
    CTQMemoryStatus status{80, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(TestLog::MemoryInfoText(status),
              u"# Memory Info(80%)TP(1)AP(2)TPF(3)APF(4)TV(5)AV(6)");
    status.memoryLoad = 81;
    EXPECT_EQ(TestLog::MemoryInfoText(status), u"# Memory Info(81%)TP(1)AP(2)TPF(3)APF(4)TV(5)AV(6)"
                                               u"MEMORY WARNING: System is under stress!");
}

TEST(CTQMemoryStatus, MapsMeminfoInFullSixtyFourBits) {
    const QByteArray meminfo = "MemTotal:        8000000 kB\n"
                               "MemFree:          100000 kB\n"
                               "MemAvailable:     1000000 kB\n"
                               "SwapTotal:       2000000 kB\n"
                               "CommitLimit:     1000 kB\n"
                               "Committed_AS:    2000 kB\n"
                               "VmallocTotal:    34359738367 kB\n"
                               "VmallocUsed:       50000 kB\n"
                               "HugePages_Total:       0\n";
    const CTQMemoryStatus s = CTQMemoryStatus::FromMeminfo(meminfo);
    // (8000000 - 1000000) * 100 / 8000000 is 87.5, cut to 87. The load is based on MemAvailable;
    // MemFree would give 98.
    EXPECT_EQ(s.memoryLoad, 87u);
    EXPECT_EQ(s.totalPhys, 8192000000u);
    EXPECT_EQ(s.availPhys, 1024000000u);
    // Taken from CommitLimit, 1000 * 1024; the swap total does not enter.
    EXPECT_EQ(s.totalPageFile, 1024000u);
    // More is committed than the limit allows, so the difference stops at 0 instead of wrapping to
    // a huge unsigned number.
    EXPECT_EQ(s.availPageFile, 0u);
    EXPECT_EQ(s.totalVirtual, 35184372087808u);
    EXPECT_EQ(s.availVirtual, 35184372087808u - 51200000u);
    // Without a total the load is 0, and no division by zero may occur.
    EXPECT_EQ(CTQMemoryStatus::FromMeminfo("garbage\n").memoryLoad, 0u);
    EXPECT_GT(CTQMemoryStatus::Current().totalPhys, 0u);
}

// Figures too large for 64 bits once scaled saturate; the load stays a percentage.
TEST(CTQMemoryStatus, WildFiguresSaturate) {
    const CTQMemoryStatus s = CTQMemoryStatus::FromMeminfo("MemTotal: 18446744073709551615 kB\n"
                                                           "MemAvailable: 1 kB\n"
                                                           "CommitLimit: 99999999999999999999 kB\n");
    // The figure fits into 64 bits by itself but not once multiplied by 1024.
    EXPECT_EQ(s.totalPhys, UINT64_MAX);
    EXPECT_EQ(s.availPhys, 1024u);
    EXPECT_EQ(s.memoryLoad, 99u);
    // This number is too large even before scaling, and it counts as 0 instead of saturating.
    EXPECT_EQ(s.totalPageFile, 0u);
}

// A machine of 24 GiB with 20 GiB free: the log's memory line gives the full figures.
TEST(CQDLLogfile, MemoryLineGivesFiguresAboveFourGiB) {
    // The replacement source applies to the whole process, not to one log.
    CTQMemoryStatus::SetSource([] {
        return CTQMemoryStatus::FromMeminfo("MemTotal: 25165824 kB\nMemAvailable: 20971520 kB\n"
                                            "CommitLimit: 29360128 kB\nCommitted_AS: 4194304 kB\n"
                                            "VmallocTotal: 34359738367 kB\nVmallocUsed: 0 kB\n");
    });
    TestLog::RestartMemoryInfoTimer();
    LogFile f;
    TestLog log;
    ASSERT_TRUE(log.Open(f.path, 3));
    log.AddInformal(u"one", 0);
    const QStringList lines = f.Lines();
    // Removed before ASSERT_GE, which can leave the test early and would otherwise let the made-up
    // figures reach later tests.
    CTQMemoryStatus::SetSource(nullptr);
    ASSERT_GE(lines.size(), 2);
    // Values beyond 4294967295 must appear uncut. The load is 4 GiB of 24, or 16.67, cut to 16,
    // and the available page file is 28 GiB less 4.
    EXPECT_TRUE(lines[1].endsWith(u"# Memory Info(16%)TP(25769803776)AP(21474836480)"
                                  u"TPF(30064771072)APF(25769803776)TV(35184372087808)"
                                  u"AV(35184372087808)"))
        << lines[1].toStdString();
}
