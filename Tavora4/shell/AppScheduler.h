#pragma once

#include "OleDateTime.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// One call-back a script asked for: every n seconds (a ticker) or once at a date and time.
struct SScheduleEvent {
    enum Kind : int32_t { Ticker = 0, DateTime = 1 };

    int32_t ScheduleID = 0;
    // Any kind other than Ticker and DateTime never fires.
    int32_t Kind = Ticker;
    COleDateTime Time;
    int32_t Seconds = 0;
    // When it fired last on the steady clock; none until the first firing.
    std::optional<std::chrono::milliseconds> LastFired;
};

// The schedule events of the running program, in the order they were first set. Nothing
// of it is stored; the main frame checks it once a second.
class CAppScheduler {
public:
    virtual ~CAppScheduler() = default;

    // Overwrites the event with the same id in its place, else appends it.
    void SetEvent(const SScheduleEvent& event);
    // False when no event has the id; the others keep their order.
    bool DeleteEvent(int32_t id);
    // Empties out, then copies every due event into it in list order and marks it fired.
    void CollectDueEvents(std::vector<SScheduleEvent>& out);
    // The same against a given tick and local time (tests pass their own clock).
    void CollectDueEvents(std::vector<SScheduleEvent>& out, std::chrono::milliseconds now,
                          const COleDateTime& localNow);

    bool IsEmpty() const { return m_events.empty(); }
    const std::vector<SScheduleEvent>& Events() const { return m_events; }

    static std::chrono::milliseconds Now();

private:
    static bool IsDue(const SScheduleEvent& event, std::chrono::milliseconds now, const COleDateTime& localNow);

    std::vector<SScheduleEvent> m_events;
};
