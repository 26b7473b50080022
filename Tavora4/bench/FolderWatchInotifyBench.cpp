// FolderWatch's folder reports: 100,000 files created in a watched tree of 10,000 folders,
// from the kernel's events to the dialog's list of folders to process, against a bare
// inotify read loop over the same folders that lists the changed ones. Read as the files
// come (written in batches that the kernel's queue of 16,384 events holds, the writing not
// timed), and all at once after the queue overflowed, where every folder has to count as
// changed: a run that misses a folder fails.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "KSWindowMessageEvent.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "match/DlgFolderWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 10;
// A file made is created and then closed after writing.
constexpr uint64_t EventsPerFile = 2;
// Folders written between two reads: 10,000 events, within the kernel's queue.
constexpr uint32_t FoldersPerBatch = 500;
// Waits of 50 ms without an event before a reader gives up (10 s).
constexpr int IdleReads = 200;
// What the dialog's monitor watches for.
constexpr uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                               IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// The database with one record per folder of the tree (OIDs 1 to 10,000), the folders on
// disk and the FolderWatch settings watching all of them, made once.
struct SWatchedTree {
    QTemporaryDir dir;
    QString root;
    CTQEngine::STQCreateInfo info;
    std::vector<QByteArray> folders;
    QSet<QString> paths;

    SWatchedTree() {
        BenchApplication();
        root = dir.filePath(u"tree"_qs);
        info = MakeSettledBigCatalog(dir, Folders, 0, root);
        for (uint32_t f = 1; f <= Folders; ++f) {
            const QString path = root + u'/' + QString::number(f);
            QDir().mkpath(path);
            folders.push_back(QFile::encodeName(path));
            paths.insert(path);
        }
        CTQWinEngine engine;
        engine.Open(info);
        SFolderWatchSettings settings;
        settings.DatabaseId = engine.GetUniqueId();
        for (uint32_t f = 1; f <= Folders; ++f)
            settings.Folders.push_back(f);
        settings.IncludeSubFolders = false;
        // Nothing is processed while the benchmark reads.
        settings.Interval = 120;
        settings.Save(SFolderWatchSettings::FilePath(engine));
    }

    QByteArray FileOf(uint32_t folder, uint32_t i) const { return folders[folder] + "/f" + QByteArray::number(i); }
    void Write(uint32_t first, uint32_t last) const {
        for (uint32_t f = first; f < last; ++f)
            for (uint32_t i = 0; i < FilesPerFolder; ++i)
                ::close(::open(FileOf(f, i).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644));
    }
    void Clear() const {
        for (uint32_t f = 0; f < Folders; ++f)
            for (uint32_t i = 0; i < FilesPerFolder; ++i)
                ::unlink(FileOf(f, i).constData());
    }
};

const SWatchedTree& Tree() {
    static const SWatchedTree tree;
    return tree;
}

// Runs the event loop until the condition holds, or for at most 10 s.
template <class Done>
void PumpUntil(const Done& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < IdleReads * 50)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The dialog started on the tree, its monitor on a clock of the benchmark's.
struct SDialogReader {
    CTQWinEngine engine;
    std::unique_ptr<CDlgFolderWatch> dialog;
    uint32_t monitorNow = 0;

    bool Start(const SWatchedTree& tree) {
        if (engine.Open(tree.info) != TQErr::Ok)
            return false;
        dialog = std::make_unique<CDlgFolderWatch>(engine, nullptr);
        dialog->SetClock([] { return int64_t(0); });
        dialog->Monitor().SetClock([this] { return monitorNow; });
        dialog->OnInitDialog();
        dialog->accept();
        return dialog->IsRunning() && dialog->Monitor().FolderCount() == Folders;
    }
    // Time passes beyond the monitor's quiet time: the changed folders reach the dialog.
    void Deliver() {
        monitorNow += 2 * CFileSystemMonitor::QuietMs;
        dialog->Monitor().CheckQuiet();
        QCoreApplication::sendPostedEvents(dialog.get(), KSWindowMessageEvent::EventType());
    }
    void ReadUntil(uint64_t count) {
        PumpUntil([&] { return dialog->Monitor().ChangesSeen() >= count; });
    }
    // After an overflow only the report of every folder shows that the loss was read.
    void ReadAll() {
        PumpUntil([&] {
            Deliver();
            return size_t(dialog->PendingFolders().size()) >= Folders;
        });
    }
    QStringList Changed(const SWatchedTree&) {
        Deliver();
        return dialog->PendingFolders();
    }
    bool Overflowed(bool expected) const { return expected; }
};

// The bare loop: one watch per folder, the events read until the count is reached or the
// queue overflowed, the changed folders listed in the order of their first event.
struct SBareReader {
    int fd = -1;
    std::unordered_map<int, uint32_t> folderOf;
    std::vector<char> changed;
    std::vector<uint32_t> order;
    uint64_t events = 0;
    bool overflowed = false;

    SBareReader() = default;
    SBareReader(const SBareReader&) = delete;
    SBareReader& operator=(const SBareReader&) = delete;
    ~SBareReader() {
        if (fd >= 0)
            ::close(fd);
    }

    bool Start(const SWatchedTree& tree) {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (uint32_t f = 0; f < Folders && fd >= 0; ++f) {
            const int wd = inotify_add_watch(fd, tree.folders[f].constData(), WatchMask);
            if (wd < 0)
                return false;
            folderOf.emplace(wd, f);
        }
        changed.assign(Folders, 0);
        return fd >= 0;
    }
    void Mark(uint32_t folder) {
        if (!changed[folder]) {
            changed[folder] = 1;
            order.push_back(folder);
        }
    }
    void Consume(const char* bytes, ssize_t n) {
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            memcpy(&event, bytes + at, sizeof event);
            at += ssize_t(sizeof event) + event.len;
            ++events;
            if (event.mask & IN_Q_OVERFLOW) {
                overflowed = true;
                for (uint32_t f = 0; f < Folders; ++f)
                    Mark(f);
            } else if (const auto found = folderOf.find(event.wd); found != folderOf.end()) {
                Mark(found->second);
            }
        }
    }
    // Reads what is queued; false when nothing came within the wait.
    bool ReadQueued() {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0)
            return false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            Consume(buffer, n);
        return true;
    }
    // Reads until the count is reached, the queue overflowed or nothing came for 10 s.
    void ReadUntil(uint64_t count) {
        for (int idle = 0; events < count && !overflowed && idle < IdleReads;)
            idle = ReadQueued() ? 0 : idle + 1;
    }
    void ReadAll() { ReadUntil(UINT64_MAX); }
    QStringList Changed(const SWatchedTree& tree) const {
        QStringList paths;
        paths.reserve(qsizetype(order.size()));
        for (const uint32_t f : order)
            paths.push_back(QFile::decodeName(tree.folders[f]));
        return paths;
    }
    bool Overflowed(bool) const { return overflowed; }
};

bool AllFolders(const SWatchedTree& tree, const QStringList& paths) {
    return QSet<QString>(paths.begin(), paths.end()) == tree.paths && size_t(paths.size()) == Folders;
}

// Each iteration clears the tree and starts a reader (not timed), then times the reading
// of the files from their events to the list of changed folders: written batch by batch
// and read between the batches, or all written first so that the queue overflows.
template <class Reader>
void MeasureReads(benchmark::State& state, bool overflow) {
    const SWatchedTree& tree = Tree();
    for (auto _ : state) {
        state.PauseTiming();
        tree.Clear();
        std::optional<Reader> reader(std::in_place);
        if (!reader->Start(tree)) {
            state.SkipWithError("the folders could not be watched");
            return;
        }
        if (overflow)
            tree.Write(0, Folders);
        state.ResumeTiming();
        if (overflow) {
            reader->ReadAll();
        } else {
            for (uint32_t first = 0; first < Folders; first += FoldersPerBatch) {
                state.PauseTiming();
                tree.Write(first, first + FoldersPerBatch);
                state.ResumeTiming();
                reader->ReadUntil(EventsPerFile * FilesPerFolder * (first + FoldersPerBatch));
            }
        }
        const QStringList changed = reader->Changed(tree);
        state.PauseTiming();
        if (reader->Overflowed(overflow) != overflow || !AllFolders(tree, changed))
            state.SkipWithError("the queue did not do as planned or a changed folder was missed");
        reader.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}

void BM_FolderWatchReadsCreations(benchmark::State& state) { MeasureReads<SDialogReader>(state, false); }
BENCHMARK(BM_FolderWatchReadsCreations)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_BareInotifyReadsCreations(benchmark::State& state) { MeasureReads<SBareReader>(state, false); }
BENCHMARK(BM_BareInotifyReadsCreations)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Every file written before anything is read: the kernel's queue overflows, and what was
// lost counts as a change of every watched folder.
void BM_FolderWatchAfterOverflow(benchmark::State& state) { MeasureReads<SDialogReader>(state, true); }
BENCHMARK(BM_FolderWatchAfterOverflow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_BareInotifyAfterOverflow(benchmark::State& state) { MeasureReads<SBareReader>(state, true); }
BENCHMARK(BM_BareInotifyAfterOverflow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace
