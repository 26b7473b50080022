#pragma once

#include "KSBlob.h"
#include "KSPIPEXIF.h"
#include "KSPIPIPTC.h"
#include "TQBase.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CImageList;
class CQDLLogfile;
class QPainter;
class QPixmap;

// The image object: one session of the image library, the cached description of its
// image, the session's defaults, a progress callback, an operation rectangle, the last
// error and the colour-profile buffers. Operations report failure as false (or null),
// keep a last error and log failed library calls; none throws. An object is used by one
// thread at a time; AbortImageLoad is the one call another thread may make.
class KSPIP : public CTQBase {
public:
    // What the object knows of its image without asking the library.
    struct SImageInfo {
        int32_t width = 0;
        int32_t height = 0;
        uint8_t bitsPerPixel = 0;
        bool reduced = false;               // smaller than the file's full-size image
        bool sizeLimitedThumbnail = false;  // loaded by LoadThumbnail with a limit
        uint32_t resolutionX = 0;           // pixels per inch
        uint32_t resolutionY = 0;
        uint32_t fullWidth = 0;
        uint32_t fullHeight = 0;
        uint16_t colorTemperature = 0;      // kelvin, as the library reports it
        int32_t format = -1;                // library format code; -1 = no image
        uint32_t libraryValue = 0;          // kept, never read
        bool grey = false;
        bool hasICCProfile = false;
        bool adobeRGBByExif = false;        // survives Reset
        QString iccProfileName;
        double gamma = 2.2;
        QString fileName;
        int16_t page = 0;
        bool preMultipliedAlpha = false;

        // Back to the values of an object without image; the Adobe RGB flag stays.
        void Reset();
    };

    enum EError {
        eErrNone = 1,        // nothing recorded yet
        eErrNoImage = 2,
        eErrFailed = 3,      // a drawing step or an unexpected failure
        eErrOutOfRange = 4,  // an argument out of range
    };

    // Save formats: each stands for a file type and a depth. The pairs 113/114 ... 136/137
    // (and 3 beside 1) are written identically.
    enum EFormat {
        eJPEG = 1, eJPEGProgressive = 2, eJPEGLossless = 3,
        eTIFF8 = 100, eTIFF8RLE = 101, eTIFF8LZW = 102,
        eTIFF24 = 113, eTIFF24b = 114, eTIFF24RLE = 115, eTIFF24RLEb = 116,
        eTIFF24LZW = 117, eTIFF24LZWb = 118, eTIFF24ZIP = 119, eTIFF24ZIPb = 120,
        eTIFF32 = 130, eTIFF32b = 131, eTIFF32RLE = 132, eTIFF32RLEb = 133,
        eTIFF32LZW = 134, eTIFF32LZWb = 135, eTIFF32ZIP = 136, eTIFF32ZIPb = 137,
        eTIFF32c = 150, eTIFF32LZWc = 151, eTIFF32ZIPc = 152,
        eGIFInterlaced = 200, eGIF = 201,
        ePNG8 = 300, ePNG24 = 301, ePNG24Interlaced = 302, ePNG48 = 303, ePNG48Interlaced = 304,
        ePSD8 = 400, ePSD24 = 401,
        eTGA8RLE = 500, eTGA8 = 501, eTGA24RLE = 502, eTGA24 = 503,
        eBMP24 = 600,
        eWebP = 700,
    };

    enum EResampleType { eBilinear = 0, eBicubic = 1, eLanczos = 2, eNearest = 3 };

    // Format modules of the library, as a bit mask.
    enum EDLLMask : uint32_t { eDLLNone = 0, eDLLAll = 0xFFFFFFFFu };

    // Rendering intents, handed to the library unchanged; the system uses 0.
    enum EProfileIntentType : int32_t {
        eIntentPerceptual = 0,
        eIntentRelativeColorimetric = 1,
        eIntentSaturation = 2,
        eIntentAbsoluteColorimetric = 3,
    };
    // Which colour point SetColorPoint sets: 1 is the white balance's grey point; other
    // values go to the library, which refuses them.
    enum EColorPoint : int32_t { eColorPointWhite = 1 };

    // Told the caller's value, the phase (0 load, 1 save) and the percent; false stops.
    using OpCallback = bool (*)(uintptr_t userData, int phase, int value);

    // Construction, copy and destruction.
    explicit KSPIP(CQDLLogfile* log = nullptr);
    KSPIP(const KSPIP& other);
    KSPIP& operator=(const KSPIP& other);
    ~KSPIP() override;

    // Taking images from other objects.
    bool Copy(const KSPIP& other);
    bool Assign(uint32_t session, bool attach);
    bool Swap(KSPIP& other);

    // Accessors.
    CQDLLogfile* LogFile() { return m_log; }
    const CQDLLogfile* LogFile() const { return m_log; }
    void SetLogFile(CQDLLogfile* log) { m_log = log; }
    uint32_t Session() const { return m_session; }
    SImageInfo& ImageInfo() { return m_info; }
    const SImageInfo& ImageInfo() const { return m_info; }
    int32_t Width() const { return m_info.width; }
    int32_t Height() const { return m_info.height; }
    uint8_t BPP() const { return m_info.bitsPerPixel; }
    int BitsPerChannel() const;
    bool IsGray() const { return m_info.grey; }
    bool HasImage() const { return m_session != 0 && m_info.format >= 0; }
    int32_t ItemWidth() const { return m_itemWidth; }
    int32_t& ItemWidth() { return m_itemWidth; }
    COLORREF GetTransparentColor() const { return m_transparentColor; }
    void SetTransparentColor(COLORREF colour);
    bool HasTransparentColor() const { return m_hasTransparentColor; }
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    EError& GetLastError() { return m_lastError; }
    COLORREF RenderBackColor() const { return m_renderBackColor; }
    COLORREF& RenderBackColor() { return m_renderBackColor; }
    void SetPreMultiplyAlpha(bool on) { m_info.preMultipliedAlpha = on; }
    int16_t JPEGQuality() const { return m_jpegQuality; }
    bool JPEGExtraFlag() const { return m_jpegExtraFlag; }

    // Progress callback.
    void SetOpCallback(OpCallback callback, uintptr_t userData);
    bool GetOpCallback(OpCallback& callback, uintptr_t& userData) const;
    bool CallOpCallback(int phase, int16_t value);

    // Operation rectangle.
    bool SetOpRect(const CRect& rect, int16_t mode);
    bool ClearOpRect();
    bool HasOpRect() const { return !IsRectEmpty(m_opRect); }
    bool GetOpRect(CRect& rect, int16_t& mode) const;

    // Errors.
    QString GetLastErrorMessage() const;

    // Session settings.
    void EnableAutoDetectFormat(bool on);
    void EnableICCProfileSave(bool on);
    void EnableAutoRotate(bool on);
    void EnablePSDCompositeImage(bool on);
    void SetBackgroundColor(COLORREF colour);
    void SetJPEGParams(int16_t quality, double value, bool a, bool b);
    void Set16BitPrecision(bool a, bool b);
    void SetGamma(double gamma);
    void SetGeneralRAWParams(bool a, bool b);
    void SetCanonCRWParams(bool a, bool b, bool c, int16_t d, int16_t e, int16_t f, int16_t g,
                           bool h);
    void EnableNikonThumbnails(bool on);
    void EnableUseNikonSDK(bool on);
    void SetKodakPDCParams(const QString& folder, int16_t a, int b, int c, int d, double e);
    void SetCMYKProfilePath(const QString& path);
    void SetRawColorTemperature(int kelvin);
    void DeleteDisplayInfo();
    void Unload();
    void RemoveMetaData();

    // The library as a whole.
    static bool GetVersionInfo(int16_t& major, int16_t& minor);
    static uint32_t GetLoadedDLLState();
    static void UnloadDLLs(EDLLMask mask);

    // Refreshes the cached description from the session (after loads and changes).
    void FillImageInfo(bool fileInfo, const QString* fileName, int16_t page, bool keepPremultiplied);

    // Loading.
    bool Load(const QString& path, int16_t page = 0, uint32_t hint = 0);
    bool LoadThumbnail(const QString& path, int16_t maxWidth, int16_t maxHeight,
                       EResampleType resample);
    bool LoadData(const uint8_t* data, uint32_t size, int16_t page = 0, int16_t width = 0,
                  int16_t height = 0, EResampleType resample = eBicubic);
    bool LoadData(const KSBlob& data, int16_t page = 0, int16_t width = 0, int16_t height = 0,
                  EResampleType resample = eBicubic);
    // A compiled-in resource; an empty module means this library's own.
    bool LoadResource(const QString& module, uint32_t id, const QString& type);
    bool Load(const QImage& bitmap);
    bool LoadDIB(const KSBlob& packedDIB, bool flag);
    bool LoadDIBitmap(const uint8_t* info, uint32_t infoSize, const uint8_t* bits,
                      uint32_t bitsSize, bool a, bool b);
    void AbortImageLoad();

    // Saving.
    bool Save(const QString& path, EFormat format, bool flag = false, int quality = 80,
              double value = 0.1, bool b = false);
    bool Save(const QString& path, int formatCode, uint8_t bitsPerPixel, bool flag = false,
              int quality = 80, double value = 0.1, bool b = false);

    // File queries.
    bool GetImageFileInfo(const QString& path, int16_t page, int32_t& format, uint32_t& width,
                          uint32_t& height, uint8_t& bitsPerPixel, uint32_t& pageCount,
                          QString* text1 = nullptr, QString* text2 = nullptr,
                          QString* text3 = nullptr, QString* text4 = nullptr,
                          QString* text5 = nullptr);
    bool GetImageDimensions(const QString& path, uint32_t& width, uint32_t& height);
    bool GetImagePageCount(const QString& path, uint32_t& count);
    static bool IsSupportedImageFile(const QString& path, bool sniff);
    static void GetSupportedFileExtensions(std::vector<QString>& extensions);
    bool GetPhysicalPixelsPerInch(uint16_t& x, uint16_t& y);
    bool SetPhysicalPixelsPerInch(uint16_t x, uint16_t y);
    bool AddWICFileType(const QString& extension);
    bool AddWICFileType(const std::vector<QString>& extensions);

    // Creating.
    bool Create(int width, int height, int bitsPerPixel, COLORREF colour);

    // Alpha mask: width x height bytes, rows from the top, 0 = transparent.
    bool GetAlphaMask(KSBlob& mask);
    bool SetAlphaMask(const KSBlob& mask);
    bool FillAlphaMask(uint8_t value);

    // Colour management: the reference profiles, loaded together on first use and carried
    // by copies, and conversions of the image from its own profile (sRGB when it has none).
    const KSBlob& GetAdobeRGBProfile();
    const KSBlob& GetsRGBProfile();
    const KSBlob& GetDisplayProfile();
    const KSBlob& GetDefaultProfile();
    // "ColorManagement" "Display" when that file exists, else the screen's profile, else
    // the setting as read (empty, or the missing file).
    static QString GetDefaultDisplayProfileFileName();
    bool ApplyICCProfile(const KSBlob& target, EProfileIntentType intent);
    // True without change when the image has no embedded profile.
    bool Convert2sRGB();
    bool ApplyProofingProfile(const KSBlob& profile, EProfileIntentType intent, const KSBlob& proof,
                              EProfileIntentType proofIntent);
    bool SetColorPoint(EColorPoint which, COLORREF colour);

    // Geometry, compositing, adjustments and filters. Those that need an image set last
    // error 2 without one; the tone and filter operations keep to the operation
    // rectangle, geometry ignores it.
    enum ECanvasPosition { eCanvasTopLeft = 0, eCanvasCentre = 1, eCanvasTopLeftToo = 2 };
    // 1 and 2 multiply (the other image by this one, or this one by the other); any other
    // mode blends the other image as it is.
    enum EBlendMode { eBlendNormal = 0, eBlendMultiply = 1, eBlendMultiplyReverse = 2 };
    bool Resize(int width, int height, EResampleType resample, bool keepAspect);
    bool Resize(double percent, EResampleType resample, bool keepAspect);
    bool IncreaseBPP(uint8_t bitsPerPixel);
    bool RotateFix(int degrees);
    // Reverses the order of the rows (top to bottom).
    bool Flip();
    bool Mirror();
    bool Rotate(double degrees, bool withMask);
    bool CanvasSize(int width, int height, ECanvasPosition anchor, COLORREF colour);
    bool Copy(const KSPIP& src, QPoint& at);
    bool Copy(const KSPIP& src, const CRect& rect, QPoint& at);
    bool Copy(const KSPIP& src, const CRect& rect);
    bool Copy(const KSPIP& src, const QRegion* region, bool crop, bool soft, int16_t radius);
    // The polygon is filled odd-even.
    bool Copy(const KSPIP& src, const QPoint* polygon, int count, bool crop, bool soft,
              int16_t radius);
    bool Merge(KSPIP& src, const CRect& rect, QPoint& at, int a, int b);
    bool Merge(KSPIP& src, const CRect& rect, int a, int ignored);
    bool GetSlice(int index, int itemWidth, KSPIP& out) const;
    bool Blend(KSPIP& other, EBlendMode mode, int opacity);
    bool Fill(COLORREF colour);
    bool AdjustHSV(int16_t hue, int16_t saturation, int16_t value);
    bool AdjustRGB(int16_t red, int16_t green, int16_t blue);
    bool AdjustGamma(double exponent);
    bool AdjustContrast(int16_t amount);
    bool AdjustBrightness(int16_t amount);
    bool AutoContrast(double clipPercent);
    bool AutoLevel(double clipPercent);
    bool AdjustLevels(uint16_t redLow, uint16_t redMid, uint16_t redHigh, uint16_t greenLow,
                      uint16_t greenMid, uint16_t greenHigh, uint16_t blueLow, uint16_t blueMid,
                      uint16_t blueHigh);
    bool AdjustLevels(uint16_t low, int middle, uint16_t high);
    bool Sharpen(double strength);
    bool Soften(double strength);
    bool GaussianBlur(double radius);
    bool UnsharpMask(double radius, uint8_t amount, uint8_t threshold);
    bool NoiseRemoval(int16_t strength);
    bool Median(int16_t side);
    // Without an operation rectangle the image becomes 8-bit grey (16-bit from 48 bits);
    // with one, the rectangle is greyed at the image's depth.
    bool GrayScale();
    bool Tint(COLORREF colour, int16_t strength);

    // The rest of the alpha mask, channels, raw samples and the histogram. Raw samples:
    // grey is one sample, colour B, G, R; rows top-down without padding; 16-bit samples
    // little-endian; at the image's own depth.
    bool FillAlphaMask(const CRect& rect, uint8_t value);
    bool CopyAlphaMask(KSPIP& source);
    static void InvertAlphaMask(KSBlob& mask);
    bool InvertAlphaMask();
    // out becomes 8-bit grey of the mask (the mask has a byte per pixel at every depth).
    bool GetAlphaMask(KSPIP& out);
    bool SetAlphaMask(KSPIP& mask);
    bool MakeAlphaMask(KSPIP& out);
    void FillAlphaMaskFromColor(COLORREF colour, uint8_t tolerance);
    bool CreateAlphaSoftShadow(KSPIP& out, COLORREF colour, int radius);
    bool MergeTransparency();
    bool GetImageChannels(KSBlob* red, KSBlob* green, KSBlob* blue, KSBlob* alpha);
    bool SetImageChannels(const KSBlob* red, const KSBlob* green, const KSBlob* blue,
                          const KSBlob* alpha, bool eightBit);
    bool GetImage16(KSBlob& samples);
    bool SetImage16(const KSBlob& samples, int width, int height, uint8_t bitsPerPixel);
    // 256 unsigned 32-bit counters each; pixels whose mask is 0 are left out.
    bool GetImageHistogram(KSBlob& red, KSBlob& green, KSBlob& blue, KSBlob* luminance);

    // Drawing onto a painter, the DIB forms and single pixels.
    bool BitBlt(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY);
    bool AlphaBlend(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY,
                    int srcWidth, int srcHeight, int opacity, bool useAlpha);
    bool AlphaBlend(QPainter* painter, int x, int y, int opacity, bool useAlpha);
    bool AlphaBlend(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY,
                    int opacity, bool useAlpha);
    bool AlphaBlendSlice(QPainter* painter, int index, int itemWidth, int x, int y, int opacity,
                         bool useAlpha);
    // Draws the image at zoom, image point origin at the target's top left, and fills the
    // rest of target with the render back colour; averaged asks for each target pixel to
    // be the mean of the image pixels under it when reducing.
    bool RenderImage(QPainter* painter, const QPoint& origin, const CRect& target, double zoom,
                     bool averaged);
    // The image as a picture for the screen; a non-zero depth converts the image itself
    // first. From 32 bits on, a pre-multiplied image has its colours multiplied by alpha.
    // The painter stands for the device the picture is meant for and may be null.
    bool GetBitmap(QPixmap& bitmap, QPainter* painter, int bitsPerPixel);
    // The list becomes count items of itemWidth x min(itemHeight, image height) cut from
    // row and the columns from firstColumn on; count 0 takes every column of the image.
    bool CreateImageList(CImageList* list, int itemWidth, int itemHeight, int firstColumn,
                         int row, int count);
    bool GetDIB(KSBlob& dib, uint8_t bitsPerPixel);
    // The display form as a QImage over the library's bits (8-bit with its colours,
    // BGR888, or ARGB32 with straight alpha); valid until the image changes or its display
    // information is deleted. Null without an image.
    QImage GetDisplayView();
    const uint8_t* GetDIBBitsPtr();
    const uint8_t* GetDIBBits16Ptr();
    const uint8_t* GetDIBBitmapInfo();
    // From 32 bits on the library gives each component as its byte x 255.
    bool GetPixelColor(QPoint at, COLORREF& colour) const;

    // Printing: the image fitted into the rectangle, its aspect kept, centred. The caller
    // opens the painter on the printer (or any device). The flags are the library's and
    // have no effect.
    bool Print(QPainter* painter, const CRect& rect, bool a, bool b, bool c, bool d);
    // Prints an image file, loaded for this purpose alone, the same way.
    bool PrintImageFile(const QString& path, QPainter* painter, const CRect& rect, bool a, bool b);

    // The clipboard. The image goes on it with its alpha; a pasted image larger than
    // the imaging core's pixel limits is refused. The flags are the library's and have
    // no effect.
    bool CopyToClipboard(bool flag);
    bool PasteFromClipboard(bool a, bool b);

    // Metadata of the image and of image files.
    enum ERotateType { eRotate90 = 1, eRotate180 = 2, eRotate270 = 3, eRotateNone = 4 };
    bool GetEXIF(KSPIPEXIF& exif);
    bool SetEXIF(const KSPIPEXIF& exif);
    bool GetIPTC(KSPIPIPTC& iptc);
    bool SetIPTC(const KSPIPIPTC& iptc);
    bool RepairImageExif(bool clearMakerNote);
    bool ResetExifOrientation();
    bool GetImageFileInfo(const QString& path, int16_t page, int32_t& format, uint32_t& width,
                          uint32_t& height, uint8_t& bitsPerPixel, uint32_t& pageCount,
                          QString& text1, QString& text2, QString& text3, QString& text4,
                          KSPIPEXIF& exif, KSPIPIPTC& iptc, int16_t& value1, int16_t& value2,
                          QString& text5);
    // The two flags are the library's and have no effect.
    bool GetImageMetaData(const QString& path, KSPIPEXIF& exif, KSPIPIPTC& iptc, bool a, bool b);
    bool MergeImageMetaData(const QString& source, const QString& target, KSPIPEXIF& exif,
                            KSPIPIPTC& iptc, QString& error);
    // Paths are compared exactly. The profile goes into the target as metadata: its image
    // data stay as they are, and a target that cannot carry it gives false.
    bool CopyImageMetaData(const QString& source, const QString& target, bool resetOrientation,
                           bool clearMakerNote, bool copyProfile, bool targetDimensions);
    // The profile is written as metadata; quality, value and b have nothing to encode.
    bool CopyICCProfile(const QString& source, const QString& target, int quality, double value,
                        bool b);
    // a: EXIF orientation 1 with swapped dimensions; b: keep the modification time; c: trim
    // partial JPEG MCUs.
    bool RotateImageFile(const QString& path, ERotateType type, bool a, bool b, bool c,
                         QString* error);

    // The image's colour profile.
    bool GetICCProfile(KSBlob& profile);
    bool SetICCProfile(const KSBlob& profile);
    // Files up to 16 MB.
    static bool LoadICCProfile(const QString& path, KSBlob& profile);
    static bool GetImageICCProfileInfo(const QString& path, QString& name, KSBlob& profile);

protected:
    // The library's resample code of a resample type.
    static int16_t LibraryResampleCode(EResampleType type);
    enum class ECallGuard { None, Session, Image };
    // Runs a library call under its guard (a session, an image); true on exactly 1, or on
    // any non-zero result.
    bool LibraryCall(ECallGuard guard, bool exact, const std::function<int32_t()>& call);
    // A pointer into the session's DIB from the call, or null with the failure logged.
    const uint8_t* DIBPointer(int32_t (*call)(uint32_t, const uint8_t**), const char16_t* failure,
                              int line);
    // False with last error 2 when the object holds no image.
    bool NeedsImage() const;
    // The information refreshed after an operation, keeping the pre-multiplied flag.
    void RefreshKeepingPremultiplied() { FillImageInfo(false, nullptr, 0, true); }
    void LoadICCProfiles();
    // For JPEG images without profile: the Adobe RGB flag from the EXIF data.
    void DetermineColorSpace();

    void Destroy();
    void Init(const KSPIP* other);
    // Keeps the code and the text, or the library's message when text is null.
    void SetLastError(EError code, const QString* text = nullptr) const;
    // Records a failed library call, writes "<operation> failed with <library message>"
    // as a warning of level 1 unless format is null, lets the description follow a
    // session left without image, and gives false.
    bool LibraryFailed(const char16_t* format, int line);
    // Runs an operation that must not throw: an exception becomes an error line, last
    // error 3 and false.
    template <typename Fn>
    bool Guarded(int line, Fn operation);

    static void PIPCallbackInternLoad(uintptr_t object, int16_t percent);
    static void PIPCallbackInternSave(uintptr_t object, int16_t percent);

    static bool LoadResourceBlob(const QString& module, uint32_t id, const QString& type,
                                 KSBlob& blob);

private:
    void InitSessionDefaults();
    void RegisterWICTypesFromProfile();
    bool OpenSession();

    CQDLLogfile* m_log = nullptr;
    uint32_t m_session = 0;
    SImageInfo m_info;
    OpCallback m_callback = nullptr;
    uintptr_t m_userData = 0;
    COLORREF m_backgroundColor = 0;
    int32_t m_itemWidth = 0;
    bool m_hasTransparentColor = false;
    COLORREF m_transparentColor = 0;
    CRect m_opRect;
    int16_t m_opMode = 0;
    mutable EError m_lastError = eErrNone;
    mutable QString m_lastErrorText;
    int16_t m_jpegQuality = 75;
    bool m_jpegExtraFlag = true;
    QString m_reserved;
    KSBlob m_profileAdobeRGB;
    KSBlob m_profileSRGB;
    KSBlob m_profileDisplay;
    KSBlob m_profileDefault;
    COLORREF m_renderBackColor = 0;
    bool m_profilesLoaded = false;
};
