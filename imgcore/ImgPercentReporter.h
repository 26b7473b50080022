#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

// Turns done/total into whole percents for a progress callback: each value once, rising.
class CImgPercentReporter {
public:
    explicit CImgPercentReporter(const std::function<void(int percent)>& report) : m_report(report) {}

    void Report(int64_t done, int64_t total) {
        if (!m_report || total <= 0)
            return;
        const int percent = int(std::clamp<int64_t>(done * 100 / total, 0, 100));
        if (percent > m_last) {
            m_last = percent;
            m_report(percent);
        }
    }

private:
    const std::function<void(int percent)>& m_report;
    int m_last = -1;
};
