// Reading a folder tree of 100,000 files in 1,000 folders (10 top folders of 100 each)
// with one mask "*.*", against a plain recursive readdir with a stat of every entry: the
// floor any listing of names and find records stands on.
#include "Folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Both benchmarks share these counts: 10 * (99 + 1) * 100 = 100,000 files, the items processed per
// iteration and the total the plain walk must reach.
constexpr int TopFolders = 10;
constexpr int FoldersPerTop = 99; // with the top folder itself: 100 folders per top
constexpr int FilesPerFolder = 100;

// Builds the tree on the first call and returns the same path afterwards, so both benchmarks read
// identical files. The directory object is static because its destructor removes the tree.
const QString& Tree() {
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString path = dir.path() + QStringLiteral("/tree");
        auto fill = [](const QString& folder) {
            QDir().mkpath(folder);
            for (int f = 0; f < FilesPerFolder; ++f) {
                // Padded to four digits: IMG_0000.JPG to IMG_0099.JPG in each folder.
                QFile file(folder + QStringLiteral("/IMG_%1.JPG").arg(f, 4, 10, QChar(u'0')));
                file.open(QIODevice::WriteOnly);
            }
        };
        for (int t = 0; t < TopFolders; ++t) {
            const QString top = path + QStringLiteral("/top%1").arg(t);
            fill(top);
            for (int s = 0; s < FoldersPerTop; ++s)
                fill(top + QStringLiteral("/sub%1").arg(s));
        }
        return path;
    }();
    return root;
}

void BM_FolderRead(benchmark::State& state) {
    const QString& root = Tree();
    const QStringList all{QStringLiteral("*.*")};
    // The folder is a local of the loop body, so each iteration also times freeing the whole
    // listing.
    for (auto _ : state) {
        CFolder folder;
        if (!folder.Read(root, &all, nullptr, true, nullptr, nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(folder.SubFolders().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TopFolders * (FoldersPerTop + 1) * FilesPerFolder);
}

// Counts the non-folders below name, opened relative to the parent's descriptor so that no full
// paths are built. A folder that cannot be opened counts as 0.
size_t PlainWalk(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return 0;
    // The stream takes over fd, which stays usable for the stats and the recursion until closedir
    // closes it.
    DIR* dir = ::fdopendir(fd);
    size_t files = 0;
    while (const dirent* e = ::readdir(dir)) {
        // Without skipping "." and ".." the recursion would re-enter the same folder or climb out
        // of it; other dot names are counted.
        if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
            continue;
        struct stat st;
        // Flag 0 follows symbolic links, so a link counts as its target.
        if (::fstatat(fd, e->d_name, &st, 0) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            files += PlainWalk(fd, e->d_name);
        else
            ++files;
    }
    ::closedir(dir);
    return files;
}

void BM_PlainReaddirStat(benchmark::State& state) {
    const QByteArray root = QFile::encodeName(Tree());
    for (auto _ : state)
        if (PlainWalk(AT_FDCWD, root.constData()) != size_t(TopFolders) * (FoldersPerTop + 1) * FilesPerFolder)
            state.SkipWithError("walk failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * TopFolders * (FoldersPerTop + 1) * FilesPerFolder);
}

} // namespace

BENCHMARK(BM_FolderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReaddirStat)->Unit(benchmark::kMillisecond);
