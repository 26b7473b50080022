#pragma once

#include <cstdint>

// A calendar date and time of day in whole seconds, laid out like the Windows record the
// stored data and the locale formatters speak of. wDayOfWeek counts 0 = Sunday.
struct TQSystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// The OLE automation date: days since 30 December 1899 00:00 as a double, the fraction
// being the time of day. For negative values the fraction still counts forward from the
// start of the day: -1.25 is 29 December 1899 06:00 (not 18:00). Time stamps are local
// time. Calendar conversions work in whole seconds, rounding to the nearest second with
// half a second rounded away from the day's start; the calendar range is years 100 to 9999.
class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // 30 December 1899 00:00, valid.
    COleDateTime() = default;
    // The value as given, valid (the calendar getters check its range).
    COleDateTime(double dateSrc) : m_dt(dateSrc) {}
    // Invalid (value 0) when a field is out of range: year 100..9999, month 1..12, day
    // within the month, hour 0..23, minute and second 0..59.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    // From the calendar fields of st (wDayOfWeek and wMilliseconds are ignored).
    explicit COleDateTime(const TQSystemTime& st);

    COleDateTime& operator=(double dateSrc);

    // The local time now, in whole seconds.
    static COleDateTime GetCurrentTime();
    // The local time of a C time value (seconds since 1970-01-01 UTC); invalid when the
    // C library cannot break it down or the year is outside 100..9999.
    static COleDateTime FromTimeT(int64_t t);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each returns 0 and makes the value valid, or returns 1 and makes it invalid (the
    // value is left as it was) when a field is out of range. SetDate gives midnight of
    // the day; SetTime gives the time of day on day 0 (30 December 1899).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);
    int SetTime(int hour, int minute, int second);

    // Calendar fields of the value rounded to the second; -1 when the value is not valid
    // or outside the calendar range. GetDayOfWeek: 1 = Sunday .. 7 = Saturday;
    // GetDayOfYear: 1 = 1 January.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;

    // false (st untouched) when the value is not valid or outside the calendar range.
    // wMilliseconds is always 0.
    bool GetAsSystemTime(TQSystemTime& st) const;
    // The C time value of the local time held. A local time that occurs twice (the hour
    // repeated when summer time ends) gives its first occurrence, the one still in summer
    // time; a local time skipped when summer time starts is read with the offset in force
    // before the change (02:30 becomes 03:30 summer time). false when the value is not
    // valid, outside the calendar range, or the C library cannot convert it.
    bool GetAsTimeT(int64_t& t) const;

    operator double() const { return m_dt; }

    // Equality compares status and value; the orderings compare the time line, on which
    // a negative date's fraction counts forward (see LinearDays).
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    // The position of an OLE date on a continuous time line of days (equal to the date for
    // values >= 0; for negative values 2 x ceil(d) - d, so -1.25 gives -0.75), and back.
    static double LinearDays(double oleDate);
    static double FromLinearDays(double linear);

    // Checks the fields and builds the OLE date; false when a field is out of range.
    static bool OleDateFromFields(int year, int month, int day, int hour, int minute, int second,
                                  double& oleDate);
    // Breaks an OLE date into calendar fields rounded to the second; false outside the
    // calendar range (and for NaN).
    static bool FieldsFromOleDate(double oleDate, TQSystemTime& st);

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
