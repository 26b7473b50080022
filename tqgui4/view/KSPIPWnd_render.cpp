// Turning the source image into the shown one: the render pipeline in two phases with
// the first one's result cached, the checkerboard under transparent images and the
// display sharpening.
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIPDC.h"
#include "KSPIPWnd.h"
#include "KSPIPWndMath.h"
#include "KSPIPWndRenderDelegate.h"
#include "KSPIPWndStatusBar.h"
#include "KSRPOpCrop.h"
#include "KSRPOpRotate.h"
#include "KSRPOpUSM.h"
#include "KSRenderPipeline.h"
#include "KSRenderStampClock.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The highest operation cost a render applies: cheap operations only on a preview.
constexpr int32_t kPreviewCost = 19;
// Well above kPreviewCost, so a render of the full image also takes in the operations a preview
// leaves out.
constexpr int32_t kFullCost = 999999;

} // namespace

// Asks a running render to stop before taking m_lock, then drops what belonged to the previous
// picture before copying the new one. A null image gives false and leaves m_source as it is, but
// the view is still prepared and repainted.
bool KSPIPWnd::LoadImage(KSPIP* image, bool fromCache) {
    if (m_renderDelegate)
        m_renderDelegate->AbortRender();
    std::lock_guard lock(m_lock);
    m_fromCache = fromCache;
    m_fullPass = 1;
    m_previewShown = false;
    // Loader events still queued for this window are taken out, so that none posted for the
    // previous picture arrives after the new one.
    QCoreApplication::removePostedEvents(this, KSPILoaderEvent::EventType());
    if (KSRPOpRotate* rotate = GetRotateOp()) {
        rotate->Clear();
        rotate->Enabled() = false;
    }
    if (m_loader)
        m_loader->Cancel();
    // ApplyPipeline starts from the cache whenever it holds an image, so a cache left here would
    // show the old picture in place of the new source.
    m_cache->Unload();
    const bool copied = image && m_source->Copy(*image);
    // Counting up makes ApplyPipeline see a source it has not rendered yet and renew
    // m_shownSerial, even when no operation is set.
    ++m_sourceSerial;
    PrepareProxy();
    LayoutGadgets(true);
    CalcScrollBars(!(m_scaleMode & ScaleKeepPosition));
    Repaint();
    return copied;
}

void KSPIPWnd::UpdateRenderPipeline(bool resetCache) {
    if (m_loader && m_loader->IsProcessing())
        return;
    // Date zero is older than the stamp of a changed operation, so ApplyPipeline finds its cache
    // out of date and unloads it.
    if (resetCache)
        m_cacheStamp = COleDateTime(0.0);
    PrepareProxy();
    Repaint();
    DoSend(MsgRenderUpdated, {});
}

// Unlike UpdateRenderPipeline, this neither asks the loader nor sends a message. ApplyPipeline
// takes m_lock again further down, so the lock has to allow a second entry by the same thread.
void KSPIPWnd::UpdateRenderPipelineMT() {
    std::lock_guard lock(m_lock);
    PrepareProxy();
    Repaint();
}

// The order matters: the pipeline fills m_pip first, the crop frame and the checkerboard are then
// fitted to that result, and compositing comes last.
void KSPIPWnd::PrepareProxy() {
    if (m_statusBar)
        m_statusBar->SetWorking(true);
    try {
        ApplyPipeline();
        ResetCrop();
        CreateAlphaBk();
        const bool composite = m_alphaBk->HasImage();
        if (composite) {
            // The shown image becomes its composite over the checkerboard.
            KSPIP over(*m_alphaBk);
            KSPIPDC dc(&over, false);
            if (dc.Painter())
                m_pip->AlphaBlend(dc.Painter(), 0, 0, 255, true);
            dc.Flush(false);
            m_pip->Swap(over);
        }
        // Switching transparency on or off changes the pixels even when ApplyPipeline had nothing
        // to render, so the serial is raised here too.
        if (composite != m_composited)
            ++m_shownSerial;
        m_composited = composite;
        CalcScrollBars(false);
    } catch (...) {
        // The picture stays as far as the render got.
    }
    if (m_statusBar)
        m_statusBar->SetWorking(false);
}

// Builds m_pip from the source in two phases. The result of the first is kept in m_cache, so a
// change that touches just the second, such as a new zoom, need not repeat it.
void KSPIPWnd::ApplyPipeline() {
    std::lock_guard lock(m_lock);
    m_pip->DeleteDisplayInfo();
    if (m_cache->HasImage()) {
        COleDateTime stamp;
        // The cache holds good while a phase one operation exists and none was changed after it
        // was filled. A cache stamped 5 is dropped for an operation stamped 7 and kept for one
        // stamped 3.
        const bool phaseOne =
            m_pipeline->GetMostRecentUpdateTimeStamp(KSRenderPipelineOperation::ePhaseSource, stamp);
        const bool newer = stamp.GetStatus() == COleDateTime::valid &&
                           m_cacheStamp.GetStatus() == COleDateTime::valid && stamp > m_cacheStamp;
        if (!m_pipeline->HasOperation() || !phaseOne || newer)
            m_cache->Unload();
    }
    m_pip->Copy(m_cache->HasImage() ? *m_cache : *m_source);
    const bool render = m_pip->HasImage() && m_pipeline->HasOperation();
    if (render) {
        if (m_config.DisplaySharpening && !m_previewShown)
            ApplyUSMConfig();
        const int32_t limit = m_previewShown ? kPreviewCost : kFullCost;
        if (!m_cache->HasImage() &&
            m_pipeline->HasOperationOfType(KSRenderPipelineOperation::ePhaseSource)) {
            m_pipeline->Apply(m_pip.get(), KSRenderPipelineOperation::ePhaseSource, limit);
            // The copy is taken before phase two, whose result depends on zoom and scroll position
            // and must not enter the cache.
            m_cache->Copy(*m_pip);
            m_cacheStamp = KSRenderStampClock::Now();
            ++m_cacheBuilds;
        }
        // The rectangles are worked out after phase one, which may have changed the picture's
        // size; phase two needs m_sourceRect.
        CalcRects();
        // Phase 2 works on the visible part only.
        m_pip->SetOpRect(m_sourceRect, 0);
        m_pipeline->Apply(m_pip.get(), KSRenderPipelineOperation::ePhaseRender, limit);
    } else {
        CalcRects();
    }
    // GetHistogram counts again when next asked.
    m_histogramValid = false;
    // A pass without operations over the same source shows the same pixels: the
    // display copy stays.
    if (render || m_renderedFrom != m_sourceSerial)
        ++m_shownSerial;
    m_renderedFrom = m_sourceSerial;
    LayoutGadgets(false);
}

// Leaves m_alphaBk filled when the picture has an alpha mask to show and empty otherwise;
// PrepareProxy takes that as its sign to composite.
void KSPIPWnd::CreateAlphaBk() {
    KSBlob mask;
    if (!m_pip->HasImage() || !m_config.ShowTransparency || !m_pip->GetAlphaMask(mask) ||
        mask.Size() == 0) {
        m_alphaBk->Unload();
        return;
    }
    // The pattern depends on nothing but the size, so a board that fits is used again.
    if (m_alphaBk->HasImage() && m_alphaBk->Width() == m_pip->Width() &&
        m_alphaBk->Height() == m_pip->Height())
        return;
    const int w = m_pip->Width(), h = m_pip->Height();
    if (!m_alphaBk->Create(w, h, 24, RGB(255, 255, 255)))
        return;
    KSPIPDC dc(m_alphaBk.get(), false);
    if (QPainter* painter = dc.Painter()) {
        const QColor square(204, 204, 204);
        // Even bands start at x = 10 and odd ones at 0: the first band fills 10 to 19 and 30 to
        // 39, the next 0 to 9 and 20 to 29.
        for (int band = 0, y = 0; y < h; ++band, y += 10)
            for (int x = band % 2 == 0 ? 10 : 0; x < w; x += 20)
                painter->fillRect(x, y, 10, 10, square);
    }
    dc.Flush(false);
}

void KSPIPWnd::ApplyUSMConfig() {
    auto* usm = static_cast<KSRPOpUSM*>(m_pipeline->GetOperation(KSRPOpUSM::kID));
    if (!usm)
        return;
    usm->m_mode = 0;
    usm->Enabled() = m_config.DisplaySharpening;
    if (!usm->Enabled())
        return;
    // Sharpening grows with the zoom. Zoom 1.5 and factor 2 give k = 3: radius 1.5, amount 150,
    // threshold 2. With k = 6 the amount stops at 255 and the threshold is 10.
    const double v = std::clamp(m_zoom * m_config.SharpeningFactor, 1.0, 10.0);
    const int k = KSPIPWndMath::Trunc(v);
    usm->m_radius = k * 0.5;
    // The amount field holds a byte: stronger settings stay at full strength instead of
    // wrapping round to a weak one.
    usm->m_amount = uint8_t(std::min(k * 50, 255));
    usm->m_threshold = k > 5 ? 10 : 2;
}

// Counts on the first request after a render. The pointers lead to the view's own blobs, which a
// later count overwrites; without a valid count they are still set, but the result is false.
bool KSPIPWnd::GetHistogram(const KSBlob*& red, const KSBlob*& green, const KSBlob*& blue,
                            const KSBlob*& luminance) {
    if (!m_histogramValid && m_pip->HasImage()) {
        m_pip->GetImageHistogram(m_histogram[0], m_histogram[1], m_histogram[2], &m_histogram[3]);
        m_histogramValid = true;
    }
    red = &m_histogram[0];
    green = &m_histogram[1];
    blue = &m_histogram[2];
    luminance = &m_histogram[3];
    return m_histogramValid;
}

KSRPOpRotate* KSPIPWnd::GetRotateOp() {
    return static_cast<KSRPOpRotate*>(m_pipeline->GetOperation(KSRPOpRotate::kID));
}

const KSRPOpRotate* KSPIPWnd::GetRotateOp() const {
    return static_cast<const KSRPOpRotate*>(m_pipeline->GetOperation(KSRPOpRotate::kID));
}

bool KSPIPWnd::GetCropRect(CRect& rect) const {
    const auto* crop = static_cast<const KSRPOpCrop*>(m_pipeline->GetOperation(KSRPOpCrop::kID));
    if (!crop || !crop->Enabled())
        return false;
    // Corner 0 gives left and top, corner 1 the right edge and corner 2 the bottom.
    rect = {crop->m_corners[0].x(), crop->m_corners[0].y(), crop->m_corners[1].x(),
            crop->m_corners[2].y()};
    return true;
}
