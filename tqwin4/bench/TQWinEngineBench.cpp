/*
 * Times the engine's notifications and its password check. Notify is measured once with the target
 * on the calling thread, beside a plain call of the target's event handler, and once with the
 * target on another thread, beside a bare blocking queued call. The difference within each pair is
 * what the engine adds to the delivery. The password check runs against a stored MD5 digest and
 * against an Argon2id one.
 */
#include "BenchTarget.h"
#include "KSWindowMessageEvent.h"
#include "MD5Encrypt.h"
#include "TQEngineNotification.h"
#include "TQWinEngine.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// A target living on a thread of its own with a running event loop.
struct RemoteTarget {
    RemoteTarget() {
        target.moveToThread(&thread);
        thread.start();
    }
    // The event loop must have ended before the members go: destroying a QThread that still runs
    // aborts the program.
    ~RemoteTarget() {
        thread.quit();
        thread.wait();
    }
    QThread thread;
    Target target;
};

void BM_NotifyOnTargetThread(benchmark::State& state) {
    App();
    CTQWinEngine engine;
    Target target;
    engine.SetNotifyCallbackWindow(&target, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Notify(CTQWinEngine::CBObjectChanged, 23, 42));
}
BENCHMARK(BM_NotifyOnTargetThread);

void BM_DirectHandlerCall(benchmark::State& state) {
    App();
    Target target;
    for (auto _ : state) {
        // The event carries only the address of this local record, which is enough because event()
        // returns before the record goes out of scope.
        STQEngineNotification record{13, 23, 1, 23, 42, QString(), nullptr};
        KSWindowMessageEvent event(CTQWinEngine::TQWinEngineNotifyMessage, 0,
                                   reinterpret_cast<intptr_t>(&record));
        target.event(&event);
        benchmark::DoNotOptimize(event.Reply());
    }
}
BENCHMARK(BM_DirectHandlerCall);

void BM_NotifyAcrossThreads(benchmark::State& state) {
    App();
    CTQWinEngine engine;
    RemoteTarget remote;
    engine.SetNotifyCallbackWindow(&remote.target, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Notify(CTQWinEngine::CBObjectChanged, 23, 42));
}
// The caller mostly waits for the other thread, and its CPU time would leave that wait out.
BENCHMARK(BM_NotifyAcrossThreads)->UseRealTime();

void BM_BareBlockingQueuedCall(benchmark::State& state) {
    App();
    RemoteTarget remote;
    for (auto _ : state) {
        int reply = 0;
        // Blocks until the lambda has run, so capturing reply by reference is sound. It would
        // deadlock if the target lived on the calling thread.
        QMetaObject::invokeMethod(&remote.target, [&] { reply = 1; }, Qt::BlockingQueuedConnection);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_BareBlockingQueuedCall)->UseRealTime();

// An engine whose application data holds a password in the given form, read from the
// catalog engine's header as an open reads it.
struct ProtectedEngine : CTQWinEngine {
    explicit ProtectedEngine(bool argon2id) {
        if (argon2id) {
            ChangePassword(QString(), u"secret password"_qs);
            return;
        }
        STQWinAppData data;
        data.PasswordMode = 2;
        const QByteArray digest = CMD5Encrypt::HexDigest("secret password").toLatin1();
        // An MD5 digest is 16 bytes, so 32 hex digits; they are copied without a terminator.
        std::memcpy(data.PasswordDigest, digest.constData(), 32);
        // The record has to be stored in the catalog engine first, because ReadAppData takes it
        // from there.
        static_cast<CTQEngine&>(*this).SetAppData(&data, sizeof data);
        ReadAppData();
    }
};

void BM_CheckPasswordMD5(benchmark::State& state) {
    const ProtectedEngine engine(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.CheckPassword(u"secret password"_qs));
}
BENCHMARK(BM_CheckPasswordMD5);

void BM_CheckPasswordArgon2id(benchmark::State& state) {
    const ProtectedEngine engine(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.CheckPassword(u"secret password"_qs));
}
BENCHMARK(BM_CheckPasswordArgon2id)->Unit(benchmark::kMillisecond);

} // namespace
