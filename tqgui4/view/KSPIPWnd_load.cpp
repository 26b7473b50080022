// Files reach the view in the background: a quick preview of the view's size first when
// asked, then the full image, and the loader's messages applied on the GUI thread, with
// a cross-fade from the picture before.
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIPWnd.h"
#include "KSPIPWndRenderDelegate.h"
#include "KSPIPWndStatusBar.h"
#include "KSPlugInManager.h"
#include "KSRPOpRotate.h"
#include "TQGUIWinDefs.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

// The opacities of the new picture in the cross-fade's frames.
constexpr int kFadeSteps[] = {32, 64, 96, 128, 160, 192, 224};

} // namespace

// Starts a load and returns before the picture is there; the result arrives through
// OnThreadMessage. True is also returned when there is no loader.
bool KSPIPWnd::LoadImage(const QString& path, int16_t page, bool fromCache) {
    if (m_renderDelegate)
        m_renderDelegate->AbortRender();
    std::lock_guard lock(m_lock);
    m_previewShown = false;
    m_fromCache = fromCache;
    viewport()->repaint();
    // Drops messages of the earlier load that still wait in the queue. One posted after this is
    // caught by its sequence number.
    QCoreApplication::removePostedEvents(this, KSPILoaderEvent::EventType());
    // A rotation set for the picture before must not carry over to the new one.
    if (KSRPOpRotate* rotate = GetRotateOp()) {
        rotate->Clear();
        rotate->Enabled() = false;
    }
    if (!m_loader)
        return true;
    m_loader->Cancel();
    KSPIFileFormat::SLoadInfo& info = m_loader->LoadInfo();
    info.MinWidth = m_config.MinThumbnailSize.cx;
    info.MinHeight = m_config.MinThumbnailSize.cy;
    info.Thumbnail = m_config.UseLowResImage;
    SetLoadSize(m_config.PreviewFirst);
    // The number comes back as UserData in the result. The load information has to be complete
    // before this call.
    m_loader->EnqueueFile(path, page, uintptr_t(++m_loadSequence));
    return true;
}

// Loads the current file again; full skips the preview pass. Returns false if there is no loader
// or no file name yet.
bool KSPIPWnd::Reload(bool full) {
    m_previewShown = false;
    if (!m_loader)
        return false;
    m_loader->Cancel();
    const QString file = m_loader->FileName();
    if (file.isEmpty())
        return false;
    SetLoadSize(m_config.PreviewFirst && !full);
    m_loader->EnqueueFile(file, m_loader->Page(), uintptr_t(++m_loadSequence));
    return true;
}

// Needs a loader. Sets up the next pass: m_fullPass 0 means that the next result is the preview, 1
// that it is the full image. A width and height of 0 ask for the full size.
void KSPIPWnd::SetLoadSize(bool preview) {
    KSPIFileFormat::SLoadInfo& info = m_loader->LoadInfo();
    if (preview) {
        // The preview is as large as the view shows it.
        CRect size = m_renderRect;
        // Nothing has been drawn yet, so the whole viewport is the best measure.
        if (IsRectEmpty(size))
            size = CRect::FromQRect(viewport()->rect());
        info.Width = RectWidth(size);
        info.Height = RectHeight(size);
        m_fullPass = 0;
        m_previewShown = true;
    } else {
        info.Width = info.Height = 0;
        m_fullPass = 1;
        m_previewShown = false;
    }
}

void KSPIPWnd::OnThreadMessage(KSPILoaderEvent& message) {
    switch (message.Message()) {
    case KSPILoaderDelegate::Started:
        DoSend(MsgLoadStarted, {});
        if (m_statusBar)
            m_statusBar->SetFileOperation(true);
        break;
    case KSPILoaderDelegate::Progress:
        if (m_statusBar) {
            m_statusBar->ShowProgress(true);
            m_statusBar->SetProgress(int(message.Value()));
        }
        break;
    case KSPILoaderDelegate::Aborted: StatusLoadEnded(); break;
    case KSPILoaderDelegate::Finished: {
        StatusLoadEnded();
        // The record goes with the event whatever becomes of it.
        const KSPILoaderDelegate::SLoadResult* result = message.Result();
        // If load 8 was queued before load 7 reported, 7 does not match and its result is ignored.
        if (result && result->UserData == uintptr_t(m_loadSequence))
            OnLoadFinished(result->Result);
        break;
    }
    }
}

// Clears the low-resolution and cache marks too, so it has to run before TakeLoadedImage sets them
// for the new picture.
void KSPIPWnd::StatusLoadEnded() {
    if (!m_statusBar)
        return;
    m_statusBar->SetFileOperation(false);
    m_statusBar->ShowProgress(false);
    m_statusBar->SetLowRes(false);
    m_statusBar->SetCached(false);
}

// Result 1 is a loaded picture, 2 a cancelled load, and other values show the failure picture.
// With PreviewFirst this runs twice for a file, and m_fullPass tells the two passes apart.
void KSPIPWnd::OnLoadFinished(int32_t result) {
    if (result == 2) {
        LayoutGadgets(true);
        DoSend(MsgLoadCancelled, {});
        return;
    }
    if (result != 1) {
        ShowLoadFailure();
        return;
    }
    const bool preview = m_config.PreviewFirst && m_fullPass == 0;
    // The full image after a preview replaces it without a fade, since the preview has already
    // faded in.
    const bool fade = m_config.Transition == 1 && !(m_config.PreviewFirst && m_fullPass == 1);
    const bool enlarged = fade ? FadeToLoadedImage(preview) : ShowLoadedImage(preview);
    // FadeToLoadedImage sets the scroll bars and repaints on its own.
    if (!fade) {
        CalcScrollBars(!(m_scaleMode & ScaleKeepPosition));
        Repaint();
    }
    LayoutGadgets(true);
    DoSend(MsgImageLoaded, {});
    if (!m_config.PreviewFirst)
        return;
    if (m_fullPass == 0) {
        m_fullPass = 1;
        // Only a preview that was scaled up needs a second load. If it already had the full size,
        // the work is done. The new load takes a new sequence number, like any other.
        if (enlarged && m_loader) {
            m_loader->LoadInfo().Width = m_loader->LoadInfo().Height = 0;
            m_loader->EnqueueFile(m_loader->FileName(), m_loader->Page(),
                                  uintptr_t(++m_loadSequence));
        } else {
            m_previewShown = false;
            Repaint();
        }
    } else {
        m_fullPass = 0;
        m_previewShown = false;
    }
}

// Takes the loader's picture into m_source and returns true only if a preview was scaled up to the
// full size. If the loader has no picture, it returns false before m_source is counted as changed.
bool KSPIPWnd::TakeLoadedImage(bool preview) {
    m_cache->Unload();
    bool enlarged = false;
    if (!m_loader || !m_loader->GetFile(m_source.get(), true))
        return false;
    ++m_sourceSerial;
    const KSPIP::SImageInfo& info = m_source->ImageInfo();
    if (preview && (uint32_t(m_source->Width()) < info.fullWidth ||
                    uint32_t(m_source->Height()) < info.fullHeight)) {
        // The preview stands in for the full image at its size, so that geometry, zoom
        // and the crop frame do not change when the full image arrives. A size the core
        // refuses leaves the preview as it came.
        enlarged = true;
        // The flag is carried across Resize, so that the status bar below still marks the enlarged
        // preview as low resolution.
        const bool reduced = info.reduced;
        m_source->Resize(int(info.fullWidth), int(info.fullHeight), KSPIP::eNearest, true);
        m_source->ImageInfo().reduced = reduced;
    }
    if (m_statusBar) {
        m_statusBar->SetLowRes(m_source->ImageInfo().reduced);
        m_statusBar->SetCached(m_fromCache);
    }
    PrepareProxy();
    return enlarged;
}

bool KSPIPWnd::ShowLoadedImage(bool preview) {
    m_previewShown = false;
    return TakeLoadedImage(preview);
}

// Cross-fades from the shown picture to the loaded one and returns what TakeLoadedImage returned.
// It runs on the GUI thread and comes back only when the last frame has been painted.
bool KSPIPWnd::FadeToLoadedImage(bool preview) {
    CRect imageRect;
    GetImageRect(imageRect);
    const QSize size(RectWidth(imageRect), RectHeight(imageRect));
    const QColor background = QColorOf(m_config.BkColor);
    QImage before(size, QImage::Format_RGB32);
    before.fill(background);
    QImage after = before;
    {
        QPainter painter(&before);
        // The old picture has to be drawn now, because the next step takes in the new one.
        CreateBlendingImage(&painter, *m_pip);
    }
    const bool enlarged = TakeLoadedImage(preview);
    m_previewShown = enlarged;
    {
        QPainter painter(&after);
        CreateBlendingImage(&painter, *m_pip);
    }
    m_fadeFrame = before;
    // Each frame starts from black inside the picture. At step 64 the old picture is drawn at
    // 191/255, about 0.75, and the new one over it at about 0.25. repaint() paints at once, where
    // update() would merge the frames into one.
    for (const int e : kFadeSteps) {
        QPainter painter(&m_fadeFrame);
        painter.fillRect(m_renderRect.ToQRect(), Qt::black);
        painter.setOpacity((255 - e) / 255.0);
        painter.drawImage(0, 0, before);
        painter.setOpacity(e / 255.0);
        painter.drawImage(0, 0, after);
        painter.end();
        ++m_fadeFrames;
        viewport()->repaint();
    }
    // The last step is 224, not 255, so the fade ends with the ordinary painting below, once the
    // frame is gone.
    m_fadeFrame = QImage();
    CalcScrollBars(!(m_scaleMode & ScaleKeepPosition));
    Repaint();
    return enlarged;
}

// Draws the visible part of the picture scaled into m_renderRect. The source is cut to the
// picture's own size, so a rectangle reaching past it does not read outside.
void KSPIPWnd::CreateBlendingImage(QPainter* painter, KSPIP& picture) {
    if (!painter || !picture.HasImage() || IsRectEmpty(m_renderRect))
        return;
    CRect source = m_sourceRect;
    source.right = std::min(source.right, picture.Width());
    source.bottom = std::min(source.bottom, picture.Height());
    if (IsRectEmpty(source))
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(m_renderRect.ToQRect(), picture.GetDisplayView(), source.ToQRect());
}

void KSPIPWnd::ShowLoadFailure() {
    m_cache->Unload();
    // The failure picture is no preview: the full-size pass that would end one never
    // comes.
    m_previewShown = false;
    const QString file = m_loader ? m_loader->FileName() : QString();
    const CSize client{viewport()->width(), viewport()->height()};
    // Asks for a picture for the file at the view's size. If there is none, an empty one in the
    // background colour takes its place.
    if (!KSPlugInManager::Instance().GetIcon(file, m_source.get(), client, m_config.BkColor)) {
        m_source->Unload();
        m_source->Create(0, 0, 24, m_config.BkColor);
    }
    ++m_sourceSerial;
    {
        // The lock covers the change of the shown picture, its serial and the histogram flag
        // together, and is released before the layout starts.
        std::lock_guard lock(m_lock);
        m_pip->Copy(*m_source);
        ++m_shownSerial;
        m_histogramValid = false;
    }
    CalcRects();
    LayoutGadgets(true);
    CalcScrollBars(!(m_scaleMode & ScaleKeepPosition));
    Repaint();
    // The same message as after a successful load, so a receiver cannot take it as proof that the
    // file was read.
    DoSend(MsgImageLoaded, {});
}
