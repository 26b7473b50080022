// Showing one file: its own pixels, reduced where the format allows, or for media that are
// away its off-line cache image or thumbnail, or the text that says why there is none.
#include "dbwindow/ImgPreview.h"

#include "ImgBlur.h"
#include "QDLLogfile.h"
#include "TQCatFileTransform.h"
#include "TQException.h"
#include "TQICC.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "foundation/TQImgTransform.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/DCFHelper.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ImgPreview";
constexpr uint32_t NoCacheImage = 12001;
const QString DisabledText =
    u"\r\nThe preview is disabled.\r\nPress the toolbar button above to show the image."_qs;
constexpr QPoint CacheMarkAt(4, 4);
// Upper limit of the strength that Sharpen computes for CImgBlur.
constexpr int MaxSharpenStrength = 1000;
// The colour-space choice of a load that keeps the colours as the file stores them.
constexpr uint32_t StoredColours = CTQImgEngine::SLoadFileInfo::ColorSpaceChosen2;

// Null without an application or its settings; callers test the pointer and fall back to their own
// defaults.
const SSettingsData* SettingsData() {
    const CTavoraApp* app = TavoraApp();
    return app && app->GetSettings() ? &app->GetSettings()->Data : nullptr;
}

// The line comes from the caller, so the log points to the place that failed and not to this
// helper.
void LogError(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, Source);
}

void LogCode(uint32_t code, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, Source);
}

// The code of the exception that ended a show, which goes to the log with the file.
uint32_t LogLoadException(const QString& path, int line) {
    const QString text = u"Failed to load file preview %1"_qs.arg(path);
    try {
        // Rethrows the exception being handled to sort it by type. This works only while a catch
        // block is active, as in ShowImage; with no current exception a bare throw ends the
        // program.
        throw;
    } catch (const CTQException& e) {
        LogError(text + u": "_qs + e.GetErrorMessage(), line);
        return TQErr::Framework;
    } catch (const std::exception& e) {
        LogError(text + u": "_qs + QString::fromUtf8(e.what()), line);
    } catch (...) {
        LogError(text, line);
    }
    return TQErr::Unknown;
}

} // namespace

// Runs from the cheap outcomes to the costly one: disabled or no file, hidden pane, same file
// again, then the cache image or a decode. m_loaded is cleared here and set again only by
// ShowCacheImage or ShowLoadedFile once a real picture is in the window.
bool CImgPreview::ShowImage(uint32_t file) {
    m_result = TQErr::Ok;
    m_loaded = false;
    // Taken while the old bitmap is still in the window; ShowBitmap puts it back after the next
    // one is loaded.
    if (m_imageWindow.HasImage())
        m_scrollPos = m_imageWindow.GetScrollPosition();
    const uint32_t previous = m_current;
    m_current = file;
    if (!m_enabled || file == 0) {
        ShowDisabled();
        return false;
    }
    // A hidden pane decodes nothing. It only notes the file, and drops the picture if that
    // belonged to another file.
    if (!isVisible()) {
        if (file != previous)
            ClearImage();
        return false;
    }
    SetMessage(QString());
    // The same file with its picture in place needs just a repaint, unless m_forceReload asks for
    // a new load, for which the flag counts once.
    if (!m_forceReload && file == previous && m_imageWindow.HasImage()) {
        m_imageWindow.viewport()->update();
        return true;
    }
    m_forceReload = false;
    CTQURI address;
    try {
        if (!m_document)
            return false;
        CTQWinEngine& engine = m_document->m_WinEngine;
        if (const uint32_t code = engine.GetFileURI(file, address); code != TQErr::Ok) {
            LogCode(code, __LINE__);
            // A file without an address switches the preview off and is forgotten, so further
            // calls end in ShowDisabled for as long as m_enabled stays false.
            m_enabled = false;
            m_current = 0;
            ClearImage();
            SetMessage(LoadTavora4String(NotAccessibleText));
            return false;
        }
        const bool online = engine.FileSys().IsFileOnline(file) == TQErr::Ok;
        const SSettingsData* settings = SettingsData();
        // The setting matters only for files that are online; those that are away take the cache
        // route in any case.
        const bool cachePreview = online && settings && settings->CacheAlwaysUse;
        m_result = cachePreview || !online ? ShowCacheImage(file, online) : ShowLoadedFile(file, address);
        // Only the cache route gives this code: ShowLoadedFile returns Ok even for a file it
        // cannot decode.
        if (m_result == NoCacheImage) {
            if (!cachePreview)
                m_imageWindow.Clear();
            DetachHistogram();
            SetMessage(LoadTavora4String(NoCacheImageText));
        }
    } catch (...) {
        // address is declared outside the try block so that the log entry can name the file here.
        m_result = LogLoadException(address.WindowsPath(), __LINE__);
        return false;
    }
    // m_result alone would not do: an undecodable file ends with Ok but shows a placeholder, and
    // then this is false.
    return m_loaded;
}

void CImgPreview::SetMessage(const QString& text) {
    // The message shows its window; a preview switched off keeps its window hidden.
    const bool shown = m_imageWindow.isVisibleTo(this);
    m_imageWindow.ShowMessage(text);
    // The state was asked relative to the pane, so a pane that is itself hidden doesn't cause its
    // image window to be switched off.
    m_imageWindow.setVisible(shown);
}

void CImgPreview::ShowDisabled() {
    SetMessage(DisabledText);
    m_imageWindow.Clear();
}

// The histogram counts the window's bitmap, so the two are dropped together.
void CImgPreview::ClearImage() {
    m_imageWindow.Clear();
    DetachHistogram();
}

// Needs m_document, which ShowImage has checked. The picture is sharpened and marked only when the
// file itself is online.
uint32_t CImgPreview::ShowCacheImage(uint32_t file, bool online) {
    const SSettingsData* settings = SettingsData();
    CTQImgBitmap bitmap;
    if (!m_document->LoadOfflineCacheImage(file, bitmap, settings && settings->CacheUseThumbnail))
        return NoCacheImage;
    // The stored turns come before the mark, which would otherwise be turned along with the
    // picture.
    CTQImgTransform(&m_document->m_WinEngine).Apply(bitmap, file);
    if (online && settings && settings->SlideShow.showOfflineIcon)
        AddCacheMark(bitmap);
    ShowBitmap(bitmap, online);
    AttachHistogram();
    m_loaded = true;
    return TQErr::Ok;
}

void CImgPreview::AddCacheMark(CTQImgBitmap& bitmap) const {
    RegisterTavora4Pictures();
    const QIcon mark = CTQResources::Icon(IdOfflineCacheMark);
    // The mark is painted on a copy of the image, and the inner block ends the painter before that
    // copy is handed back.
    QImage pixels = bitmap.Image();
    {
        QPainter painter(&pixels);
        painter.drawPixmap(CacheMarkAt, mark.pixmap(QSize(16, 16)));
    }
    bitmap.SetImage(pixels);
}

uint32_t CImgPreview::ShowLoadedFile(uint32_t file, const CTQURI& address) {
    const CWaitCursor wait;
    const QString path = address.WindowsPath();
    // One read of the stored transform serves the size asked for and the turn of the image.
    CTQImgTransform turner(&m_document->m_WinEngine);
    CTQCatFileTransform transform;
    const bool turned = turner.Read(file, transform);
    CTQImgBitmap bitmap;
    // The placeholder is shown unsharpened and uncounted by the histogram, and m_loaded stays
    // false.
    if (!LoadReduced(path, turned ? &transform : nullptr, bitmap)) {
        CTQImgEngine::GetUnsupportedBitmap(bitmap, UnsupportedSide, UnsupportedSide);
        ShowBitmap(bitmap, false);
        DetachHistogram();
        return TQErr::Ok;
    }
    if (turned)
        turner.Apply(bitmap, transform);
    ShowBitmap(bitmap, true);
    AttachHistogram();
    m_loaded = true;
    return TQErr::Ok;
}

bool CImgPreview::LoadReduced(const QString& path, const CTQCatFileTransform* transform, CTQImgBitmap& bitmap) {
    const SSettingsData* settings = SettingsData();
    CTQImgEngine::SLoadFileInfo load;
    load.Path = path;
    if (!CTQICC().UseEmbeddedProfile())
        load.ColorSpaceFlags = StoredColours;
    CDCFHelper::CheckColorSpace(path, load);
    STQImgFileInfo info;
    const bool reduced = settings && settings->SlideShow.lowResolution;
    if (!reduced)
        return LoadFile(path, bitmap, info, load, 0, 0, 0) == TQErr::Ok;
    // Only the fitted view asks for the window's size; any other zoom passes 0 x 0.
    const QSize wanted = m_zoomList.currentIndex() == 0 ? WantedSize(transform) : QSize(0, 0);
    if (LoadFile(path, bitmap, info, load, CTQImgEngine::UseRequestedSize, wanted.width(), wanted.height()) !=
        TQErr::Ok)
        return false;
    // A panorama that comes back as 1200 x 150 is under the limit in height and is loaded again at
    // full size. An original of 120 x 90 is also loaded twice.
    if (bitmap.GetWidth() >= LeastReducedSide && bitmap.GetHeight() >= LeastReducedSide)
        return true;
    return LoadFile(path, bitmap, info, load, 0, 0, 0) == TQErr::Ok;
}

// The window's size, turned with the stored quarter turns of the file.
QSize CImgPreview::WantedSize(const CTQCatFileTransform* transform) const {
    // The file is decoded before it is turned, so the size must be in the stored orientation: for
    // a window of 800 x 600 and one turn by 90 the request is 600 x 800. A second quarter turn
    // swaps the sides back, while 180 changes nothing.
    QSize size = m_imageWindow.viewport()->size();
    if (!transform)
        return size;
    for (const CTQCatFileTransform::SXFrm& step : transform->GetTransforms())
        if (step.Type == CTQCatFileTransform::eRotate && step.Angle % 90 == 0 && step.Angle % 180 != 0)
            size.transpose();
    return size;
}

uint32_t CImgPreview::LoadFile(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                               const CTQImgEngine::SLoadFileInfo& load, int resolution, int width, int height) {
    // The loader keeps its resolution between calls, so it is set for each load; otherwise the
    // full-size retry of LoadReduced would run with the reduced setting.
    m_loader.SetLoadResolution(resolution);
    return m_loader.LoadImageW(path, bitmap, info, load, 32, 1, width, height);
}

void CImgPreview::ShowBitmap(CTQImgBitmap& bitmap, bool sharpen) {
    if (sharpen)
        Sharpen(bitmap);
    // Updates stay off until bitmap, gamma, zoom and scroll position are all set, so no
    // half-configured picture is painted.
    m_imageWindow.setUpdatesEnabled(false);
    m_imageWindow.Load(bitmap);
    const SSettingsData* settings = SettingsData();
    // A configured gamma below 1 is raised to 1; without settings 100 is used.
    m_imageWindow.SetDisplayGamma(settings ? unsigned(std::max(1, settings->MonitorGamma)) : 100);
    m_imageWindow.SetZoom(ZoomOfEntry(m_zoomList.currentIndex()));
    // Comes after Load and SetZoom, as the position refers to the zoomed picture.
    if (m_keepScrollPos)
        m_imageWindow.SetScrollPosition(m_scrollPos);
    m_imageWindow.setUpdatesEnabled(true);
    m_imageWindow.viewport()->update();
}

void CImgPreview::Sharpen(CTQImgBitmap& bitmap) const {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings || settings->Data.DisplaySharpening <= 0)
        return;
    // Unsharp masking replaces the simple method entirely: if there are no parameters for this
    // width, the picture stays unsharpened.
    if (settings->Data.USMSharpen) {
        SSharpenParams params;
        if (settings->GetSharpenParams(params, bitmap.GetWidth()))
            bitmap.UnsharpMask(params.Amount, params.Radius, params.Threshold, params.Mode);
        return;
    }
    QImage pixels = bitmap.Image();
    // A setting of 1 gives 325 and 10 gives 1000; from 11 on (1075) the limit applies.
    const int strength = std::min(settings->Data.DisplaySharpening * 75 + 250, MaxSharpenStrength);
    if (CImgBlur::Sharpen(pixels, strength) == EImgStatus::Ok)
        bitmap.SetImage(pixels);
}
