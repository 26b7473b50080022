#pragma once

#include "OleDateTime.h"

#include <cmath>

// A difference of OLE dates in days, the fraction being part of a day. Added to a date it
// moves the date along the continuous time line, so that the time of day stays the one
// counted forward from the start of the day also before 30 December 1899.
class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    COleDateTimeSpan(int days, int hours, int minutes, int seconds)
        : m_span(days + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0) {}

    double GetTotalDays() const { return m_span; }
    // Rounded to the nearest minute.
    long long GetTotalMinutes() const { return std::llround(m_span * 24.0 * 60.0); }

    bool operator==(const COleDateTimeSpan& other) const { return m_span == other.m_span; }

    friend COleDateTime operator+(const COleDateTime& date, const COleDateTimeSpan& span) {
        COleDateTime moved(COleDateTime::FromLinearDays(COleDateTime::LinearDays(date.m_dt) + span.m_span));
        moved.SetStatus(date.GetStatus());
        return moved;
    }

    double m_span = 0.0;
};
