/*
 * A process-wide pool that runs batches of numbered calls. Run queues a batch, takes calls from it
 * on its own thread and waits for those the workers took, so a batch advances even if all workers
 * are busy. The pool's mutex guards the queue and the stop flag, and each batch's mutex guards its
 * ended count and error.
 */
#include "ImgThreadPool.h"

#include "ImgRows.h"

#include <algorithm>
#include <atomic>
#include <exception>

struct CImgThreadPool::SBatch {
    SBatch(const std::function<void(int)>& t, int n) : task(t), count(n) {}

    // A reference suffices: Run returns only after all calls have ended, and a worker still
    // holding the batch finds no index left.
    const std::function<void(int)>& task;
    const int count;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int ended = 0;
    std::exception_ptr error;
};

CImgThreadPool& CImgThreadPool::Instance() {
    // One worker fewer than the thread count, because the caller of Run works too.
    static CImgThreadPool pool(CImgRows::Threads(0) - 1);
    return pool;
}

CImgThreadPool::CImgThreadPool(int workers) {
    m_workers.reserve(size_t(std::max(0, workers)));
    for (int t = 0; t < workers; ++t)
        m_workers.emplace_back([this] { Work(); });
}

CImgThreadPool::~CImgThreadPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void CImgThreadPool::Run(int count, const std::function<void(int)>& task) {
    if (count <= 1 || m_workers.empty()) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    const auto batch = std::make_shared<SBatch>(task, count);
    {
        std::lock_guard lock(m_mutex);
        m_batches.push_back(batch);
    }
    m_wake.notify_all();
    while (RunOne(*batch)) {
    }
    {
        std::unique_lock lock(batch->mutex);
        batch->finished.wait(lock, [&] { return batch->ended == count; });
    }
    {
        // The batch may still be queued if no worker came by to drop it.
        std::lock_guard lock(m_mutex);
        const auto at = std::find(m_batches.begin(), m_batches.end(), batch);
        if (at != m_batches.end())
            m_batches.erase(at);
    }
    if (batch->error)
        std::rethrow_exception(batch->error);
}

bool CImgThreadPool::RunOne(SBatch& batch) {
    const int i = batch.next.fetch_add(1);
    // Late threads push next beyond count, hence the comparison with >=.
    if (i >= batch.count)
        return false;
    std::exception_ptr error;
    try {
        batch.task(i);
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(batch.mutex);
    if (error && !batch.error)
        batch.error = error;
    // A failed call counts as ended too, or Run would wait forever.
    if (++batch.ended == batch.count)
        batch.finished.notify_all();
    return true;
}

void CImgThreadPool::Work() {
    for (;;) {
        std::shared_ptr<SBatch> batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_batches.empty(); });
            if (m_stop)
                return;
            batch = m_batches.front();
            // A batch whose calls are all taken leaves the queue; its caller waits for
            // the calls still running.
            if (batch->next.load() >= batch->count) {
                m_batches.pop_front();
                continue;
            }
        }
        RunOne(*batch);
    }
}
