/*
 * Exercises the event, mutex, semaphore, thread and wait-set wrappers with real threads and short
 * timeouts. Many checks poll with a timeout of 0, which takes the object when it is signalled, so
 * one check can change what the next one sees and the order of the lines matters. A wait gives the
 * index of the object that satisfied it, 0 for a single object, or MTWait::Timeout or
 * MTWait::Failed. Events or a suspended start hold threads back while a state is checked.
 */
#include "MTEvent.h"
#include "MTMutex.h"
#include "MTSemaphore.h"
#include "MTThread.h"
#include "MTWait.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

namespace {

// The returned handle shares ownership of the event object, which therefore outlives the local
// wrapper.
MTHandle NewEvent(bool manualReset, bool state) {
    CMTEvent event;
    event.Create(nullptr, QString(), manualReset, state);
    return event.Handle();
}

} // namespace

TEST(MTWaitTest, GrowsByTwoAndRemovesInOrder) {
    CMTWait wait;
    EXPECT_EQ(wait.Capacity(), 2u);
    const MTHandle a = NewEvent(true, false), b = NewEvent(true, false), c = NewEvent(true, false);
    EXPECT_EQ(wait.Add(a), 0u);
    EXPECT_EQ(wait.Add(b), 1u);
    EXPECT_EQ(wait.Add(c), 2u);
    EXPECT_EQ(wait.Capacity(), 4u);
    // b and c each move down one place, so indexes handed out by the earlier Add calls no longer
    // fit.
    wait.Remove(0);
    ASSERT_EQ(wait.Count(), 2u);
    EXPECT_EQ(wait.At(0), b);
    EXPECT_EQ(wait.At(1), c);
    wait.Clear();
    EXPECT_EQ(wait.Count(), 0u);
    EXPECT_EQ(wait.Capacity(), 2u);
}

TEST(MTWaitTest, ResultsOfThePlatform) {
    CMTWait wait;
    EXPECT_EQ(wait.Wait(false, 0), MTWait::Failed) << "no handles";
    wait.Add(NewEvent(true, false));
    wait.Add(NewEvent(true, true));
    // Index 0 is unset, so the set event at index 1 answers; being manual-reset, it stays set for
    // the waits below.
    EXPECT_EQ(wait.Wait(false, 0), 1u);
    EXPECT_EQ(wait.Wait(true, 10), MTWait::Timeout);
    EXPECT_EQ(wait.MsgWait(false, 0, 0xFF), 1u) << "never reports input";
    EXPECT_EQ(wait.WaitEx(true, 0, true), MTWait::Timeout);
    // One null handle fails the whole wait, although index 1 is still set.
    wait.Add(MTHandle());
    EXPECT_EQ(wait.Wait(false, 0), MTWait::Failed) << "a null handle";
}

// Both events are taken at the same moment: neither is reset while the other is unset.
TEST(MTWaitTest, WaitAllOnTwoAutoResetEventsTakesBoth) {
    CMTEvent first, second;
    ASSERT_TRUE(first.Create(nullptr, QString(), false, false));
    ASSERT_TRUE(second.Create(nullptr, QString(), false, false));
    CMTWait wait;
    wait.Add(first);
    wait.Add(second);
    // A satisfied wait-all gives 0, so finding 1234 still in place shows that the waiter has not
    // returned.
    std::atomic<uint32_t> result{1234};
    std::thread waiter([&] { result = wait.Wait(true, MTWait::Infinite); });
    first.Set();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(result.load(), 1234u);
    // This poll resets the auto-reset event, which is why first has to be set again before second.
    EXPECT_EQ(first.Wait(0), 0u) << "the first event is still set while the wait holds out";
    first.Set();
    second.Set();
    waiter.join();
    EXPECT_EQ(result.load(), 0u);
    EXPECT_EQ(first.Wait(0), MTWait::Timeout);
    EXPECT_EQ(second.Wait(0), MTWait::Timeout);
}

TEST(MTEventTest, NamesAreSharedWithinTheirKind) {
    CMTEvent event, same;
    ASSERT_TRUE(event.Create(nullptr, QStringLiteral("test-shared-name"), true, false));
    ASSERT_TRUE(same.Create(nullptr, QStringLiteral("test-shared-name"), true, true));
    EXPECT_EQ(event.Handle(), same.Handle());
    EXPECT_EQ(same.Wait(0), MTWait::Timeout) << "an opened event keeps its state";
    EXPECT_EQ(CMTEvent::Open(QStringLiteral("test-shared-name")), event.Handle());
    CMTMutex mutex;
    EXPECT_FALSE(mutex.Create(nullptr, QStringLiteral("test-shared-name"), false));
    EXPECT_FALSE(mutex.IsValid());
    EXPECT_EQ(CMTMutex::Open(QStringLiteral("test-shared-name")), nullptr);
}

TEST(MTEventTest, FailedCreateLeavesNoHandle) {
    CMTMutex owner;
    // owner has to stay alive here: the name table holds only weak pointers, so the name would be
    // free again without it.
    ASSERT_TRUE(owner.Create(nullptr, QStringLiteral("test-event-taken"), false));
    CMTEvent event;
    EXPECT_FALSE(event.Create(nullptr, QStringLiteral("test-event-taken"), true, false));
    EXPECT_FALSE(event.IsValid());
    EXPECT_EQ(event.Wait(0), MTWait::Failed);
    EXPECT_FALSE(event.Set());
}

TEST(MTMutexTest, OwnedByOneThreadAndReentrant) {
    CMTMutex mutex;
    ASSERT_TRUE(mutex.Create(nullptr, QString(), true));
    // The count goes from 1 to 2, so two releases succeed below and the third finds nothing held.
    EXPECT_EQ(mutex.Wait(0), 0u) << "the owner takes it again";
    std::thread other([&] {
        EXPECT_EQ(mutex.Wait(0), MTWait::Timeout);
        EXPECT_EQ(mutex.Release(), 0) << "not the owner";
    });
    other.join();
    EXPECT_EQ(mutex.Release(), 1);
    EXPECT_EQ(mutex.Release(), 1);
    EXPECT_EQ(mutex.Release(), 0);
    std::thread taker([&] {
        EXPECT_EQ(mutex.Wait(0), 0u);
        EXPECT_EQ(mutex.Release(), 1);
    });
    taker.join();
}

TEST(MTSemaphoreTest, CountsDownAndKeepsItsMaximum) {
    CMTSemaphore semaphore;
    EXPECT_FALSE(semaphore.Create(nullptr, QString(), 3, 2));
    ASSERT_TRUE(semaphore.Create(nullptr, QString(), 1, 2));
    EXPECT_EQ(semaphore.Wait(0), 0u);
    EXPECT_EQ(semaphore.Wait(0), MTWait::Timeout);
    int32_t previous = -1;
    // The count is 0, so adding 2 just reaches the maximum, and previous receives the 0 from
    // before.
    EXPECT_EQ(semaphore.Release(2, &previous), 1);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(semaphore.Release(1), 0) << "beyond the maximum";
}

namespace {

std::atomic<int> g_ran{0};

uint32_t Routine(void* parameter) {
    g_ran = 1;
    return *static_cast<uint32_t*>(parameter);
}

} // namespace

TEST(MTThreadTest, SuspendedUntilResumedAndSignalledAtItsEnd) {
    g_ran = 0;
    uint32_t value = 77;
    CMTThread thread;
    // value is passed by address and must live until the routine has read it; the infinite wait
    // below sees to that.
    const MTHandle handle = thread.Create(Routine, &value, MTWait::CreateSuspended, 0, 256 * 1024);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(thread.ThreadId(), 0u);
    EXPECT_EQ(thread.Wait(30), MTWait::Timeout);
    EXPECT_EQ(g_ran.load(), 0);
    EXPECT_EQ(thread.Resume(), 1u);
    EXPECT_EQ(thread.Wait(MTWait::Infinite), 0u);
    uint32_t code = 0;
    EXPECT_TRUE(thread.ExitCode(code));
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(thread.Resume(), 0u);
}

TEST(MTThreadTest, LowerPriorityRaisesTheNiceValue) {
    CMTEvent gate;
    ASSERT_TRUE(gate.Create(nullptr, QString(), true, false));
    CMTThread thread;
    // The routine blocks on the gate, which keeps the thread and its kernel id alive while its
    // nice value is read.
    ASSERT_NE(thread.Create([](void* g) -> uint32_t { return static_cast<CMTEvent*>(g)->Wait(MTWait::Infinite); },
                            &gate, 0, -2),
              nullptr);
    errno = 0;
    // From a process nice value of 0 the thread should read 10; from 12 it should read 19, not 22.
    const int nice = getpriority(PRIO_PROCESS, id_t(thread.ThreadId()));
    // The kernel stops at 19, so a test run that is itself niced sees the cap.
    EXPECT_EQ(nice, std::min(getpriority(PRIO_PROCESS, 0) + 10, 19));
    gate.Set();
    EXPECT_EQ(thread.Wait(MTWait::Infinite), 0u);
}

TEST(MTThreadTest, ClosingARunningThreadsHandleLetsItRun) {
    CMTEvent gate, done;
    ASSERT_TRUE(gate.Create(nullptr, QString(), true, false));
    ASSERT_TRUE(done.Create(nullptr, QString(), true, false));
    struct SPair {
        CMTEvent* Gate;
        CMTEvent* Done;
    } pair{&gate, &done};
    {
        // The end of this block destroys the wrapper while the gate is still closed; the thread's
        // object lives on through the handle that the thread itself holds.
        CMTThread thread;
        ASSERT_NE(thread.Create(
                      [](void* p) -> uint32_t {
                          auto* events = static_cast<SPair*>(p);
                          events->Gate->Wait(MTWait::Infinite);
                          events->Done->Set();
                          return 0;
                      },
                      &pair),
                  nullptr);
    }
    gate.Set();
    EXPECT_EQ(done.Wait(5000), 0u);
}
