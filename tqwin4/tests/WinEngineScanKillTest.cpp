#include "ImgFixtures.h"
#include "TQCatalog.h"
#include "TQDBRec_3.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQSQLite.h"
#include "TQThumb.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Folders = 5;
constexpr int FilesPerFolder = 100;
constexpr unsigned Workers = 4;

// Store writes and commits the child lives through before it kills itself.
int g_eventsLeft = 0;
int g_events = 0;
void CountEvent() {
    ++g_events;
    if (--g_eventsLeft < 0)
        raise(SIGKILL);
}
int OnCommit(void*) {
    CountEvent();
    return 0;
}

// What the database holds of every file, without the ids and the time it was added,
// which differ between scans that end alike.
struct SContents {
    std::vector<std::string> rows;
    // Records without their thumbnail or similarity record.
    std::vector<std::string> incomplete;
};

// A tree of 500 small photographs, scanned once whole for reference, then by children
// killed at random points, each database then opened and scanned again.
class WinEngineScanKillTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        ASSERT_TRUE(QFile::copy(m_info.Path, m_dir.Path(u"empty.tqd4")));
        m_photos = m_dir.Path(u"photos");
        // The side of the similarity bitmap and the thumbnail: nothing is resampled, which
        // keeps the sanitizer build quick.
        const QImage pattern = fixtures::Pattern(200, 200);
        for (int f = 0; f < Folders; ++f) {
            const QString folder = m_photos + QStringLiteral("/%1").arg(f);
            ASSERT_TRUE(QDir().mkpath(folder));
            for (int i = 0; i < FilesPerFolder; ++i) {
                QImage image = pattern;
                image.setPixel(i, f, qRgb(i * 37 % 256, f * 50, 0));
                WriteFile(folder + QStringLiteral("/%1.jpg").arg(i), fixtures::MakeJpeg(image));
            }
        }
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    CTQEngine::STQCreateInfo RunInfo(const QString& name) {
        CTQEngine::STQCreateInfo info = Info();
        info.Path = QDir(m_dir.Folder()).filePath(name);
        QFile::remove(info.Path);
        EXPECT_TRUE(QFile::copy(m_dir.Path(u"empty.tqd4"), info.Path));
        return info;
    }
    uint32_t Scan(CTQWinEngine& engine) {
        engine.SetScanWorkers(Workers);
        return engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, CTQWinEngine::ScanSubFolders,
                                 nullptr, 0);
    }
    static SContents Contents(CTQWinEngine& engine) {
        SContents out;
        CBitVector files;
        engine.GetFiles(files);
        for (uint32_t id = files.NextSet(0); id != CBitVector::npos; id = files.NextSet(id + 1)) {
            CTQCatFile file;
            CTQURI uri;
            if (engine.GetFile(id, file) != TQErr::Ok || engine.GetFileURI(id, uri) != TQErr::Ok) {
                out.incomplete.push_back("unreadable " + std::to_string(id));
                continue;
            }
            CTQThumb thumb;
            STQDBRec_3 shape;
            std::memset(static_cast<void*>(&shape), 0, sizeof shape);
            const bool hasThumb = engine.GetThumb(id, thumb) == TQErr::Ok && thumb.DataSize() > 0;
            const bool hasShape = engine.GetShapeData(id, shape) == TQErr::Ok;
            if (!hasThumb || !hasShape)
                out.incomplete.push_back(uri.AsString().toStdString());
            const auto& p = file.Properties();
            out.rows.push_back(
                QStringLiteral("%1 %2x%3 %4 %5 %6 %7 %8 %9 thumb %10 shape %11")
                    .arg(uri.AsString()).arg(p.Width).arg(p.Height).arg(p.FileSize).arg(p.CRC)
                    .arg(p.Modified).arg(p.Flags).arg(p.BitsPerPixel).arg(p.FormatId)
                    .arg(qHash(QByteArray(reinterpret_cast<const char*>(thumb.Data()), int(thumb.DataSize()))))
                    .arg(qHash(QByteArray(reinterpret_cast<const char*>(&shape), sizeof shape)))
                    .toStdString());
        }
        std::sort(out.rows.begin(), out.rows.end());
        return out;
    }
    // One uninterrupted scan: what it leaves, the store writes and commits it makes, and
    // how long it takes.
    SContents Reference(int& events, qint64& nanoseconds) {
        CTQWinEngine engine;
        engine.SetImageEngine(&m_images);
        EXPECT_EQ(engine.Open(RunInfo(u"reference.tqd4"_qs)), TQErr::Ok);
        g_events = 0;
        g_eventsLeft = 1 << 30;
        CTQCatalog::SetWriteHook(&CountEvent);
        sqlite3_commit_hook(engine.DB()->GetInstance(), &OnCommit, nullptr);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(Scan(engine), TQErr::Ok);
        nanoseconds = timer.nsecsElapsed();
        CTQCatalog::SetWriteHook(nullptr);
        sqlite3_commit_hook(engine.DB()->GetInstance(), nullptr, nullptr);
        events = g_events;
        SContents contents = Contents(engine);
        engine.Close();
        return contents;
    }
    template <class Body> static pid_t Fork(Body body) {
        const pid_t child = fork();
        if (child == 0)
            _exit(body());
        return child;
    }
    // The child's end: its exit code, or minus the signal that ended it.
    static int Wait(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // A child scanning into the database, killed at its store write or commit number
    // `event`, or after `delay` ns when `event` is negative.
    pid_t ScanKilled(const CTQEngine::STQCreateInfo& info, int event, qint64 delay) {
        return Fork([&] {
            CTQWinEngine engine;
            engine.SetImageEngine(&m_images);
            if (engine.Open(info) != TQErr::Ok)
                return 3;
            if (event >= 0) {
                g_eventsLeft = event;
                CTQCatalog::SetWriteHook(&CountEvent);
                sqlite3_commit_hook(engine.DB()->GetInstance(), &OnCommit, nullptr);
            } else {
                std::thread([delay] {
                    const timespec wait{time_t(delay / 1000000000), long(delay % 1000000000)};
                    nanosleep(&wait, nullptr);
                    raise(SIGKILL);
                }).detach();
            }
            return Scan(engine) == TQErr::Ok ? 0 : 4;
        });
    }
    // A child that opens what a killed scan left, notes the incomplete records, scans
    // again and notes what the database then holds, each as lines of a file.
    pid_t Complete(const CTQEngine::STQCreateInfo& info) {
        return Fork([&] {
            CTQWinEngine engine;
            engine.SetImageEngine(&m_images);
            if (engine.Open(info) != TQErr::Ok)
                return 3;
            const SContents left = Contents(engine);
            const uint32_t scanned = Scan(engine);
            const SContents completed = Contents(engine);
            QFile out(info.Path + u".txt"_qs);
            if (!out.open(QIODevice::WriteOnly))
                return 5;
            for (const std::string& line : left.incomplete)
                out.write((Incomplete + line + '\n').c_str());
            for (const std::string& line : completed.rows)
                out.write((line + '\n').c_str());
            out.write("end\n");
            return scanned == TQErr::Ok ? 0 : 4;
        });
    }
    // What such a child noted.
    static SContents Noted(const QString& path) {
        QFile in(path);
        SContents noted;
        if (in.open(QIODevice::ReadOnly))
            while (!in.atEnd()) {
                const std::string line = in.readLine().trimmed().toStdString();
                if (line.starts_with(Incomplete))
                    noted.incomplete.push_back(line.substr(Incomplete.size()));
                else
                    noted.rows.push_back(line);
            }
        return noted;
    }

    static inline const std::string Incomplete = "incomplete ";

    CTQImgEngine m_images;
    QString m_photos;
};

// Half the runs die at a store write or commit, the others at any instant, inside SQLite's
// own writes and the workers' decodes too. The runs go a few at a time, each in children
// of its own.
TEST_F(WinEngineScanKillTest, AKilledScanLeavesWholeFilesAndASecondScanCompletesIt) {
    constexpr int Runs = 20;
    constexpr int AtOnce = 5;
    int events = 0;
    qint64 duration = 0;
    const SContents reference = Reference(events, duration);
    ASSERT_EQ(reference.rows.size(), size_t(Folders * FilesPerFolder));
    ASSERT_TRUE(reference.incomplete.empty());
    ASSERT_GT(events, 0);
    std::vector<std::string> expected = reference.rows;
    expected.push_back("end");
    std::mt19937 random(41);
    int killed = 0;
    for (int first = 0; first < Runs; first += AtOnce) {
        std::vector<CTQEngine::STQCreateInfo> infos;
        std::vector<pid_t> children;
        std::vector<std::string> traces;
        for (int run = first; run < first + AtOnce; ++run) {
            const int event = run % 2 == 0 ? int(random() % unsigned(events)) : -1;
            const qint64 delay = qint64(random() % uint64_t(duration));
            traces.push_back("run " + std::to_string(run) + " event " + std::to_string(event) +
                             " delay " + std::to_string(delay));
            infos.push_back(RunInfo(QStringLiteral("run%1.tqd4").arg(run)));
            children.push_back(ScanKilled(infos.back(), event, delay));
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const int end = Wait(children[i]);
            EXPECT_TRUE(end == 0 || end == -SIGKILL) << traces[i] << ": " << end;
            killed += end == -SIGKILL;
            children[i] = Complete(infos[i]);
        }
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(traces[i]);
            EXPECT_EQ(Wait(children[i]), 0);
            const SContents noted = Noted(infos[i].Path + u".txt"_qs);
            EXPECT_EQ(noted.incomplete, std::vector<std::string>{});
            EXPECT_EQ(noted.rows, expected);
        }
    }
    EXPECT_GE(killed, Runs / 2);
}

} // namespace
