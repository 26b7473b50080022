// The first scan of one large folder into a new database: 10,000, 30,000 and 100,000
// small photographs, hard links of one JPEG, with one worker so that decoding stays a
// small, constant share. The time per file stays flat when nothing in the scan grows with
// the folder's size.
#include "TQMallocPolicy.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQProfile.h"
#include "TQImgEngine.h"
#include "TQWinEngine.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

const bool g_mallocPolicy = (TQSetMallocPolicy(), true);

// A file system allows only so many links to one file.
constexpr int LinksPerSource = 10'000;

// One folder of count hard links of 160 × 120 JPEGs, made once per count.
class COneFolder {
public:
    explicit COneFolder(int count) {
        QDir(m_dir.path()).mkpath(u"folder"_qs);
        QByteArray from;
        for (int i = 0; i < count; ++i) {
            if (i % LinksPerSource == 0 && (from = Source(i / LinksPerSource)).isEmpty())
                return;
            const QString path = m_dir.filePath(QStringLiteral("folder/P%1.jpg").arg(i, 6, 10, QChar(u'0')));
            if (::link(from.constData(), QFile::encodeName(path).constData()) != 0)
                return;
        }
        m_made = true;
    }
    bool Made() const { return m_made; }
    QString Folder() const { return m_dir.filePath(u"folder"_qs); }

private:
    // The n-th source image's path; empty when it could not be written.
    QByteArray Source(int n) const {
        QImage image(160, 120, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::darkCyan);
        painter.fillRect(10 + n % 80, 20, 60, 40, Qt::yellow);
        painter.end();
        const QString source = m_dir.filePath(QStringLiteral("source%1.jpg").arg(n));
        return image.save(source, "JPEG", 90) ? QFile::encodeName(source) : QByteArray();
    }
    QTemporaryDir m_dir;
    bool m_made = false;
};

struct SDatabase {
    QTemporaryDir dir;
    CTQImgEngine images;
    CTQWinEngine engine;
    SDatabase() {
        CTQProfile::SetFile(dir.filePath(u"Tavora4.conf"_qs));
        engine.SetImageEngine(&images);
        engine.SetScanWorkers(1);
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(u"bench.tqd4"_qs);
        engine.Create(info, {}, QString());
    }
};

void BM_FirstScanOneFolder(benchmark::State& state) {
    const int count = int(state.range(0));
    const COneFolder folder(count);
    if (!folder.Made())
        return state.SkipWithError("could not make the folder");
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<SDatabase>();
        state.ResumeTiming();
        const uint32_t result = db->engine.ScanFolder(folder.Folder(), {u"*.jpg"_qs}, {}, 0, nullptr, 0);
        state.PauseTiming();
        if (result != 10001 || db->engine.Catalog().NumberOfFiles() != uint32_t(count))
            return state.SkipWithError("scan failed");
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FirstScanOneFolder)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Iterations(1)
    ->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
