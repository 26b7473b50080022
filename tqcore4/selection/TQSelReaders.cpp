#include "TQSelReaders.h"

#include "TQBlobStore.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// The store of the similarity records, as each reader thread holds it.
thread_local CTQBlobStore* t_store = nullptr;

// Records read per job: small enough to spread a batch, large enough to keep the
// hand-over cheap.
constexpr size_t ChunkSize = 64;

} // namespace

CTQSelReaders::CTQSelReaders(CTQEngine* engine, uint32_t threads) : m_engine(engine) {
    for (uint32_t i = 0; i < std::max(threads, 1u); ++i)
        m_threads.emplace_back(&CTQSelReaders::ThreadMain, this);
}

CTQSelReaders::~CTQSelReaders() {
    {
        std::lock_guard lock(m_lock);
        m_ending = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CTQSelReaders::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_one();
}

void CTQSelReaders::ThreadMain() {
    CTQBlobStore store;
    t_store = &store;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [&] { return m_ending || !m_jobs.empty(); });
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
    store.Close();
    t_store = nullptr;
}

CTQBlobStore& CTQSelReaders::ThreadStore() {
    if (t_store->TableName().isEmpty())
        t_store->Attach(QStringLiteral("b4ttqd2"), false, m_engine->DB());
    return *t_store;
}

uint32_t CTQSelReaders::ReadShapes(CTQBlobStore& store, const uint32_t* oids, size_t count, STQDBRec_3* records,
                                   size_t& failedAt) {
    static_assert(std::is_trivially_copyable_v<STQDBRec_3>);
    // The store zeroes each slot before it is read, so a short record does not keep bytes
    // of the batch read before.
    return CTQSQLite::MapTQERR(store.GetRange(oids, count, records, sizeof(STQDBRec_3), failedAt));
}

uint32_t CTQSelReaders::GetShapeData(const uint32_t* oids, size_t count, STQDBRec_3* records) {
    // Chunks are read into a scratch copy and moved into place only up to the first
    // failing key, so the slots behind it stay as they were.
    struct SShared {
        std::vector<STQDBRec_3> Scratch;
        std::vector<uint32_t> Codes;
        std::atomic<size_t> Next{0};
        std::atomic<size_t> FirstFailure{SIZE_MAX};
        std::mutex Lock;
        std::condition_variable Done;
        size_t Finished = 0;
    };
    const size_t chunks = (count + ChunkSize - 1) / ChunkSize;
    auto shared = std::make_shared<SShared>();
    shared->Scratch.resize(count);
    shared->Codes.assign(count, TQErr::Ok);
    auto work = [this, shared, oids, count, chunks] {
        CTQBlobStore& store = ThreadStore();
        for (size_t chunk; (chunk = shared->Next.fetch_add(1)) < chunks;) {
            const size_t first = chunk * ChunkSize;
            const size_t n = std::min(ChunkSize, count - first);
            size_t failedAt = 0;
            uint32_t code = TQErr::Ok;
            if (first < shared->FirstFailure.load())
                code = ReadShapes(store, oids + first, n, shared->Scratch.data() + first, failedAt);
            if (code != TQErr::Ok) {
                shared->Codes[first + failedAt] = code;
                size_t seen = shared->FirstFailure.load();
                while (first + failedAt < seen && !shared->FirstFailure.compare_exchange_weak(seen, first + failedAt)) {
                }
            }
            std::lock_guard lock(shared->Lock);
            if (++shared->Finished == chunks)
                shared->Done.notify_all();
        }
    };
    const size_t helpers = std::min<size_t>(chunks, m_threads.size()) - (chunks ? 1 : 0);
    for (size_t i = 0; i < helpers; ++i)
        Post(work);
    work();
    {
        std::unique_lock lock(shared->Lock);
        shared->Done.wait(lock, [&] { return shared->Finished == chunks; });
    }
    const size_t failure = shared->FirstFailure.load();
    const size_t good = std::min(failure, count);
    std::memcpy(static_cast<void*>(records), shared->Scratch.data(), good * sizeof(STQDBRec_3));
    return failure < count ? shared->Codes[failure] : TQErr::Ok;
}
