#include "OleDateTime.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace {

struct CivilDate {
    int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);
static_assert(kOleEpoch == -25569);

constexpr int kSecondsPerDay = 86400;
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
// Beyond any date of the calendar range, and small enough for exact whole days.
constexpr double kOleLimit = 3.0e6;

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool FieldsInRange(int year, int month, int day, int hour, int minute, int second) {
    return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

std::tm TmFromSystemTime(const TQSystemTime& st) {
    std::tm t{};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    return t;
}

bool SameLocalFields(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// mktime with the summer-time flag given; false when the C library cannot convert.
bool MakeTime(const std::tm& fields, int isDst, std::tm& result, int64_t& t) {
    result = fields;
    result.tm_isdst = isDst;
    result.tm_wday = -1;
    const time_t made = std::mktime(&result);
    if (result.tm_wday == -1) {
        return false;
    }
    t = made;
    return true;
}

// One calendar field of a date, or -1 when it has none.
int FieldOf(const COleDateTime& date, uint16_t TQSystemTime::*field) {
    TQSystemTime st;
    return date.GetAsSystemTime(st) ? st.*field : -1;
}

} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const TQSystemTime& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime& COleDateTime::operator=(double dateSrc) {
    m_dt = dateSrc;
    m_status = valid;
    return *this;
}

COleDateTime COleDateTime::GetCurrentTime() {
    return FromTimeT(static_cast<int64_t>(std::time(nullptr)));
}

COleDateTime COleDateTime::FromTimeT(int64_t t) {
    COleDateTime result;
    const auto tt = static_cast<time_t>(t);
    std::tm local{};
    if (!localtime_r(&tt, &local)) {
        result.m_status = invalid;
        return result;
    }
    // A leap second (only with leap-second time zone data) is kept within its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    result.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, second);
    return result;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    m_status = OleDateFromFields(year, month, day, hour, minute, second, m_dt) ? valid : invalid;
    return m_status;
}

int COleDateTime::SetDate(int year, int month, int day) {
    return SetDateTime(year, month, day, 0, 0, 0);
}

int COleDateTime::SetTime(int hour, int minute, int second) {
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

bool COleDateTime::GetAsSystemTime(TQSystemTime& st) const {
    return m_status == valid && FieldsFromOleDate(m_dt, st);
}

int COleDateTime::GetYear() const {
    return FieldOf(*this, &TQSystemTime::wYear);
}

int COleDateTime::GetMonth() const {
    return FieldOf(*this, &TQSystemTime::wMonth);
}

int COleDateTime::GetDay() const {
    return FieldOf(*this, &TQSystemTime::wDay);
}

int COleDateTime::GetHour() const {
    return FieldOf(*this, &TQSystemTime::wHour);
}

int COleDateTime::GetMinute() const {
    return FieldOf(*this, &TQSystemTime::wMinute);
}

int COleDateTime::GetSecond() const {
    return FieldOf(*this, &TQSystemTime::wSecond);
}

int COleDateTime::GetDayOfWeek() const {
    const int dayOfWeek = FieldOf(*this, &TQSystemTime::wDayOfWeek);
    return dayOfWeek < 0 ? -1 : dayOfWeek + 1;
}

int COleDateTime::GetDayOfYear() const {
    TQSystemTime st;
    if (!GetAsSystemTime(st)) {
        return -1;
    }
    return static_cast<int>(DaysFromCivil(st.wYear, st.wMonth, st.wDay) -
                            DaysFromCivil(st.wYear, 1, 1)) +
           1;
}

bool COleDateTime::GetAsTimeT(int64_t& t) const {
    TQSystemTime st;
    if (!GetAsSystemTime(st)) {
        return false;
    }
    const std::tm fields = TmFromSystemTime(st);
    // Try the local time as summer time first, then as standard time; a reading whose
    // fields come back unchanged names a moment that shows this local time. Of two such
    // moments (the repeated hour) the earlier, summer-time one is taken.
    std::tm made{};
    int64_t summer = 0;
    int64_t standard = 0;
    const bool summerOk =
        MakeTime(fields, 1, made, summer) && made.tm_isdst > 0 && SameLocalFields(fields, made);
    const bool standardMade = MakeTime(fields, 0, made, standard);
    const bool standardOk = standardMade && SameLocalFields(fields, made);
    if (summerOk && standardOk) {
        t = std::min(summer, standard);
    } else if (summerOk) {
        t = summer;
    } else if (standardMade) {
        // Either a plain standard time, or a local time skipped when summer time starts,
        // which is then read with the standard offset in force before the change.
        t = standard;
    } else {
        return false;
    }
    return true;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    return m_status == other.m_status && m_dt == other.m_dt;
}

bool COleDateTime::operator<(const COleDateTime& other) const {
    return LinearDays(m_dt) < LinearDays(other.m_dt);
}

double COleDateTime::LinearDays(double oleDate) {
    if (oleDate >= 0) {
        return oleDate;
    }
    const double whole = std::ceil(oleDate);
    return whole + (whole - oleDate);
}

double COleDateTime::FromLinearDays(double linear) {
    if (linear >= 0) {
        return linear;
    }
    const double whole = std::floor(linear);
    // The day's start stays; its time of day is written after it with the day's sign.
    return whole - (linear - whole);
}

bool COleDateTime::OleDateFromFields(int year, int month, int day, int hour, int minute, int second,
                                     double& oleDate) {
    if (!FieldsInRange(year, month, day, hour, minute, second)) {
        return false;
    }
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpoch;
    const double fraction = (hour * 3600 + minute * 60 + second) / double(kSecondsPerDay);
    oleDate =
        days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

bool COleDateTime::FieldsFromOleDate(double oleDate, TQSystemTime& st) {
    if (!(std::fabs(oleDate) < kOleLimit)) {
        return false;
    }
    const double whole = std::trunc(oleDate);
    const double fraction = std::fabs(oleDate - whole);
    int64_t day = static_cast<int64_t>(whole);
    // Nearest second, half a second up: the fraction counts forward from the day's start.
    int64_t seconds = std::llround(fraction * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {
        ++day;
        seconds -= kSecondsPerDay;
    }
    const int64_t unixDay = day + kOleEpoch;
    const CivilDate date = CivilFromDays(unixDay);
    if (date.year < kMinYear || date.year > kMaxYear) {
        return false;
    }
    st.wYear = static_cast<uint16_t>(date.year);
    st.wMonth = static_cast<uint16_t>(date.month);
    st.wDay = static_cast<uint16_t>(date.day);
    st.wDayOfWeek = static_cast<uint16_t>(((unixDay + 4) % 7 + 7) % 7);
    st.wHour = static_cast<uint16_t>(seconds / 3600);
    st.wMinute = static_cast<uint16_t>(seconds / 60 % 60);
    st.wSecond = static_cast<uint16_t>(seconds % 60);
    st.wMilliseconds = 0;
    return true;
}
