#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The image library's calls. Sessions, EXIF blocks and IPTC blocks are 32-bit handles
// (0 = none); a destroyed handle or one of another kind is refused. Success is exactly
// 1, failure 0; the reason is the session's cLastErrorMessage. A session is used by one
// thread at a time, except cAbortImageLoad, which any thread may call.

// Receives the caller's value and a whole percent, each value once.
using PIPProgressCallback = void (*)(uintptr_t user, int16_t percent);

// Sessions
uint32_t cNewSession();
uint32_t cDupSession(uint32_t session);
int32_t cDestroySession(uint32_t session);
int32_t cSwapImage(uint32_t first, uint32_t second);
int32_t cUnload(uint32_t session);
QString cLastErrorMessage(uint32_t session);
int32_t cSetAutoRotate(uint32_t session, int32_t enable);
// Pixel and byte limits of one decode of the session (defaults 2^29 pixels, 3 GiB).
int32_t cSetDecodeLimits(uint32_t session, int64_t maxPixels, int64_t maxPixelBytes);

// Loading
int32_t cLoadImageExW(uint32_t session, const QString& path, int16_t page, int32_t reserved,
                      PIPProgressCallback callback, uintptr_t user);
int32_t cLoadData(uint32_t session, const uint8_t* data, uint32_t size, int16_t page,
                  int32_t width, int32_t height);
// The embedded thumbnail or a reduced decode, resampled into maxWidth x maxHeight
// (32767 = unlimited) with the resample code; never enlarged.
int32_t cLoadThumbnailExW(uint32_t session, const QString& path, int32_t maxWidth,
                          int32_t maxHeight, int16_t resample);
// Decodes encoded bytes; width and height (0 = full size) are a box the image is
// fitted into, never enlarged. `hint` is the file extension of types without a signature.
int32_t cLoadDataEx(uint32_t session, const uint8_t* data, uint32_t size, int16_t page,
                    const QByteArray& hint, int32_t width, int32_t height, int16_t resample,
                    PIPProgressCallback callback, uintptr_t user);
// Asks a running load of the session to stop; it ends with "Aborted".
int32_t cAbortImageLoad(uint32_t session);

// Facts of the loaded image
int32_t cGetImageInfo(uint32_t session, int32_t* width, int32_t* height, uint8_t* bitsPerPixel,
                      int32_t* fullWidth, int32_t* fullHeight, int32_t* format, int32_t* pages,
                      int32_t* grey, double* gamma);
// CRC-32 of the whole file the image was loaded from.
int32_t cGetFileCRC(uint32_t session, uint32_t* crc);

// Operations: resample codes 0 nearest, 3 bilinear, 4 bicubic, 5 Lanczos-3.
int32_t cOpResizeExL(uint32_t session, int32_t width, int32_t height, int16_t resample,
                     int32_t keepAspect);
int32_t cOpIncreaseBitsPerPixel(uint32_t session, int32_t bitsPerPixel);

// DIB views
int32_t cGetDIB(uint32_t session, QByteArray* packed, int32_t flag);
// Read-only, top-down; valid until the image changes or cDeleteDisplayInfo.
int32_t cGetBitsPtr(uint32_t session, const uint8_t** bits);
int32_t cGetBits16Ptr(uint32_t session, const uint8_t** bits);
int32_t cGetBITMAPINFOPtr(uint32_t session, const uint8_t** info);
int32_t cDeleteDisplayInfo(uint32_t session);

// EXIF blocks (a TIFF structure) and IPTC blocks (IPTC-IIM datasets). A new block is
// empty; blocks taken from or put into an image are copies.
uint32_t cNewEXIF();
int32_t cDestroyEXIF(uint32_t block);
uint32_t cNewIPTC();
int32_t cDestroyIPTC(uint32_t block);
// A new block with the loaded image's EXIF (IPTC) bytes; fails when the image has none.
int32_t cGetImageEXIF_Info(uint32_t session, uint32_t* block);
int32_t cGetImageIPTC_Info(uint32_t session, uint32_t* block);
// Gives the loaded image a copy of the block's bytes.
int32_t cPutImageEXIF_Info(uint32_t session, uint32_t block);
int32_t cPutImageIPTC_Info(uint32_t session, uint32_t block);
