#pragma once

#include <cstdint>

class CMainFrame;

// The status bar's progress over a range of steps for as long as it lives: ended also when
// the work it covers throws, so that the bar never stays behind a failed command. Does
// nothing without a main frame.
class CProgressScope {
public:
    explicit CProgressScope(int32_t steps);
    ~CProgressScope();
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

    void Set(int32_t position) const;

private:
    CMainFrame* m_frame;
};
