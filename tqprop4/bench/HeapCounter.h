#pragma once

#include <cstddef>

// Bytes of heap the process holds now and the most it has held since the last reset,
// counted by the allocation functions of this program (malloc and its kin, which C++
// allocation and SQLite reach as well).
namespace HeapCounter {
size_t InUse();
size_t Peak();
// Starts a new peak at what is in use now.
void ResetPeak();
} // namespace HeapCounter
