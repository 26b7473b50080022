#pragma once

#include "ImgStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// Reads a whole image file with pread, never mapped (a mapping dies with SIGBUS when
// another program truncates the file), and computes its CRC-32 on the way.
class CImgFileReader {
public:
    // CannotOpen when the file cannot be opened or is no regular file, TooLarge beyond
    // maxBytes, Corrupt when it shrinks while it is read. `afterChunk` is told the bytes
    // read so far after each chunk of 1 MiB (the tests cut the file there).
    static EImgStatus ReadAll(const QString& path, int64_t maxBytes, QByteArray& bytes,
                              uint32_t& crc,
                              const std::function<void(int64_t done)>& afterChunk = nullptr);
    // The first maxBytes of a file (all of a shorter one); `whole` tells whether that is
    // the whole file. Same failures as ReadAll; no CRC.
    static EImgStatus ReadHead(const QString& path, int64_t maxBytes, QByteArray& bytes,
                               bool& whole);
};
