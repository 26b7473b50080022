#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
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
// Asks a running load or save of the session to stop; it ends with "Aborted".
int32_t cAbortImageLoad(uint32_t session);

// Saving. The quality (1..100, default 80) is used by the JPEG and WebP saves; the
// double and the two flags are accepted and have no effect.
int32_t cSetJPEGParams(uint32_t session, int32_t quality, double value, int32_t flagA, int32_t flagB);
// Whether saves embed the image's ICC profile (default on).
int32_t cSaveICCProfileEnabled(uint32_t session, int32_t enable);
// Writes the image at the depth it has in the file type of the format code: 4 JPEG,
// 5 progressive JPEG, 11 PNG, 12 interlaced PNG, 18/27/24/54 TIFF uncompressed,
// PackBits, LZW, Deflate, 66 interlaced GIF, 67 GIF, 17/16 TGA with and without RLE,
// 2 BMP, 31 Photoshop, 56 lossy WebP. A depth the type cannot carry is refused. The
// EXIF, IPTC, XMP and (when enabled) ICC blocks of the loaded image are written where
// the type has a place for them. The file is replaced only by a complete save; a
// failed or aborted one leaves it as it was. The flag is accepted and has no effect.
int32_t cSaveW(uint32_t session, const QString& path, int32_t formatCode, int32_t flag,
               PIPProgressCallback callback, uintptr_t user);

// Facts of the loaded image
// 1 when the session holds an image; records no error.
int32_t cHasImage(uint32_t session);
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

// The facts of a file's metadata without its pixels: new EXIF and IPTC blocks with the
// file's bytes, 0 for a kind the file has none of. The two flags are reserved.
int32_t cGetImageFileMetadataW(const QString& path, int32_t reservedA, int32_t reservedB,
                               uint32_t* exif, uint32_t* iptc);

// Fields of an EXIF block. A getter returns 1 and fills its outputs only when the block
// has the field in a readable form; a setter returns 1 when the value was stored (numbers
// of rational fields are unsigned). Texts are UTF-8 in the block.
int32_t cEXIF_GetColorSpace(uint32_t block, int32_t* value);
int32_t cEXIF_PutColorSpace(uint32_t block, int32_t value);
int32_t cEXIF_GetInteropIndex(uint32_t block, QString* text);
int32_t cEXIF_PutInteropIndex(uint32_t block, const QString& text);
int32_t cEXIF_GetGamma(uint32_t block, double* value);
int32_t cEXIF_PutGamma(uint32_t block, double value);
int32_t cEXIF_GetWhitePoint(uint32_t block, double* x, double* y);
int32_t cEXIF_PutWhitePoint(uint32_t block, double x, double y);
int32_t cEXIF_GetPrimaryChromaticities(uint32_t block, double* redX, double* redY, double* greenX,
                                       double* greenY, double* blueX, double* blueY);
int32_t cEXIF_PutPrimaryChromaticities(uint32_t block, double redX, double redY, double greenX,
                                       double greenY, double blueX, double blueY);
int32_t cEXIF_GetOrientation(uint32_t block, int16_t* value);
int32_t cEXIF_PutOrientation(uint32_t block, int16_t value);
int32_t cEXIF_GetXResolution(uint32_t block, double* value);
int32_t cEXIF_PutXResolution(uint32_t block, double value);
int32_t cEXIF_GetYResolution(uint32_t block, double* value);
int32_t cEXIF_PutYResolution(uint32_t block, double value);
int32_t cEXIF_GetPixelXDimension(uint32_t block, int32_t* value);
int32_t cEXIF_PutPixelXDimension(uint32_t block, int32_t value);
int32_t cEXIF_GetPixelYDimension(uint32_t block, int32_t* value);
int32_t cEXIF_PutPixelYDimension(uint32_t block, int32_t value);
// An empty maker note removes the field.
int32_t cEXIF_GetMakerNote(uint32_t block, QByteArray* bytes);
int32_t cEXIF_PutMakerNote(uint32_t block, const uint8_t* data, uint32_t size);
// The EXIF version, four digits such as "0231".
int32_t cEXIF_GetVersion(uint32_t block, QString* text);
int32_t cEXIF_PutVersion(uint32_t block, const QString& text);
int32_t cEXIF_GetMake(uint32_t block, QString* text);
int32_t cEXIF_PutMake(uint32_t block, const QString& text);
int32_t cEXIF_GetModel(uint32_t block, QString* text);
int32_t cEXIF_PutModel(uint32_t block, const QString& text);
// Dates and times as "YYYY:MM:DD HH:MM:SS".
int32_t cEXIF_GetDateTimeOriginal(uint32_t block, QString* text);
int32_t cEXIF_PutDateTimeOriginal(uint32_t block, const QString& text);
int32_t cEXIF_GetDateTimeDigitized(uint32_t block, QString* text);
int32_t cEXIF_PutDateTimeDigitized(uint32_t block, const QString& text);
int32_t cEXIF_GetDateTime(uint32_t block, QString* text);
int32_t cEXIF_PutDateTime(uint32_t block, const QString& text);

// GPS fields, named after their tags. The version is four numbers with points
// ("2.2.0.0"); coordinates are degrees, minutes and seconds, their references texts
// ("N", "S", "E", "W").
int32_t cEXIF_GetGPSVersionID(uint32_t block, QString* text);
int32_t cEXIF_PutGPSVersionID(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSLatitudeRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSLatitudeRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSLatitude(uint32_t block, double* degrees, double* minutes, double* seconds);
int32_t cEXIF_PutGPSLatitude(uint32_t block, double degrees, double minutes, double seconds);
int32_t cEXIF_GetGPSLongitudeRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSLongitudeRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSLongitude(uint32_t block, double* degrees, double* minutes, double* seconds);
int32_t cEXIF_PutGPSLongitude(uint32_t block, double degrees, double minutes, double seconds);
int32_t cEXIF_GetGPSAltitudeRef(uint32_t block, int16_t* value);
int32_t cEXIF_PutGPSAltitudeRef(uint32_t block, int16_t value);
int32_t cEXIF_GetGPSAltitude(uint32_t block, double* value);
int32_t cEXIF_PutGPSAltitude(uint32_t block, double value);
int32_t cEXIF_GetGPSTimeStamp(uint32_t block, double* hours, double* minutes, double* seconds);
int32_t cEXIF_PutGPSTimeStamp(uint32_t block, double hours, double minutes, double seconds);
int32_t cEXIF_GetGPSSatellites(uint32_t block, QString* text);
int32_t cEXIF_PutGPSSatellites(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSStatus(uint32_t block, QString* text);
int32_t cEXIF_PutGPSStatus(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSMeasureMode(uint32_t block, QString* text);
int32_t cEXIF_PutGPSMeasureMode(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDOP(uint32_t block, double* value);
int32_t cEXIF_PutGPSDOP(uint32_t block, double value);
int32_t cEXIF_GetGPSSpeedRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSSpeedRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSSpeed(uint32_t block, double* value);
int32_t cEXIF_PutGPSSpeed(uint32_t block, double value);
int32_t cEXIF_GetGPSTrackRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSTrackRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSTrack(uint32_t block, double* value);
int32_t cEXIF_PutGPSTrack(uint32_t block, double value);
int32_t cEXIF_GetGPSImgDirectionRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSImgDirectionRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSImgDirection(uint32_t block, double* value);
int32_t cEXIF_PutGPSImgDirection(uint32_t block, double value);
int32_t cEXIF_GetGPSMapDatum(uint32_t block, QString* text);
int32_t cEXIF_PutGPSMapDatum(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDestLatitudeRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSDestLatitudeRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDestLatitude(uint32_t block, double* degrees, double* minutes, double* seconds);
int32_t cEXIF_PutGPSDestLatitude(uint32_t block, double degrees, double minutes, double seconds);
int32_t cEXIF_GetGPSDestLongitudeRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSDestLongitudeRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDestLongitude(uint32_t block, double* degrees, double* minutes, double* seconds);
int32_t cEXIF_PutGPSDestLongitude(uint32_t block, double degrees, double minutes, double seconds);
int32_t cEXIF_GetGPSDestBearingRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSDestBearingRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDestBearing(uint32_t block, double* value);
int32_t cEXIF_PutGPSDestBearing(uint32_t block, double value);
int32_t cEXIF_GetGPSDestDistanceRef(uint32_t block, QString* text);
int32_t cEXIF_PutGPSDestDistanceRef(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDestDistance(uint32_t block, double* value);
int32_t cEXIF_PutGPSDestDistance(uint32_t block, double value);
int32_t cEXIF_GetGPSProcessingMethod(uint32_t block, QByteArray* bytes);
int32_t cEXIF_PutGPSProcessingMethod(uint32_t block, const uint8_t* data, uint32_t size);
int32_t cEXIF_GetGPSAreaInformation(uint32_t block, QByteArray* bytes);
int32_t cEXIF_PutGPSAreaInformation(uint32_t block, const uint8_t* data, uint32_t size);
int32_t cEXIF_GetGPSDateStamp(uint32_t block, QString* text);
int32_t cEXIF_PutGPSDateStamp(uint32_t block, const QString& text);
int32_t cEXIF_GetGPSDifferential(uint32_t block, int16_t* value);
int32_t cEXIF_PutGPSDifferential(uint32_t block, int16_t value);

// A new session with the decoded JPEG thumbnail of the block; fails when it has none.
int32_t cEXIF_GetThumbnail(uint32_t block, uint32_t* session);
// The bytes the block takes in a JPEG file: the APP1 segment with its marker, length
// and "Exif\0\0"; 0 for an empty block or a bad handle.
uint32_t cEXIF_GetJPEGBlockSize(uint32_t block);

// Settings of a session. Each returns 1, or 0 for a bad handle. The raw-converter, Nikon,
// Kodak, Canon, CMYK-path, 16-bit, gamma, undo, PSD and format-detection settings are kept
// with the session (the first two with the process) and read by nothing yet: the core's
// decoders have one fixed way for each of them.
int32_t cSetAutodetectFormat(uint32_t session, int32_t enable);
int32_t cSetPSDParams(uint32_t session, int32_t composite);
// COLORREF: red in the lowest byte.
int32_t cSetBackgroundColor(uint32_t session, uint32_t colour);
int32_t cSet16BitComponentOptions(uint32_t session, int32_t a, int32_t b);
int32_t cSetImageGamma(uint32_t session, double gamma);
int32_t cSetGeneralRawParams(uint32_t session, int32_t a, int32_t b);
int32_t cSetCanonCRWParams(uint32_t session, int32_t a, int32_t b, int32_t c, int16_t d, int16_t e,
                           int16_t f, int16_t g, int32_t h);
int32_t cUseNEFSDKThumbnails(uint32_t session, int32_t enable);
int32_t cUseNikonSDK(int32_t enable);
int32_t cSetKodakPDCParamsW(uint32_t session, const QString& folder, int16_t a, int32_t b,
                            int32_t c, int32_t d, double e);
int32_t cSetCmykProfilePathW(const QString& path);
int32_t cSetRawColorTemperature(uint32_t session, int32_t kelvin);
int32_t cEnableAutoUndoRedo(uint32_t session, int32_t enable);
// Drops the image's EXIF, IPTC and XMP data (the ICC profile stays: it is colour, not
// metadata).
int32_t cRemoveMetadata(uint32_t session);
// Restricts pixel operations to a rectangle (right and bottom exclusive); left -1 clears it.
int32_t cSetOpRectangle(uint32_t session, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, int16_t mode);
int32_t cGetOpRectangle(uint32_t session, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom, int16_t* mode);

// The library as a whole. Its codecs are linked in, so no format module is ever loaded
// apart: the state is 0 and unloading does nothing.
int32_t cGetVersionInfo(int16_t* major, int16_t* minor);
uint32_t cGetLoadedDLLState();
int32_t cUnloadDLLs(uint32_t mask);

// Further facts of the loaded image, cached with it at load, so copies parse nothing.
int32_t cGetImageColorTemperature(uint32_t session, int16_t* kelvin);
// 1 when the EXIF data declare the DCF optional (Adobe RGB) colour space.
int32_t cImageIsDCFOptionalColorSpace(uint32_t session);
int32_t cImageHasICCProfile(uint32_t session);
int32_t cGetICCProfileName(uint32_t session, QString* name);
// Pixels per inch; 0 when the image names no resolution.
int32_t cGetPhysicalPixelsPerInch(uint32_t session, uint16_t* x, uint16_t* y);
int32_t cSetPhysicalPixelsPerInch(uint32_t session, uint16_t x, uint16_t y);

// Images from memory. A bitmap is taken in any QImage format; a packed DIB is the 40-byte
// header (or a larger one), the colour table up to 8 bpp and the rows, bottom-up unless the
// height is negative; the header-and-bits form takes the same parts apart, the bits
// `bitsSize` bytes long. The two flags of each are reserved.
int32_t cLoadBitmap(uint32_t session, const QImage& bitmap);
int32_t cLoadDIBArray(uint32_t session, const uint8_t* packed, uint32_t size, int32_t flag);
int32_t cLoadDIBitmap(uint32_t session, const uint8_t* info, uint32_t infoSize,
                      const uint8_t* bits, uint32_t bitsSize, int32_t a, int32_t b);
// A new 24-bit image filled with the colour (COLORREF); sizes below 1 give no image.
int32_t cNewImage(uint32_t session, int32_t width, int32_t height, uint32_t colour);

// The alpha mask: width x height bytes, rows from the top, 0 = transparent. A 32-bit image
// keeps it in its pixels, other depths beside them. Getting fails when there is none;
// setting takes exactly width x height bytes.
int32_t cGetAlphaMask(uint32_t session, QByteArray* mask);
int32_t cLoadAlphaMask(uint32_t session, const uint8_t* mask, uint32_t size);

// Facts of a file without its pixels: format code, sizes, bits per pixel, page count and
// four texts (format name, compression, colour model, ""), then a fifth (""). Headers only
// where the file type allows; null outputs are skipped.
int32_t cGetImageFileInfoW(const QString& path, int16_t page, int32_t* format, uint32_t* width,
                           uint32_t* height, uint8_t* bitsPerPixel, uint32_t* pages,
                           QString* name, QString* compression, QString* colourModel,
                           QString* fourth, QString* fifth);
// With sniff the content decides, else the extension. The flag between is reserved.
int32_t cIsSupportedImageFileW(const QString& path, int32_t reserved, int32_t sniff);
// The readable extensions, lower case without point, then one empty entry.
QStringList cGetSupportedFileExtensions();
// Decodes files of the extension (text without point, case-insensitive) through Qt's
// image plug-ins, process-wide; the session's memory limit bounds each decode. A type no
// plug-in reads is still added and fails at decode, as a missing system codec does.
int32_t cAddWicFileType(uint32_t session, const QByteArray& extension);

// The image as ARGB32 (opaque below 32 bits per pixel), for drawing on it.
int32_t cGetBitmap(uint32_t session, QImage* argb);
// Replaces the pixels with a drawing of the same size, keeping what the image knows of
// its file (format, metadata); the drawing's depth becomes the image's, and an alpha
// plane beside the pixels is dropped.
int32_t cPutBitmap(uint32_t session, const QImage& pixels);
