#pragma once

#include "TQWinDefs.h"

#include <cstdint>

class KSPIP;

// Walks the rows of an image inside its operation rectangle as 24-bit B, G, R pixels and
// hands each to ProcessRow; a subclass is one effect. Images below 24 bits become 24-bit.
// 32-bit rows are walked as B, G, R with their alpha kept; 48-bit rows go out as 8-bit
// copies and come back only where a value changed (as v x 257), so other pixels keep
// their 16 bits.
class KSPIPPixelIterator {
public:
    explicit KSPIPPixelIterator(KSPIP* image = nullptr) { Attach(image); }
    KSPIPPixelIterator(const KSPIPPixelIterator&) = default;
    KSPIPPixelIterator& operator=(const KSPIPPixelIterator&) = default;

    void Attach(KSPIP* image);
    // Runs the walk; true when nothing failed.
    virtual bool ProcessPixels();
    // Once before the first row; false stops the run as failed (EndIter is not called).
    virtual bool BeginIter() { return true; }
    // Once at the end of every run that got past BeginIter.
    virtual void EndIter(bool failed) { (void)failed; }
    // count pixels from pixel x of rowStart (the first pixel of the row); row counts from
    // 0 at the top of the operation rectangle. False stops the run as failed.
    virtual bool ProcessRow(int row, int x, int count, RGBTRIPLE* rowStart);

    int Progress() const { return m_progress; }

protected:
    KSPIP* m_image = nullptr;
    bool m_failed = false;
    int32_t m_progress = 0;

private:
    bool WalkRows();
};
