#include "KSRenderStampClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

constexpr int64_t kOleEpochFromUnix = 25569; // 1899-12-30 to 1970-01-01 in days
constexpr double kMillisecondsPerDay = 86400000.0;

// The local time now, built as whole days plus the fraction of the day, so no calendar
// round trip cuts it to the second.
double LocalOleNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t days = DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1),
                                       unsigned(local.tm_mday)) + kOleEpochFromUnix;
    const int64_t msOfDay =
        ((int64_t(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms % 1000;
    return double(days) + double(msOfDay) / kMillisecondsPerDay;
}

} // namespace

COleDateTime KSRenderStampClock::Now() {
    static std::mutex lock;
    static double last = 0;
    const double oneMs = 1.0 / kMillisecondsPerDay;
    double now = LocalOleNow();
    const std::lock_guard guard(lock);
    if (now < last + oneMs)
        now = last + oneMs;
    last = now;
    return COleDateTime(now);
}
