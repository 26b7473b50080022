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

// Colour management. Profiles are whole ICC profiles; one Little CMS cannot open fails
// the call ("Invalid color profile") and leaves the image as it was. Intents: 0
// perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric.
// Converts the image from its embedded profile (sRGB when it has none) into the
// profile, at its own depth and keeping its alpha; the profile becomes the image's own.
// Progress goes by rows; cAbortImageLoad stops the conversion ("Aborted").
int32_t cApplyICCProfileEx(uint32_t session, const uint8_t* profile, uint32_t size, int32_t intent,
                           PIPProgressCallback callback, uintptr_t user);
// A soft proof: the colours the proof profile's device gives, shown in the profile.
int32_t cApplyProofingProfile(uint32_t session, const uint8_t* profile, uint32_t size,
                              int32_t intent, const uint8_t* proof, uint32_t proofSize,
                              int32_t proofIntent);
// Colour point 1 (the only kind) is white balance: the COLORREF colour becomes a
// neutral grey of its own luminance. The colour 0 changes nothing and fails.
int32_t cOpSetColorPoint(uint32_t session, int32_t which, uint32_t colour);

// Geometry and compositing; they ignore the operation rectangle (cSetOpRectangle), which
// the tone and filter calls below keep to. Colours are COLORREF values. Sizes past the
// decode limits are refused.
int32_t cOpMirror(uint32_t session);
// The rows in reverse order.
int32_t cOpFlip(uint32_t session);
// Degrees clockwise: multiples of 90 move pixels exactly, other angles sample bilinearly
// onto a canvas holding the whole picture, corners in the background colour.
int32_t cOpRotateFine(uint32_t session, double degrees);
// A canvas at least as large as the image in the colour; code 1 centres the image,
// 0 and 2 put it at the top left.
int32_t cEnlargeImage(uint32_t session, int32_t width, int32_t height, int32_t code, uint32_t colour);
// The source's rectangle (sx, sy, width, height) to (x, y) of the target, clipped to both.
int32_t cCopyRectFrom(uint32_t target, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t source, int32_t sx, int32_t sy);
// The source over the image at (x, y) with opacity a (0..255) and its mask; mode b 0 (normal).
int32_t cMergeImage(uint32_t session, uint32_t source, int32_t x, int32_t y, int32_t a, int32_t b);
// The image over the colour through its mask, which goes (32-bit images become 24-bit).
int32_t cMergeTransparency(uint32_t session, uint32_t colour);

// Tone: hue ±180 degrees, saturation and value ±100 %; ±255 added per channel; the
// gamma exponent; contrast and brightness ±100; the clip in % per end of the automatic
// stretches; black, mid (the level that becomes 128) and white of red, green and blue
// on 0..255 at every depth. Grey scale without an operation rectangle makes the image
// 8-bit grey (16-bit from 48 bits); with one it greys the rectangle at the image's depth.
int32_t cOpHSVAdjust(uint32_t session, int16_t hue, int16_t saturation, int16_t value);
int32_t cOpRGBAdjust(uint32_t session, int16_t red, int16_t green, int16_t blue);
int32_t cOpGammaAdjust(uint32_t session, double exponent);
int32_t cOpContrast(uint32_t session, int16_t amount);
int32_t cOpBrightness(uint32_t session, int16_t amount);
int32_t cOpAutoContrast(uint32_t session, double clipPercent);
int32_t cOpAutoLevel(uint32_t session, double clipPercent);
int32_t cOpAdjustLevels(uint32_t session, uint16_t redBlack, uint16_t redMid, uint16_t redWhite,
                        uint16_t greenBlack, uint16_t greenMid, uint16_t greenWhite,
                        uint16_t blueBlack, uint16_t blueMid, uint16_t blueWhite);
int32_t cOpGrayScale(uint32_t session);
// Filters: sharpen and soften 0..100; blur σ = radius / 2; unsharp mask radius (the same
// σ), amount % and threshold; median window side (odd); noise reduction strength.
int32_t cOpSharpen(uint32_t session, double strength);
int32_t cOpSoften(uint32_t session, double strength);
int32_t cOpGaussianBlurEx(uint32_t session, double radius);
int32_t cOpUnsharpMaskEx(uint32_t session, double radius, uint8_t amount, uint8_t threshold);
int32_t cOpReduceNoise(uint32_t session, int16_t strength);
int32_t cOpMedianFilter(uint32_t session, int16_t side);

// Raw samples and channels: grey is one sample, colour is B, G, R; rows top-down without
// padding; 16-bit samples little-endian; samples at the image's own depth. Buffers
// shorter than width x height x the sample size are refused.
int32_t cGetImage16(uint32_t session, QByteArray* samples);
int32_t cLoadImage8(uint32_t session, const uint8_t* data, uint32_t size, int32_t width,
                    int32_t height, int32_t grey, int32_t reservedA, int32_t reservedB);
int32_t cLoadImage16(uint32_t session, const uint8_t* data, uint32_t size, int32_t width,
                     int32_t height, int32_t grey, int32_t reservedA, int32_t reservedB);
// Planes of red, green, blue (the image's depth) and of the mask (a byte per pixel,
// 255 without a mask); null outputs are skipped.
int32_t cGetImageChannels(uint32_t session, QByteArray* red, QByteArray* green, QByteArray* blue,
                          QByteArray* alpha);
// Planes of the image's size; a null plane keeps that channel. 8-bit planes give 24
// bits, 16-bit planes 48 bits; the alpha plane becomes the mask when hasAlpha is set.
int32_t cLoadImageChannels8(uint32_t session, const QByteArray* red, const QByteArray* green,
                            const QByteArray* blue, int32_t hasAlpha, const QByteArray* alpha);
int32_t cLoadImageChannels16(uint32_t session, const QByteArray* red, const QByteArray* green,
                             const QByteArray* blue, int32_t hasAlpha, const QByteArray* alpha);
// 256 unsigned 32-bit counters (1024 bytes) of each 8-bit value per given output;
// pixels whose mask is 0 are left out. The flag is reserved.
int32_t cGetImageHistogram(uint32_t session, QByteArray* luminance, QByteArray* red,
                           QByteArray* green, QByteArray* blue, int32_t flag);
// Red, green and blue of a pixel: 8-bit below 32 bits per pixel; from 32 bits on each
// 8-bit value times 255 (16-bit values rounded to 8 bits first).
int32_t cGetPixelColor(uint32_t session, int32_t x, int32_t y, int32_t* red, int32_t* green,
                       int32_t* blue);
// The writable row y of the image's own pixels (its layout: 8-bit grey or palette,
// 16-bit grey, B,G,R, B,G,R,A or 16-bit R,G,B,X); valid until the image changes.
int32_t cGetWritableRow(uint32_t session, int32_t y, uint8_t** row);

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

// 1 when the block declares the optional (Adobe RGB) colour space: EXIF version 2.21 or
// later, a colour space other than sRGB (1), interoperability index "R03" in any case,
// and gamma 2.2, white point (0.313, 0.329) and primaries red (0.64, 0.33), green
// (0.21, 0.71), blue (0.15, 0.06), each compared after rounding to four decimals.
int32_t cEXIF_IsDCFOptionalColorSpace(uint32_t block);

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
// 1 when a TIFF image's EXIF data declare the DCF optional (Adobe RGB) colour space (the
// test of cEXIF_IsDCFOptionalColorSpace); 0 for other images, whose image object decides.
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

// Metadata of files. Files are read whole into memory and replaced only on success.
class CQDLLogfile;
// The log that receives the metadata library's warnings (level 1); null drops them.
void cSetLogFile(CQDLLogfile* log);
// The source's XMP and comment with the given blocks (0 = none of that kind) written
// into the target, whose image data and colour profile stay. `text` receives the reason
// of a failure ("EXIF block too large" for a JPEG whose EXIF exceeds one APP1 segment).
int32_t cMergeMetadataW(const QString& source, const QString& target, uint32_t exif,
                        uint32_t iptc, QString* text);
// Turns the source losslessly into the target (they may be the same file): kind 1 = 90°
// clockwise, 2 = 180°, 3 = 270°, 0 = nothing. `trim` drops a JPEG's partial MCUs (else
// an imperfect turn fails); `resetOrientation` sets EXIF orientation 1 and swaps the
// EXIF pixel dimensions; `keepTime` keeps the modification time. JPEG and PNG only;
// other types fail with "Unsupported operation".
int32_t cRotateImageFileExW(const QString& source, const QString& target, int32_t kind,
                            int32_t trim, int32_t resetOrientation, int32_t keepTime,
                            QString* text);
// The facts of cGetImageFileInfoW with new EXIF and IPTC blocks (0 when the file has
// none) and two reserved numbers (0).
int32_t cGetImageFileInfoExW(const QString& path, int16_t page, int32_t reserved,
                             int32_t* format, uint32_t* width, uint32_t* height,
                             uint8_t* bitsPerPixel, uint32_t* pages, QString* name,
                             QString* compression, QString* colourModel, QString* fourth,
                             uint32_t* exif, uint32_t* iptc, int16_t* value1, int16_t* value2,
                             QString* fifth);

// Colour profiles. A profile is checked with Little CMS before it is taken.
// The embedded profile of a file and its description, read before the pixels.
int32_t cGetImageICCProfile_InfoW(const QString& path, QString* name, QByteArray* profile);
// Embeds the profile as metadata of a JPEG, TIFF, WebP or PNG file; the image data stays.
int32_t cEmbedICCProfileW(const QString& path, const uint8_t* data, uint32_t size, QString* text);
// The loaded image's profile; a loaded profile also gives the image its name.
int32_t cGetImageICCProfile(uint32_t session, QByteArray* profile);
int32_t cLoadICCProfile(uint32_t session, const uint8_t* data, uint32_t size);
