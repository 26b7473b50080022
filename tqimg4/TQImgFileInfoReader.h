#pragma once

#include "TQImgFileInfo.h"

#include <QString>
#include <cstdint>

// What an image file tells of itself in its header: the open dialog's information panel
// reads a file for every change of the selection, so nothing is decoded where the type
// allows.
class CTQImgFileInfoReader {
public:
    // The file's width, height, depth (0 when the header does not tell it) and page count
    // through the imaging core. 10001 or the code of the failure, which also goes to the
    // calling thread's error list; `info` is written only on success.
    static uint32_t Read(const QString& path, STQImgFileInfo& info);
};
