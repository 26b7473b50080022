// The XMP grid's fill of a packet with 20,000 properties (10,000 keywords in one bag and
// 10,000 simple values in 40 namespaces) against walking the same packet with the
// toolkit's iterator into a bare tree widget, and its refill with a value filter against
// the same walk with the text search alone.
#include "BenchWidgets.h"
#include "XMPBenchPacket.h"
#include "editors/xmp/XMPWnd.h"

#include "TQProfile.h"
#include "TQXMP.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// Matches 111 of the packet's simple values: 77, 770 to 779 and 7700 to 7799. The keywords start
// with another word and do not match.
const QString kValueFilter = QStringLiteral("value 77");

using xmpbench::Packet;
using xmpbench::SBenchPacket;
using xmpbench::WalkIntoTree;

// The same walk, each value searched for the filter.
int WalkAndFind(const SXMPMeta& meta, const std::string& schema, const std::string& path,
                const std::string& pattern) {
    // Visits one level only. Empty schema and path list the schemas; a schema with an empty path
    // lists its top properties, and a property path its items or fields.
    SXMPIterator walk(meta, schema.c_str(), path.c_str(), kXMP_IterJustChildren);
    std::string ns, nodePath, value;
    XMP_OptionBits options = 0;
    int found = 0;
    while (walk.Next(&ns, &nodePath, &value, &options)) {
        // Schemas, arrays and structs are entered and not searched themselves, so only leaf values
        // can count.
        if (options & (kXMP_SchemaNode | kXMP_PropCompositeMask))
            found += WalkAndFind(meta, ns, nodePath, pattern);
        else
            found += CTQXMP::FindUTF8(value, pattern, true) >= 0;
    }
    return found;
}

// The grid has no parent, so the returned pointer is its only owner.
std::unique_ptr<tqeditors::CXMPWnd> MakeGrid() {
    auto grid = std::make_unique<tqeditors::CXMPWnd>();
    grid->Create(QStringLiteral("grid"), 0, QRect(0, 0, 600, 800), nullptr, 1);
    return grid;
}

void BM_GridFill(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket& packet = Packet();
    auto grid = MakeGrid();
    // The same grid is filled again in each pass, so from the second pass on, replacing the old
    // rows is part of the time.
    for (auto _ : state)
        grid->Fill(&packet.xmp, false, true, {}, {}, false);
    state.counters["rows"] = grid->Rows();
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_IterateIntoTreeWidget(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket& packet = Packet();
    QTreeWidget tree;
    tree.setColumnCount(2);
    for (auto _ : state) {
        // Inside the timing on purpose: deleting the previous pass's items corresponds to the
        // refill of the grid.
        tree.clear();
        WalkIntoTree(packet.xmp.XMPMeta(), {}, {}, nullptr, tree);
    }
}
BENCHMARK(BM_IterateIntoTreeWidget)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_GridRefillWithValueFilter(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket& packet = Packet();
    auto grid = MakeGrid();
    // An untimed full fill, so the first timed pass already replaces rows; later passes replace
    // filtered ones.
    grid->Fill(&packet.xmp, false, true, {}, {}, false);
    for (auto _ : state)
        grid->Fill(&packet.xmp, false, true, {}, kValueFilter, true);
    state.counters["rows"] = grid->Rows();
}
BENCHMARK(BM_GridRefillWithValueFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_IterateWithFindUTF8(benchmark::State& state) {
    SBenchPacket& packet = Packet();
    // Upper-cased and converted once, outside the timing; the search gets "VALUE 77" for each
    // leaf.
    const std::string pattern = CTQXMP::ToUTF8(kValueFilter.toUpper());
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = WalkAndFind(packet.xmp.XMPMeta(), {}, {}, pattern));
    state.counters["found"] = found;
}
BENCHMARK(BM_IterateWithFindUTF8)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace
