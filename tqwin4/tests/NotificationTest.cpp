/*
 * Drives the engine's notifications from end to end: a message goes in through Notify, NotifyFunc
 * or one of the two static callbacks, and the record that arrives at a CNotificationTarget is
 * compared field by field. The target's reply travels back as the return value, where 0 stays 0
 * and other replies become 1. A message that is not sent also gives 1, so several tests set the
 * reply to 0 to tell the two apart. The fixture joins one engine to one target under window id 77.
 */
#include "NotificationTarget.h"
#include "QStringPrinter.h"
#include "KSWindowMessage.h"
#include "TestApplication.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using Engine = CTQWinEngine;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        engine.SetNotifyCallbackWindow(&target, 77);
    }
    // The engine is declared before the target, so the target is destroyed first and the engine
    // outlives the window it was given.
    Engine engine;
    CNotificationTarget target;
};

TEST_F(NotificationTest, RecordCarriesItsFieldsAndValueOneTwice) {
    uint32_t data = 4711;
    EXPECT_EQ(engine.Notify(Engine::CBObjectChanged, Engine::CBFileRenamed, 12, u"old.jpg",
                            &data),
              1);
    const auto received = target.Received();
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0].record;
    // The two enum arguments arrive as plain numbers, the message as Code 13 and its first value
    // as 24, which ProgressValue repeats.
    EXPECT_EQ(r.Code, 13u);
    EXPECT_EQ(r.Value1, 24u);
    EXPECT_EQ(r.WindowId, 77u);
    EXPECT_EQ(r.ProgressValue, r.Value1);
    EXPECT_EQ(r.Value2, 12u);
    EXPECT_EQ(r.Text, u"old.jpg"_qs);
    // The target reads through the data pointer while it handles the event, so this is the value
    // at the time of delivery.
    EXPECT_EQ(received[0].pointedAt, 4711u);

    QPointer<QObject> window;
    uint32_t id = 0;
    engine.GetNotifyCallbackWindow(window, id);
    EXPECT_EQ(window.data(), &target);
    EXPECT_EQ(id, 77u);
}

TEST_F(NotificationTest, SwitchedOffNoTargetOrDestroyedTargetSendNothingAndGoOn) {
    EXPECT_TRUE(engine.NotificationsEnabled());
    // The return value is the state before the call: true here, and false when notifications are
    // switched on again below.
    EXPECT_TRUE(engine.EnableNotifications(false));
    // With reply 0 a message that did get through would make Notify return 0, so the 1 expected
    // below shows that nothing was asked.
    target.reply = 0;
    EXPECT_EQ(engine.Notify(Engine::CBOpenEnd, 0, 1), 1);
    EXPECT_EQ(engine.Notify(Engine::CBScanStart), 1);
    EXPECT_TRUE(target.Received().empty());
    EXPECT_FALSE(engine.EnableNotifications(true));

    engine.SetNotifyCallbackWindow(nullptr, 0);
    EXPECT_EQ(engine.Notify(Engine::CBOpenEnd, 0, 1), 1);

    // The target is destroyed while the engine still has it set. Notify has to notice this and
    // answer 1, not deliver to a dead object.
    auto gone = std::make_unique<CNotificationTarget>();
    gone->reply = 0;
    engine.SetNotifyCallbackWindow(gone.get(), 1);
    gone.reset();
    EXPECT_EQ(engine.Notify(Engine::CBOpenEnd, 0, 1), 1);
    EXPECT_TRUE(target.Received().empty());
}

TEST_F(NotificationTest, ZeroReplyReachesTheSender) {
    target.reply = 0;
    EXPECT_EQ(engine.Notify(Engine::CBSelectionProgress, 50), 0);
    // A reply other than 0 is reduced to 1, so the sender sees 1 and not 5.
    target.reply = 5;
    EXPECT_EQ(engine.Notify(Engine::CBSelectionProgress, 60), 1);
    // The scan's progress window is a target of the same kind, given with each send.
    CNotificationTarget progress;
    progress.reply = 0;
    EXPECT_EQ(engine.NotifyFunc(&progress, 3, Engine::CBScanFile, 1, 9, u"/a/b.jpg"), 0);
    ASSERT_EQ(progress.Received().size(), 1u);
    EXPECT_EQ(progress.Received()[0].record.WindowId, 3u);
}

// Notify on the worker waits for the reply, and the target handles the event on the thread it
// lives on. That is the test's thread, so it must process events until done is set; joining
// straight away would leave both threads waiting for each other.
TEST_F(NotificationTest, WorkerSenderIsAnsweredOnTheTargetsThread) {
    target.reply = 0;
    std::atomic<bool> done = false;
    int result = -1;
    std::thread worker([&] {
        result = engine.Notify(Engine::CBSelectionProgress, 30);
        done = true;
    });
    ProcessEventsUntil(done);
    worker.join();
    // The plain int can be read here because join comes after the worker's write.
    EXPECT_EQ(result, 0);
    const auto received = target.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].thread, QThread::currentThread());
    EXPECT_EQ(received[0].record.Value1, 30u);
}

TEST_F(NotificationTest, CoreEngineProgressIsRelayed) {
    const QString text = u"step"_qs;
    // The rows run in order on one engine, and the order matters: CBFinished gives 83 after the
    // optimize start but 87 after the self-test start, so the engine remembers which job is
    // running.
    const struct {
        CTQEngine::ECBMessage type;
        uint32_t code; // 0: nothing sent
    } cases[] = {
        {CTQEngine::CBOptimizeStart, 81}, {CTQEngine::CBProgress, 82},
        {CTQEngine::CBWorkDone, 84},      {CTQEngine::CBFinished, 83},
        {CTQEngine::CBSelfTestStart, 85}, {CTQEngine::CBFinished, 87},
        {CTQEngine::CBLoadFiles, 89},     {CTQEngine::CBLoadFolders, 90},
        {CTQEngine::CBLoadGroups, 91},    {CTQEngine::CBLoadProgress, 92},
        {CTQEngine::CBLoadPhaseEnd, 93},  {CTQEngine::ECBMessage(5), 0},
        {CTQEngine::ECBMessage(4999), 0}, {CTQEngine::ECBMessage(5005), 0},
    };
    // The callback is static and finds its engine through this value, the engine's address as an
    // integer.
    const auto data = reinterpret_cast<uintptr_t>(&engine);
    for (const auto& c : cases) {
        // The target keeps all earlier records, so each row is judged by how much the count grows.
        const auto before = target.Received().size();
        Engine::TQEngineCallback_(c.type, data, 40, 2, &text);
        const auto received = target.Received();
        if (c.code == 0) {
            EXPECT_EQ(received.size(), before) << c.type;
            continue;
        }
        ASSERT_EQ(received.size(), before + 1) << c.type;
        const auto& r = received.back().record;
        EXPECT_EQ(r.Code, c.code) << c.type;
        EXPECT_EQ(r.Value1, 40u);
        EXPECT_EQ(r.Value2, 2u);
        EXPECT_EQ(r.Text, text);
        EXPECT_EQ(r.Data, nullptr);
    }
    // A null text pointer must arrive as an empty text.
    Engine::TQEngineCallback_(CTQEngine::CBProgress, data, 1, 0, nullptr);
    EXPECT_EQ(target.Received().back().record.Text, QString());
}

TEST_F(NotificationTest, PropertyDatabaseChangesAreRelayed) {
    // The property database callback gets a 32-bit number in place of an address, so the engine is
    // looked up by it.
    const uint32_t self = engine.PropDBCallbackData();
    for (int message = 2; message <= 7; ++message) {
        EXPECT_TRUE(Engine::PropDBCallback(CTQPropDB::EPropDBMessage(message), 1000, 55, self));
        const auto r = target.Received().back();
        EXPECT_EQ(r.record.Code, 72u);
        // Value1 is the message shifted by 73, so messages 2 to 7 arrive as 75 to 80. The record
        // id goes into Value2, and the third argument, 55, is reached through the data pointer.
        EXPECT_EQ(r.record.Value1, 73u + message);
        EXPECT_EQ(r.record.Value2, 1000u);
        ASSERT_NE(r.record.Data, nullptr);
        EXPECT_EQ(r.pointedAt, 55u);
    }
    const auto sent = target.Received().size();
    target.reply = 0;
    // Numbers on both sides of the range 2 to 7 are not sent. They return true although the target
    // would now answer 0, while the record-added message after them brings that 0 back as false.
    for (int message : {0, 1, 8, -1})
        EXPECT_TRUE(Engine::PropDBCallback(CTQPropDB::EPropDBMessage(message), 1, 2, self));
    EXPECT_EQ(target.Received().size(), sent);
    EXPECT_FALSE(Engine::PropDBCallback(CTQPropDB::PDBN_RECORD_ADDED, 1000, 1, self));
    // An engine that is gone is not looked for.
    EXPECT_TRUE(Engine::PropDBCallback(CTQPropDB::PDBN_RECORD_ADDED, 1000, 1, 0));
}

TEST(NotificationMessage, IsTheRegisteredName) {
    EXPECT_EQ(KSWindowMessage::Name(CTQWinEngine::TQWinEngineNotifyMessage),
              u"TQWinEngine_1_NotifyMessage"_qs);
    // Registered window messages on Windows have numbers from 0xC000 up, clear of the fixed system
    // and application ranges.
    EXPECT_GE(CTQWinEngine::TQWinEngineNotifyMessage, 0xC000u);
}

} // namespace
