/*
 * Threads take bands from one atomic counter, so a quicker thread takes more of them, while a
 * second counter adds up the finished rows for progress. The worker threads live for one call.
 */
#include "ImgRowBands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Bands small enough that progress moves smoothly and the cores finish together.
constexpr int kBandsPerThread = 8;

} // namespace

EImgStatus CImgRowBands::Run(int rows, const SImgDecodeRequest& request,
                             const std::function<void(int, int)>& fn) {
    CImgDecodeContext context(request);
    if (rows <= 0)
        return context.Band(1, 1) ? EImgStatus::Ok : EImgStatus::Aborted;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, rows);
    // For 1000 rows on 8 threads a band is 1000 / 64 = 15 rows; small images fall back to single
    // rows.
    const int band = std::max(1, rows / (threads * kBandsPerThread));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    auto work = [&](bool report) {
        for (int first; !stop.load(std::memory_order_relaxed) && (first = next.fetch_add(band)) < rows;) {
            const int end = std::min(rows, first + band);
            fn(first, end);
            const int sum = done.fetch_add(end - first) + (end - first);
            if (report && !context.Band(sum, rows))
                stop.store(true);
        }
    };
    std::vector<std::jthread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work, false);
    work(true);
    // Destroying the jthreads joins them, so fn is no longer running when the final progress is
    // reported or Run returns.
    workers.clear();
    if (stop.load() || !context.Band(rows, rows))
        return EImgStatus::Aborted;
    return EImgStatus::Ok;
}
