#include "ImgRows.h"

#include <algorithm>
#include <thread>
#include <vector>

int CImgRows::Threads(int requested) {
    if (requested > 0)
        return requested;
    return int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
}

std::vector<int> CImgRows::Bounds(int rows, int threads) {
    threads = std::clamp(Threads(threads), 1, std::max(1, rows));
    // Bands of at least a few rows: a thread costs more than a short band.
    threads = std::max(1, std::min(threads, rows / 4));
    std::vector<int> bounds;
    for (int t = 0; t <= threads; ++t)
        bounds.push_back(int(int64_t(rows) * t / threads));
    return bounds;
}

void CImgRows::ForBands(int rows, int threads, const std::function<void(int, int)>& band) {
    const std::vector<int> bounds = Bounds(rows, threads);
    std::vector<std::thread> workers;
    workers.reserve(bounds.size());
    for (size_t t = 1; t + 1 < bounds.size(); ++t)
        workers.emplace_back([&band, first = bounds[t], end = bounds[t + 1]] { band(first, end); });
    band(bounds[0], bounds[1]);
    for (std::thread& worker : workers)
        worker.join();
}
