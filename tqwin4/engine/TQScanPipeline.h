#pragma once

#include "TQDecodeBudget.h"
#include "TQScanReader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CTQImgEngine;

// Worker threads that read the files of one folder ahead of the thread that writes them.
// Each worker has its own image loader; jobs are numbered in the order they were given
// and taken back by number, so the writer sees the files in list order.
class CTQScanPipeline {
public:
    CTQScanPipeline(CTQImgEngine* engine, unsigned workers);
    CTQScanPipeline(const CTQScanPipeline&) = delete;
    CTQScanPipeline& operator=(const CTQScanPipeline&) = delete;
    ~CTQScanPipeline();

    // Jobs given so far; the next job gets this number.
    size_t Given() const { return m_given; }
    void Give(STQScanJob job);
    // Waits for the job of that number and hands its result over; null once stopped.
    std::unique_ptr<STQScanAhead> Take(size_t number);
    // Drops the jobs not yet started, aborts the running decodes and waits for them: a
    // cancelled scan does not wait for images it will never write.
    void Stop();

    // What became of a worker's read of one file: told to the read hook, which lets a test
    // see whether a stop ended the decodes running ahead instead of waiting for them.
    enum class EReadEvent { Started, Finished, Stopped };
    using ReadHook = void (*)(const QString& path, EReadEvent event);
    static void SetReadHook(ReadHook hook);

    // The decode memory the workers may hold at once, beside what the rest of a scan holds.
    // Measured over mixed folders on 16 workers: 256 MiB held the scan at about 430 files/s
    // with a peak of 330 MB, 512 MiB gives about 550 files/s at 450 MB, and more gives no
    // more speed.
    static constexpr uint64_t DecodeBudgetBytes = uint64_t(512) << 20;

private:
    void Work(CTQImgEngine* engine);

    std::mutex m_lock;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<std::pair<size_t, STQScanJob>> m_jobs;
    std::map<size_t, std::unique_ptr<STQScanAhead>> m_results;
    bool m_stopping = false;
    std::atomic<bool> m_abort{false};
    CTQDecodeBudget m_budget{DecodeBudgetBytes};
    size_t m_given = 0;
    std::vector<std::thread> m_workers;
};
