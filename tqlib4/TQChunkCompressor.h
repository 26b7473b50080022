#pragma once

#include "TQCompressor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Compression of a record that is written again and again while one run of its bytes
// grows at its end, as a folder's file list does while a scan adds files: compressing
// the whole record at every write would cost time in proportion to the run, each time.
// The run's leading chunks are deflated once and their deflated bytes reused for as long
// as the chunk's bytes stay the same; the head before them and what follows them are
// deflated at every write. The result is one zlib stream (RFC 1950) that inflates to
// exactly the record, as CTQCompressor's does.
class CTQChunkCompressor {
public:
    // Bytes of the run deflated as one reusable piece.
    static constexpr uint32_t ChunkBytes = 65536;

    // Compresses src into out; the run is [runBegin, runEnd) of src. A record whose run
    // is shorter than one chunk is compressed whole by CTQCompressor::CompressBuffer.
    // Level 0 asks for zlib's default level. On failure out is empty.
    CTQCompressor::EResult Compress(const void* src, uint32_t srcLen, uint32_t runBegin,
                                    uint32_t runEnd, int level, std::vector<unsigned char>& out);

private:
    struct SChunk {
        std::vector<unsigned char> Raw;
        std::vector<unsigned char> Deflated;
        uint32_t Adler = 0;
    };

    CTQCompressor::EResult CompressChunked(const unsigned char* src, uint32_t srcLen,
                                           uint32_t runBegin, size_t chunks, int level,
                                           std::vector<unsigned char>& out);

    std::vector<SChunk> m_chunks;
    int m_level = 0;
};
