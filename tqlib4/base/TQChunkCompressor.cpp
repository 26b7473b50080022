#include "TQChunkCompressor.h"

#include <cstring>
#include <memory>
#include <zlib.h>

namespace {

constexpr unsigned char DeflateMethod = 0x78; // deflate with a 32 KB window
constexpr uint32_t SyncMarkerBytes = 16;      // room for a sync flush's empty block

struct SDeflateEnd {
    void operator()(z_stream* z) const { deflateEnd(z); }
};

// The second header byte: the level's class for readers that show it, and the check
// bits that make the header a multiple of 31.
unsigned char HeaderFlags(int level) {
    const int levelClass = level == Z_DEFAULT_COMPRESSION ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned flags = unsigned(levelClass) << 6;
    return static_cast<unsigned char>(flags + 31 - (DeflateMethod * 256u + flags) % 31);
}

// Appends data to out as raw deflate blocks that end on a byte boundary, either not
// final (a sync flush, so that further blocks may follow) or final.
bool Deflate(z_stream& z, const unsigned char* data, size_t size, bool last,
             std::vector<unsigned char>& out) {
    if (deflateReset(&z) != Z_OK)
        return false;
    const size_t start = out.size();
    out.resize(start + deflateBound(&z, uLong(size)) + SyncMarkerBytes);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data() + start;
    z.avail_out = uInt(out.size() - start);
    const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    out.resize(out.size() - z.avail_out);
    return done;
}

uint32_t Adler(const unsigned char* data, size_t size) {
    return uint32_t(adler32(adler32(0, nullptr, 0), data, uInt(size)));
}

} // namespace

CTQCompressor::EResult CTQChunkCompressor::Compress(const void* src, uint32_t srcLen,
                                                    uint32_t runBegin, uint32_t runEnd, int level,
                                                    std::vector<unsigned char>& out) {
    out.clear();
    const size_t run = runBegin <= runEnd && runEnd <= srcLen ? runEnd - runBegin : 0;
    if (run < ChunkBytes) {
        out.resize(compressBound(srcLen));
        uint32_t length = uint32_t(out.size());
        const CTQCompressor::EResult result = CTQCompressor::CompressBuffer(src, srcLen, out.data(), length, level);
        out.resize(result == CTQCompressor::Ok ? length : 0);
        return result;
    }
    const int zlibLevel = level == 0 ? Z_DEFAULT_COMPRESSION : level;
    if (zlibLevel != m_level)
        m_chunks.clear();
    m_level = zlibLevel;
    const CTQCompressor::EResult result =
        CompressChunked(static_cast<const unsigned char*>(src), srcLen, runBegin, run / ChunkBytes, zlibLevel, out);
    if (result != CTQCompressor::Ok) {
        out.clear();
        m_chunks.clear();
    }
    return result;
}

// The stream: the zlib header, the head deflated, each chunk's deflated bytes (kept or
// made now), the rest deflated as the final blocks, and the Adler-32 of the whole record
// joined from its pieces' sums.
CTQCompressor::EResult CTQChunkCompressor::CompressChunked(const unsigned char* src, uint32_t srcLen,
                                                           uint32_t runBegin, size_t chunks, int level,
                                                           std::vector<unsigned char>& out) {
    z_stream z{};
    if (const int rc = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY); rc != Z_OK)
        return rc == Z_MEM_ERROR ? CTQCompressor::NoMemory : CTQCompressor::OtherError;
    const std::unique_ptr<z_stream, SDeflateEnd> end(&z);
    out = {DeflateMethod, HeaderFlags(level)};
    if (!Deflate(z, src, runBegin, false, out))
        return CTQCompressor::OtherError;
    uLong adler = Adler(src, runBegin);
    m_chunks.resize(chunks);
    for (size_t i = 0; i < chunks; ++i) {
        const unsigned char* at = src + runBegin + i * ChunkBytes;
        SChunk& chunk = m_chunks[i];
        if (chunk.Raw.size() != ChunkBytes || std::memcmp(chunk.Raw.data(), at, ChunkBytes) != 0) {
            chunk.Raw.assign(at, at + ChunkBytes);
            chunk.Deflated.clear();
            if (!Deflate(z, at, ChunkBytes, false, chunk.Deflated))
                return CTQCompressor::OtherError;
            chunk.Adler = Adler(at, ChunkBytes);
        }
        out.insert(out.end(), chunk.Deflated.begin(), chunk.Deflated.end());
        adler = adler32_combine(adler, chunk.Adler, ChunkBytes);
    }
    const size_t rest = runBegin + chunks * ChunkBytes;
    if (!Deflate(z, src + rest, srcLen - rest, true, out))
        return CTQCompressor::OtherError;
    adler = adler32_combine(adler, Adler(src + rest, srcLen - rest), z_off_t(srcLen - rest));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(adler >> shift));
    return CTQCompressor::Ok;
}
