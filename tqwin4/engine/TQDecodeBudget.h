#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The memory the decodes of a scan's workers may hold at once. Most of a scan's peak is
// decodes in flight: a progressive JPEG keeps every coefficient of the whole image however
// small the thumbnail it is decoded to, so sixteen large ones at once take gigabytes. A
// decode waits until its estimated cost fits beside those running; one that is larger than
// the whole budget runs alone, so every file is decoded in the end.
class CTQDecodeBudget {
public:
    explicit CTQDecodeBudget(uint64_t limit) : m_limit(limit) {}
    CTQDecodeBudget(const CTQDecodeBudget&) = delete;
    CTQDecodeBudget& operator=(const CTQDecodeBudget&) = delete;

    // Holds a decode's share of the budget while it lives.
    class CGrant {
    public:
        CGrant(CTQDecodeBudget* budget, uint64_t cost);
        CGrant(const CGrant&) = delete;
        CGrant& operator=(const CGrant&) = delete;
        ~CGrant();

    private:
        CTQDecodeBudget* m_budget;
        uint64_t m_granted = 0;
    };

    // What decoding the file for a scan is expected to hold, from its header: bounded
    // reads of its start only, never the image.
    static uint64_t CostOf(const QString& path);
    // Lets every waiting and later decode through at once: a stopping scan must not wait.
    void Stop();
    uint64_t InUse() const;

private:
    uint64_t Acquire(uint64_t cost);
    void Release(uint64_t granted);

    const uint64_t m_limit;
    mutable std::mutex m_lock;
    std::condition_variable m_freed;
    uint64_t m_inUse = 0;
    bool m_stopped = false;
};
