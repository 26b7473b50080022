#pragma once

#include "TQGeometry.h"

#include <cstdint>

class CRessourceCache;
struct SSettingsData;

// The settings record of the application, or the defaults while it has none.
const SSettingsData& TIIconSettings();
// The application's fonts and colours, or the unloaded defaults while it has none.
const CRessourceCache& TIIconResources();
// The thumbnail area of a cell at the zoom for the set's largest thumbnail: minus the zoom
// square for a negative zoom, else the zoomed largest size; with the minimum, never below
// the system icon size.
CSize TIThumbArea(double zoom, int32_t largestWidth, int32_t largestHeight, bool iconMinimum);
// Error entries of the thumbnail control's cells: a code, or the exception being handled.
void TIIconLogError(uint32_t code, int line);
void TIIconLogCaught(int line);
