/*
 * Runs the engine's Optimize and SelfTest with a notification target of their own and checks what
 * that target and the usual one, m_target, each receive. The fixture opens no database, so a test
 * opens one itself or checks the refusal without one. A run that gets going reports its end to its
 * own target and CBMaintenanceDone to the usual one, both with 1 for success and 0 for failure.
 * CActingTarget lets a test call the engine from inside such a report.
 */
#include "FakeVolumeProvider.h"
#include "TQFile.h"
#include "WinEngineFixture.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

// A target that also acts on what it receives, as a progress window may start other
// work of the engine while a run reports to it.
class CActingTarget : public CNotificationTarget {
public:
    bool event(QEvent* e) override {
        // The base class stores the record first, so the last entry read below is the message just
        // handled.
        const bool handled = CNotificationTarget::event(e);
        if (handled && onReceive) {
            const auto received = Received();
            onReceive(received.back().record.Code);
        }
        return handled;
    }
    // Runs inside the engine's notification. A call it makes back into the engine can notify this
    // target again before it returns, so it must pick the codes it acts on.
    std::function<void(uint32_t)> onReceive;
};

std::vector<std::pair<uint32_t, uint32_t>> CodesAndValues(const CNotificationTarget& target) {
    std::vector<std::pair<uint32_t, uint32_t>> codes;
    for (const auto& received : target.Received())
        codes.emplace_back(received.record.Code, received.record.Value1);
    return codes;
}

bool Has(const std::vector<std::pair<uint32_t, uint32_t>>& codes, uint32_t code, uint32_t value) {
    return std::find(codes.begin(), codes.end(), std::pair{code, value}) != codes.end();
}

class WinEngineMaintenanceTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        Attach(m_engine);
    }
    CTQWinEngine m_engine;
};

TEST_F(WinEngineMaintenanceTest, RunsNeedAnOpenWritableDatabase) {
    CActingTarget run;
    EXPECT_EQ(m_engine.Optimize(&run, 1), 10502u);
    uint32_t errors = 0;
    EXPECT_EQ(m_engine.SelfTest(nullptr, errors, &run, 1), 10502u);
    ASSERT_EQ(m_engine.Open(Info(true)), TQErr::Ok);
    // Opened with Info(true) the run is refused with 10501, with nothing open with 10502. Both
    // come before the first notification, so the run's target stays empty.
    EXPECT_EQ(m_engine.Optimize(&run, 1), 10501u);
    EXPECT_TRUE(run.Received().empty());
}

// The run needs twice the database's size free; short of that the file stays as it was.
TEST_F(WinEngineMaintenanceTest, OptimizeWithTooLittleRoomLeavesTheDatabaseAlone) {
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    ASSERT_EQ(m_engine.Flush(), TQErr::Ok);
    const QString path = m_engine.GetNameAndPath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    auto volumes = FakeVolumeProvider::DiskAndCard();
    // For a file of 100 KB this leaves 150 KB free: room for one copy, but below the 200 KB the
    // run asks for.
    volumes[0].space.freeBytes = uint64_t(QFileInfo(path).size()) * 3 / 2;
    const auto guard = FakeVolumeProvider::Scoped(volumes);
    CActingTarget run;
    EXPECT_EQ(m_engine.Optimize(&run, 5), 10210u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(Has(CodesAndValues(run), CTQWinEngine::CBOptimizeEnd, 0));
    EXPECT_TRUE(Has(CodesAndValues(m_target), CTQWinEngine::CBMaintenanceDone, 0));
}

// Every notification of the engine goes to the run's target while it runs, also those of
// other calls; afterwards the usual target has them again.
TEST_F(WinEngineMaintenanceTest, TheRunBorrowsTheTargetForEverything) {
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    CActingTarget run;
    uint32_t added = 0;
    run.onReceive = [&](uint32_t code) {
        // AddGroup below notifies this same target, so without this check the hook would be
        // entered again from its own call.
        if (code != CTQWinEngine::CBOptimizeStart)
            return;
        CTQGroup group;
        group.Name() = u"During"_qs;
        if (m_engine.AddGroup(group) == TQErr::Ok)
            added = group.Oid();
    };
    // Opening may already have notified the usual target, so only what follows this count is
    // compared.
    const size_t usualBefore = m_target.Received().size();
    ASSERT_EQ(m_engine.Optimize(&run, 5), TQErr::Ok);
    const auto runCodes = CodesAndValues(run);
    ASSERT_NE(added, 0u);
    EXPECT_TRUE(Has(runCodes, CTQWinEngine::CBObjectChanged, CTQWinEngine::CBGroupAdded));
    EXPECT_TRUE(Has(runCodes, CTQWinEngine::CBOptimizeEnd, 1));
    EXPECT_FALSE(Has(runCodes, CTQWinEngine::CBMaintenanceDone, 1));
    EXPECT_EQ(run.Received().back().record.WindowId, 5u);
    const auto usual = CodesAndValues(m_target);
    // The whole tail must be this one message, which also shows that the group added during the
    // run was not reported here.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{usual.begin() + long(usualBefore), usual.end()}),
              (std::vector<std::pair<uint32_t, uint32_t>>{{CTQWinEngine::CBMaintenanceDone, 1}}));
}

// A core run that throws still ends with both notifications and the usual target back.
TEST_F(WinEngineMaintenanceTest, AFailingRunStillRestoresTheTarget) {
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    CActingTarget run;
    // Never opened, so the run fails on its report after it has begun.
    CTQFile closedReport;
    uint32_t errors = 0;
    EXPECT_NE(m_engine.SelfTest(&closedReport, errors, &run, 2), TQErr::Ok);
    EXPECT_TRUE(Has(CodesAndValues(run), CTQWinEngine::CBSelfTestEnd, 0));
    EXPECT_TRUE(Has(CodesAndValues(m_target), CTQWinEngine::CBMaintenanceDone, 0));
    const size_t runBefore = run.Received().size();
    CTQGroup group;
    group.Name() = u"After"_qs;
    ASSERT_EQ(m_engine.AddGroup(group), TQErr::Ok);
    EXPECT_EQ(run.Received().size(), runBefore);
    EXPECT_EQ(m_target.Received().back().record.Value1, CTQWinEngine::CBGroupAdded);
}

} // namespace
