/*
 * Keeps the scripts' timed call-backs and reports which are due. Two clocks are used: tickers
 * measure the steady clock, so changing the system time does not disturb them, while dated events
 * compare with local time. Firing is recorded in the list itself, so collecting changes what the
 * next call returns.
 */
#include "shell/AppScheduler.h"

#include <algorithm>

void CAppScheduler::SetEvent(const SScheduleEvent& event) {
    const auto same = std::find_if(m_events.begin(), m_events.end(),
                                   [&](const SScheduleEvent& e) { return e.ScheduleID == event.ScheduleID; });
    if (same != m_events.end())
        *same = event;
    else
        m_events.push_back(event);
}

bool CAppScheduler::DeleteEvent(int32_t id) {
    const auto found =
        std::find_if(m_events.begin(), m_events.end(), [&](const SScheduleEvent& e) { return e.ScheduleID == id; });
    if (found == m_events.end())
        return false;
    m_events.erase(found);
    return true;
}

std::chrono::milliseconds CAppScheduler::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void CAppScheduler::CollectDueEvents(std::vector<SScheduleEvent>& out) {
    CollectDueEvents(out, Now(), COleDateTime::GetCurrentTime());
}

void CAppScheduler::CollectDueEvents(std::vector<SScheduleEvent>& out, std::chrono::milliseconds now,
                                     const COleDateTime& localNow) {
    out.clear();
    for (SScheduleEvent& event : m_events) {
        if (!IsDue(event, now, localNow))
            continue;
        // Marked before copying, so the caller's copy carries this firing time too.
        event.LastFired = now;
        out.push_back(event);
    }
}

// A ticker never fired is due at once, later whole seconds after its last firing; a moment
// is due once both it and the clock are valid and it is not after now, and fires once.
bool CAppScheduler::IsDue(const SScheduleEvent& event, std::chrono::milliseconds now, const COleDateTime& localNow) {
    switch (event.Kind) {
    case SScheduleEvent::Ticker:
        // The cast drops fractions: a 5-second ticker fired at 1000 ms is not due at 5999 ms but
        // is at 6000. Zero or negative Seconds is due at every check.
        return !event.LastFired ||
               std::chrono::duration_cast<std::chrono::seconds>(now - *event.LastFired).count() >= event.Seconds;
    case SScheduleEvent::DateTime:
        return !event.LastFired && event.Time.GetStatus() == COleDateTime::valid &&
               localNow.GetStatus() == COleDateTime::valid && event.Time <= localNow;
    default:
        return false;
    }
}
