#pragma once

#include "LBitmap.h"

#include <array>
#include <cstdint>

// The filters of the multi-value dialog by kind, as both its preview and the editor's
// commands apply them, so that the preview shows what OK gives. Size-like values (the
// noise range, the mosaic tile) are multiplied by the scale the bitmap is shown at.
namespace TQImgMultiFilter {

using Values = std::array<int32_t, 3>;

// Kit result of the kind's operation; a kind without one changes nothing.
int Apply(LBitmap& bitmap, int32_t kind, const Values& values, double scale = 1.0);

} // namespace TQImgMultiFilter
