#pragma once

#include <cstdint>

class CTQFile;

// Reads a stored element count. A damaged count must not make a reader allocate or loop
// for billions of elements that are not there (a memory stream reads zeros past its
// data), so a count whose elements, each at least minBytes long, cannot fit in the bytes
// the stream still holds is refused with 10203 before anything is allocated.
uint32_t ReadStoredCount(CTQFile& file, uint32_t minBytes);
// The same check for a count already read (one that follows a marker word, say).
void CheckStoredCount(CTQFile& file, uint64_t count, uint32_t minBytes);
