#pragma once

#include <cstdint>

class CTQFile;

// Bytes between the stream's position and its end: the most a stored count may cover.
uint64_t BytesLeft(CTQFile& stream);

// Throws 10203 when count elements of at least minSize bytes each cannot fit in what the
// stream still holds, so that a damaged count is refused before anything is allocated.
void CheckCount(CTQFile& stream, uint64_t count, uint32_t minSize);
