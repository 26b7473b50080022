/*
 * Narrows a filter's files by date and folds runs of files whose dates lie close together.
 * ApplyDates asks FileDate for the date of each file in the set and clears those that DatePasses
 * rejects for the kind in m_dates. ApplySequence works on a list of ids instead and rewrites it in
 * date order. Both drop files whose record cannot be read, and both leave their input alone when
 * their setting is off.
 */
#include "TQFilter.h"

#include "BitVector.h"
#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <algorithm>
#include <cmath>

CTQFilter::NowFunction CTQFilter::Now = [] { return COleDateTime::GetCurrentTime().m_dt; };

namespace {

constexpr double SecondsPerDay = 86400.0;

// 00:00 of the first day of the month `back` calendar months before the date's month.
COleDateTime MonthStart(const COleDateTime& date, int back) {
    // Counting in months turns a step across the year boundary into plain division: March 2024
    // with back 5 gives 24285, which is year 2023 and remainder 9, so 1 October 2023.
    const int months = date.GetYear() * 12 + date.GetMonth() - 1 - back;
    return COleDateTime(months / 12, months % 12 + 1, 1, 0, 0, 0);
}

COleDateTime DayStart(const COleDateTime& date) {
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

bool SameDay(const COleDateTime& a, const COleDateTime& b) {
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

// Whole days from the date to now, cut toward zero after half a second is added in the
// direction of the difference; dates in the future give negative counts.
double WholeDaysAgo(double date, double now) {
    const double days = COleDateTime::LinearDays(now) - COleDateTime::LinearDays(date);
    // The half second absorbs rounding in the day fractions: 1.999999 days counts as 2, while 47
    // hours still counts as 1.
    return std::trunc(days + std::copysign(0.5 / SecondsPerDay, days));
}

// The date of a file as the filters see it; false when its record cannot be read.
bool FileDate(const CTQWinEngine& engine, uint32_t oid, double& date) {
    CTQCatFile file;
    if (engine.GetFile(oid, file) != TQErr::Ok)
        return false;
    date = file.Properties().EffectiveDate();
    return true;
}

} // namespace

bool CTQFilter::DatePasses(double value, double nowValue) const {
    const COleDateTime date(value);
    const COleDateTime now(nowValue);
    // The current month is included, so back values of 1, 2, 5 and 11 span two, three, six and
    // twelve calendar months. Dates after now fail here, though they pass kinds 1 to 3 with their
    // negative counts.
    const auto since = [&](int back) { return date >= MonthStart(now, back) && date <= now; };
    switch (m_dates.Kind) {
    case 1: return WholeDaysAgo(value, nowValue) <= 1;
    case 2: return WholeDaysAgo(value, nowValue) <= 7;
    case 3: return WholeDaysAgo(value, nowValue) <= 14;
    case 4: return date.GetYear() == now.GetYear() && date.GetMonth() == now.GetMonth();
    case 5: return since(1);
    case 6: return since(2);
    case 7: return since(5);
    case 8: return since(11);
    case 9: return date.GetYear() == now.GetYear();
    case 10:
        return date >= COleDateTime(now.GetYear() - 1, 1, 1, 0, 0, 0) &&
               date < COleDateTime(now.GetYear(), 1, 1, 0, 0, 0);
    case 11: {
        // A bound missing from the list is taken as now.
        const auto bound = [&](size_t i) {
            return COleDateTime(i < m_dates.Dates.size() ? m_dates.Dates[i] : nowValue);
        };
        const COleDateTime from = DayStart(bound(0));
        const COleDateTime to(DayStart(bound(1)).m_dt + 1.0);
        return date >= from && date <= to;
    }
    case 12:
        return std::any_of(m_dates.Dates.begin(), m_dates.Dates.end(),
                           [&](double listed) { return SameDay(date, COleDateTime(listed)); });
    default: return false;
    }
}

uint32_t CTQFilter::ApplyDates(CBitVector& set) {
    if (m_dates.Kind == 0)
        return TQErr::Ok;
    // One reading of the time measures all files against the same moment.
    const double now = Now();
    // Ids are collected first so that the set does not change while ForEachSet walks it.
    std::vector<uint32_t> failing;
    set.ForEachSet([&](uint32_t oid) {
        double date = 0;
        if (!FileDate(*m_engine, oid, date) || !DatePasses(date, now))
            failing.push_back(oid);
    });
    for (const uint32_t oid : failing)
        set.Clear(oid);
    return TQErr::Ok;
}

uint32_t CTQFilter::ApplySequence(std::vector<unsigned long>& files) {
    if (!m_foldSequence)
        return TQErr::Ok;
    std::vector<std::pair<unsigned long, double>> dated;
    dated.reserve(files.size());
    for (const unsigned long oid : files) {
        double date = 0;
        if (oid <= UINT32_MAX && FileDate(*m_engine, uint32_t(oid), date))
            dated.emplace_back(oid, date);
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    files.clear();
    double anchor = 0;
    for (const auto& [oid, date] : dated) {
        const long long seconds = std::llround((date - anchor) * SecondsPerDay);
        // The anchor moves only to a kept file. With a delta of 10, files at 0, 6, 12 and 20
        // seconds leave those at 0 and 12.
        if (files.empty() || std::llabs(seconds) > m_sequenceDelta) {
            files.push_back(oid);
            anchor = date;
        }
    }
    return TQErr::Ok;
}
