#pragma once

#include <cstddef>
#include <cstdint>

// Reads the width and height of a JPEG image from its frame header, without decoding the
// image: false when the bytes do not hold a readable header before the scan data.
bool JpegFrameSize(const unsigned char* data, size_t size, int32_t& width, int32_t& height);
