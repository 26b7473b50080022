#pragma once

#include <cstddef>
#include <cstdint>

// Decodes arbitrary bytes with small limits; whatever the bytes, it returns.

// Through the loader as a file without a name, and as a file named ".tga".
void ImgFuzzOne(const uint8_t* data, size_t size);
// Through the loader as a file with this extension (lower case, no point); raw files
// as thumbnails.
void ImgFuzzAs(const char* extension, const uint8_t* data, size_t size);
// Straight into one parser of our own, past the signature test: "bmp", "ico", "tga"
// or "psd"; any other name does nothing.
void ImgFuzzParser(const char* parser, const uint8_t* data, size_t size);
