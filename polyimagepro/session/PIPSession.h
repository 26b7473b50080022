#pragma once

#include "PIPObject.h"

#include "ImgImage.h"
#include "ImgLimits.h"
#include "ImgStatus.h"

#include <QString>
#include <array>
#include <atomic>
#include <memory>

// What the settings calls keep with a session; copies of the session take them along.
struct SPIPSettings {
    bool autodetectFormat = true;
    bool psdComposite = true;
    uint32_t backgroundColour = 0;  // COLORREF
    std::array<int32_t, 2> sixteenBit{};
    double gamma = 2.2;
    std::array<int32_t, 2> raw{};
    std::array<int32_t, 8> canonCrw{};
    bool nefThumbnails = false;
    QString kodakFolder;
    std::array<double, 5> kodak{};
    int32_t rawColourTemperature = 0;
    bool autoUndoRedo = false;
    // The operation rectangle; left -1 = none.
    int32_t opLeft = -1, opTop = 0, opRight = 0, opBottom = 0;
    int16_t opMode = 0;
};

// One session of the library: an image, the settings of its loads, its last error and
// the cached display forms of the image.
class CPIPSession : public CPIPObject {
public:
    static constexpr EKind kKind = EKind::Session;
    EKind Kind() const override { return kKind; }

    // The session of a handle; null for a stale handle or one of another kind.
    static std::shared_ptr<CPIPSession> FromHandle(uint32_t handle);
    // Runs a call that needs the session's image: 0 for a stale handle, Unsupported
    // without an image, OutOfMemory when memory runs out; else the call's result.
    template <typename Fn>
    static int32_t WithImage(uint32_t handle, Fn call) {
        const auto s = FromHandle(handle);
        if (!s)
            return 0;
        if (!s->HasImage())
            return s->Fail(EImgStatus::Unsupported);
        try {
            return call(*s);
        } catch (const std::bad_alloc&) {
            return s->Fail(EImgStatus::OutOfMemory);
        }
    }

    CPIPSession() = default;
    // An independent copy: the image (its pixels shared until one side writes) and the
    // settings of loads and saves; no error, no abort, no display cache.
    CPIPSession(const CPIPSession& other);
    CPIPSession& operator=(const CPIPSession&) = delete;

    CImgImage& Image() { return m_image; }
    const CImgImage& Image() const { return m_image; }
    bool HasImage() const { return !m_image.IsNull(); }
    void SetImage(CImgImage image);
    void Unload() { SetImage(CImgImage()); }

    bool AutoRotate() const { return m_autoRotate; }
    void SetAutoRotate(bool on) { m_autoRotate = on; }
    SPIPSettings& Settings() { return m_settings; }
    // The quality of the next JPEG or WebP save, 1..100.
    int SaveQuality() const { return m_saveQuality; }
    void SetSaveQuality(int quality) { m_saveQuality = quality; }
    bool SaveIcc() const { return m_saveIcc; }
    void SetSaveIcc(bool on) { m_saveIcc = on; }
    SImgLimits& Limits() { return m_limits; }
    const SImgLimits& Limits() const { return m_limits; }

    std::atomic<bool>& AbortFlag() { return m_abort; }

    // Records a failure; returns 0, the failing result of the calls. Ok clears it.
    int32_t Fail(EImgStatus status);
    const QString& LastError() const { return m_lastError; }

    // The display forms, rebuilt when the image changed since they were made.
    const uint8_t* DisplayBits();
    const uint8_t* DisplayBits16();
    const uint8_t* DisplayInfo();
    void DeleteDisplayInfo();

private:
    void RefreshDisplayCache();

    CImgImage m_image;
    bool m_autoRotate = false;
    int m_saveQuality = 80;
    bool m_saveIcc = true;
    SImgLimits m_limits;
    SPIPSettings m_settings;
    std::atomic<bool> m_abort{false};
    QString m_lastError;
    qint64 m_displayKey = 0;
    QImage m_displayPixels;  // only when the image has no 8/24/32-bit buffer of its own
    QByteArray m_displayBits16;
    QByteArray m_displayInfo;
};
