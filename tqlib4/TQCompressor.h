#pragma once

#include "TQBase.h"

#include <cstdint>

class CTQMemFile;

// Whole-buffer compression into zlib streams (RFC 1950). Stateless; never throws.
class CTQCompressor : public CTQBase {
public:
    enum EResult : int {
        Ok = 0,
        BufferTooSmall = 1, // the destination cannot hold the result
        NoMemory = 2,
        DataError = 3, // the compressed data are corrupt
        OtherError = 4 // for example an invalid level
    };

    // dstLen holds the capacity of dst on entry and the compressed length on return.
    // Level 0 asks for zlib's default level; 1 to 9 are passed on.
    static EResult CompressBuffer(const void* src, uint32_t srcLen, void* dst, uint32_t& dstLen,
                                  int level);
    // dstLen holds the capacity of dst on entry and the decompressed length on return.
    // The uncompressed length is not stored: retry with a larger buffer while the
    // result is BufferTooSmall.
    static EResult UnCompressBuffer(const void* src, uint32_t srcLen, void* dst, uint32_t& dstLen);
    // Inflates a whole zlib stream in one pass, writing the output to dst (at its
    // position) as it streams, so the output size need not be known or guessed.
    // length receives the bytes written. BufferTooSmall: the data inflate to more than
    // maxLength bytes (nothing beyond maxLength is written); DataError: they are damaged
    // or end early. On failure dst may hold part of the output.
    static EResult UnCompressStream(const void* src, uint32_t srcLen, CTQMemFile& dst,
                                    uint32_t maxLength, uint32_t& length);
};
