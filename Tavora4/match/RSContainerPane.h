#pragma once

#include "TQFileDescriptor.h"
#include "shell/TQView.h"

#include <cstdint>
#include <vector>

class CResultWnd;
class CTQWorkspace;
struct CDocHint;

// The right pane of a result window as the window drives it: the matches of the original
// selected on the left, with their thumbnail window and its layout.
class IRSContainer : public TQView {
public:
    virtual void SetResultWnd(CResultWnd* window) = 0;
    // Builds the pane's inner windows; negative when it could not.
    virtual int CreateContent() = 0;
    virtual void ApplyLayout(const CTQWorkspace& workspace) = 0;
    virtual void SaveLayout(CTQWorkspace& workspace) = 0;
    // Shows the matches of the entry; clear empties the pane.
    virtual void ShowOriginal(uint32_t entry, bool clear) = 0;
    // The thumbnail under the focus, 0 when none.
    virtual uint32_t GetFocusedMatch() const = 0;
    // The selected thumbnails, the focused one when none is selected; the count.
    virtual size_t GetSelectedMatches(std::vector<uint32_t>& files) const = 0;
    virtual void NextMatch() = 0;
    virtual void PreviousMatch() = 0;
    virtual void OnDocumentUpdate(intptr_t hint, const CDocHint* object) = 0;
    // The current original (OID and address); false when there is none.
    virtual bool GetReferenceFile(STQFileDescriptor& file) const = 0;
    // The window's result record is gone or holds no entries.
    virtual bool IsResultSetEmpty() const = 0;
};
