#pragma once

#include <cstdint>

// What the expression builder asks of the category window that holds it: the window's
// answer to a new height or state (sent as a direct call), the frame's keys while the
// builder has the focus, and the coach messages. The category window fills it; tests
// record it.
class IGroupBuilderHost {
public:
    virtual ~IGroupBuilderHost() = default;

    // The builder's report to its window: wParam 0 with lParam a pointer to the tracked
    // rectangle (CRect, in the builder's coordinates) when the user dragged its top edge;
    // wParam 1 with lParam the new minimised state (0 or 1) after a click on the caption.
    static constexpr uintptr_t TrackedRect = 0;
    static constexpr uintptr_t StateChanged = 1;
    virtual void OnBuilderMessage(uintptr_t wParam, intptr_t lParam) = 0;

    // Only a database child frame takes the table; the host checks.
    virtual void SetAccelTable(uint32_t id) = 0;
    virtual void ClearAccelTable() = 0;
    // A coach message the user can switch off.
    virtual void ShowCoachMessage(uint32_t id) = 0;
};
