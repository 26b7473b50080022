#pragma once

#include <cstddef>
#include <cstdint>

// What a JPEG image's frame header says of it.
struct SJpegFrame {
    int32_t Width = 0;
    int32_t Height = 0;
    int Components = 0;
    // Progressive (and hierarchical) frames keep every coefficient of the image while
    // decoding, whatever the output size.
    bool Progressive = false;
};

// Reads the frame header of a JPEG image without decoding the image: false when the
// bytes do not hold a readable header before the scan data.
bool JpegFrameRead(const unsigned char* data, size_t size, SJpegFrame& frame);
// The width and height alone.
bool JpegFrameSize(const unsigned char* data, size_t size, int32_t& width, int32_t& height);
