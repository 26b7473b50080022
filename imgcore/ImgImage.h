#pragma once

#include "ImgFormatTable.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// What a load learnt about the file besides the pixels.
struct SImgFileFacts {
    EImgFormatId formatId = EImgFormatId::Unknown;
    int32_t libraryFormat = ImgLibraryCode::None;
    int32_t fullWidth = 0;   // the full-size image of the file; the image may be reduced
    int32_t fullHeight = 0;
    int32_t page = 0;
    int32_t pageCount = 1;
    uint16_t dpiX = 0;       // 0 = the file names none
    uint16_t dpiY = 0;
    uint32_t fileCrc = 0;    // CRC-32 of the whole file's bytes
    QByteArray exif;         // the TIFF structure ("II*\0" / "MM\0*"), without "Exif\0\0"
    QByteArray iptc;         // IPTC-IIM datasets
    QByteArray xmp;          // the XMP packet
    QByteArray icc;          // the ICC profile
    // Derived once when the image is taken into a session, so copies parse nothing.
    QString iccName;         // the profile's description
    bool dcfOptionalSpace = false;  // EXIF declares the DCF optional (Adobe RGB) space
    // The depth a facts-only read learnt from the header; 0 = not known without pixels.
    uint8_t headerBitsPerPixel = 0;
    // The Orientation tag of the decoded directory, for types that keep one beside the pixels
    // (TIFF), read with or without metadata; 0 = the EXIF block's orientation is the one.
    uint8_t pixelOrientation = 0;
    // The other sizes the file keeps of this page, largest first, the full size not among
    // them: the reduced copies of a TIFF page, the embedded preview of a raw file.
    std::vector<QSize> storedResolutions;
    // The pixels are a composite the file keeps beside layers of its own (a layered PSD),
    // not the file's whole content.
    bool layered = false;
    // The pixels stand as the EXIF orientation asks (turned at load, or by a decoder
    // that always turns), so a save writes orientation 1.
    bool orientationApplied = false;
};

// One image of the imaging core: a QImage in one of six layouts plus an optional
// alpha plane of one byte per pixel. Rows are top-down. Copies share their pixels until
// one of them writes; every write goes through MutableRow or SetPixels, which detach.
//
//   8 bpp  Grayscale8 or Indexed8 (lower depths are expanded on load)
//   16 bpp Grayscale16
//   24 bpp BGR888
//   32 bpp ARGB32 with straight alpha
//   48 bpp RGBX64
class CImgImage {
public:
    CImgImage() = default;
    // Takes pixels of one of the six layouts; other layouts are converted to the
    // nearest one (alpha to ARGB32, deep colour to RGBX64, the rest to BGR888).
    explicit CImgImage(QImage pixels);

    bool IsNull() const { return m_pixels.isNull(); }
    int Width() const { return m_pixels.width(); }
    int Height() const { return m_pixels.height(); }
    int BitsPerPixel() const;
    // Grey: Grayscale8/16, or Indexed8 whose table holds only greys.
    bool IsGrey() const;

    const QImage& Pixels() const { return m_pixels; }
    void SetPixels(QImage pixels);
    const uchar* Row(int y) const { return m_pixels.constScanLine(y); }
    uchar* MutableRow(int y) { return m_pixels.scanLine(y); }

    // The alpha plane (Grayscale8 of the image's size), null when there is none.
    const QImage& AlphaPlane() const { return m_alpha; }
    void SetAlphaPlane(QImage plane);

    const SImgFileFacts& Facts() const { return m_facts; }
    SImgFileFacts& Facts() { return m_facts; }

    // The layout images of a depth are kept in; Invalid for a depth without one.
    static QImage::Format LayoutForDepth(int bitsPerPixel, bool grey);

private:
    QImage m_pixels;
    QImage m_alpha;
    SImgFileFacts m_facts;
};
