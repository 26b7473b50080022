// The off-line cache images: made from the original by the image engine (or by hand when
// the engine cannot), loaded for the previews, refreshed for sets of files and kept in step
// with the engine's file changes.
#include "document/TavoraDoc.h"

#include "TQCatFile.h"
#include "TQEXIF.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQImgEngine.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQVovaEXIF.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/DCFHelper.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>

namespace {

using Engine = CTQWinEngine;

constexpr int32_t CreatingText = 365;
constexpr int32_t UpdatingText = 349;
constexpr int32_t IdleText = 57345;
constexpr uint32_t NotDecoded = 0x80;
constexpr int UnsupportedSide = 200;
constexpr int32_t JpegFormat = 10;
const QString IPTCFailure = QStringLiteral("Failed to safe IPTC information for cache image!");

// The defaults are static, so the reference stays valid when there is no application. Otherwise it
// refers to the live settings and not to a copy.
const SSettingsData& SettingsData() {
    static const SSettingsData defaults;
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data : defaults;
}

// The JPEG quality of the engine's cache image for the settings' compression factor.
int32_t CacheQualityOf(int32_t factor) {
    // A higher factor means stronger compression and so a lower quality: 10 gives 98, 11 and 90
    // give 85, 91 and 200 give 50, and 201 gives 35.
    if (factor <= 10)
        return 98;
    if (factor <= 90)
        return 85;
    if (factor <= 200)
        return 50;
    return 35;
}

// One number serves as both width and height. MakeCacheImageByHand reads the same setting as a
// percentage when the size is relative and as a side in pixels when it is not, so both ways must
// keep to one meaning.
STQImgCacheInfo CacheInfo(const SSettingsData& data) {
    STQImgCacheInfo info;
    info.Mode = 0;
    info.Relative = data.CacheSizeRelative;
    info.Width = info.Height = data.CacheImageSize;
    info.Quality = CacheQualityOf(data.CacheQuality);
    return info;
}

void SetStatus(int32_t id) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetStatusTextId(id);
}

// The status text and the status bar's progress over a list of files, ended on every way out.
class CCacheProgress {
public:
    // The frame is looked up once and may be null; the text and the bar are then simply left out
    // while the work goes on.
    explicit CCacheProgress(size_t count) : m_frame(CMainFrame::Get()) {
        SetStatus(UpdatingText);
        if (m_frame) {
            m_frame->BeginProgress(0, int32_t(std::min<size_t>(count, INT32_MAX)));
            m_frame->SetProgress(0);
        }
    }
    // Runs also when an exception leaves the loop, so the bar and the updating text do not stay
    // behind.
    ~CCacheProgress() {
        if (m_frame)
            m_frame->EndProgress();
        SetStatus(IdleText);
    }
    CCacheProgress(const CCacheProgress&) = delete;
    CCacheProgress& operator=(const CCacheProgress&) = delete;
    void Step(size_t done) {
        if (m_frame)
            m_frame->SetProgress(int32_t(std::min<size_t>(done, INT32_MAX)));
    }

private:
    CMainFrame* m_frame;
};

// The engine the document's engine hands out, or one of its own while it has none.
class CImageEngineOf {
public:
    // The pointer may lead into this object's own m_own, so the object must outlive each use of
    // the engine and is meant to stay a local variable.
    explicit CImageEngineOf(const CTQWinEngine& engine) : m_engine(engine.ImageEngine()) {
        if (!m_engine)
            m_engine = &m_own.emplace();
    }
    CTQImgEngine& operator*() const { return *m_engine; }
    CTQImgEngine* operator->() const { return m_engine; }

private:
    std::optional<CTQImgEngine> m_own;
    CTQImgEngine* m_engine;
};

// The file beside a ".CRW" that holds its EXIF data.
QString ExifSourceOf(const QString& original) {
    const QFileInfo file(original);
    // The suffix is compared without regard to case: "IMG_1.crw" leads to "IMG_1.THM" in the same
    // folder, while other files are their own source.
    if (file.suffix().toUpper() != u"CRW"_qs)
        return original;
    return file.path() + u'/' + file.completeBaseName() + u".THM"_qs;
}

// The EXIF comments the next save of the cache image writes: the original's, or none.
void TakeExifComments(const QString& original) {
    // The comments are not tied to this object: they wait for the next save. They are cleared
    // before anything is read, so each early return leaves none and the image cannot get those of
    // the file before it.
    CTQVovaEXIF comments;
    comments.ClearComments();
    try {
        CTQEXIF exif;
        if (exif.LoadFile(original) != CTQEXIF::eOK)
            return;
        LBitmap scratch;
        if (scratch.Load(ExifSourceOf(original), 24) != LBase::Success)
            return;
        if (comments.ReadComments(scratch) == 0)
            comments.ClearComments();
    } catch (...) {
        TavoraDocText::Error(u"Error reading EXIF information!"_qs, __LINE__);
        comments.ClearComments();
    }
}

// The image is not older than its original, both times known.
bool IsCacheImageCurrent(const QString& original, const QString& target) {
    const QFileInfo made(target);
    const QFileInfo source(original);
    if (!made.isFile())
        return false;
    const QDateTime madeTime = made.lastModified();
    const QDateTime sourceTime = source.lastModified();
    // Equal times count as current. A missing original has no valid time, so its image is not
    // taken as current.
    return madeTime.isValid() && sourceTime.isValid() && madeTime >= sourceTime;
}

} // namespace

// The original's IPTC record into the cache image; failed tells that it was read and
// could not be written.
void CTavoraDoc::CopyIPTCToCacheImage(const QString& original, const QString& target, bool& failed) {
    failed = false;
    CIPTC* iptc = GetIPTC();
    // An original without a readable record leaves failed at false, so the callers keep the image
    // as it is.
    if (!iptc || !CIPTC::IsSupportedFormat(original))
        return;
    CIPTC::SIPTCFormatInfo format;
    if (iptc->ReadIPTCBlob(original, format) != CIPTC::eOK)
        return;
    // The record goes into a JPEG whatever the format of the original was, so the kind read from
    // there must be replaced.
    format.kind = CIPTC::eKindJPEG;
    format.flags = 0;
    if (iptc->WriteIPTCBlob(target, format) != CIPTC::eOK) {
        TavoraDocText::Error(IPTCFailure, __LINE__);
        failed = true;
    }
}

// The result 10001 means made or not needed: no cache folder, a file that is off-line, one flagged
// NotDecoded, or an image that is current. A closed database gives 10000. With force set only the
// comparison of times is skipped; the other checks still apply.
uint32_t CTavoraDoc::CreateCacheImage(uint32_t oid, bool force) {
    if (!m_WinEngine.IsOpen())
        return 10000;
    if (GetOfflineCacheFolder().isEmpty())
        return 10001;
    QString target;
    try {
        // The checks that write nothing come first: a refresh of many files meets mostly
        // files that are off-line or up to date, and the path to write moves an image of
        // the flat layout and may make a folder.
        if (m_WinEngine.FileSys().IsFileOnline(oid) != 10001)
            return 10001;
        CTQURI uri;
        if (const uint32_t code = m_WinEngine.GetFileURI(oid, uri); code != 10001)
            return code;
        CTQCatFile record;
        if (m_WinEngine.GetFile(oid, record) == 10001 && (record.Properties().Flags & NotDecoded))
            return 10001;
        const QString original = uri.WindowsPath();
        // The lookup form of the path is used here because it changes nothing on disk.
        if (!force && IsCacheImageCurrent(original, GetOfflineCacheImagePath(oid, true)))
            return 10001;
        // From here on target is set, which tells the handler below that an image may be half
        // written.
        target = GetOfflineCacheImagePath(oid, false);
        SetStatus(CreatingText);
        // Puts the idle text back on each way out, including a throw from the image engine.
        const auto idle = qScopeGuard([] { SetStatus(IdleText); });
        const CImageEngineOf images(m_WinEngine);
        const STQImgCacheInfo info = CacheInfo(SettingsData());
        uint32_t code = images->CreateCacheImage(original, target, 0, info);
        if (code == 10001) {
            bool failed = false;
            CopyIPTCToCacheImage(original, target, failed);
            // The image is made anew after a failed write, so it ends up without the record but
            // not with whatever that write left in it. The result of this second attempt is what
            // counts.
            if (failed)
                code = images->CreateCacheImage(original, target, 0, info);
        } else {
            code = MakeCacheImageByHand(original, target);
        }
        if (code != 10001)
            TavoraDocText::Error(u"CreateCacheImage: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
        return code;
    } catch (...) {
        const uint32_t code = TQCurrentExceptionCode();
        LogFailure(u"CreateCacheImage"_qs, __LINE__, false);
        // While target is still empty no path to write had been chosen, so an image from an
        // earlier run is left alone.
        if (!target.isEmpty())
            QFile::remove(target);
        return code;
    }
}

// The engine could not make the image: the original (or the placeholder of an unreadable
// file) loaded, fitted and saved with the settings' compression, its EXIF and IPTC data
// beside it.
uint32_t CTavoraDoc::MakeCacheImageByHand(const QString& original, const QString& target) {
    const SSettingsData& data = SettingsData();
    const CImageEngineOf images(m_WinEngine);
    CTQImgEngine::SLoadFileInfo load;
    // A relative size is a percentage of the original's full width and height, so a load at
    // reduced size is asked for only when the size is given in pixels.
    if (!data.CacheSizeRelative) {
        load.DisplaySizeFlag = 1;
        load.RequestedWidth = load.RequestedHeight = data.CacheImageSize;
        load.LoadMode = 1;
    }
    CDCFHelper::CheckColorSpace(original, load);
    CTQImgBitmap bitmap;
    STQImgFileInfo fileInfo;
    uint32_t code = images->LoadImageW(original, bitmap, fileInfo, load, 32, 0, 0, 0, 0);
    // An unreadable original still gets a cache image, the placeholder of 200 by 200. Only when
    // that fails too does the caller see an error.
    if (code != 10001)
        code = CTQImgEngine::GetUnsupportedBitmap(bitmap, UnsupportedSide, UnsupportedSide);
    if (code != 10001)
        return code;
    const int w = bitmap.GetWidth();
    const int h = bitmap.GetHeight();
    const int size = data.CacheImageSize;
    // A 4000 by 3000 original with a relative size of 25 gives a box of 1000 by 750; with an
    // absolute size of 1024 the box is 1024 by 1024.
    const QSize box = data.CacheSizeRelative ? QSize(w * size / 100, h * size / 100) : QSize(size, size);
    TakeExifComments(original);
    // Clears the comments after the last save in this method, including the repeated one, so that
    // they do not end up in another file's image.
    const auto clear = qScopeGuard([] { CTQVovaEXIF().ClearComments(); });
    // The percentage can round down to 0: a height of 3 at 25 percent gives 0 and is raised to 1.
    const QSize fitted = CTQImgEngine::FitIntoBox(w, h, std::max(1, box.width()), std::max(1, box.height()));
    if (int kit = bitmap.Size(fitted.width(), fitted.height(), LBitmap::SizeResample); kit != LBase::Success)
        return CTQImgEngine::MapVOVAErrorCode(kit);
    CTQImgEngine::SSaveFileInfo save;
    save.FileFormat = JpegFormat;
    save.BitsPerPixel = 24;
    // This is the compression factor from the settings as it stands, not the quality that
    // CacheQualityOf derives for the engine's own way.
    save.QualityFactor = data.CacheQuality;
    code = CTQImgEngine::SaveImage(bitmap, target, save);
    if (code == 10001) {
        bool failed = false;
        CopyIPTCToCacheImage(original, target, failed);
        // As in CreateCacheImage, a failed IPTC write is answered by saving the image once more,
        // this time without the record.
        if (failed)
            code = CTQImgEngine::SaveImage(bitmap, target, save);
    }
    return code;
}

// Tries the cache image, then the engine's thumbnail, then the placeholder. With the fallback on,
// true may therefore mean any of the three; with it off, true means the cache image itself.
bool CTavoraDoc::LoadOfflineCacheImage(uint32_t oid, CTQImgBitmap& bitmap, bool thumbnailFallback) {
    if (!m_WinEngine.IsOpen())
        return false;
    try {
        const CWaitCursor wait;
        const CImageEngineOf images(m_WinEngine);
        // An empty path means that there is no cache folder; a missing or unreadable image just
        // fails to load and leads on to the fallback.
        if (const QString path = GetOfflineCacheImagePath(oid, true); !path.isEmpty()) {
            CTQImgEngine::SLoadFileInfo load;
            CDCFHelper::CheckColorSpace(path, load);
            STQImgFileInfo info;
            if (images->LoadImageW(path, bitmap, info, load, 24, 0, 0, 0, 4) == 10001)
                return true;
        }
        if (!thumbnailFallback)
            return false;
        CTQThumb thumb;
        const CTQWinEngine::SScaleInfo scale{0, 1.0, false};
        if (m_WinEngine.GetThumb(oid, thumb) == 10001 &&
            m_WinEngine.ExtractThumb(thumb, bitmap, unsigned(std::max(0, SettingsData().MonitorGamma)), scale,
                                     nullptr, true) == 10001)
            return true;
        return CTQImgEngine::GetUnsupportedBitmap(bitmap, UnsupportedSide, UnsupportedSide) == 10001;
    } catch (...) {
        LogFailure(u"LoadOfflineCacheImage"_qs, __LINE__, false);
    }
    return false;
}

// Only the file's own folder counts here. A folder below a listed one but not listed itself gets
// no images through this test, unlike HasOfflineCache, which also looks at the ancestors.
bool CTavoraDoc::IsOwnFolderCached(uint32_t file) const {
    uint32_t folder = 0;
    return m_WinEngine.GetFileFolder(file, folder) == 10001 && IsOfflineCached(folder, false);
}

void CTavoraDoc::UpdateOfflineCacheImages(const std::vector<uint32_t>& files, bool force) {
    try {
        const CWaitCursor wait;
        CCacheProgress progress(files.size());
        // The files of a folder come together: its on-line state is asked once for them.
        uint32_t lastFolder = 0;
        bool lastOnline = false;
        for (size_t i = 0; i < files.size(); ++i) {
            uint32_t folder = 0;
            if (m_WinEngine.GetFileFolder(files[i], folder) == 10001 && IsOfflineCached(folder, false)) {
                // Files from folders 5, 5, 9 and 5 ask three times, so a list sorted by folder is
                // the cheapest. Folder 0 is the start value and counts as off-line.
                if (folder != lastFolder) {
                    lastFolder = folder;
                    lastOnline = m_WinEngine.FileSys().IsFolderOnline(folder) == 10001;
                }
                if (lastOnline)
                    CreateCacheImage(files[i], force);
            }
            // Files that were passed over also move the bar, so it reaches its end at the last
            // file.
            progress.Step(i + 1);
        }
    } catch (...) {
        LogFailure(u"UpdateOfflineCacheImages"_qs, __LINE__, false);
    }
}

// Writes only into images that already exist and makes none. The pixels stay as they are, which
// makes this much cheaper than a refresh when only the IPTC data changed.
void CTavoraDoc::UpdateOfflineCacheIPTC(const std::vector<uint32_t>& files) {
    try {
        const CWaitCursor wait;
        CCacheProgress progress(files.size());
        CIPTC* iptc = GetIPTC();
        for (size_t i = 0; i < files.size() && iptc; ++i) {
            const QString target = IsOwnFolderCached(files[i]) ? GetOfflineCacheImagePath(files[i], true) : QString();
            CTQURI uri;
            if (!target.isEmpty() && QFileInfo::exists(target) && m_WinEngine.GetFileURI(files[i], uri) == 10001) {
                CIPTC::SIPTCFormatInfo format;
                if (iptc->ReadIPTCBlob(uri.WindowsPath(), format) == CIPTC::eOK) {
                    // The same change as in CopyIPTCToCacheImage, since the target is a JPEG here
                    // too.
                    format.kind = CIPTC::eKindJPEG;
                    format.flags = 0;
                    iptc->WriteIPTCBlob(target, format);
                }
            }
            progress.Step(i + 1);
        }
    } catch (...) {
        LogFailure(u"UpdateOfflineCacheIPTC"_qs, __LINE__, false);
    }
}

void CTavoraDoc::OnOfflineCacheFileNotification(const CDocHint& hint) {
    try {
        const uint32_t file = hint.Id;
        // Param is the address of a 32-bit value or 0, and it must still be valid, so this has to
        // run while the engine's notification is being handled.
        const auto* data = reinterpret_cast<const uint32_t*>(hint.Param);
        switch (uint32_t(hint.Code)) {
        case Engine::CBFileAdded:
            if (IsOwnFolderCached(file))
                CreateCacheImage(file, false);
            break;
        case Engine::CBFileRemoved:
            // The file's folder is not asked for: the image goes whether or not the folder is
            // listed, and a file without one costs nothing but two failed removals.
            DeleteOfflineCacheImage(file);
            break;
        case Engine::CBFileChanged:
            // Data of any value forces a new image; without data one is made only when the image
            // is missing or older than the original.
            if (IsOwnFolderCached(file))
                CreateCacheImage(file, data != nullptr);
            break;
        case Engine::CBFileMoved: {
            // For a move the data holds the id of a file that the moved one replaced, or 0 for
            // none. That file's image has no owner any more.
            const uint32_t replaced = data ? *data : 0;
            if (replaced != 0 && HasOfflineCacheImage(replaced))
                DeleteOfflineCacheImage(replaced);
            uint32_t folder = 0;
            if (m_WinEngine.GetFileFolder(file, folder) != 10001)
                break;
            const bool cached = IsOfflineCached(folder, false);
            const bool has = HasOfflineCacheImage(file);
            // An image is named by the file's id and not by its folder, so one that exists stays
            // usable after a move between cached folders. Only a move into the cache without an
            // image, or out of it with one, needs work.
            if (cached && !has)
                CreateCacheImage(file, false);
            else if (!cached && has)
                DeleteOfflineCacheImage(file);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        LogFailure(u"OnOfflineCacheFileNotification"_qs, __LINE__, false);
    }
}
