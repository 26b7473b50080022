#include "ImgRows.h"

#include <algorithm>
#include <thread>
#include <vector>

int CImgRows::Threads(int requested) {
    if (requested > 0)
        return requested;
    return int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
}

void CImgRows::ForBands(int rows, int threads, const std::function<void(int, int)>& band) {
    threads = std::clamp(Threads(threads), 1, std::max(1, rows));
    // Bands of at least a few rows: a thread costs more than a short band.
    threads = std::max(1, std::min(threads, rows / 4));
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([=, &band] {
            band(int(int64_t(rows) * t / threads), int(int64_t(rows) * (t + 1) / threads));
        });
    band(0, int(int64_t(rows) / threads));
    for (std::thread& worker : workers)
        worker.join();
}
