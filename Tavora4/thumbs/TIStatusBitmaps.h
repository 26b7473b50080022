#pragma once

#include <QImage>

// The marks a database thumbnail cell draws over its thumbnail and in its rating bar, with
// the mask colour of the bitmaps already transparent.
struct STIStatusBitmaps {
    QImage Bookmark;
    QImage Offline;
    QImage ReadOnly;
    QImage AlsoOriginal;
    QImage Identical;
    QImage Rotation;
    QImage DarkStar;
    QImage LightStar;

    // The program's bitmaps 195, 711, 201, 727, 728, 13005, 6379 and 13012.
    static STIStatusBitmaps Load();
};
