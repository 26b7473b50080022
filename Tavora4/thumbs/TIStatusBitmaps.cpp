/*
 * Loads each status mark by its numeric bitmap id into a struct returned by value, which the
 * thumbnail control fetches in OnCreate and lends its cells.
 */
#include "thumbs/TIStatusBitmaps.h"

#include "res/Tavora4Bitmaps.h"

STIStatusBitmaps STIStatusBitmaps::Load() {
    STIStatusBitmaps bitmaps;
    bitmaps.Bookmark = LoadTavora4Bitmap(195);
    bitmaps.Offline = LoadTavora4Bitmap(711);
    bitmaps.ReadOnly = LoadTavora4Bitmap(201);
    bitmaps.AlsoOriginal = LoadTavora4Bitmap(727);
    bitmaps.Identical = LoadTavora4Bitmap(728);
    bitmaps.Rotation = LoadTavora4Bitmap(13005);
    bitmaps.DarkStar = LoadTavora4Bitmap(6379);
    bitmaps.LightStar = LoadTavora4Bitmap(13012);
    return bitmaps;
}
