#pragma once

#include <functional>
#include <vector>

// Spreads the rows of a pixel operation over threads. Each thread takes one band of
// consecutive rows, so an operation whose rows depend only on its input gives the same
// bytes for any thread count.
class CImgRows {
public:
    // The thread count for a request: 0 = as many as the machine has, at most 16.
    static int Threads(int requested);
    // Where the bands of ForBands begin, and rows at the end.
    static std::vector<int> Bounds(int rows, int threads);
    // Calls band(first, end) for bands covering 0..rows, each on one of the threads kept
    // for pixel operations or the caller's, and waits.
    static void ForBands(int rows, int threads, const std::function<void(int, int)>& band);
};
