#pragma once

#include <cstdint>

class LBitmap;
struct SFrameOptions;

// Puts the image on a canvas larger by twice each space and blends it, through the mask
// stretched over the canvas, with the options' fill: where the mask is white the canvas
// with the image shows, where it is black the fill. 10001 with the bitmap replaced by
// the 24-bit result; any other code leaves it as it was (18001 for a canvas of no pixels
// or beyond the kit's pixel limit). Loads the mask and fill images into the options when
// they are not loaded yet.
uint32_t AddImageFrame(LBitmap& bitmap, SFrameOptions& options);
