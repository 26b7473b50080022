/*
 * Follows events from RaiseEvent through a dispatch round to the listeners, which keep them until
 * they are fetched. Most tests use CTestQueue and call DispatchEvents themselves, so a round
 * happens at a known moment on the test's thread; the others start the queue's worker and must
 * wait for it or kill it before they check. The callback and window listeners add a notice on top,
 * but the events still stay with the listener.
 */
#include "KSEventQueue.h"
#include "KSEvent.h"
#include "KSEventQueueListener.h"
#include "KSEventQueueListenerCB.h"
#include "KSEventQueueListenerWnd.h"
#include "KSWindowMessage.h"
#include "TestEventWindow.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Runs dispatch rounds on the test's thread, without starting the queue.
class CTestQueue : public KSEventQueue {
public:
    using KSEventQueue::DispatchEvents;
};

class CCountingListener : public KSEventQueueListener {
public:
    using KSEventQueueListener::KSEventQueueListener;
    // Counts the calls, so tests can tell a real removal from a refused one.
    void OnRemove() override { ++removed; }
    // Not atomic: where the queue has a worker, it is read only after KillAndWait has returned.
    int removed = 0;
};

// Everything not passed in is fixed, so two events with the same major, priority and text are
// equal but for their time, and the queue folds them into one. Tests that need both delivered must
// vary one of the three.
KSEvent MakeEvent(uint32_t major, int32_t priority, const QString& text = QString()) {
    return KSEvent({major, 0}, 1u, 2u, text, QString(), nullptr, priority);
}

std::vector<int32_t> Priorities(const std::vector<KSEvent>& events) {
    std::vector<int32_t> result;
    for (const KSEvent& e : events)
        result.push_back(e.Priority());
    return result;
}

// Takes the events out of the listener; a second call would not return them again.
std::vector<KSEvent> Fetch(KSEventQueueListener& listener) {
    std::vector<KSEvent> events;
    EXPECT_TRUE(listener.GetEvents(events));
    return events;
}

} // namespace

TEST(KSEvent, CopyEqualsOriginalAndEveryFieldButTheTimeCounts) {
    int target = 0;
    const KSEvent original({3, 4}, 5u, 6u, u"a"_qs, u"b"_qs, &target, 9);
    KSEvent copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.DataPtr(), &target);
    EXPECT_EQ(copy.Timestamp(), original.Timestamp());
    // The time is left out of the comparison, which is what lets the queue recognise a repeated
    // event.
    copy.Timestamp() += 100;
    EXPECT_EQ(copy, original);

    // Each entry changes a single field, so the index printed on failure tells which one the
    // comparison missed. Changing "a" to "A" also shows that text is compared with regard to case.
    const std::function<void(KSEvent&)> changes[] = {
        [](KSEvent& e) { e.Major()++; },           [](KSEvent& e) { e.Minor()++; },
        [](KSEvent& e) { e.Priority()++; },        [](KSEvent& e) { e.Data1()++; },
        [](KSEvent& e) { e.Data2()++; },           [](KSEvent& e) { e.DataU64()++; },
        [](KSEvent& e) { e.String1() = u"A"_qs; }, [](KSEvent& e) { e.String2() += u'x'; },
        [](KSEvent& e) { e.DataPtr() = nullptr; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        KSEvent changed = original;
        changes[i](changed);
        EXPECT_FALSE(changed == original) << i;
    }
}

TEST(KSEvent, SixtyFourBitDataReadsSignedAndUnsigned) {
    const KSEvent signedEvent({1, 0}, int64_t{-5}, QString(), QString(), nullptr, 0);
    EXPECT_EQ(signedEvent.DataI64(), -5);
    // The same 64 bits read as unsigned: -5 is 2^64 - 5, which is UINT64_MAX - 4.
    EXPECT_EQ(signedEvent.DataU64(), UINT64_MAX - 4);
    // The 64-bit value has its own place and does not spill into the two smaller fields.
    EXPECT_EQ(signedEvent.Data1(), 0u);
    EXPECT_EQ(signedEvent.Data2(), 0u);
    KSEvent event;
    // Both accessors refer to one value, so writing through the signed one changes what the
    // unsigned one reads.
    event.DataI64() = -1;
    EXPECT_EQ(event.DataU64(), UINT64_MAX);
    EXPECT_EQ(event, KSEvent({0, 0}, UINT64_MAX, QString(), QString(), nullptr, 0));
}

TEST(KSEventQueueListener, RegisteredIdsSelectWantedEvents) {
    KSEventQueueListener listener(0);
    // With no id registered a listener wants every event; the first registration narrows it to the
    // ids given.
    EXPECT_TRUE(listener.WantEvent(42));
    EXPECT_TRUE(listener.RegisterEvent(7));
    // Registering an id twice is no error.
    EXPECT_TRUE(listener.RegisterEvent(7));
    EXPECT_TRUE(listener.WantEvent(7));
    EXPECT_FALSE(listener.WantEvent(42));
    const KSEventQueueListener copy = listener;
    // The copy has taken over the registered ids, or it would want 42.
    EXPECT_FALSE(copy.WantEvent(42));
    EXPECT_TRUE(copy == listener);
    // True although the copy lives at another address, so the comparison is not one of pointers.
    EXPECT_TRUE(copy == &listener);
}

TEST(KSEventQueue, RepeatedEventIsDeliveredOnceAtItsLastPosition) {
    CTestQueue queue;
    KSEventQueueListener listener(0);
    ASSERT_TRUE(queue.AddListener(&listener));
    KSEvent repeated = MakeEvent(1, 0, u"same"_qs);
    for (int i = 0; i < 3; ++i) {
        repeated.Timestamp() = 1000 + i;
        ASSERT_TRUE(queue.RaiseEvent(&repeated));
        // The other event goes in after the first copy of the repeated one. The order raised is
        // same, other, same, same, and what remains is other, then same with the last time, 1002.
        // Folding into the first position would put them the other way round.
        if (i == 0) {
            const KSEvent other = MakeEvent(2, 0);
            queue.RaiseEvent(&other);
        }
    }
    queue.DispatchEvents();
    const auto events = Fetch(listener);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Major(), 2u);
    EXPECT_EQ(events[1], repeated);
    EXPECT_EQ(events[1].Timestamp(), 1002);
    EXPECT_FALSE(listener.HasEvents());
}

TEST(KSEventQueue, DeliversByAscendingPriority) {
    CTestQueue queue;
    KSEventQueueListener listener(0);
    queue.AddListener(&listener);
    // Lower numbers go first, and negative ones are allowed: 5, 1, 3, -2 arrives as -2, 1, 3, 5.
    for (int32_t priority : {5, 1, 3, -2}) {
        const KSEvent event = MakeEvent(1, priority);
        queue.RaiseEvent(&event);
    }
    queue.DispatchEvents();
    EXPECT_EQ(Priorities(Fetch(listener)), (std::vector<int32_t>{-2, 1, 3, 5}));
}

TEST(KSEventQueue, ListenerWithRegisteredIdReceivesOnlyThatMajor) {
    CTestQueue queue;
    KSEventQueueListener only7(0);
    KSEventQueueListener all(0);
    only7.RegisterEvent(7);
    queue.AddListener(&only7);
    queue.AddListener(&all);
    const int64_t allLatest = all.GetLatestEvent();
    KSEvent late = MakeEvent(8, 0);
    // Set well past the listener's starting value, so that a moved latest time cannot be mistaken
    // for an unchanged one.
    late.Timestamp() = allLatest + 1000;
    // The texts a and b keep the two events with major 7 from being folded into one.
    const KSEvent events[] = {MakeEvent(7, 0, u"a"_qs), late, MakeEvent(7, 0, u"b"_qs)};
    for (const KSEvent& e : events)
        queue.RaiseEvent(&e);
    queue.DispatchEvents();

    std::vector<KSEvent> peeked;
    ASSERT_TRUE(only7.PeekEvents(peeked));
    ASSERT_EQ(peeked.size(), 2u);
    for (const KSEvent& e : peeked)
        EXPECT_EQ(e.Major(), 7u);
    // Peeking copies the events and leaves them in place.
    EXPECT_TRUE(only7.HasEvents());
    // An unwanted event still counts for the latest time of a selective listener.
    EXPECT_EQ(only7.GetLatestEvent(), late.Timestamp());
    EXPECT_EQ(Fetch(all).size(), 3u);
    // The listener that took the late event keeps its old latest time, even after the fetch.
    EXPECT_EQ(all.GetLatestEvent(), allLatest);
}

TEST(KSEventQueue, AddAndRemoveListeners) {
    KSEventQueue queue;
    // The id given here is only a placeholder: the queue numbers its listeners from 1 as they are
    // added.
    CCountingListener first(99);
    CCountingListener second(99);
    CCountingListener stranger(99);
    EXPECT_TRUE(queue.AddListener(&first));
    EXPECT_TRUE(queue.AddListener(&second));
    // Adding a listener again is refused, and the checks below show that it keeps its first id.
    EXPECT_FALSE(queue.AddListener(&first));
    EXPECT_FALSE(queue.AddListener(nullptr));
    EXPECT_EQ(first.GetID(), 1u);
    EXPECT_EQ(second.GetID(), 2u);

    EXPECT_FALSE(queue.RemoveListener(&stranger));
    // A refused removal must not call OnRemove, neither for a listener that was never added nor,
    // further down, for one already removed.
    EXPECT_EQ(stranger.removed, 0);
    EXPECT_TRUE(queue.RemoveListener(&first));
    EXPECT_EQ(first.removed, 1);
    EXPECT_FALSE(queue.RemoveListener(&first));
    EXPECT_EQ(first.removed, 1);
}

TEST(KSEventQueue, ThresholdWaitsForMoreEventsUnlessFlushed) {
    CTestQueue queue;
    KSEventQueueListener listener(0);
    queue.AddListener(&listener);
    // A round with nothing raised gives the listener nothing.
    queue.DispatchEvents();
    EXPECT_FALSE(listener.HasEvents());
    const KSEvent event = MakeEvent(1, 0);
    queue.RaiseEvent(&event);
    // Asking for a flush before the round must neither lose the event nor deliver it twice.
    queue.Flush();
    queue.DispatchEvents();
    EXPECT_EQ(Fetch(listener).size(), 1u);
}

TEST(KSEventQueue, KillDeliversPendingEventsThenRemovesListeners) {
    KSEventQueue queue;
    CCountingListener listener(0);
    queue.AddListener(&listener);
    // Raised before the worker starts, so all three are waiting when the kill comes. They still
    // arrive in order of priority, and OnRemove is called once.
    const KSEvent events[] = {MakeEvent(1, 5), MakeEvent(1, 1), MakeEvent(1, 3)};
    for (const KSEvent& e : events)
        queue.RaiseEvent(&e);
    ASSERT_NE(queue.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    EXPECT_EQ(queue.Name(), u"KSEventQueue"_qs);
    ASSERT_TRUE(queue.KillAndWait(10000));
    EXPECT_EQ(Priorities(Fetch(listener)), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(listener.removed, 1);
}

TEST(KSEventQueue, RunningQueueDeliversInRoundsAndStopsWhenDestroyed) {
    std::mutex lock;
    std::condition_variable delivered;
    std::vector<KSEvent> seen;
    // Called on the queue's worker, hence the lock around the vector that the test's thread waits
    // on.
    KSEventQueueListenerCB listener(0, [&](std::vector<KSEvent>::const_iterator it) {
        std::lock_guard guard(lock);
        seen.push_back(*it);
        delivered.notify_all();
    });
    {
        // The inner scope destroys the queue, and with it the worker, while the listener and
        // everything its callback uses still exist. That is also why the vector can be read
        // without the lock afterwards.
        KSEventQueue queue;
        queue.AddListener(&listener);
        ASSERT_NE(queue.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
        const KSEvent event = MakeEvent(4, 0);
        queue.RaiseEvent(&event);
        std::unique_lock guard(lock);
        // The condition is checked before sleeping, so a delivery that came before the lock was
        // taken is not missed.
        ASSERT_TRUE(
            delivered.wait_for(guard, std::chrono::seconds(10), [&] { return !seen.empty(); }));
        guard.unlock();
    }
    // A callback sees events without fetching them: they stay with the listener.
    EXPECT_EQ(seen.front().Major(), 4u);
    EXPECT_TRUE(listener.HasEvents());
}

TEST(KSEventQueue, CallbackSeesEarlierUnfetchedEvents) {
    // The callback is run over everything the listener holds, not just the new arrivals. Nothing
    // is fetched between the rounds, so the first shows 1 and the second shows 1 and 2, which
    // gives 1, 1, 2.
    CTestQueue queue;
    std::vector<uint32_t> seen;
    KSEventQueueListenerCB listener(
        0, [&](std::vector<KSEvent>::const_iterator it) { seen.push_back(it->Major()); });
    queue.AddListener(&listener);
    for (uint32_t major : {1u, 2u}) {
        const KSEvent event = MakeEvent(major, 0);
        queue.RaiseEvent(&event);
        queue.DispatchEvents();
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 1, 2}));
    EXPECT_EQ(Fetch(listener).size(), 2u);
}

TEST(KSEventQueue, WindowListenerPostsOneMessagePerRoundAndRemovalDropsThem) {
    // The message number and its name belong together: registering the name again must return the
    // same number, not a new one.
    EXPECT_EQ(KSWindowMessage::Name(KSEventQueueListenerWnd::KSEVENT_QUEUE_MESSAGE),
              u"ksKSEventQueueListenerWndMsg"_qs);
    EXPECT_EQ(KSWindowMessage::Register(u"ksKSEventQueueListenerWndMsg"_qs),
              KSEventQueueListenerWnd::KSEVENT_QUEUE_MESSAGE);

    auto window = std::make_shared<CTestEventWindow>();
    CTestQueue queue;
    // Both listeners share a window, so a message has to carry its listener for the window to tell
    // them apart.
    KSEventQueueListenerWnd listener(0, window);
    KSEventQueueListenerWnd other(0, window);
    listener.RegisterEvent(7);
    queue.AddListener(&listener);
    queue.AddListener(&other);
    const KSEvent unwanted = MakeEvent(8, 0);
    queue.RaiseEvent(&unwanted);
    queue.DispatchEvents();

    auto messages = window->Messages();
    // One message for each listener, although the first does not want major 8. A message therefore
    // does not promise that there is something to fetch.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, KSEventQueueListenerWnd::KSEVENT_QUEUE_MESSAGE);
    EXPECT_EQ(messages[0].listener, &listener);
    EXPECT_FALSE(listener.HasEvents());

    // Removal on another thread than the window's still drops the listener's messages.
    std::thread([&] { EXPECT_TRUE(queue.RemoveListener(&listener)); }).join();
    messages = window->Messages();
    // The message of the other listener stays: removal drops messages by listener, not all those
    // of the window.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].listener, &other);
}

TEST(KSEventQueue, WindowListenerWithoutWindowKeepsEvents) {
    CTestQueue queue;
    auto window = std::make_shared<CTestEventWindow>();
    KSEventQueueListenerWnd listener(0, window);
    // Drops the test's own hold on the window before any event is raised. Delivery and removal
    // must both still work.
    window.reset();
    queue.AddListener(&listener);
    const KSEvent event = MakeEvent(1, 0);
    queue.RaiseEvent(&event);
    queue.DispatchEvents();
    EXPECT_TRUE(listener.HasEvents());
    EXPECT_TRUE(queue.RemoveListener(&listener));
}

TEST(KSEventQueue, RunningQueueNotifiesWindow) {
    auto window = std::make_shared<CTestEventWindow>();
    KSEventQueueListenerWnd listener(0, window);
    KSEventQueue queue;
    queue.AddListener(&listener);
    ASSERT_NE(queue.BeginInvoke(KSDelegate::PriorityNormal), nullptr);
    const KSEvent event = MakeEvent(1, 0);
    queue.RaiseEvent(&event);
    // The message is posted from the queue's worker, so the test has to wait for it before
    // looking.
    ASSERT_TRUE(window->WaitForMessage());
    const auto messages = window->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].listener, &listener);
    // The event is with the listener by the time the message arrives, so a window can fetch as
    // soon as it is told.
    EXPECT_EQ(Fetch(listener).size(), 1u);
    // Stopping removes the listeners, and with them any notification not yet handled.
    ASSERT_TRUE(queue.KillAndWait(10000));
    EXPECT_TRUE(window->Messages().empty());
}
