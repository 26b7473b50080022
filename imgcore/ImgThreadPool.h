#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Threads kept for the life of the process for the pixel operations that split their
// rows into bands: starting and ending threads for every call cost more than a short
// operation (a repaint's display copy) takes.
class CImgThreadPool {
public:
    // The pool of the process, its threads started at the first call.
    static CImgThreadPool& Instance();
    ~CImgThreadPool();
    CImgThreadPool(const CImgThreadPool&) = delete;
    CImgThreadPool& operator=(const CImgThreadPool&) = delete;

    // Calls task(i) for every i in [0, count) on the pool's threads and the caller's, and
    // returns when all calls have. The caller runs what no thread has taken, so a task
    // may call Run itself and calls from several threads at once all make progress. The
    // first exception a task throws is thrown here once every call has ended.
    void Run(int count, const std::function<void(int)>& task);
    // The threads besides the caller's.
    int Workers() const { return int(m_workers.size()); }

private:
    struct SBatch;

    explicit CImgThreadPool(int workers);
    // Takes and runs the next call of the batch; false when none was left to take.
    static bool RunOne(SBatch& batch);
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Batches with calls not yet taken, oldest first.
    std::deque<std::shared_ptr<SBatch>> m_batches;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};
