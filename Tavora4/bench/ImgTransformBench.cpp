// The stored turn of a database file (90 degrees, then a mirror) applied to a 24 MP
// picture, against the same two steps of QImage.
#include "ImgBenchPhoto.h"
#include "LBitmap.h"
#include "TQCatFile.h"
#include "TQCatFileTransform.h"
#include "TQDBRec_3.h"
#include "TQThumb.h"
#include "TQWinEngine.h"
#include "foundation/TQImgTransform.h"

#include <QTemporaryDir>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// A database of one file whose stored transform turns and mirrors.
class CTurnedFile {
public:
    // The chain stops at the first failure. Its order matters: AddFile sets the m_file under which
    // StoreTransform files the turn.
    CTurnedFile() {
        m_info.Path = m_dir.filePath(QStringLiteral("bench.tqd4"));
        m_ok = m_engine.Create(m_info, {}, QString()) == 10001 && AddFile() && StoreTransform();
    }
    // Closes the database while m_dir still exists; the directory, declared first, is removed
    // last.
    ~CTurnedFile() { m_engine.Close(); }
    bool Ok() const { return m_ok; }
    CTQWinEngine& Engine() { return m_engine; }
    uint32_t File() const { return m_file; }

private:
    // The folder goes in first because the file record needs its oid. No a.jpg is written: the
    // benchmark passes its own picture, and the database supplies just the transform kept under
    // m_file.
    bool AddFile() {
        CTQFolder folder(CTQURI(QStringLiteral("/photos/"), true), 0, 0);
        CTQEngine& core = m_engine;
        if (core.AddFolder(folder) != 10001)
            return false;
        CTQCatFile file(0, QStringLiteral("a.jpg"), folder.Oid());
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        // Clears the whole record, padding included, so that no stray stack bytes are handed to
        // AddFile.
        std::memset(static_cast<void*>(&shape), 0, sizeof shape);
        if (core.AddFile(file, thumb, shape) != 10001)
            return false;
        m_file = file.Oid();
        return true;
    }
    // Turn first, then mirror, as in the QImage baseline. The two steps do not commute: swapped,
    // the result would be rotated by 180 degrees.
    bool StoreTransform() {
        CTQCatFileTransform transform;
        transform.Rotate(90);
        transform.Mirror();
        return m_engine.SetFileTransform(m_file, transform) == 10001;
    }

    QTemporaryDir m_dir;
    CTQEngine::STQCreateInfo m_info;
    CTQWinEngine m_engine;
    uint32_t m_file = 0;
    bool m_ok = false;
};

void BM_ApplyTurnAndMirror_24MP(benchmark::State& state) {
    CTurnedFile turned;
    // An error set before the loop makes it run no rounds, so Apply is not timed without a stored
    // transform.
    if (!turned.Ok())
        state.SkipWithError("no database");
    LBitmap picture;
    picture.SetImage(BenchPhoto());
    CTQImgTransform transform(&turned.Engine());
    for (auto _ : state) {
        // Each round starts from the unturned picture; reusing one bitmap would apply the
        // transform to the previous result.
        LBitmap bitmap = picture;
        if (!transform.Apply(bitmap, turned.File()))
            state.SkipWithError("apply failed");
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}
BENCHMARK(BM_ApplyTurnAndMirror_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageTransformedMirrored_24MP(benchmark::State& state) {
    const QImage& picture = BenchPhoto();
    for (auto _ : state) {
        // The quarter turn swaps width and height, and mirrored(true, false) then flips left to
        // right without changing the size.
        const QImage turned = picture.transformed(QTransform().rotate(90)).mirrored(true, false);
        benchmark::DoNotOptimize(turned.constBits());
    }
}
BENCHMARK(BM_QImageTransformedMirrored_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
