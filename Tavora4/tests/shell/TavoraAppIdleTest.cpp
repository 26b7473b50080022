/*
 * Checks when the application's idle handler asks to be called again and when it lets the open
 * documents do their idle work. The fixture replaces the clock with a member and opens one
 * database and one image document that record their calls, so tests move time by hand. The last
 * test uses a real event loop instead and counts the calls it makes.
 */
#include "ShellAppFixture.h"

#include "shell/IdleLock.h"

#include <QEventLoop>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

class IdleTest : public ShellAppFixture {
protected:
    IdleTest() {
        // The lambda reads m_now at each call, so adding to the member is enough to move the
        // application's time.
        m_app->SetClock([this] { return m_now; });
        AddTemplates();
        m_db = OpenDatabase();
        m_img = OpenImage();
    }
    // The document idle runs seen so far, as "database image".
    std::pair<qsizetype, qsizetype> IdleRuns() const {
        return {m_db->calls.count(u"DoIdle"_qs), m_img->calls.count(u"DoIdle"_qs)};
    }

    std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::time_point{} + 100h;
    FakeDatabaseDocument* m_db = nullptr;
    FakeImageDocument* m_img = nullptr;
};

TEST_F(IdleTest, TheLockCountsInPairsAndNeverGoesBelowZero) {
    m_app->LockIdle(false);
    EXPECT_FALSE(m_app->IsIdleLocked());
    {
        const CIdleLock outer;
        const CIdleLock inner;
        // Two locks minus this release leave a count of 1. The two destructors then release twice,
        // and the second finds 0 and must leave it there.
        m_app->LockIdle(false);
        EXPECT_TRUE(m_app->IsIdleLocked());
    }
    EXPECT_FALSE(m_app->IsIdleLocked());
}

TEST_F(IdleTest, TheResultAsksForMoreCallsUntilTheQuietPeriodEnds) {
    struct Case {
        int32_t count;
        bool locked;
        bool enabled;
        bool more;
    };
    // Count 0 asks for more even under a lock, while from 1 on a lock or disabled processing ends
    // the calls. Otherwise 999 still asks and 1000 does not.
    const Case cases[] = {
        {0, false, true, true},    {1, false, true, true},    {999, false, true, true},
        {1000, false, true, false}, {5000, false, true, false}, {0, true, true, true},
        {1, true, true, false},    {1, false, false, false},   {999, true, false, false},
    };
    for (const Case& c : cases) {
        m_app->EnableIdleProcessing(c.enabled);
        if (c.locked)
            m_app->LockIdle(true);
        EXPECT_EQ(m_app->OnIdle(c.count), c.more) << c.count << c.locked << c.enabled;
        if (c.locked)
            m_app->LockIdle(false);
    }
}

TEST_F(IdleTest, DocumentsIdleOnceASecondAtTheEndOfAQuietPeriod) {
    m_app->OnIdle(999);
    EXPECT_EQ(IdleRuns(), std::make_pair(qsizetype(0), qsizetype(0)));
    m_app->OnIdle(1000);
    EXPECT_EQ(IdleRuns(), std::make_pair(qsizetype(1), qsizetype(1)));
    // A second quiet period within the same second runs nothing.
    m_now += 1000ms;
    m_app->OnIdle(1000);
    EXPECT_EQ(IdleRuns().first, 1);
    // Exactly 1000 ms after the last run is still too early; 1001 ms is enough.
    m_now += 1ms;
    m_app->OnIdle(1000);
    EXPECT_EQ(IdleRuns().first, 2);
}

TEST_F(IdleTest, ALockOrDisabledIdleProcessingStopsTheDocumentsIdleWork) {
    m_app->LockIdle(true);
    m_app->OnIdle(1000);
    m_app->LockIdle(false);
    m_app->EnableIdleProcessing(false);
    m_app->OnIdle(1000);
    EXPECT_EQ(IdleRuns().first, 0);
    m_app->EnableIdleProcessing(true);
    // The clock has not moved since the two refused calls, so this run also shows that they did
    // not use up the second.
    m_app->OnIdle(1000);
    EXPECT_EQ(IdleRuns().first, 1);
}

// The application as the event loop drives it, counting its idle calls.
class CountingApp : public CTavoraApp {
public:
    bool OnIdle(int32_t count) override {
        ++calls;
        return CTavoraApp::OnIdle(count);
    }
    int calls = 0;
};

TEST(IdleLoopTest, TwoQuietSecondsCallOnIdleAtMostOneThousandAndOneTimes) {
    GuiTestApplication();
    QCoreApplication::processEvents();
    CountingApp app;
    QEventLoop loop;
    int before = -1;
    QTimer::singleShot(2000, &loop, [&] {
        // The count is taken before quit, so calls made while the loop winds down cannot change
        // it.
        before = app.calls;
        loop.quit();
    });
    loop.exec();
    // Both bounds together demand exactly 1001 calls, for counts 0 to 1000; the call with 1000
    // returns false and ends the series.
    EXPECT_GE(before, 1001);
    EXPECT_LE(before, 1001);
}

} // namespace
