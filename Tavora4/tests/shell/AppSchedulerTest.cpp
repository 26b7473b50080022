/*
 * Drives a scheduler with made-up times and checks which events it reports as due, so nothing here
 * waits for a real clock. A test arms events through SetEvent and then calls Check with growing
 * seconds; Check passes them to CollectDueEvents and reduces the answer to ids, in the order
 * reported. Tickers are exercised through the steady seconds, moments through the local time
 * handed over beside them.
 */
#include "shell/AppScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

SScheduleEvent Ticker(int32_t id, int32_t seconds) {
    SScheduleEvent event;
    event.ScheduleID = id;
    event.Seconds = seconds;
    return event;
}

SScheduleEvent Moment(int32_t id, const COleDateTime& time) {
    SScheduleEvent event;
    event.ScheduleID = id;
    event.Kind = SScheduleEvent::DateTime;
    event.Time = time;
    return event;
}

// The ids fired by one check at the given second of the steady clock.
std::vector<int32_t> Check(CAppScheduler& scheduler, int64_t second,
                           const COleDateTime& localNow = COleDateTime(2026, 12, 18, 9, 0, 0)) {
    // The extra 17 ms keep the steady time off whole seconds: second 100 becomes 100017 ms. Two
    // checks still lie an exact multiple of 1000 ms apart.
    std::vector<SScheduleEvent> due;
    scheduler.CollectDueEvents(due, std::chrono::milliseconds(second * 1000 + 17), localNow);
    std::vector<int32_t> ids;
    for (const SScheduleEvent& event : due)
        ids.push_back(event.ScheduleID);
    return ids;
}

using Ids = std::vector<int32_t>;

} // namespace

TEST(AppScheduler, TickerFiresAtFirstCheckThenEveryInterval) {
    CAppScheduler scheduler;
    scheduler.SetEvent(Ticker(1, 5));
    std::vector<int64_t> fired;
    for (int64_t second = 100; second < 112; ++second)
        if (!Check(scheduler, second).empty())
            fired.push_back(second);
    EXPECT_EQ(fired, (std::vector<int64_t>{100, 105, 110}));
}

TEST(AppScheduler, SettingAgainReplacesInPlaceAndRearms) {
    CAppScheduler scheduler;
    scheduler.SetEvent(Ticker(1, 5));
    scheduler.SetEvent(Ticker(2, 5));
    EXPECT_EQ(Check(scheduler, 10), (Ids{1, 2}));
    // Replacing id 1 keeps its place at the front but forgets its last firing, so it is due at 11,
    // one second after it fired. At 15 only id 2 has waited its 5 seconds.
    scheduler.SetEvent(Ticker(1, 60));
    EXPECT_EQ(Check(scheduler, 11), (Ids{1}));
    EXPECT_EQ(scheduler.Events().front().Seconds, 60);
    EXPECT_EQ(Check(scheduler, 15), (Ids{2}));
}

TEST(AppScheduler, DeletingInTheMiddleKeepsTheOrder) {
    CAppScheduler scheduler;
    for (int32_t id : {4, 7, 2, 9})
        scheduler.SetEvent(Ticker(id, 1));
    EXPECT_TRUE(scheduler.DeleteEvent(7));
    EXPECT_FALSE(scheduler.DeleteEvent(7));
    EXPECT_EQ(Check(scheduler, 1), (Ids{4, 2, 9}));
}

TEST(AppScheduler, UnknownKindNeverFires) {
    CAppScheduler scheduler;
    SScheduleEvent odd = Ticker(3, 1);
    odd.Kind = 5;
    scheduler.SetEvent(odd);
    EXPECT_TRUE(Check(scheduler, 1).empty());
    EXPECT_TRUE(Check(scheduler, 100).empty());
}

TEST(AppScheduler, MomentFiresOnceWhenReachedAndBothValuesValid) {
    const COleDateTime now(2026, 12, 18, 9, 0, 0);
    // The copy differs from now only in its status, so a refusal comes from the status and not
    // from the time.
    COleDateTime invalid = now;
    invalid.SetStatus(COleDateTime::invalid);
    struct Case {
        const char* name;
        COleDateTime moment;
        COleDateTime clock;
        Ids first;
    };
    const Case cases[] = {
        {"at the current second", now, now, {8}},
        {"in the past", COleDateTime(2026, 12, 18, 8, 59, 59), now, {8}},
        {"one second ahead", COleDateTime(2026, 12, 18, 9, 0, 1), now, {}},
        {"invalid moment", invalid, now, {}},
        {"invalid clock", now, invalid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppScheduler scheduler;
        scheduler.SetEvent(Moment(8, c.moment));
        EXPECT_EQ(Check(scheduler, 1, c.clock), c.first);
        // This check is empty for every case: a moment that fired is spent, and the others are
        // still not due. The event itself stays in the list.
        EXPECT_TRUE(Check(scheduler, 2, c.clock).empty());
        EXPECT_EQ(scheduler.Events().size(), 1u);
    }
}

TEST(AppScheduler, SettingAMomentAgainRearmsIt) {
    const COleDateTime now(2026, 12, 18, 9, 0, 0);
    CAppScheduler scheduler;
    scheduler.SetEvent(Moment(8, now));
    EXPECT_EQ(Check(scheduler, 1, now), (Ids{8}));
    scheduler.SetEvent(Moment(8, now));
    EXPECT_EQ(Check(scheduler, 2, now), (Ids{8}));
}
