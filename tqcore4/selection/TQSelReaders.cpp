#include "TQSelReaders.h"

#include "TQBlobStore.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQSelSpreadRead.h"
#include "TQVolumeFunctions.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <type_traits>

namespace {

// The store of the similarity records, as each reader thread holds it.
thread_local CTQBlobStore* t_store = nullptr;

// How much of the database file a reader's connection maps into memory; SQLite lowers it
// to the largest size it was built for. The readers only read, and a mapped page costs
// neither a system call nor a copy into the page cache.
const QString MapPragma = QStringLiteral("PRAGMA mmap_size=2147418112");

// A mapped page that cannot be read ends the process (SIGBUS) where a read gives an error
// code, so only databases on fixed and RAM disks are mapped: a memory card or a network
// share may go away during a run.
// The readers start while their caller holds the engine's lock: the database's name is
// taken from the storage layer, not through the engine.
bool MayMap(const CTQSQLite& db) {
    const uint32_t type = GetDriveTypeOfPath(db.GetFileName());
    return type == TQDriveType::Fixed || type == TQDriveType::RamDisk;
}

} // namespace

CTQSelReaders::CTQSelReaders(CTQEngine* engine, uint32_t threads) : m_engine(engine) {
    // Returns once every thread has its connection: runs in a row then find them all open,
    // whichever threads take their jobs.
    std::latch opened(std::max(threads, 1u));
    for (uint32_t i = 0; i < std::max(threads, 1u); ++i)
        m_threads.emplace_back(&CTQSelReaders::ThreadMain, this, std::ref(opened));
    opened.wait();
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

void CTQSelReaders::ThreadMain(std::latch& opened) {
    CTQBlobStore store;
    t_store = &store;
    if (m_engine->DB()) {
        if (MayMap(*m_engine->DB()))
            m_engine->DB()->Execute(MapPragma);
        ThreadStore();
    }
    opened.count_down();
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

uint32_t CTQSelReaders::ReadHere(const uint32_t* oids, size_t count, STQDBRec_3* records) {
    if (!t_store)
        return TQErr::Error;
    size_t failedAt = 0;
    return ReadShapes(ThreadStore(), oids, count, records, failedAt);
}

uint32_t CTQSelReaders::GetShapeData(const uint32_t* oids, size_t count, STQDBRec_3* records, uint32_t threads,
                                    const std::function<void()>& beside) {
    std::vector<STQDBRec_3> scratch = TakeScratch();
    if (scratch.size() < count)
        scratch.resize(count);
    auto spread = std::make_shared<CTQSelSpreadRead>(oids, count, records, scratch.data());
    std::exception_ptr failure;
    uint32_t code = TQErr::Ok;
    try {
        code = Spread(spread, threads, beside);
    } catch (...) {
        failure = std::current_exception();
    }
    GiveBackScratch(std::move(scratch));
    if (failure)
        std::rethrow_exception(failure);
    return code;
}

uint32_t CTQSelReaders::ReadInPlace(const uint32_t* oids, size_t count, STQDBRec_3* records, uint32_t threads,
                                   const std::function<void()>& beside) {
    return Spread(std::make_shared<CTQSelSpreadRead>(oids, count, records, nullptr), threads, beside);
}

// Posts the helpers and reads beside them. The helpers write into the records until the
// read ended, so a failure of the beside job is raised only then.
uint32_t CTQSelReaders::Spread(const std::shared_ptr<CTQSelSpreadRead>& spread, uint32_t threads,
                               const std::function<void()>& beside) {
    const size_t helpers = std::min<size_t>({spread->Chunks(), m_threads.size(), std::max<size_t>(threads, 1)}) -
                           (spread->Chunks() ? 1 : 0);
    for (size_t i = 0; i < helpers; ++i)
        Post([this, spread] { spread->Work(ThreadStore()); });
    std::exception_ptr failure;
    try {
        if (beside)
            beside();
    } catch (...) {
        failure = std::current_exception();
    }
    spread->Work(ThreadStore());
    const uint32_t code = spread->Wait();
    if (failure)
        std::rethrow_exception(failure);
    return code;
}

std::vector<STQDBRec_3> CTQSelReaders::TakeScratch() {
    std::lock_guard lock(m_lock);
    if (m_scratch.empty())
        return {};
    std::vector<STQDBRec_3> scratch = std::move(m_scratch.back());
    m_scratch.pop_back();
    return scratch;
}

void CTQSelReaders::GiveBackScratch(std::vector<STQDBRec_3> scratch) {
    std::lock_guard lock(m_lock);
    m_scratch.push_back(std::move(scratch));
}
