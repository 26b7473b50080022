#pragma once

#include "ImgStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Reads a whole image file with pread, never mapped (a mapping dies with SIGBUS when
// another program truncates the file), and computes its CRC-32 on the way.
class CImgFileReader {
public:
    // CannotOpen when the file cannot be opened or is no regular file, TooLarge beyond
    // maxBytes, Corrupt when it shrinks while it is read.
    static EImgStatus ReadAll(const QString& path, int64_t maxBytes, QByteArray& bytes,
                              uint32_t& crc);
};
