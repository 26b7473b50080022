#pragma once

#include "TQBase.h"
#include "TQICC.h"
#include "TQImgFileInfo.h"
#include "TQImgLoadExtras.h"
#include "TQWinEngine.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

class CTQBitmap;
class CTQCatFileTransform;
class CTQImgEngine;
class CTQThumb;
class CTQURI;
struct STQThumbInfoNew;

// The document engine's one door to decoding: one load of a file gives its similarity
// bitmap and its stored thumbnail, and stored thumbnails become bitmaps for the
// windows. The loader holds one decoded image and is used by one thread at a time;
// ExtractThumb keeps nothing in it, so thumbnail windows may call it from their own
// threads.
class CTQImageLoader : public CTQBase {
public:
    explicit CTQImageLoader(CTQImgEngine* engine);

    // Decodes the file for the largest side `size` the caller needs; `crc` (may be null)
    // receives the CRC-32 of its bytes. 10000 without an image engine. Setting `abort`
    // (may be null) from another thread ends a running decode with 10010.
    uint32_t LoadImageForProcessing(const QString& path, uint32_t* crc, int size,
                                    bool embeddedPreview,
                                    const std::atomic<bool>* abort = nullptr);
    uint32_t LoadImageForProcessing(const CTQURI& uri, uint32_t* crc, int size,
                                    bool embeddedPreview);
    void Clear() {
        m_image.Free();
        m_extras = {};
    }
    // Kept for the callers that reset the decoder between files: the engine keeps no
    // decoder state, so there is nothing to reset.
    void ResetDecoder() {}
    const STQImgFileInfo& FileInfo() const { return m_info; }
    int TotalPages() const { return m_pages; }
    // When the picture was taken, from the metadata the last load kept (OLE date, local
    // time); 0.0 when it names none.
    double CaptureDate() const { return m_extras.CaptureDate; }

    // The similarity bitmap: size x size (aspect not kept) or, for 0, the image's size.
    uint32_t Convert(CTQBitmap& bitmap, int size);
    // A bitmap of a given width and/or height (the other side follows the image).
    uint32_t Convert(CTQBitmap& bitmap, int width, int height, bool grey);
    // The stored thumbnail: the image laid over the options' background colour where it
    // has alpha, fitted into the settings' box, encoded with the settings' quality.
    uint32_t Thumbnail(CTQThumb& thumb, const STQThumbInfoNew& settings,
                       const CTQWinEngine::SThumbOptions& options);
    uint32_t ExtractThumb(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                          const CTQWinEngine::SScaleInfo& scale,
                          const CTQCatFileTransform* transform,
                          const CTQWinEngine::SThumbUSMParams* usm) const;
    // The same as a new RGB32 image for the caller; 10006 when it cannot be had.
    uint32_t ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap, unsigned gamma,
                          const CTQWinEngine::SScaleInfo& scale,
                          const CTQCatFileTransform* transform,
                          const CTQWinEngine::SThumbUSMParams* usm) const;

    // The box a thumbnail of the settings is fitted into: a side of 0 takes the default.
    static QSize ThumbnailBox(const STQThumbInfoNew& settings);
    // The largest side a load must give for that thumbnail: less would make it blurred,
    // more decodes pixels the thumbnail throws away.
    static int LoadSide(const STQThumbInfoNew& settings);
    // The kit's quality factor of a thumbnail quality (25 to 100).
    static int QualityFactor(uint32_t quality);
    // width x height fitted into a box without enlarging, each side at least 1.
    static QSize FitInto(int width, int height, int boxWidth, int boxHeight);
    // a * b / c rounded half away from zero in 64 bits; -1 for c = 0.
    static int MulDiv(int a, int b, int c);

private:
    // The image resampled to a size, or a copy; always 32-bit R,G,B,X.
    int WorkBitmap(int width, int height, bool resample, LBitmap& work) const;
    // The image reduced to the thumbnail's size.
    int ThumbnailBitmap(const LBitmap& image, const QSize& target, const STQThumbInfoNew& settings,
                        LBitmap& out) const;
    // The image laid over a colour (COLORREF, red in the low byte) by its alpha; the image
    // itself when it has none.
    int OverBackground(uint32_t color, LBitmap& out) const;
    // Applies the transform's steps; a failing step restores `loaded` and ends them.
    static void ApplyTransform(const CTQCatFileTransform& transform, const LBitmap& loaded,
                               LBitmap& bitmap);
    static void Scale(const CTQWinEngine::SScaleInfo& scale, LBitmap& bitmap);
    uint32_t Extract(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                     const CTQWinEngine::SScaleInfo& scale, const CTQCatFileTransform* transform,
                     const CTQWinEngine::SThumbUSMParams* usm) const;

    CTQImgEngine* m_engine;
    CTQImgBitmap m_image;
    STQImgFileInfo m_info;
    STQImgLoadExtras m_extras;
    int m_pages = 0;
    CTQICC m_icc;
};
