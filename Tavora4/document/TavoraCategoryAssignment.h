#pragma once

#include <cstdint>
#include <vector>

struct CDocHint;

// The modeless category assignment dialog as the document drives it: the files it works
// on, whether it shows, and whether a click assigns at once.
class ITavoraCategoryAssignment {
public:
    virtual ~ITavoraCategoryAssignment() = default;

    // Applies the changes pending for the files before, then takes these.
    virtual void SetSelectedFiles(const std::vector<uint32_t>& files) = 0;
    // The shown mode, or the hidden one.
    virtual void SetShownMode(bool shown) = 0;
    // Shows the dialog without activating it, or hides it.
    virtual void ShowWindow(bool show) = 0;
    virtual void SetImmediateMode(bool immediate) = 0;
    // A change of the catalog, handed on after the views with their hint number.
    virtual void OnEngineHint(intptr_t, const CDocHint&) {}
};
