#include "TQCompressor.h"

#include "TQMemFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <zlib.h>

namespace {

CTQCompressor::EResult MapResult(int z) {
    switch (z) {
    case Z_OK:
        return CTQCompressor::Ok;
    case Z_BUF_ERROR:
        return CTQCompressor::BufferTooSmall;
    case Z_MEM_ERROR:
        return CTQCompressor::NoMemory;
    case Z_DATA_ERROR:
        return CTQCompressor::DataError;
    default:
        return CTQCompressor::OtherError;
    }
}

struct SInflateEnd {
    void operator()(z_stream* z) const { inflateEnd(z); }
};

// Output is inflated in pieces of this size and appended to the destination.
constexpr uint32_t InflatePiece = 32768;

// A thread's deflate state, reset between buffers instead of made and freed for each:
// making one costs about a quarter megabyte of allocation, zeroing and page faults, more
// than deflating a thumbnail. A reset stream gives the bytes a new one would.
struct SDeflater {
    z_stream stream{};
    int level = 0;
    bool ready = false;

    SDeflater() = default;
    SDeflater(const SDeflater&) = delete;
    SDeflater& operator=(const SDeflater&) = delete;
    ~SDeflater() { Drop(); }

    // Z_OK with the stream ready at that level, else zlib's code.
    int Prepare(int wanted) {
        if (ready && level == wanted)
            return Z_OK;
        Drop();
        stream = z_stream{};
        const int z = deflateInit(&stream, wanted);
        ready = z == Z_OK;
        level = wanted;
        return z;
    }
    void Drop() {
        if (ready)
            deflateEnd(&stream);
        ready = false;
    }
};

} // namespace

CTQCompressor::EResult CTQCompressor::CompressBuffer(const void* src, uint32_t srcLen, void* dst,
                                                     uint32_t& dstLen, int level) {
    thread_local SDeflater deflater;
    const uint32_t room = dstLen;
    dstLen = 0;
    if (const int z = deflater.Prepare(level == 0 ? Z_DEFAULT_COMPRESSION : level); z != Z_OK)
        return MapResult(z);
    z_stream& stream = deflater.stream;
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(src));
    stream.avail_in = srcLen;
    stream.next_out = static_cast<Bytef*>(dst);
    stream.avail_out = room;
    const int z = deflate(&stream, Z_FINISH);
    dstLen = static_cast<uint32_t>(stream.total_out);
    if (deflateReset(&stream) != Z_OK)
        deflater.Drop();
    // Output that fills the room before the stream ends did not fit.
    return z == Z_STREAM_END ? Ok : z == Z_OK ? BufferTooSmall : MapResult(z);
}

CTQCompressor::EResult CTQCompressor::UnCompressBuffer(const void* src, uint32_t srcLen, void* dst,
                                                       uint32_t& dstLen) {
    uLongf len = dstLen;
    const int z =
        uncompress(static_cast<Bytef*>(dst), &len, static_cast<const Bytef*>(src), srcLen);
    dstLen = static_cast<uint32_t>(len);
    return MapResult(z);
}

CTQCompressor::EResult CTQCompressor::UnCompressStream(const void* src, uint32_t srcLen,
                                                       CTQMemFile& dst, uint32_t maxLength,
                                                       uint32_t& length) {
    length = 0;
    z_stream z{};
    z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(src));
    z.avail_in = srcLen;
    if (inflateInit(&z) != Z_OK) {
        return NoMemory;
    }
    const std::unique_ptr<z_stream, SInflateEnd> end(&z);
    unsigned char piece[InflatePiece];
    try {
        int64_t start = 0;
        dst.GetFilePosition(start);
        // The room grows by doubling, but never past what the limit can fill, so output
        // at the limit costs no more memory than itself.
        const uint64_t ceiling =
            std::min<uint64_t>(uint64_t(start) + maxLength + dst.GetGrowthStep(), UINT32_MAX);
        uint64_t room = dst.GetBufferSize();
        for (;;) {
            z.next_out = piece;
            z.avail_out = InflatePiece;
            const int rc = inflate(&z, Z_NO_FLUSH);
            const uint32_t produced = InflatePiece - z.avail_out;
            if (produced > maxLength - length) {
                return BufferTooSmall;
            }
            const uint64_t needed = uint64_t(start) + length + produced + dst.GetGrowthStep();
            if (needed > room) {
                room = std::min(std::max(2 * room, needed), ceiling);
                dst.Reserve(static_cast<uint32_t>(room));
            }
            dst.Write(piece, produced);
            length += produced;
            if (rc == Z_STREAM_END) {
                return Ok;
            }
            // With fresh output room, no progress means the input ended early.
            if (rc != Z_OK) {
                return rc == Z_MEM_ERROR ? NoMemory : DataError;
            }
        }
    } catch (const std::bad_alloc&) {
        return NoMemory;
    } catch (...) {
        return OtherError; // dst is not open
    }
}
