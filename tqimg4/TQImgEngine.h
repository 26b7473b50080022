#pragma once

#include "LBitmap.h"
#include "SaveFileOption.h"
#include "TQImgCacheInfo.h"
#include "TQImgFileInfo.h"
#include "TQImgLoadExtras.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CQDLLogfile;
class CRAWParameters;
class QMimeData;
class QWidget;

// One failure of a load: the system's result code and its message text.
struct STQImgError {
    uint32_t Code = 0;
    QString Message;
};

// The image engine: the one door through which the document engine decodes files. It
// keeps no state of a load, so several threads may load at once, each into its own
// bitmap; failures go to the calling thread's error list (LBase).
class CTQImgEngine {
public:
    // How a file is to be saved: the save-format table fills it right before SaveImage.
    struct SSaveFileInfo {
        // The kit's file format (10 JPEG, 3 TIFF, ...) and the depth the file gets.
        int32_t FileFormat = 0;
        int32_t BitsPerPixel = 0;
        // The format's usual extension, with its point.
        QString Extension;
        // Low three bits: 1 overwrite, 2 append a page, 3 replace page Page, 4 insert
        // before page Page. The other bits travel with the record and change nothing.
        uint32_t SaveFlags = 0;
        // 0..255: 0 the best, as the kit counts JPEG quality.
        int32_t QualityFactor = 0;
        // 1 is the first page; pages count only in TIFF files.
        int32_t Page = 0;
        SAVEFILEOPTION SaveOptions;
    };
    enum : uint32_t { SaveActionMask = 0x7 };
    enum ESaveAction : uint32_t {
        SaveOverwrite = 1, SaveAppend = 2, SaveReplacePage = 3, SaveInsertPage = 4
    };

    // The parameters of one load: sizes and mode of the window that shows it, how it
    // treats colour and raw data, and how it reports progress.
    struct SLoadFileInfo {
        // With the settings' embedded profiles on (CTQICC::UseEmbeddedProfile) a load
        // converts a colour image to sRGB from its embedded profile or, when it has none
        // and ColorSpaceAdobeRGB is set, from Adobe RGB; either bit of a caller's own
        // choice keeps the colours as the file stores them.
        enum : uint32_t {
            // The caller chose the colour space (either bit).
            ColorSpaceChosen1 = 0x1,
            ColorSpaceChosen2 = 0x2,
            ColorSpaceSRGB = 0x4,
            ColorSpaceAdobeRGB = 0x8,
        };
        int32_t DisplaySizeFlag = 0;
        int32_t RequestedWidth = 400;
        int32_t RequestedHeight = 400;
        int32_t Reserved1 = 0;
        int32_t LoadMode = 2;
        int32_t Reserved2 = 0;
        QString Path;
        int32_t Reserved3 = 0;
        int32_t Reserved4 = 0;
        int32_t Reserved5 = 0;
        uint32_t ColorSpaceFlags = 0;
        // How a camera raw file is developed; not owned, null for the camera's settings.
        const CRAWParameters* RawParameters = nullptr;
        // Read while decoding: set, the load ends with 10010.
        const std::atomic<bool>* Abort = nullptr;
        // Whole percents of the decode, each once, rising; called on the loading thread.
        std::function<void(int percent)> Progress;
    };

    // One stored size of a file besides its full size.
    struct SResolution {
        uint32_t Width = 0;
        uint32_t Height = 0;
        bool operator==(const SResolution&) const = default;
    };

    // One readable file type of the open-image filter.
    struct SFileDescriptor {
        // The imaging core's format id, as GetTQImgFormatID gives it for the patterns.
        uint32_t Id = 0;
        QString Description;
        // "*.jpg", "*.jpeg", ...
        QStringList Patterns;
    };

    CTQImgEngine() = default;
    CTQImgEngine(const CTQImgEngine&) = delete;
    CTQImgEngine& operator=(const CTQImgEngine&) = delete;

    // Failures of the engine's own work go to the log; null for none.
    void SetLogFile(CQDLLogfile* log) { m_log = log; }
    CQDLLogfile* GetLogFile() const { return m_log; }
    // Kept for callers that name a plug-in folder: the engine loads no plug-ins.
    void SetPlugInPath(const QString& path) { m_plugInPath = path; }
    QString GetPlugInPath() const { return m_plugInPath; }
    // 10001 once the codecs answer; both may be called twice.
    uint32_t Startup();
    void ShutDown() { m_started = false; }
    bool IsStarted() const { return m_started; }

    // Every readable type of the imaging core, in the core's order.
    static std::vector<SFileDescriptor> GetFileDescriptors();
    // The core's display name of a format id; empty for 0 and ids it does not know.
    static QString GetTQImgFormatName(uint32_t id);
    // The description of the colour profile embedded in the file, read from its header.
    // False when the file has none, or one Little CMS does not accept.
    static bool GetColorProfileName(const QString& path, QString& name);

    // Every pattern of GetFileDescriptors, in its order, joined by ";".
    static QString GetFileMasks();

    // The resolution of LoadImageW. 0 = full size; n > 0 lets a decode reduce the image
    // while its longer side stays at least n pixels (DCT scaling, half-size raw, a stored
    // sub-resolution); UseRequestedSize reduces it as far as the width and height the load
    // is given still allow. Other negative values are taken as 0.
    enum : int { UseRequestedSize = -1 };
    void SetLoadResolution(int resolution) {
        m_loadResolution = resolution == UseRequestedSize ? resolution : std::max(0, resolution);
    }
    int GetLoadResolution() const { return m_loadResolution; }

    // Decodes one page (from 1: TIFF pages, GIF frames, HEIF top-level images; 0 is taken
    // as 1) of the file through the imaging core, at the load resolution, into a bitmap of
    // `bitsPerPixel`: 24 or 32 as asked; 0 keeps the decoded layout (grey stays 8-bit
    // grey, alpha 32); any other depth gives 8 for grey files and 24 otherwise. Fills
    // `info` with the file's size, depth, page count and flags. 10001, 18146 for a
    // compression no decoder reads, 10010 when `load.Abort` was set, or the code of the
    // failure; bitmap and info are written only on success. The flags are kept for callers.
    uint32_t LoadImageW(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                        const SLoadFileInfo& load, int bitsPerPixel, int page, int width,
                        int height, uint32_t flags = 0) const;
    // The sizes the file keeps of its first page besides its full size, largest first (the
    // reduced copies of a TIFF page, the embedded preview of a raw file), and its page
    // count, from its header and directories without decoding pixels where the type
    // allows. 10001 or the code of the failure; the outputs are written only on success.
    static uint32_t GetLoadResolutions(const QString& path, std::vector<SResolution>& resolutions,
                                       int& pageCount);
    // The file's width, height, depth (0 when the header does not tell it) and page count
    // as its header gives them, through the imaging core without decoding pixels where the
    // type allows: the open dialog asks it at every change of the selection. 10001 or the
    // code of the failure; `info` is written only on success, its flags left 0.
    static uint32_t GetFileInfo(const QString& path, STQImgFileInfo& info);
    // The file decoded at full size to the clipboard ("image/png" into `data` when given,
    // which the caller then sets; else straight onto the application's clipboard). The
    // window is kept for callers. 10001 or the code of the failure.
    uint32_t CopyImageToClipboard(QWidget* window, const QString& path,
                                  QMimeData* data = nullptr) const;
    // SaveImage writes the kit file format at the depth (as the file's own depth: 1, 4,
    // 8, 16, 24, 32 or 48) of a grey or colour image.
    static bool IsWritable(int32_t fileFormat, int bitsPerPixel, bool grey);

    // Writes the bitmap as the record asks, replacing the file in one step: a save that
    // fails leaves the old file as it was. 10001 or the code of the failure; 10008 for a
    // kit format the engine does not write.
    static uint32_t SaveImage(const LBitmap& bitmap, const QString& path, const SSaveFileInfo& info);
    // The lossless transforms of an image file: three quarter turns each way, the mirror
    // (left to right) and the flip (top to bottom).
    enum EImageXFrm : int32_t {
        Rotate90 = 0, Rotate180 = 1, Rotate270 = 2,
        RotateMinus90 = 3, RotateMinus180 = 4, RotateMinus270 = 5,
        Mirror = 6, Flip = 7,
    };
    // Transforms the file in place without decoding its pixels where its type allows
    // (JPEG in the DCT with every marker kept, PNG pixel for pixel, TIFF, BMP and TGA in
    // their own layout). A flag other than 0 lets a JPEG lose the partial blocks at its
    // edges that cannot be transformed; without it such a file is refused. With
    // keepFileDates the file keeps its access and modification times. The file is
    // replaced in one step, so a failure leaves it as it was. 10001; 10008 for an
    // operation out of range or a type without lossless transforms; else the failure's
    // code (its text goes to the engine's log).
    uint32_t Transform(const QString& path, int32_t operation, uint32_t flag,
                       bool keepFileDates) const;
    // The bytes Transform would write into the file, the file untouched, for a caller that
    // changes more of them before it puts them in place with ReplaceFile; the same codes.
    uint32_t Transform(const QString& path, int32_t operation, uint32_t flag, QByteArray& turned) const;
    // Replaces the file with the bytes in one step, forced to disk, as Transform does: a
    // failure leaves the file as it was. 10001 or the code of the failure (its text goes to
    // the engine's log).
    uint32_t ReplaceFile(const QString& path, const QByteArray& bytes) const;
    // Copies the source's EXIF block into the target (its pixels untouched). False when
    // the source has none, the target's type cannot hold it, or the write fails; the
    // target is then left as it was. The flag is kept for callers; it changes nothing.
    static bool CopyEXIFData(const QString& source, const QString& target, bool onlyIfMissing);
    // Embeds the source's colour profile in the target without re-encoding it (the
    // quality is not used). False when nothing was copied.
    static bool CopyColorProfile(const QString& source, const QString& target, int quality);

    // Reads the file once (never mapped: a file truncated meanwhile would end the
    // process) for its CRC-32 and its image, decoded no smaller than needed for a box of
    // `size` x `size` (JPEG reduces in the DCT; 0 = full size). With `embeddedPreview` an
    // embedded picture stands in when its larger side reaches `size`, or always when the
    // profile allows smaller thumbnails. The image is turned by its EXIF orientation when
    // the profile says so. 10001 or the code of the failure (MapVOVAErrorCode); `image`,
    // `info`, `pages` and `crc` (may be null) are written only on success. `abort`, when
    // given, is read while decoding; setting it ends the load with 10010. `extras`, when
    // given, receives the capture date and the alpha the bitmap cannot hold.
    uint32_t LoadImageForProcessing(const QString& path, CTQImgBitmap& image,
                                    STQImgFileInfo& info, int& pages, uint32_t* crc, int size,
                                    bool embeddedPreview,
                                    const std::atomic<bool>* abort = nullptr,
                                    STQImgLoadExtras* extras = nullptr) const;

    // A JPEG at the target of the source's first page fitted into the record's box without
    // enlarging it (FitIntoBox), decoded no larger than the box needs, at the record's
    // quality, with the source's EXIF block; the target is replaced in one step, so a
    // failure leaves what was there. The value is kept for callers. 10001 or the code of
    // the failure (10008 for a box or quality out of range).
    uint32_t CreateCacheImage(const QString& source, const QString& target, uint32_t value,
                              const STQImgCacheInfo& info) const;
    // A width x height image fitted into a box without enlarging it: when the width the
    // box allows gives a height below the one it allows, the width binds and the height
    // follows it, else the height binds; each follower rounded to the nearest pixel.
    static QSize FitIntoBox(int width, int height, int boxWidth, int boxHeight);
    // The placeholder picture of a file that cannot be shown, 24 bits, width x height
    // (each at least 1). 10001, or 10008 for a size out of range.
    static uint32_t GetUnsupportedBitmap(CTQImgBitmap& bitmap, int width, int height);

    // The imaging core's format id of a file name's extension (case ignored); 0 for none.
    static uint32_t GetTQImgFormatID(const QString& path);
    // Converts the bitmap's colours from sRGB to the display profile of the settings.
    // 10001 also when no display profile is named.
    uint32_t ApplyICCProfile(LBitmap& bitmap) const;
    // The system's result code of a kit code.
    static uint32_t MapVOVAErrorCode(int code);
    // The calling thread's error list.
    static void ClearErrorList() { LBase::ClearErrorList(); }
    static int GetErrorFromList(int index) { return LBase::GetErrorFromList(index); }
    // The kit codes of the list, oldest first.
    static std::vector<int> GetErrorCodes() {
        std::vector<int> codes(size_t(LBase::GetErrorCount()));
        for (size_t i = 0; i < codes.size(); ++i)
            codes[i] = LBase::GetErrorFromList(int(i));
        return codes;
    }
    // Makes the list the given codes: a load made on another thread is reported here as
    // if it had run on this one.
    static void SetErrorList(const std::vector<int>& codes) {
        LBase::ClearErrorList();
        for (int code : codes)
            LBase::Report(code);
    }
    // The list as the system's result codes with empty messages (the texts belong to the
    // document engine's message table); `clear` empties it, so that a following load does
    // not report the same failures again.
    static std::vector<STQImgError> GetErrorList(bool clear) {
        std::vector<STQImgError> errors;
        for (int code : GetErrorCodes())
            errors.push_back({MapVOVAErrorCode(code), {}});
        if (clear)
            LBase::ClearErrorList();
        return errors;
    }

private:
    CQDLLogfile* m_log = nullptr;
    QString m_plugInPath;
    int m_loadResolution = 0;
    bool m_started = false;
};
