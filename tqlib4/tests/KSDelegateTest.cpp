/*
 * Runs small pieces of work through KSDelegate and checks the life of a run: BeginInvoke starts a
 * worker, Invoke does the work, EndInvoke closes it, and the delegate's own KSAsyncResult tells
 * when it is complete. A kill is only a request, which the work has to look for itself. The
 * counters in CTestDelegate are shared between the worker and the test's thread.
 */
#include "KSDelegate.h"
#include "KSEvent.h"
#include "KSEventQueue.h"
#include "KSEventQueueListener.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Runs a function as its work; stops (in its own destructor) before its members go.
class CTestDelegate : public KSDelegate {
public:
    explicit CTestDelegate(std::function<uint32_t(CTestDelegate&)> work)
        : KSDelegate(u"test"_qs), m_work(std::move(work)) {}
    // Left to the base destructor, the stop would come too late: m_work would be gone and Invoke
    // would no longer resolve to this class.
    ~CTestDelegate() override { KillAndJoin(); }

    uint32_t Invoke() override {
        ++invoked;
        return m_work(*this);
    }
    void EndInvoke() override {
        // Counted before the base call, so a thread that this call wakes already finds the new
        // value.
        ++ended;
        KSDelegate::EndInvoke();
    }
    // Lets work that is not a member wait for the kill. Gives true once a kill is requested and
    // false when the time runs out.
    bool KillRequested(uint32_t milliseconds) const { return WaitForKill(milliseconds); }

    // Atomic because the worker counts while the test's thread reads.
    std::atomic<int> invoked = 0;
    std::atomic<int> ended = 0;

private:
    std::function<uint32_t(CTestDelegate&)> m_work;
};

// Work that ends only through a kill, for tests that need a run to be still going.
uint32_t WaitForKill(CTestDelegate& self) {
    self.KillRequested(KSManualResetEvent::Infinite);
    return 0;
}

} // namespace

TEST(KSDelegate, NeverStartedDelegateIsComplete) {
    CTestDelegate delegate([](CTestDelegate&) { return 0u; });
    EXPECT_TRUE(delegate.AsyncResult().IsComplete());
    EXPECT_EQ(delegate.AsyncResult().Delegate(), &delegate);
    EXPECT_TRUE(delegate.KillAndWait(0));
    // With nothing running, the call succeeds at once and leaves no kill request behind.
    EXPECT_FALSE(delegate.IsKilled());
    EXPECT_EQ(delegate.Name(), u"test"_qs);
}

TEST(KSDelegate, EveryStartOfAQuickWorkGivesTheResult) {
    CTestDelegate delegate([](CTestDelegate&) { return 1u; });
    for (int run = 1; run <= 50; ++run) {
        // The previous worker has finished but is not joined yet.
        KSAsyncResult* result = delegate.BeginInvoke(KSDelegate::PriorityNormal);
        // Every start hands out the same result object, the one inside the delegate.
        ASSERT_EQ(result, &delegate.AsyncResult()) << run;
        ASSERT_TRUE(result->Wait(10000));
        EXPECT_EQ(delegate.invoked, run);
    }
    EXPECT_EQ(delegate.ended, 50);
}

TEST(KSDelegate, StartingWhileRunningGivesNull) {
    CTestDelegate delegate(WaitForKill);
    ASSERT_NE(delegate.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    EXPECT_FALSE(delegate.AsyncResult().IsComplete());
    EXPECT_EQ(delegate.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    EXPECT_TRUE(delegate.KillAndWait(10000));
    EXPECT_TRUE(delegate.IsKilled());
    EXPECT_EQ(delegate.invoked, 1);
    // A new run starts with the kill request cleared.
    ASSERT_NE(delegate.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    // The wait has to time out. Had the old kill request survived, the work would return at once
    // and the wait would succeed.
    EXPECT_FALSE(delegate.AsyncResult().Wait(50));
    EXPECT_TRUE(delegate.KillAndWait(10000));
}

TEST(KSDelegate, KillAndWaitGivesUpOnAWorkerThatIgnoresTheKill) {
    // Declared before the delegate, so it outlives the worker that reads it.
    std::atomic<bool> release = false;
    CTestDelegate delegate([&](CTestDelegate&) {
        while (!release)
            std::this_thread::sleep_for(5ms);
        return 0u;
    });
    ASSERT_NE(delegate.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(delegate.KillAndWait(1000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
    // Giving up leaves the request standing and the worker running.
    EXPECT_TRUE(delegate.IsKilled());
    EXPECT_FALSE(delegate.AsyncResult().IsComplete());
    // Without this the work would never return, and the delegate's destructor would wait for it.
    release = true;
    EXPECT_TRUE(delegate.AsyncResult().Wait(10000));
}

TEST(KSDelegate, ExceptionsFromInvokeEndTheRun) {
    // The return type must be spelled out: a body that only throws is deduced as void, which the
    // work type does not accept.
    CTestDelegate delegate([](CTestDelegate&) -> uint32_t { throw std::runtime_error("x"); });
    ASSERT_NE(delegate.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    EXPECT_TRUE(delegate.AsyncResult().Wait(10000));
    // EndInvoke runs even though Invoke threw.
    EXPECT_EQ(delegate.ended, 1);
}

TEST(KSDelegate, DestroyingARunningDelegateStopsItsWorkerFirst) {
    for (int i = 0; i < 20; ++i) {
        auto delegate = std::make_unique<CTestDelegate>([](CTestDelegate& self) {
            while (!self.KillRequested(1))
                ++self.invoked;
            return 0u;
        });
        ASSERT_NE(delegate->BeginInvoke(KSDelegate::PriorityNormal), nullptr);
        // Comes right after the start, so over the 20 rounds the worker may be caught at different
        // points, even before its work begins.
        delegate.reset();
    }
}

TEST(KSDelegate, LowerPriorityRaisesTheWorkersNiceValue) {
    errno = 0;
    const int callerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    // Nice values run from -20 to 19, so -100 can only mean that the work did not run.
    std::atomic<int> workerNice = -100;
    CTestDelegate delegate([&](CTestDelegate&) {
        // On Linux a thread has its own nice value, which is read by passing the thread id.
        workerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return 0u;
    });
    ASSERT_NE(delegate.BeginInvoke(KSDelegate::PriorityLowest), nullptr);
    ASSERT_TRUE(delegate.KillAndWait(10000));
    // Ten steps above the caller, capped at 19: a caller at 0 gives 10, one at 12 gives 19.
    EXPECT_EQ(workerNice, std::min(callerNice + 10, 19));
}

TEST(KSDelegate, EventsGoToTheQueueWhenOneIsSet) {
    CTestDelegate delegate([](CTestDelegate&) { return 0u; });
    const KSEvent event({5, 6}, 1u, 2u, u"s"_qs, QString(), nullptr, 0);
    // Without a queue there is nowhere to send the event, and both calls say so.
    EXPECT_FALSE(delegate.RaiseEvent(&event));
    EXPECT_FALSE(delegate.FlushEvents());

    KSEventQueue queue;
    KSEventQueueListener listener(0);
    queue.AddListener(&listener);
    delegate.SetEventQueue(&queue);
    EXPECT_EQ(delegate.GetEventQueue(), &queue);
    EXPECT_TRUE(delegate.RaiseEvent(&event));
    EXPECT_TRUE(delegate.FlushEvents());
    // The queue is a delegate itself. It starts only after the event was raised, and the kill that
    // follows still lets it deliver.
    ASSERT_NE(queue.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    ASSERT_TRUE(queue.KillAndWait(10000));
    std::vector<KSEvent> events;
    listener.GetEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], event);
}
