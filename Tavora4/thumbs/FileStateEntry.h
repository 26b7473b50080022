#pragma once

#include <chrono>

// What a thumbnail window last learnt of a file or folder, and when.
struct SFileStateEntry {
    bool Online = false;
    bool Writable = false;
    std::chrono::steady_clock::time_point CheckedAt;
};
