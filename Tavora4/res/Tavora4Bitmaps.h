#pragma once

#include <QImage>
#include <cstdint>

// The library's compiled-in pictures (res/TYPE-ID.png), registered with the resource
// registry under module "Tavora4" at the first call; later calls do nothing.
void RegisterTavora4Bitmaps();

// The bitmap resource of the id with its mask colour RGB(0, 128, 128) made transparent;
// a null image for an id without one.
QImage LoadTavora4Bitmap(uint32_t id);
