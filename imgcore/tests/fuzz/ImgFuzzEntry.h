#pragma once

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes as every file type whose parser is ours, with small limits;
// whatever the bytes, it returns.
void ImgFuzzOne(const uint8_t* data, size_t size);
