// The loader against direct loads, many loaders against one, and how fast a cancel
// reaches a large running load.
#include "ImgFixtures.h"
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIP.h"
#include "KSPlugInManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A plug-in folder whose configuration sends .jpg to the built-in image plug-in, and the
// JPEG files of the benchmarks.
class BenchFolder {
public:
    static BenchFolder& Instance() {
        static BenchFolder folder;
        return folder;
    }

    QString Photo(int width, int height) {
        const QString path = m_dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(width).arg(height));
        if (!QFile::exists(path)) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(fixtures::MakeJpeg(fixtures::Pattern(width, height)));
        }
        return path;
    }

    // A file that no plug-in reads.
    QString Unreadable() {
        const QString path = m_dir.filePath(QStringLiteral("nothing.xyz"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

private:
    BenchFolder() {
        QFile config(m_dir.filePath(QStringLiteral("kspiconfig.xml")));
        config.open(QIODevice::WriteOnly);
        config.write("<kspiconfig><formats><format id=\"JPEG\" name=\"JPEG\"><extensions>"
                     "<ext>.jpg</ext></extensions><capabilities><c>read</c></capabilities>"
                     "</format></formats></kspiconfig>");
        config.close();
        KSPlugInManager::Instance().Startup(nullptr, m_dir.path());
    }

    QTemporaryDir m_dir;
};

KSPIFileFormat::SLoadInfo FullLoad() {
    KSPIFileFormat::SLoadInfo info;
    info.Thumbnail = false;
    return info;
}

// The owner's side: receives the loader's events on the thread that made it, as a window
// would, and waits in its event loop for each Finished.
class FinishWaiter : public QObject {
public:
    FinishWaiter() {
        static int argc = 1;
        static char name[] = "kspicore4-bench";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        // An event loop gives a thread not made by Qt its event dispatcher.
        m_loop = std::make_unique<QEventLoop>();
    }

    bool event(QEvent* e) override {
        if (e->type() != KSPILoaderEvent::EventType())
            return QObject::event(e);
        if (static_cast<KSPILoaderEvent*>(e)->Message() == KSPILoaderDelegate::Finished)
            ++m_finished;
        return true;
    }

    // Queues the file and waits until the loader is done with it.
    void LoadThrough(KSPILoaderDelegate& loader, const QString& file) {
        Await([&] { loader.EnqueueFile(file, 0, 0); });
    }

    // Starts a job and waits until one more Finished came.
    void Await(const std::function<void()>& start) {
        const int target = m_finished + 1;
        start();
        while (m_finished < target)
            m_loop->processEvents(QEventLoop::WaitForMoreEvents);
    }

    // A Finished event, as a worker posts it.
    void Post() {
        QCoreApplication::postEvent(this, std::make_unique<KSPILoaderEvent>(
                                              KSPILoaderDelegate::Finished, 0, nullptr)
                                              .release());
    }

private:
    std::unique_ptr<QEventLoop> m_loop;
    int m_finished = 0;
};

void BM_DirectLoad500(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(320, 240);
    KSPIP image;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(image.Load(file));
    }
}
BENCHMARK(BM_DirectLoad500)->Unit(benchmark::kMillisecond);

// 500 loads of the file through one loader, each waited for as a window would.
void Through500(benchmark::State& state, const QString& file) {
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    FinishWaiter waiter;
    KSPILoaderDelegate loader(&info, &waiter);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            waiter.LoadThrough(loader, file);
    }
    loader.KillAndWait(60000);
}

void BM_LoaderLoad500(benchmark::State& state) {
    Through500(state, BenchFolder::Instance().Photo(320, 240));
}
BENCHMARK(BM_LoaderLoad500)->Unit(benchmark::kMillisecond);

// The loader's hand-over alone: files without a plug-in finish at once, so a round trip
// is the request, the wake-up of the worker, its events and the wake-up of the owner.
void BM_LoaderHandOver500(benchmark::State& state) {
    Through500(state, BenchFolder::Instance().Unreadable());
}
BENCHMARK(BM_LoaderHandOver500)->Unit(benchmark::kMillisecond);

// A worker with nothing but its thread: woken through a condition variable, it does its
// job and posts one Finished event to the owner for every request.
class BareWorker {
public:
    BareWorker(FinishWaiter& waiter, std::function<void()> job)
        : m_waiter(waiter), m_job(std::move(job)), m_thread([this] { Work(); }) {}
    ~BareWorker() {
        { std::lock_guard guard(m_lock); m_stop = true; }
        m_wake.notify_one();
        m_thread.join();
    }
    // Asks for one job and waits in the owner's event loop for its Finished.
    void Through() {
        m_waiter.Await([this] {
            { std::lock_guard guard(m_lock); ++m_asked; }
            m_wake.notify_one();
        });
    }

private:
    void Work() {
        int answered = 0;
        std::unique_lock held(m_lock);
        for (;;) {
            m_wake.wait(held, [&] { return m_stop || m_asked > answered; });
            if (m_stop)
                return;
            ++answered;
            held.unlock();
            m_job();
            m_waiter.Post();
            held.lock();
        }
    }

    FinishWaiter& m_waiter;
    const std::function<void()> m_job;
    std::mutex m_lock;
    std::condition_variable m_wake;
    int m_asked = 0;
    bool m_stop = false;
    std::thread m_thread; // last: it starts working at once
};

// The least any worker that answers through the owner's event queue costs: a thread woken
// through a condition variable posts one event back, 500 times.
void BM_BareHandOver500(benchmark::State& state) {
    FinishWaiter waiter;
    BareWorker worker(waiter, [] {});
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            worker.Through();
    }
}
BENCHMARK(BM_BareHandOver500)->Unit(benchmark::kMillisecond);

constexpr int kParallelFiles = 64;

// Runs state.range(0) threads side by side, each giving its share of 64 files to work.
void SideBySide(benchmark::State& state, const std::function<void(int share)>& work) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int n = 0; n < count; ++n)
            threads.emplace_back(work, kParallelFiles / count);
        for (auto& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * kParallelFiles);
}

// What the machine gives at the moment: threads loading 1600 x 1200 JPEGs directly. The
// loaders below cannot scale better than this.
void BM_ParallelDirect(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(1600, 1200);
    SideBySide(state, [&file](int share) {
        KSPIP image;
        for (int i = 0; i < share; ++i)
            benchmark::DoNotOptimize(image.Load(file));
    });
}
BENCHMARK(BM_ParallelDirect)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 direct loads of the file against 500 loads through `throughOne`, in turns of 50, so
// that both sides meet the same machine: on a shared one, runs of a few hundred
// milliseconds apart differ by a third. The counters give both sides and their ratio.
void AgainstDirect(benchmark::State& state, const QString& file, const char* side,
                   const std::function<void()>& throughOne) {
    KSPIP image;
    using Clock = std::chrono::steady_clock;
    constexpr int kTurn = 50;
    Clock::duration direct{}, through{};
    for (auto _ : state) {
        for (int turn = 0; turn < 500 / kTurn; ++turn) {
            const auto start = Clock::now();
            for (int i = 0; i < kTurn; ++i)
                benchmark::DoNotOptimize(image.Load(file));
            const auto middle = Clock::now();
            for (int i = 0; i < kTurn; ++i)
                throughOne();
            direct += middle - start;
            through += Clock::now() - middle;
        }
    }
    const auto perIteration = [&state](Clock::duration time) {
        return std::chrono::duration<double, std::milli>(time).count() / double(state.iterations());
    };
    state.counters["direct_ms"] = perIteration(direct);
    state.counters[side] = perIteration(through);
    state.counters["ratio"] = perIteration(through) / perIteration(direct);
}

void BM_LoaderAgainstDirect(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(320, 240);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    FinishWaiter waiter;
    KSPILoaderDelegate loader(&info, &waiter);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    AgainstDirect(state, file, "loader_ms", [&] { waiter.LoadThrough(loader, file); });
    loader.KillAndWait(60000);
}
BENCHMARK(BM_LoaderAgainstDirect)->Unit(benchmark::kMillisecond);

// For comparison, a loader with nothing but its thread: a bare worker, woken through a
// condition variable, loads the same file directly and posts one Finished event. Its ratio
// is what the hand-over to a thread and the two wake-ups cost on this machine without any
// of the loader's own work.
void BM_BareWorkerAgainstDirect(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(320, 240);
    FinishWaiter waiter;
    KSPIP image;
    BareWorker worker(waiter, [&] { benchmark::DoNotOptimize(image.Load(file)); });
    AgainstDirect(state, file, "worker_ms", [&] { worker.Through(); });
}
BENCHMARK(BM_BareWorkerAgainstDirect)->Unit(benchmark::kMillisecond);

// Loaders side by side, each loading its share of the same files.
void BM_ParallelLoaders(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(1600, 1200);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    FinishWaiter application; // the application object, before any owner thread runs
    SideBySide(state, [&info, &file](int share) {
        FinishWaiter waiter;
        KSPILoaderDelegate loader(&info, &waiter);
        loader.BeginInvoke(KSDelegate::PriorityNormal);
        for (int i = 0; i < share; ++i)
            waiter.LoadThrough(loader, file);
        loader.KillAndWait(60000);
    });
}
BENCHMARK(BM_ParallelLoaders)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time from Cancel to the end of a running full load of a 24 MP JPEG.
void BM_CancelLarge(benchmark::State& state) {
    const QString file = BenchFolder::Instance().Photo(6000, 4000);
    const KSPIFileFormat::SLoadInfo info = FullLoad();
    KSPILoaderDelegate loader(&info);
    loader.BeginInvoke(KSDelegate::PriorityNormal);
    for (auto _ : state) {
        loader.EnqueueFile(file, 0, 0);
        while (loader.State() != KSPILoaderDelegate::Loading)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = std::chrono::steady_clock::now();
        loader.Cancel();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        loader.ChangeStateMT(KSPILoaderDelegate::Idle);
    }
}
BENCHMARK(BM_CancelLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
