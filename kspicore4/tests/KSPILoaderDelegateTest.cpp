/*
 * Runs loads on the worker threads of KSPILoaderDelegate and checks the events they post to a
 * LoaderRecorder. In a trace, S is a start, P progress, A an abort and F the end, followed by 0
 * for failure, 1 for success or 2 for cancelled. The last argument of EnqueueFile is the user data
 * by which WaitForFinished picks out a load. Loads of .blk files can be held at the test plug-in's
 * gate, which makes cancelling and the semaphore's limit testable without relying on timing.
 */
#include "ImgFixtures.h"
#include "KSPILoaderSemaphore.h"
#include "KSPILoaderTestSupport.h"
#include "KSPIP.h"

#include <memory>
#include <thread>

namespace {

class KSPILoaderDelegateTest : public KSPILoaderTestBase {
protected:
    // The member initialiser has created the loader by now; its worker has to be started before
    // files are queued.
    KSPILoaderDelegateTest() { m_loader->BeginInvoke(KSDelegate::PriorityNormal); }

    // Waits until that many loaders wait for a semaphore unit.
    static void WaitForUnitWaiters(int count) {
        while (KSPILoaderSemaphore::Instance().Waiting() < count)
            std::this_thread::yield();
    }

    // Declared before the loader so that it is destroyed after it: the worker may post to the
    // recorder until the loader is gone.
    LoaderRecorder m_recorder;
    std::unique_ptr<KSPILoaderDelegate> m_loader =
        std::make_unique<KSPILoaderDelegate>(nullptr, &m_recorder);
};

TEST_F(KSPILoaderDelegateTest, AnIdleLoadStartsReportsProgressAndFinishes) {
    const QString jpeg = Write(u"photo.jpg", fixtures::MakeJpeg(fixtures::Pattern(64, 48)));
    m_loader->LoadInfo().Thumbnail = false;
    m_loader->EnqueueFile(jpeg, 0, 7);
    ASSERT_EQ(m_recorder.WaitForFinished(7), 1);
    const std::string trace = m_recorder.Trace();
    EXPECT_EQ(trace.front(), 'S');
    EXPECT_EQ(trace.substr(trace.size() - 2), "F1");
    // Everything between the leading S and the closing F1 must be P; how many there are is left
    // open.
    EXPECT_EQ(trace.find_first_not_of('P', 1), trace.size() - 2) << trace;
    EXPECT_EQ(m_loader->FileName(), jpeg);
    EXPECT_TRUE(m_loader->HasFile());
    EXPECT_FALSE(m_loader->IsProcessing());

    KSPIP copy, taken;
    // Passing false leaves the picture with the loader, so it can be fetched repeatedly. Passing
    // true hands it over, after which GetFile fails and HasFile is false.
    EXPECT_TRUE(m_loader->GetFile(&copy, false));
    EXPECT_TRUE(m_loader->GetFile(&copy, false));
    EXPECT_TRUE(m_loader->GetFile(&taken, true));
    EXPECT_EQ(taken.Width(), 64);
    EXPECT_EQ(taken.Height(), 48);
    EXPECT_FALSE(m_loader->GetFile(&taken, true));
    EXPECT_FALSE(m_loader->HasFile());
    EXPECT_TRUE(LogText().contains(u"Loaded with 64/48"));
}

TEST_F(KSPILoaderDelegateTest, AnOwnerThatIsBehindFindsOneProgressEventWaiting) {
    const QString jpeg = Write(u"photo.jpg", fixtures::MakeJpeg(fixtures::Pattern(64, 480)));
    m_loader->LoadInfo().Thumbnail = false;
    for (uintptr_t load = 1; load <= 2; ++load) {
        m_loader->EnqueueFile(jpeg, 0, load);
        // Yielding does not run this thread's event loop, so all events of the load pile up until
        // WaitForFinished. Progress must then appear as a single P.
        while (m_loader->IsProcessing())
            std::this_thread::yield();
        EXPECT_EQ(m_recorder.WaitForFinished(load), 1);
    }
    EXPECT_EQ(m_recorder.Trace(), "SPF1SPF1");
}

TEST_F(KSPILoaderDelegateTest, ANewFileCancelsTheRunningLoadWhichReportsItsOwnUserData) {
    TestPlugInControl control;
    control.SetHold(true);
    const QString held = Write(u"held.blk", "4x4");
    const QString next = Write(u"next.tst", "3x2");
    m_loader->EnqueueFile(held, 0, 1);
    // The load has to be inside the plug-in before the next file arrives; otherwise it could be
    // cancelled before its start and the trace would lack the S.
    control.WaitForWaiting(1);
    KSPIP target;
    EXPECT_FALSE(m_loader->GetFile(&target, true));
    EXPECT_TRUE(m_loader->IsProcessing());

    m_loader->EnqueueFile(next, 2, 2);
    // The gate is still closed here, so the first load ends because the cancel reached it. Its
    // event carries user data 1, not that of the file that replaced it.
    EXPECT_EQ(m_recorder.WaitForFinished(1), 2);
    EXPECT_EQ(m_recorder.WaitForFinished(2), 1);
    EXPECT_EQ(m_recorder.Trace(), "SAF2SPF1");
    EXPECT_EQ(m_loader->Page(), 2);
    EXPECT_EQ(m_loader->LoadInfo().Page, 2);
    ASSERT_TRUE(m_loader->GetFile(&target, true));
    EXPECT_EQ(target.Width(), 3);
    EXPECT_TRUE(LogText().contains(u"    Load aborted"));
}

TEST_F(KSPILoaderDelegateTest, FilesWithoutPlugInOrThatFailFinishWithZero) {
    m_loader->EnqueueFile(Write(u"picture.png", "x"), 0, 1);
    EXPECT_EQ(m_recorder.WaitForFinished(1), 0);
    EXPECT_TRUE(LogText().contains(u"  No plug-in found to handle this format"));
    m_loader->EnqueueFile(Write(u"broken.tst", "fail"), 0, 2);
    EXPECT_EQ(m_recorder.WaitForFinished(2), 0);
    EXPECT_TRUE(LogText().contains(u"Failed with 7 / 'not a test file'"));
    // Without a plug-in the load ends before any progress; the broken file gets as far as its
    // plug-in and reports progress before failing.
    EXPECT_EQ(m_recorder.Trace(), "SF0SPF0");
    KSPIP target;
    EXPECT_FALSE(m_loader->GetFile(&target, true));
}

// Every unit is taken by loads held at the test plug-in's gate.
class KSPILoaderSemaphoreTest : public KSPILoaderDelegateTest {
protected:
    // Starts one held load for each semaphore unit except the spare ones. User data from 100
    // upwards identifies them in a recorder of their own, and the final wait makes sure the units
    // really are taken before the test goes on.
    void HoldEveryUnit(int spare = 0) {
        m_control.SetHold(true);
        const QString held = Write(u"held.blk", "4x4");
        const int units = KSPILoaderSemaphore::Instance().Units() - spare;
        for (int i = 0; i < units; ++i) {
            m_holders.push_back(std::make_unique<KSPILoaderDelegate>(nullptr, &m_holderRecorder));
            m_holders.back()->BeginInvoke(KSDelegate::PriorityNormal);
            m_holders.back()->EnqueueFile(held, 0, 100 + i);
        }
        m_control.WaitForWaiting(units);
    }
    void ReleaseUnits() {
        m_control.SetHold(false);
        for (size_t i = 0; i < m_holders.size(); ++i)
            EXPECT_EQ(m_holderRecorder.WaitForFinished(100 + i), 1);
    }
    TestPlugInControl m_control;
    LoaderRecorder m_holderRecorder;
    // Declared last and so destroyed first, while the recorder and the plug-in library its loaders
    // use still exist.
    std::vector<std::unique_ptr<KSPILoaderDelegate>> m_holders;
};

TEST_F(KSPILoaderSemaphoreTest, SurplusLoadersWaitBeforeStartingAndCancelReachesThem) {
    HoldEveryUnit();
    const QString file = Write(u"surplus.tst", "2x2");
    m_loader->EnqueueFile(file, 0, 1);
    WaitForUnitWaiters(1);
    // Cancel returns while every unit is still held, and nothing was started.
    m_loader->Cancel();
    EXPECT_EQ(m_recorder.WaitForFinished(1), 2);
    // No S, because a loader waits for its unit before it reports a start.
    EXPECT_EQ(m_recorder.Trace(), "F2");

    // A loader destroyed while it waits for a unit ends its worker.
    auto waiting = std::make_unique<KSPILoaderDelegate>(nullptr, &m_recorder);
    waiting->BeginInvoke(KSDelegate::PriorityNormal);
    waiting->EnqueueFile(file, 0, 2);
    WaitForUnitWaiters(1);
    waiting.reset();
    // Destroying the loader must also take its worker out of the semaphore's queue.
    EXPECT_EQ(KSPILoaderSemaphore::Instance().Waiting(), 0);

    // A cancelled loader can be used again: it queues for a unit and runs as soon as the holders
    // let go.
    m_loader->EnqueueFile(file, 0, 3);
    WaitForUnitWaiters(1);
    ReleaseUnits();
    EXPECT_EQ(m_recorder.WaitForFinished(3), 1);
    // The recorder still has entries from the earlier loads, so only the last four characters are
    // compared.
    EXPECT_EQ(m_recorder.Trace().substr(m_recorder.Trace().size() - 4), "SPF1");
}

TEST_F(KSPILoaderSemaphoreTest, AThrowingPlugInEndsTheWorkerAndGivesItsUnitBack) {
    HoldEveryUnit(1);
    m_loader->EnqueueFile(Write(u"bad.tst", "throw"), 0, 1);
    // The exception ends the worker itself, so the test waits for the thread's result and not for
    // a finish event.
    ASSERT_TRUE(m_loader->AsyncResult().Wait(KSManualResetEvent::Infinite));
    EXPECT_TRUE(LogText().contains(u"test plug-in thrown"));
    EXPECT_EQ(m_loader->State(), KSPILoaderDelegate::Idle);
    EXPECT_TRUE(m_loader->WaitForCompletion(0));

    // The one unit left is free again: another loader gets it while the rest are held.
    KSPILoaderDelegate other(nullptr, &m_recorder);
    other.BeginInvoke(KSDelegate::PriorityNormal);
    other.EnqueueFile(Write(u"good.tst", "2x2"), 0, 2);
    // Would wait forever if the thrown load had kept its unit, since the gate still holds all the
    // others.
    EXPECT_EQ(m_recorder.WaitForFinished(2), 1);
    ReleaseUnits();
}

TEST_F(KSPILoaderDelegateTest, BackToBackRequestsAlwaysEndWithTheLastOne) {
    const QString first = Write(u"first.tst", "2x2");
    const QString second = Write(u"second.tst", "3x3");
    KSPIP target;
    // The first load of a pair may finish or be cancelled, depending on timing, so only the second
    // is checked. Pair 3 uses user data 6 and 7, and a width of 3 proves that the result is from
    // the second file.
    for (uintptr_t pair = 0; pair < 10000; ++pair) {
        m_loader->EnqueueFile(first, 0, 2 * pair);
        m_loader->EnqueueFile(second, 0, 2 * pair + 1);
        ASSERT_EQ(m_recorder.WaitForFinished(2 * pair + 1), 1) << pair;
        ASSERT_TRUE(m_loader->GetFile(&target, false));
        ASSERT_EQ(target.Width(), 3) << pair;
    }
}

TEST_F(KSPILoaderDelegateTest, RemovedAndDroppedResultsAreFreed) {
    m_loader->EnqueueFile(Write(u"a.tst", "2x2"), 0, 1);
    m_loader->WaitForCompletion(KSManualResetEvent::Infinite);
    while (m_loader->IsProcessing())
        std::this_thread::yield();
    m_loader.reset(); // joins the worker: every event is posted now
    QCoreApplication::removePostedEvents(&m_recorder, KSPILoaderEvent::EventType());
    // This thread never ran its event loop, so nothing was delivered and the events were removed
    // while still pending.
    EXPECT_TRUE(m_recorder.entries.empty());

    // The inner block destroys the loader first, because its worker posts to this object until it
    // has been joined.
    auto notifier = std::make_unique<LoaderRecorder>();
    {
        KSPILoaderDelegate loader(nullptr, notifier.get());
        loader.BeginInvoke(KSDelegate::PriorityNormal);
        loader.EnqueueFile(Write(u"b.tst", "2x2"), 0, 2);
        while (loader.IsProcessing())
            std::this_thread::yield();
    }
    notifier.reset(); // its pending events go with it
}

} // namespace
