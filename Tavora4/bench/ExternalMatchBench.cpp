// The external match's Run over a tree of 100,000 images in 1,000 folders outside a
// database of 1,000,000 files, half of the tree catalogued there, against a plain walk of
// the tree with the same extension filter that asks the database for each folder once and
// for each file once.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "ImgFixtures.h"
#include "TQFolderFileNames.h"
#include "TQImgEngine.h"
#include "TQWinEngine.h"
#include "match/DlgExternalMatch.h"
#include "match/DlgExternalMatchSelFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

constexpr uint32_t CatalogFolders = 10000;
constexpr uint32_t CatalogFilesPerFolder = 100;
constexpr int TreeFolders = 1000;
constexpr int TreeFolderFiles = 100;
constexpr int TreeFiles = TreeFolders * TreeFolderFiles;

// One small JPEG per folder of the tree, linked under a hundred names; every other folder
// scanned into the big database.
struct SMatchHost {
    SMatchHost() {
        BenchApplication();
        // The scan catalogues a file with its thumbnail, which the image engine makes.
        engine.SetImageEngine(&images);
        if (engine.Open(MakeSettledBigCatalog(dir, CatalogFolders, CatalogFilesPerFolder)) != 10001)
            return;
        tree = dir.filePath(u"outside"_qs);
        const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
        for (int f = 0; f < TreeFolders; ++f) {
            const QString folder = tree + QStringLiteral("/%1").arg(f, 4, 10, QChar(u'0'));
            QDir().mkpath(folder);
            // One file per folder, linked under the other names: an inode takes only so
            // many links.
            const QString first = folder + u"/f0.jpg"_qs;
            QFile out(first);
            if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
                return;
            out.close();
            const QByteArray source = QFile::encodeName(first);
            for (int i = 1; i < TreeFolderFiles; ++i)
                if (::link(source.constData(), QFile::encodeName(folder + QStringLiteral("/f%1.jpg").arg(i)).constData()) != 0)
                    return;
            if (f % 2 == 0 && engine.ScanFolder(folder, {u"*.jpg"_qs}, {}, 0, nullptr, 0) != 10001)
                return;
        }
        for (const QString& mask : CTQImgEngine::GetFileMasks().split(u';', Qt::SkipEmptyParts))
            extensions.insert(mask.mid(1).toLower().toStdString());
        ready = true;
    }

    QTemporaryDir dir;
    CTQImgEngine images;
    CTQWinEngine engine;
    QString tree;
    std::set<std::string> extensions;
    bool ready = false;
};

SMatchHost& Host() {
    static SMatchHost host;
    return host;
}

void BM_ExternalMatchRunTree100k(benchmark::State& state) {
    SMatchHost& host = Host();
    if (!host.ready) {
        state.SkipWithError("no tree");
        return;
    }
    const auto previous = CDlgExternalMatchSelFolder::SetRunner([&](CDlgExternalMatchSelFolder& dialog) {
        dialog.PathEdit().setText(host.tree);
        dialog.RecursiveBox().setChecked(true);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    size_t catalogued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDlgExternalMatch dialog(&host.engine, nullptr);
        dialog.OnInitDialog();
        dialog.OnAddFolder();
        state.ResumeTiming();
        dialog.accept();
        catalogued = 0;
        for (const STQFileDescriptor& descriptor : dialog.GetDescriptors())
            catalogued += descriptor.Oid != 0;
        if (dialog.GetDescriptors().size() != size_t(TreeFiles) || catalogued != size_t(TreeFiles / 2))
            state.SkipWithError("wrong number of files");
    }
    CDlgExternalMatchSelFolder::SetRunner(previous);
    state.counters["catalogued"] = double(catalogued);
    state.SetItemsProcessed(int64_t(state.iterations()) * TreeFiles);
}
BENCHMARK(BM_ExternalMatchRunTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The files that count(folder) finds in the node's folder and in each folder below it.
template <class Count>
size_t CountTree(const CTQFileSystemAccessor::FSAFolder& node, const Count& count) {
    size_t files = count(node.URI);
    for (const auto& sub : node.SubFolders)
        files += CountTree(*sub, count);
    return files;
}

// The share of the run that the file-system accessor's listing takes: the tree, then each
// folder's images as count(folder, masks) lists them.
template <class Count>
void ListingOfTheTree(benchmark::State& state, const Count& count) {
    SMatchHost& host = Host();
    if (!host.ready) {
        state.SkipWithError("no tree");
        return;
    }
    std::vector<QString> masks;
    for (const QString& mask : CTQImgEngine::GetFileMasks().split(u';', Qt::SkipEmptyParts))
        masks.push_back(mask);
    const auto inFolder = [&](const CTQURI& folder) { return count(host.engine.FileSys(), folder, masks); };
    for (auto _ : state) {
        CTQFileSystemAccessor::FSAFolder tree;
        const CTQURI root(host.tree, true);
        if (!host.engine.FileSys().ScanFolder(root, tree, true, nullptr) ||
            CountTree(tree, inFolder) != size_t(TreeFiles))
            state.SkipWithError("wrong number of files");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TreeFiles);
}

// Each folder's images with their data, as the run listed them before it took names alone.
void BM_AccessorListingTree100k(benchmark::State& state) {
    ListingOfTheTree(state, [](const CTQFileSystemAccessor& fileSys, const CTQURI& folder,
                               const std::vector<QString>& masks) {
        std::vector<CTQFileSystemAccessor::FSAFileInfo> files;
        return fileSys.GetFolderFiles(folder, masks, files, false) ? files.size() : 0;
    });
}
BENCHMARK(BM_AccessorListingTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Each folder's image names alone, as the run lists them.
void BM_AccessorNamesListingTree100k(benchmark::State& state) {
    ListingOfTheTree(state, [](const CTQFileSystemAccessor& fileSys, const CTQURI& folder,
                               const std::vector<QString>& masks) {
        std::vector<QString> names;
        return CTQFolderFileNames(fileSys).List(folder, masks, names) ? names.size() : 0;
    });
}
BENCHMARK(BM_AccessorNamesListingTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_DirectoryWalkWithLookupsTree100k(benchmark::State& state) {
    SMatchHost& host = Host();
    if (!host.ready) {
        state.SkipWithError("no tree");
        return;
    }
    namespace fs = std::filesystem;
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        size_t files = 0;
        uint32_t folderOid = 0;
        fs::path current;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(QFile::encodeName(host.tree).toStdString())) {
            if (!entry.is_regular_file())
                continue;
            std::string extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (!host.extensions.count(extension))
                continue;
            ++files;
            if (entry.path().parent_path() != current) {
                current = entry.path().parent_path();
                const CTQURI folder(QFile::decodeName(current.c_str()), true);
                QString label;
                QString serial;
                host.engine.FileSys().GetFolderMediaInfo(folder, label, serial);
                folderOid = host.engine.LookupFolder(folder, label, serial);
            }
            if (folderOid != 0)
                found += host.engine.LookupFile(QFile::decodeName(entry.path().filename().c_str()), folderOid) != 0;
        }
        if (files != size_t(TreeFiles) || found != size_t(TreeFiles / 2))
            state.SkipWithError("wrong number of files");
    }
    state.counters["catalogued"] = double(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * TreeFiles);
}
BENCHMARK(BM_DirectoryWalkWithLookupsTree100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace
