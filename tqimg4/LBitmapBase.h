#pragma once

#include "LBase.h"
#include "LBitmapRgn.h"

#include <QImage>
#include <QString>
#include <cstdint>

// The pixels of one kit bitmap: 8-bit grey, or 24 or 32 bits per pixel in red-first or
// blue-first order, rows top-down in a QImage (copies share their pixels until one of
// them writes). 32-bit pixels carry a fourth byte that no operation reads; the default
// order of a new bitmap is blue first (B,G,R,X).
class LBitmapBase : public LBase {
public:
    enum EColorOrder : int { OrderRGB = 0, OrderBGR = 1, OrderGray = 2 };
    // The file formats Save writes.
    enum EFileFormat : int { FileBmp = 6 };

    LBitmapBase() = default;

    // Allocates zeroed pixels of 8, 24 or 32 bits (8 bits are always grey).
    // InvalidParameter for another depth or a side below 1, ImageTooLarge beyond the
    // kit's pixel limit, NoMemory when the allocation fails.
    int Create(int width, int height, int bitsPerPixel, int colorOrder = OrderBGR);
    void Free() {
        m_pixels = QImage();
        m_rgn.Free();
        SetExifBlock({}, false);
    }
    bool IsAllocated() const { return !m_pixels.isNull(); }
    // Changes whenever the pixels are written or replaced, never coming back to an
    // earlier value: two equal keys mean the pixels were not touched in between.
    int64_t ChangeKey() const { return m_pixels.cacheKey(); }

    // Decodes a file within the kit's pixel limit at 24 or 32 bits per pixel and a colour
    // order, or with 0 at the depth the file gives (grey stays grey; the order applies to
    // colour). FileOpen when it cannot be read; a failure leaves the bitmap as it was.
    int Load(const QString& path, int bitsPerPixel, int colorOrder = OrderBGR);
    // Writes the pixels as an uncompressed file of the format at the bitmap's own depth
    // (bitsPerPixel 0 or that depth): FileBmp takes 24 bits. The file is replaced in one
    // step; a failed save leaves the old one. NotSupported for another format or depth.
    int Save(const QString& path, int format, int bitsPerPixel) const;
    // The clipboard holds an image (false without a GUI application).
    static bool IsClipboardReady();
    // Takes the clipboard's image as SetImage takes pixels; NoBitmap when it holds none.
    int CopyFromClipboard();

    int GetWidth() const { return m_pixels.width(); }
    int GetHeight() const { return m_pixels.height(); }
    int GetBitsPerPixel() const;
    int GetColorOrder() const;
    // Bytes of one row as GetRow gives it, padded to 4 bytes.
    int GetBytesPerLine() const { return int(m_pixels.bytesPerLine()); }
    int64_t GetMemSize() const { return int64_t(m_pixels.sizeInBytes()); }
    // Copies up to `bytes` bytes of a row; the count copied, or NoBitmap / InvalidParameter.
    int GetRow(int row, void* buffer, int bytes) const;
    // This bitmap becomes the pixels of `source` within rect (cut to the source) in the
    // source's layout, without region or EXIF block. NoBitmap when the source has no
    // pixels, InvalidParameter when rect holds none of them; this bitmap is then unchanged.
    int CopyRect(const LBitmapBase& source, const QRect& rect);

    // The EXIF block (a TIFF structure) of the file the bitmap was loaded from; empty for
    // a bitmap made otherwise or from a file without one. turned: the load already turned
    // the pixels as the block's orientation says.
    const QByteArray& ExifBlock() const { return m_exif; }
    bool ExifOrientationApplied() const { return m_exifTurned; }
    void SetExifBlock(const QByteArray& exif, bool turned) {
        m_exif = exif;
        m_exifTurned = turned;
    }

    // The resolution in dots per inch across and down; 0 where none is known.
    int GetXResolution() const { return m_xResolution; }
    int GetYResolution() const { return m_yResolution; }
    void SetResolution(int x, int y) {
        m_xResolution = x;
        m_yResolution = y;
    }

    // The pixels as the kit keeps them.
    const QImage& Image() const { return m_pixels; }
    // Takes pixels of any layout: grey stays 8-bit grey, layouts with alpha or more than
    // 8 bits a channel become 32-bit blue first, the rest 24-bit blue first.
    int SetImage(const QImage& pixels);

    // The region that limits the pixel operations (tone changes, filters) to its pixels;
    // geometry and depth changes act on the whole image and free it. SetRgn takes a
    // region of the bitmap's size (InvalidParameter otherwise, NoBitmap without pixels).
    int SetRgn(const LBitmapRgn& rgn);
    const LBitmapRgn& GetRgn() const { return m_rgn; }
    bool HasRgn() const { return m_rgn.Size() == m_pixels.size() && !m_rgn.IsEmpty(); }
    void FreeRgn() { m_rgn.Free(); }
    // Exclusive or of the region with a rectangle; without a region the rectangle (cut to
    // the bitmap) becomes it. A region left with no pixel is freed.
    int XorRgnRect(const QRect& rect);
    // The floater: a copy of the region's bounding rectangle as ARGB32, the pixels
    // outside the region transparent. NoBitmap without a region.
    int GetFloater(QImage& out) const;

    // The largest pixel count the kit allocates, for every thread: the imaging core's
    // decode limit unless set lower (0 or less goes back to it).
    static int64_t MaxPixels();
    static void SetMaxPixels(int64_t pixels);

protected:
    static QImage::Format FormatOf(int bitsPerPixel, int colorOrder);
    // A zeroed image of a layout: Success, ImageTooLarge or NoMemory.
    static int Allocate(int width, int height, QImage::Format format, QImage& out);
    // The same pixels in another layout: Success or NoMemory.
    static int ConvertTo(const QImage& source, QImage::Format format, QImage& out);
    // SetImage without freeing the region.
    int TakeImage(const QImage& pixels);
    // What KeepOutsideRgn puts back: the pixels while a region holds, else nothing (so
    // that an operation on the whole image copies none).
    QImage RgnBackup() const { return HasRgn() ? m_pixels : QImage(); }
    // After a pixel operation: the pixels outside the region go back to those of
    // `before` (the same size and layout); nothing without a region.
    void KeepOutsideRgn(const QImage& before);

    QImage m_pixels;
    LBitmapRgn m_rgn;
    QByteArray m_exif;
    bool m_exifTurned = false;
    int m_xResolution = 0;
    int m_yResolution = 0;
};
