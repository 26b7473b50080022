#pragma once

#include "TQScanReader.h"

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
    // Drops the jobs not yet started and waits for the running ones.
    ~CTQScanPipeline();

    // Jobs given so far; the next job gets this number.
    size_t Given() const { return m_given; }
    void Give(STQScanJob job);
    // Waits for the job of that number and hands its result over.
    std::unique_ptr<STQScanAhead> Take(size_t number);

private:
    void Work(CTQImgEngine* engine);

    std::mutex m_lock;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<std::pair<size_t, STQScanJob>> m_jobs;
    std::map<size_t, std::unique_ptr<STQScanAhead>> m_results;
    bool m_stopping = false;
    size_t m_given = 0;
    std::vector<std::thread> m_workers;
};
