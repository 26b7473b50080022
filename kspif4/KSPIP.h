#pragma once

#include "KSBlob.h"
#include "TQBase.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class CQDLLogfile;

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

protected:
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
