#pragma once

#include "BitVector.h"
#include "KSDelegate.h"

#include <mutex>

class CTQWinEngine;

// Collects, once a minute, the files whose disk copy no longer matches their record, for
// a window to refresh. Exported for users of the engine; the system starts none.
class CFileUpdateDelegate : public KSDelegate {
public:
    static constexpr uint32_t FirstWait = 5000;
    static constexpr uint32_t PassInterval = 60000;

    explicit CFileUpdateDelegate(CTQWinEngine* engine);
    ~CFileUpdateDelegate() override;

    void EndInvoke() override { KSDelegate::EndInvoke(); }
    uint32_t Invoke() override;
    // A copy of the files found dirty since the last pass began.
    void GetDirtyFiles(CBitVector& files);

protected:
    // One look at every on-line folder; stops at once when the delegate is killed.
    void Pass();

private:
    bool IsDirty(uint32_t file) const;

    CTQWinEngine* m_engine;
    std::mutex m_dirtyLock;
    CBitVector m_dirty;
};

// Refreshes the dynamic categories every five seconds.
class CGroupUpdateDelegate : public KSDelegate {
public:
    static constexpr uint32_t Interval = 5000;

    explicit CGroupUpdateDelegate(CTQWinEngine* engine);
    ~CGroupUpdateDelegate() override;

    void EndInvoke() override { KSDelegate::EndInvoke(); }
    uint32_t Invoke() override;

private:
    CTQWinEngine* m_engine;
};
