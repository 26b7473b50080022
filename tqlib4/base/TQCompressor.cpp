#include "TQCompressor.h"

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

} // namespace

CTQCompressor::EResult CTQCompressor::CompressBuffer(const void* src, uint32_t srcLen, void* dst,
                                                     uint32_t& dstLen, int level) {
    uLongf len = dstLen;
    const int z = compress2(static_cast<Bytef*>(dst), &len, static_cast<const Bytef*>(src), srcLen,
                            level == 0 ? Z_DEFAULT_COMPRESSION : level);
    dstLen = static_cast<uint32_t>(len);
    return MapResult(z);
}

CTQCompressor::EResult CTQCompressor::UnCompressBuffer(const void* src, uint32_t srcLen, void* dst,
                                                       uint32_t& dstLen) {
    uLongf len = dstLen;
    const int z =
        uncompress(static_cast<Bytef*>(dst), &len, static_cast<const Bytef*>(src), srcLen);
    dstLen = static_cast<uint32_t>(len);
    return MapResult(z);
}
