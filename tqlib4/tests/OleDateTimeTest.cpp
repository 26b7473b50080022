/*
 * Tests COleDateTime, which keeps a date as a double counting days from 30 December 1899, against
 * calendar fields, TQSystemTime and Unix time. Before day zero the whole part names the day and
 * the fraction still counts forward, so the raw doubles are not in time order and LinearDays
 * supplies values that are. Many tests convert there and back. Those that involve Unix time set
 * the process time zone through ScopedTimeZone before converting, since the result is local time.
 */
#include "OleDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pins the process time zone for one test and puts the previous one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because the setenv below may invalidate the pointer that
            // getenv returned.
            m_old = old;
        }
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ value at once.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            // An empty TZ would mean UTC, so a variable that was not set before has to be removed
            // again.
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another test.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set at all, which is different from holding an empty string.
    std::optional<std::string> m_old;
};

// Central European time with the European summer-time rules (as Europe/Berlin in 2021),
// written as a rule so that no time-zone database is needed.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The rule above, and the time-zone database's Europe/Berlin where it is installed.
std::vector<const char*> BerlinZones() {
    std::vector<const char*> zones{kBerlin};
    if (std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) {
        zones.push_back("Europe/Berlin");
    }
    return zones;
}

// The tm structure counts years from 1900 and months from 0. timegm ignores TZ, so expected values
// do not depend on the zone being tested.
int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

void ExpectFields(const COleDateTime& d, int y, int mo, int day, int h, int mi, int s) {
    EXPECT_EQ(d.GetYear(), y);
    EXPECT_EQ(d.GetMonth(), mo);
    EXPECT_EQ(d.GetDay(), day);
    EXPECT_EQ(d.GetHour(), h);
    EXPECT_EQ(d.GetMinute(), mi);
    EXPECT_EQ(d.GetSecond(), s);
}

// Every second of the local day starting at `start`, through broken-down fields and back.
void ExpectFieldRoundTripForDay(int year, int month, int day) {
    // A failing ASSERT leaves just this helper; the calling test goes on with its next statement.
    const COleDateTime start(year, month, day, 0, 0, 0);
    ASSERT_EQ(start.GetStatus(), COleDateTime::valid);
    for (int s = 0; s < 86400; ++s) {
        // Second 3661, for example, becomes 1 hour, 61 % 60 = 1 minute and 1 second, and the
        // fields read back must add up to 3661 again.
        const COleDateTime d(year, month, day, s / 3600, s / 60 % 60, s % 60);
        TQSystemTime st;
        ASSERT_TRUE(d.GetAsSystemTime(st));
        ASSERT_EQ(st.wYear, year);
        ASSERT_EQ(st.wMonth, month);
        ASSERT_EQ(st.wDay, day);
        ASSERT_EQ(st.wHour * 3600 + st.wMinute * 60 + st.wSecond, s) << d.m_dt;
    }
}

} // namespace

TEST(COleDateTime, FieldsGiveTheOleDate) {
    struct Case {
        int y, mo, d, h, mi, s;
        double ole;
    };
    // 29 December 06:00 is day -1 plus a quarter, written -1.25. Likewise 1 January 1800 at 18:00
    // is day -36522 with fraction .75. The years 100 and 9999 are the ends of the range.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},       {1899, 12, 29, 6, 0, 0, -1.25},
        {1899, 12, 29, 0, 0, 0, -1.0},      {1899, 12, 31, 12, 0, 0, 1.5},
        {1900, 1, 1, 0, 0, 0, 2.0},         {1970, 1, 1, 0, 0, 0, 25569.0},
        {2000, 1, 1, 0, 0, 0, 36526.0},     {100, 1, 1, 0, 0, 0, -657434.0},
        {9999, 12, 31, 0, 0, 0, 2958465.0}, {1800, 1, 1, 18, 0, 0, -36522.75},
    };
    for (const Case& c : cases) {
        const COleDateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(d.m_dt, c.ole) << c.y << "-" << c.mo << "-" << c.d;
        // The opposite direction starts from the table's own double, so an error in one conversion
        // cannot cancel one in the other.
        ExpectFields(COleDateTime(c.ole), c.y, c.mo, c.d, c.h, c.mi, c.s);
    }
}

TEST(COleDateTime, OutOfRangeFieldsAreInvalid) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each entry breaks one limit. 1900 was no leap year, unlike 2000 below, and second 60 is
    // refused, so leap seconds cannot be expressed.
    const Case bad[] = {{99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2021, 0, 1, 0, 0, 0},
                        {2021, 13, 1, 0, 0, 0}, {2021, 4, 31, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
                        {2021, 1, 0, 0, 0, 0},  {2021, 1, 1, 24, 0, 0}, {2021, 1, 1, 0, 60, 0},
                        {2021, 1, 1, 0, 0, 60}, {2021, 1, 1, -1, 0, 0}};
    for (const Case& c : bad) {
        const COleDateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(d.GetYear(), -1);
    }
    EXPECT_EQ(COleDateTime(2000, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);

    COleDateTime d(12.5);
    // SetDateTime returns 1 on failure and 0 on success. A failed call marks the object invalid
    // but keeps the old number, and the next good call makes it valid again.
    EXPECT_EQ(d.SetDateTime(2021, 2, 30, 0, 0, 0), 1);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(d.m_dt, 12.5);
    EXPECT_EQ(d.SetDateTime(2021, 2, 28, 0, 0, 0), 0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
}

TEST(COleDateTime, StatusAndRangeGuardTheGetters) {
    COleDateTime d(100.0);
    EXPECT_EQ(COleDateTime().m_dt, 0.0);
    EXPECT_EQ(COleDateTime().GetStatus(), COleDateTime::valid);
    d.SetStatus(COleDateTime::null);
    EXPECT_EQ(d.GetStatus(), COleDateTime::null);
    EXPECT_EQ(d.GetDay(), -1);
    TQSystemTime st;
    EXPECT_FALSE(d.GetAsSystemTime(st));
    // Assigning a number also resets the status. Day 92 is 1 April 1900, so day 100 is the 9th.
    d = 100.0;
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d.GetDay(), 9);

    // -657435 lies one day before the first valid date and 2958466 one day after the last.
    // Not-a-number and infinity must be refused as well.
    for (double v : {3.0e6, -657435.0, 2958466.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(COleDateTime(v).GetYear(), -1) << v;
        int64_t t = 0;
        EXPECT_FALSE(COleDateTime(v).GetAsTimeT(t)) << v;
    }
    // The last second of the range rounds into year 10000.
    EXPECT_EQ(COleDateTime(2958465.0 + 86399.6 / 86400).GetYear(), -1);
}

TEST(COleDateTime, NegativeDatesCountTheFractionForward) {
    // The day is -1 and the quarter is added to it, giving 06:00 on the 29th. Plain subtraction
    // from day zero would give 18:00 on the 28th.
    ExpectFields(COleDateTime(-1.25), 1899, 12, 29, 6, 0, 0);
    ExpectFields(COleDateTime(-1.75), 1899, 12, 29, 18, 0, 0);
    ExpectFields(COleDateTime(-0.25), 1899, 12, 30, 6, 0, 0);
    ExpectFields(COleDateTime(-2.5), 1899, 12, 28, 12, 0, 0);

    // The whole part -1 plus the fraction 0.25 gives -0.75, a true distance from day zero.
    EXPECT_DOUBLE_EQ(COleDateTime::LinearDays(-1.25), -0.75);
    EXPECT_DOUBLE_EQ(COleDateTime::LinearDays(-1.0), -1.0);
    EXPECT_DOUBLE_EQ(COleDateTime::LinearDays(2.25), 2.25);
    // -0.25 could not stand in this list: it names the same moment as 0.25, so the way back cannot
    // recover the sign.
    for (double v : {-1.25, -1.0, -2.75, -36522.75, 0.0, 1.5}) {
        EXPECT_DOUBLE_EQ(COleDateTime::FromLinearDays(COleDateTime::LinearDays(v)), v);
    }

    // On the time line 29 Dec 00:00 < 06:00 < 18:00 < 30 Dec 06:00.
    const COleDateTime line[] = {-1.0, -1.25, -1.75, 0.25};
    // Compared as raw doubles, -1.75 would come before -1.25 and -1.0. The linear values are -1,
    // -0.75, -0.25 and 0.25, which do rise.
    for (size_t i = 0; i + 1 < std::size(line); ++i) {
        EXPECT_LT(line[i], line[i + 1]);
        EXPECT_GT(line[i + 1], line[i]);
        EXPECT_FALSE(line[i + 1] <= line[i]);
        EXPECT_NE(line[i], line[i + 1]);
    }
    EXPECT_EQ(COleDateTime(-1.25), COleDateTime(-1.25));
    COleDateTime invalid(-1.25);
    invalid.SetStatus(COleDateTime::invalid);
    // The number is the same on both sides, so the status must take part in equality.
    EXPECT_NE(invalid, COleDateTime(-1.25));
}

TEST(COleDateTime, RoundsToTheNearestSecond) {
    // A half second is no exact binary fraction of a day, so the cases sit just off it.
    const double sec = 1.0 / 86400;
    ExpectFields(COleDateTime(10 + 5.499 * sec), 1900, 1, 9, 0, 0, 5);
    ExpectFields(COleDateTime(10 + 5.501 * sec), 1900, 1, 9, 0, 0, 6);
    // 86399.501 seconds round to 86400, a full day, so the carry has to reach the date.
    ExpectFields(COleDateTime(10 + 86399.501 * sec), 1900, 1, 10, 0, 0, 0);
    // Negative: the fraction counts forward, so rounding up moves into the next day.
    ExpectFields(COleDateTime(-1 - 86399.501 * sec), 1899, 12, 30, 0, 0, 0);
    ExpectFields(COleDateTime(-1 - 86399.499 * sec), 1899, 12, 29, 23, 59, 59);
    ExpectFields(COleDateTime(-1 - 0.501 * sec), 1899, 12, 29, 0, 0, 1);
    ExpectFields(COleDateTime(-1 - 0.499 * sec), 1899, 12, 29, 0, 0, 0);
}

// The first three days cover the change of sign. On the last valid day doubles lie furthest apart,
// about 40 microseconds, still far less than half a second.
TEST(COleDateTime, EverySecondAroundDayZeroRoundTrips) {
    ExpectFieldRoundTripForDay(1899, 12, 29);
    ExpectFieldRoundTripForDay(1899, 12, 30);
    ExpectFieldRoundTripForDay(1899, 12, 31);
    ExpectFieldRoundTripForDay(9999, 12, 31);
}

TEST(COleDateTime, DayOfWeekAndDayOfYear) {
    struct Case {
        int y, mo, d, dow, doy;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday, and the day of the year starts at 1. For
    // 28 March 2021 that is 31 + 28 + 28 = 87.
    const Case cases[] = {{1899, 12, 30, 7, 364}, {1899, 12, 29, 6, 363}, {2000, 1, 1, 7, 1},
                          {2000, 12, 31, 1, 366}, {2021, 3, 28, 1, 87},   {2021, 3, 1, 2, 60},
                          {100, 1, 1, 6, 1}};
    for (const Case& c : cases) {
        // Noon adds a fraction. 29 December is then -1.5, where rounding down instead of cutting
        // off would give the 28th.
        const COleDateTime d(c.y, c.mo, c.d, 12, 0, 0);
        EXPECT_EQ(d.GetDayOfWeek(), c.dow) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(d.GetDayOfYear(), c.doy) << c.y << "-" << c.mo << "-" << c.d;
    }
}

TEST(COleDateTime, SetDateSetTimeAndSystemTime) {
    COleDateTime d;
    EXPECT_EQ(d.SetTime(14, 30, 0), 0);
    EXPECT_NEAR(d.m_dt, 0.6041666, 1e-7);
    // SetDate replaces the whole value, so the 14:30 set before is gone and a whole number
    // remains.
    EXPECT_EQ(d.SetDate(2021, 3, 28), 0);
    EXPECT_EQ(d.m_dt, 44283.0);
    EXPECT_EQ(d.SetTime(24, 0, 0), 1);

    TQSystemTime st;
    ASSERT_TRUE(COleDateTime(2021, 10, 31, 2, 59, 58).GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2021);
    EXPECT_EQ(st.wMonth, 10);
    EXPECT_EQ(st.wDay, 31);
    // TQSystemTime counts weekdays from 0 for Sunday, one less than GetDayOfWeek.
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(st.wHour, 2);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 58);
    EXPECT_EQ(st.wMilliseconds, 0);
    // Neither a wrong weekday nor the milliseconds may influence the result; 999 ms does not round
    // 58 up to 59.
    st.wDayOfWeek = 5;
    st.wMilliseconds = 999;
    EXPECT_EQ(COleDateTime(st), COleDateTime(2021, 10, 31, 2, 59, 58));
}

TEST(COleDateTime, TimeTIsLocalTime) {
    {
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(COleDateTime::FromTimeT(0).m_dt, 25569.0);
        ExpectFields(COleDateTime::FromTimeT(-1), 1969, 12, 31, 23, 59, 59);
    }
    for (const char* zone : BerlinZones()) {
        SCOPED_TRACE(zone);
        // Made anew in each pass, so the former zone is back before the next one is set.
        ScopedTimeZone tz(zone);
        // 1 January 1970 00:00 UTC is 01:00 in winter time.
        ExpectFields(COleDateTime::FromTimeT(0), 1970, 1, 1, 1, 0, 0);
        ExpectFields(COleDateTime::FromTimeT(UtcSeconds(2021, 7, 1, 12, 0, 0)), 2021, 7, 1, 14, 0,
                     0);
        int64_t t = 0;
        ASSERT_TRUE(COleDateTime(1969, 12, 31, 23, 59, 59).GetAsTimeT(t));
        // Local midnight lies at -3600 because winter time is an hour ahead of UTC, and this is
        // one second earlier.
        EXPECT_EQ(t, -3601);
        // 02:30 does not exist on the day summer time starts: read with winter time's offset.
        ASSERT_TRUE(COleDateTime(2021, 3, 28, 2, 30, 0).GetAsTimeT(t));
        EXPECT_EQ(t, UtcSeconds(2021, 3, 28, 1, 30, 0));
    }
}

TEST(COleDateTime, TimeTRoundTripsOnTheDaySummerTimeStarts) {
    for (const char* zone : BerlinZones()) {
        ScopedTimeZone tz(zone);
        const int64_t start = UtcSeconds(2021, 3, 27, 23, 0, 0); // local midnight
        // The day has 23 hours, since the clock jumps from 02:00 to 03:00.
        for (int64_t t = start; t < start + 23 * 3600; ++t) {
            const COleDateTime d = COleDateTime::FromTimeT(t);
            int64_t back = 0;
            ASSERT_TRUE(d.GetAsTimeT(back)) << zone;
            ASSERT_EQ(back, t) << zone;
        }
    }
    // Fields alone involve no time zone, so even the skipped hour must survive this trip.
    ExpectFieldRoundTripForDay(2021, 3, 28);
}

TEST(COleDateTime, TimeTRoundTripsOnTheDaySummerTimeEndsExceptTheRepeatedHour) {
    // 00:00 UTC to 01:00 UTC is 02:00-02:59 summer time; 01:00 to 02:00 UTC repeats that
    // local hour in winter time and converts back to its first occurrence.
    const int64_t start = UtcSeconds(2021, 10, 30, 22, 0, 0); // local midnight
    const int64_t repeatStart = UtcSeconds(2021, 10, 31, 1, 0, 0);
    for (const char* zone : BerlinZones()) {
        ScopedTimeZone tz(zone);
        // This day has 25 hours, because one local hour occurs twice.
        for (int64_t t = start; t < start + 25 * 3600; ++t) {
            const COleDateTime d = COleDateTime::FromTimeT(t);
            int64_t back = 0;
            ASSERT_TRUE(d.GetAsTimeT(back)) << zone;
            // 01:30 UTC shows as 02:30 local time, which reads back as 00:30 UTC, 3600 seconds
            // less.
            const bool repeated = t >= repeatStart && t < repeatStart + 3600;
            ASSERT_EQ(back, repeated ? t - 3600 : t) << zone << " " << t;
        }
    }
    ExpectFieldRoundTripForDay(2021, 10, 31);
}

TEST(COleDateTime, CurrentTimeIsNowInWholeSeconds) {
    ScopedTimeZone tz(kBerlin);
    // The clock is read before and after, so the result can be bounded without knowing the exact
    // moment.
    const int64_t before = std::time(nullptr);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int64_t after = std::time(nullptr);
    int64_t t = 0;
    ASSERT_TRUE(now.GetAsTimeT(t));
    EXPECT_GE(t, before - 3600); // the repeated hour may read an hour earlier
    EXPECT_LE(t, after);
    const double seconds = now.m_dt * 86400;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}
