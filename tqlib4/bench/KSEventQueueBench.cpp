#include "KSEvent.h"
#include "KSEventQueue.h"

#include <benchmark/benchmark.h>

// Raising many events between two rounds (a thumbnail loader reporting each file):
// every raise looks for an earlier copy of the same event, so it must not scan.
static void BM_RaiseDistinctEvents(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    std::vector<KSEvent> events;
    for (uint32_t i = 0; i < count; ++i)
        events.emplace_back(KSEvent::SEventID{1, i}, i, 0u, QString::number(i), QString(), nullptr,
                            0);
    for (auto _ : state) {
        KSEventQueue queue;
        for (const KSEvent& event : events)
            queue.RaiseEvent(&event);
        // Repeats replace their earlier copies.
        for (const KSEvent& event : events)
            queue.RaiseEvent(&event);
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_RaiseDistinctEvents)->Arg(1000)->Arg(100000);
