// Reading ahead of a folder scan: the CRC and the decode of each file are pure work, so
// they run on workers while the scanning thread writes the files before them.
#include "TQScanPipeline.h"

#include "TQImageLoader.h"
#include "TQImgEngine.h"

namespace {

// Atomic because SetReadHook may store it while workers load it.
std::atomic<CTQScanPipeline::ReadHook> g_readHook = nullptr;

// The hook is loaded once, so the null test and the call see the same pointer even if it is reset
// in between. It runs on the worker's thread.
void Tell(const QString& path, CTQScanPipeline::EReadEvent event) {
    if (const CTQScanPipeline::ReadHook hook = g_readHook.load())
        hook(path, event);
}

} // namespace

void CTQScanPipeline::SetReadHook(ReadHook hook) {
    g_readHook = hook;
}

CTQScanPipeline::CTQScanPipeline(CTQImgEngine* engine, unsigned workers) {
    m_workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        m_workers.emplace_back([this, engine] { Work(engine); });
}

CTQScanPipeline::~CTQScanPipeline() {
    Stop();
}

// The flag is set under the lock, so a worker between its test and its wait cannot miss the
// wake-up. The abort and the budget stop must come before the joins, which would otherwise wait
// for whole decodes or for workers queued for memory. A second call finds no workers left to join,
// so the destructor may follow an explicit Stop.
void CTQScanPipeline::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_abort = true;
    m_budget.Stop();
    m_jobReady.notify_all();
    m_resultReady.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void CTQScanPipeline::Give(STQScanJob job) {
    {
        std::lock_guard lock(m_lock);
        // Number and queue place are taken under one lock, so numbers follow the order of the
        // jobs.
        m_jobs.emplace_back(m_given++, std::move(job));
    }
    m_jobReady.notify_one();
}

std::unique_ptr<STQScanAhead> CTQScanPipeline::Take(size_t number) {
    std::unique_lock lock(m_lock);
    m_resultReady.wait(lock, [&] { return m_stopping || m_results.count(number) != 0; });
    // A result finished before the stop is still handed over; null means it was not there.
    // Extracting it means a number can be taken once.
    if (m_results.count(number) == 0)
        return nullptr;
    auto node = m_results.extract(number);
    return std::move(node.mapped());
}

void CTQScanPipeline::Work(CTQImgEngine* engine) {
    CTQImageLoader loader(engine);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_jobReady.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        auto [number, job] = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The read runs unlocked, so workers decode side by side and the writer can take results
        // meanwhile.
        lock.unlock();
        auto ahead = std::make_unique<STQScanAhead>();
        ahead->Job = std::move(job);
        Tell(ahead->Job.Path, EReadEvent::Started);
        CTQScanReader::ReadAhead(loader, ahead->Job, ahead->Read, &m_abort, &m_budget);
        Tell(ahead->Job.Path, m_abort && ahead->Read.Failed ? EReadEvent::Stopped : EReadEvent::Finished);
        if (ahead->Read.Failed)
            ahead->Read.ImgErrors = CTQImgEngine::GetErrorCodes();
        // The list belongs to this thread and is cleared after the copy, so errors of one file do
        // not show up in the next job's result.
        CTQImgEngine::ClearErrorList();
        lock.lock();
        m_results.emplace(number, std::move(ahead));
        m_resultReady.notify_all();
    }
}
