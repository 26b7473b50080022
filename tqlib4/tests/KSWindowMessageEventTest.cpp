/*
 * Exercises sending and posting numbered window messages to QObjects through one custom Qt event
 * type. Answerer stands in for a window: its handler notes thread and number and stores the reply
 * that Send hands back. Send waits for that reply, also from another thread, while Post returns at
 * once and needs the event loop to deliver.
 */
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Answers every window message with its lParam plus one and notes the thread it ran on.
class Answerer : public QObject {
public:
    bool event(QEvent* e) override {
        // Other events go on to QObject, which still needs them for its own work, such as timers
        // and deferred deletion.
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        handledOn = QThread::currentThread();
        lastMessage = message->Message();
        message->SetReply(message->LParam() + 1);
        return true;
    }
    std::atomic<QThread*> handledOn = nullptr;
    uint32_t lastMessage = 0;
};

TEST(KSWindowMessageEvent, OneRegisteredTypeApartFromTheMessageNumbers) {
    const uint32_t number = KSWindowMessage::Register(u"KSWindowMessageEventTest"_qs);
    EXPECT_GE(int(KSWindowMessageEvent::EventType()), int(QEvent::User));
    // QEvent::registerEventType gives a new number on each call, so the type has to be registered
    // once and kept.
    EXPECT_EQ(KSWindowMessageEvent::EventType(), KSWindowMessageEvent::EventType());
    KSWindowMessageEvent event(number, 0, 0);
    EXPECT_EQ(event.type(), KSWindowMessageEvent::EventType());
    EXPECT_EQ(event.Reply(), 0);
}

TEST(KSWindowMessageEvent, SendOnTheTargetsThread) {
    TestApplication();
    Answerer answerer;
    EXPECT_EQ(KSWindowMessageEvent::Send(&answerer, 0xC123, 0, 41), 42);
    EXPECT_EQ(answerer.lastMessage, 0xC123u);
    EXPECT_EQ(answerer.handledOn.load(), QThread::currentThread());

    QObject plain; // does not handle window messages
    // An unanswered message leaves the reply at 0, which differs from the empty optional given
    // when there is no target.
    EXPECT_EQ(KSWindowMessageEvent::Send(&plain, 0xC123, 0, 41), 0);

    // QPointer becomes null when target dies at the end of the block, so Send below sees no object
    // instead of a dangling address.
    QPointer<QObject> gone;
    {
        auto target = std::make_unique<Answerer>();
        gone = target.get();
    }
    EXPECT_EQ(KSWindowMessageEvent::Send(gone, 0xC123, 0, 41), std::nullopt);
    EXPECT_EQ(KSWindowMessageEvent::Send(nullptr, 0xC123, 0, 41), std::nullopt);
}

TEST(KSWindowMessageEvent, SendFromAWorkerRunsOnTheTargetsThread) {
    TestApplication();
    Answerer answerer;
    std::atomic<bool> done = false;
    std::optional<intptr_t> reply;
    std::thread worker([&] {
        reply = KSWindowMessageEvent::Send(&answerer, 0xC124, 0, 7);
        done = true;
    });
    // The handler has to run on this thread. Joining first would block it while the worker still
    // waits for the reply.
    ProcessEventsUntil(done);
    worker.join();
    EXPECT_EQ(reply, 8);
    EXPECT_EQ(answerer.handledOn.load(), QThread::currentThread());
}

TEST(KSWindowMessageEvent, PostArrivesLaterFromTheEventLoop) {
    TestApplication();
    Answerer answerer;
    EXPECT_TRUE(KSWindowMessageEvent::Post(&answerer, 0xC125, 0, 1));
    // Still 0, because Post has only queued the message.
    EXPECT_EQ(answerer.lastMessage, 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(answerer.lastMessage, 0xC125u);
    EXPECT_FALSE(KSWindowMessageEvent::Post(nullptr, 0xC125, 0, 1));
    // A message posted to a window destroyed before its turn is dropped with it.
    auto doomed = std::make_unique<Answerer>();
    EXPECT_TRUE(KSWindowMessageEvent::Post(doomed.get(), 0xC126, 0, 1));
    doomed.reset();
    QCoreApplication::processEvents();
}

} // namespace
