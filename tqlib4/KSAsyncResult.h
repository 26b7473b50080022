#pragma once

#include "KSManualResetEvent.h"
#include "TQBase.h"

#include <cstdint>

class KSDelegate;

// The completion of a delegate's current run. A delegate that never ran counts as
// complete.
class KSAsyncResult : public CTQBase {
public:
    KSAsyncResult() = default;
    KSAsyncResult(const KSAsyncResult&) = delete;
    KSAsyncResult& operator=(const KSAsyncResult&) = delete;

    KSDelegate* Delegate() { return m_delegate; }
    const KSDelegate* Delegate() const { return m_delegate; }

    // True when the run completes within the time (KSManualResetEvent::Infinite waits
    // for ever).
    bool Wait(uint32_t milliseconds) const { return m_complete.Wait(milliseconds); }
    bool IsComplete() const { return m_complete.IsSet(); }

protected:
    void SetComplete(bool complete);

private:
    friend class KSDelegate;

    KSManualResetEvent m_complete;
    KSDelegate* m_delegate = nullptr;
};
