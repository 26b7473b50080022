// Reading a stored row whose compressed bytes inflate to the 1 GiB record limit (about
// 1 MB stored) and one that inflates just past it, through the blob store and the XMP
// store. Reports the time per read and the process's peak resident memory.
#include "KSBlob.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQXMPDB.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr uint64_t Limit = uint64_t(1) << 30;

// A zlib stream of n zero bytes, made in pieces so the input never exists whole.
std::vector<unsigned char> Bomb(uint64_t n) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<unsigned char> zeros(1 << 20, 0);
    // Zeros deflate at about 1030:1.
    std::vector<unsigned char> out(n / 1000 + 65536);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    for (uint64_t left = n; left > 0;) {
        const auto piece = static_cast<uInt>(std::min<uint64_t>(left, zeros.size()));
        z.next_in = zeros.data();
        z.avail_in = piece;
        left -= piece;
        deflate(&z, left ? Z_NO_FLUSH : Z_FINISH);
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

class CBombFile {
public:
    CBombFile() {
        m_db.Create(m_dir.filePath(u"bomb.tqd"_qs), CTQSQLite::SyncOff);
        CTQBlobStore blobs;
        blobs.Attach(u"tblobs"_qs, true, &m_db);
        CTQXMPDB xmp;
        xmp.Attach(true, &m_db);
        Insert("INSERT INTO tblobs (oid,bdata,flags,ts) VALUES (?1,?2,1,0)", Bomb(Limit),
               Bomb(Limit + 1));
        Insert("INSERT INTO tblob (oid,bdata,crc,ts) VALUES (?1,?2,0,0)", Bomb(Limit),
               Bomb(Limit + 1));
    }
    ~CBombFile() { m_db.Close(); }

    QTemporaryDir m_dir;
    CTQSQLite m_db;

private:
    // Row 1 holds the row at the limit, row 2 the row one byte past it.
    void Insert(const char* sql, const std::vector<unsigned char>& atLimit,
                const std::vector<unsigned char>& pastLimit) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db.GetInstance(), sql, -1, &stmt, nullptr);
        int oid = 1;
        for (const auto* bytes : {&atLimit, &pastLimit}) {
            sqlite3_reset(stmt);
            sqlite3_bind_int(stmt, 1, oid++);
            sqlite3_bind_blob(stmt, 2, bytes->data(), int(bytes->size()), SQLITE_STATIC);
            sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
    }
};

CBombFile& File() {
    static CBombFile file;
    return file;
}

// Each read runs on a fresh store object, as the first read of a session does.
void BM_BlobStoreBombRead(benchmark::State& state) {
    const auto oid = static_cast<uint32_t>(state.range(0));
    CTQSQLite& db = File().m_db;
    int rc = 0;
    for (auto _ : state) {
        CTQBlobStore store;
        store.Attach(u"tblobs"_qs, false, &db);
        KSBlob blob;
        rc = store.Get(oid, blob);
        benchmark::DoNotOptimize(blob.Size());
    }
    state.counters["rc"] = rc;
    state.counters["peak_MiB"] = PeakMiB();
}

void BM_XMPStoreBombRead(benchmark::State& state) {
    CTQSQLite& db = File().m_db;
    int rc = 0;
    for (auto _ : state) {
        CTQXMPDB xmp;
        xmp.Attach(false, &db);
        SXMPRecord record(static_cast<uint32_t>(state.range(0)));
        rc = xmp.Get(record, true);
        benchmark::DoNotOptimize(record.data.GetFileSize());
    }
    state.counters["rc"] = rc;
    state.counters["peak_MiB"] = PeakMiB();
}

} // namespace

// Peak memory is the process's own high mark: run one benchmark per process to read it.
// Argument 1: the row that inflates to exactly 1 GiB; 2: the row one byte past it.
BENCHMARK(BM_BlobStoreBombRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_XMPStoreBombRead)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
