/*
 * Cuts a range of rows into contiguous bands of nearly equal size and runs each as one task of the
 * shared pool, returning once they have ended.
 */
#include "ImgRows.h"

#include "ImgThreadPool.h"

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
    // Eleven rows on two threads give bounds 0, 5, 11. Zero rows give 0, 0, so the band function
    // is still called once with an empty range.
    std::vector<int> bounds;
    for (int t = 0; t <= threads; ++t)
        bounds.push_back(int(int64_t(rows) * t / threads));
    return bounds;
}

void CImgRows::ForBands(int rows, int threads, const std::function<void(int, int)>& band) {
    const std::vector<int> bounds = Bounds(rows, threads);
    CImgThreadPool::Instance().Run(int(bounds.size()) - 1,
                                   [&](int t) { band(bounds[size_t(t)], bounds[size_t(t) + 1]); });
}
