// The off-line handler's grouping of a run's files by medium and its media-change rule,
// over 1,000,000 files of 10,000 folders on 50 media.
#include "TQVolumeProvider.h"
#include "admin/OLFHItem.h"
#include "admin/OLFHMediaKey.h"
#include "admin/OffLineFileHandler.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// One shared run of items feeds all four benchmarks, and it is built before any timing. The two
// grouping benchmarks fill the same kind of map, one with the program's media key and one with
// pairs of strings folded beforehand. The other two set the handler's rule against a single hash
// lookup per file.
constexpr uint32_t kFiles = 1'000'000;
constexpr uint32_t kFolders = 10'000;
constexpr uint32_t kMedia = 50;

// Fifty card readers, one medium each, so the rule has to look at every file.
class CReaders : public CTQVolumeProvider {
public:
    CReaders() {
        std::vector<STQMount> mounts;
        for (uint32_t medium = 0; medium < kMedia; ++medium)
            mounts.push_back({ReaderPath(medium), u"/"_qs, u"vfat"_qs, u"/dev/sdx"_qs, 8, medium});
        // The table is built once and shared, so Mounts() hands out the same made-up readers each
        // time and never looks at the machine's real mounts.
        m_mounts = std::make_shared<const CTQMountTable>(std::move(mounts));
    }
    static QString ReaderPath(uint32_t medium) { return u"/media/u/READER%1"_qs.arg(medium); }
    std::shared_ptr<const CTQMountTable> Mounts() override { return m_mounts; }
    STQVolumeIds Ids(const STQMount&) override { return {}; }
    STQDeviceTraits Traits(const STQMount&) override { return {}; }
    bool Space(const STQMount&, STQVolumeSpace&) override { return false; }

private:
    std::shared_ptr<const CTQMountTable> m_mounts;
};

struct SRun {
    std::vector<SOLFHItem> items;

    SRun() {
        CTQVolumeProvider::Install(std::make_shared<CReaders>());
        // One template per folder holds the medium's strings. The items copied from it share that
        // string data, as QString copies do until one is changed.
        std::vector<SOLFHItem> folders(kFolders);
        for (uint32_t folder = 0; folder < kFolders; ++folder) {
            const uint32_t medium = folder % kMedia;
            SOLFHItem& item = folders[folder];
            item.Folder = folder + 1;
            item.MediaID = u"Card %1"_qs.arg(medium);
            // The unsigned suffix matters: 3,000,000,000 fits 32 bits only without a sign.
            item.MediaSerial = QString::number(3'000'000'000u + medium);
            item.MayBeOffline = true;
        }
        items.reserve(kFiles);
        for (uint32_t file = 0; file < kFiles; ++file) {
            SOLFHItem item = folders[file % kFolders];
            item.File = file + 1;
            // Folder is one above the index that chose the card, so Card 0 sits in READER1 and
            // Card 49 in READER0. Each card still has one reader.
            item.Address.Set(CReaders::ReaderPath(item.Folder % kMedia) + u"/DCIM/F%1/IMG_%2.JPG"_qs.arg(item.Folder).arg(file),
                             false);
            items.push_back(std::move(item));
        }
    }
};

SRun& Run() {
    static SRun run;
    return run;
}

void BM_GroupByMediaKey(benchmark::State& state) {
    const SRun& run = Run();
    for (auto _ : state) {
        // Built anew in each pass, ending with 50 groups of 20,000 pointers. They point into the
        // run's items, which must not move meanwhile.
        std::map<SOLFHMediaKey, std::vector<const SOLFHItem*>> media;
        for (const SOLFHItem& item : run.items)
            media[SOLFHMediaKey(item.MediaID, item.MediaSerial)].push_back(&item);
        benchmark::DoNotOptimize(media.size());
    }
}
BENCHMARK(BM_GroupByMediaKey)->Unit(benchmark::kMillisecond);

void BM_GroupByFoldedPair(benchmark::State& state) {
    const SRun& run = Run();
    std::vector<std::pair<QString, QString>> folded;
    folded.reserve(run.items.size());
    // Folding happens before the loop, so only comparing and grouping are timed.
    for (const SOLFHItem& item : run.items)
        folded.emplace_back(item.MediaSerial.toCaseFolded(), item.MediaID.toCaseFolded());
    for (auto _ : state) {
        std::map<std::pair<QString, QString>, std::vector<const SOLFHItem*>> media;
        for (size_t i = 0; i < folded.size(); ++i)
            media[folded[i]].push_back(&run.items[i]);
        benchmark::DoNotOptimize(media.size());
    }
}
BENCHMARK(BM_GroupByFoldedPair)->Unit(benchmark::kMillisecond);

void BM_MediaChangeRule(benchmark::State& state) {
    COffLineFileHandler handler;
    // The handler gets its own copy, outside the timing, and the shared run stays unchanged.
    handler.Items() = Run().items;
    for (auto _ : state) {
        handler.DetectMediaChange();
        benchmark::DoNotOptimize(handler.MediaChangeNeeded());
    }
}
BENCHMARK(BM_MediaChangeRule)->Unit(benchmark::kMillisecond);

// What any rule that looks at each folder once must do: find each file's folder.
void BM_PlainFolderPass(benchmark::State& state) {
    const SRun& run = Run();
    for (auto _ : state) {
        std::unordered_map<uint32_t, size_t> seen;
        size_t sum = 0;
        // The size is read before the insert, so folders are numbered from 0 as they first appear.
        // File 10,000 is in folder 1 again, finds its entry and adds 0.
        for (const SOLFHItem& item : run.items)
            sum += seen.try_emplace(item.Folder, seen.size()).first->second;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainFolderPass)->Unit(benchmark::kMillisecond);

} // namespace
