/*
 * Fetches a catalogued file's stored thumbnail from the engine and paints it scaled and centred.
 * LoadImage drops the old picture, lets LoadThumbnail fill m_image, and asks for a repaint;
 * painting then depends only on m_image and m_path. A null m_image is the single sign of "no
 * picture", so failing steps leave or reset it to null.
 */
#include "BitmapControl.h"

#include "QDLLogfile.h"
#include "ReadOnlyBadge.h"
#include "TQCatFile.h"
#include "TQException.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "ThumbnailFit.h"
#include "TransparentBitmap.h"

#include <QPainter>

namespace tqeditors {

namespace {

constexpr char16_t kSource[] = u"BitmapControl";
// The stored thumbnail as it is, at neutral gamma.
constexpr unsigned kGamma = 100;

} // namespace

CBitmapControl::CBitmapControl(CTQWinEngine* engine, QWidget* parent)
    : QAbstractButton(parent), m_engine(engine) {}

CBitmapControl::~CBitmapControl() = default;

bool CBitmapControl::LoadImage(const QString& path, uint32_t file) {
    m_path = path;
    m_image.reset();
    // The handlers use m_engine without a test because LoadThumbnail, the only call here that can
    // throw, runs only when the engine is set. They reset m_image in case the exception came after
    // it was filled.
    try {
        if (file != 0 && m_engine)
            LoadThumbnail(file);
    } catch (const CTQException& e) {
        m_image.reset();
        if (CQDLLogfile* log = m_engine->LogFile())
            log->AddError(e, __LINE__, kSource);
    } catch (const std::exception& e) {
        m_image.reset();
        if (CQDLLogfile* log = m_engine->LogFile())
            log->AddError(e, __LINE__, kSource);
    } catch (...) {
        m_image.reset();
        if (CQDLLogfile* log = m_engine->LogFile())
            log->AddError(u"...", __LINE__, kSource);
    }
    update();
    return HasImage();
}

void CBitmapControl::LoadThumbnail(uint32_t file) {
    CTQCatFile record;
    if (m_engine->GetFile(file, record) != TQErr::Ok)
        return;
    CTQURI uri;
    if (m_engine->GetFileURI(file, uri) != TQErr::Ok)
        return;
    // The catalogue's path replaces the one the caller gave, and stays even if no thumbnail is
    // found. If the URI cannot be read, the caller's path is kept.
    m_path = uri.WindowsPath();
    CTQThumb thumb;
    if (GetThumb(file, thumb) != TQErr::Ok)
        return;
    if (m_engine->ExtractThumb(thumb, m_image, kGamma, CTQWinEngine::SScaleInfo(), nullptr, true) !=
        TQErr::Ok)
        m_image.reset();
}

uint32_t CBitmapControl::GetThumb(uint32_t file, CTQThumb& thumb) const {
    return m_engine->GetThumb(file, thumb);
}

// Drops the picture only; Path() still returns the last path.
void CBitmapControl::Clear() {
    m_image.reset();
    update();
}

void CBitmapControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawImage(painter);
}

void CBitmapControl::DrawImage(QPainter& painter) const {
    if (!m_image) {
        painter.fillRect(rect(), QColor(128, 128, 128));
        return;
    }
    painter.fillRect(rect(), Qt::black);
    const int w = width();
    const int h = height();
    const int bw = m_image->width();
    const int bh = m_image->height();
    const double f = ThumbnailFitFactor(bw, bh, w, h);
    if (f <= 0.0)
        return;
    // With a 160 x 120 picture, a factor of 0.5 and a 100 x 100 control, the target is 80 x 60 at
    // (10, 20).
    const int dw = int(bw * f);
    const int dh = int(bh * f);
    const QRect target((w - dw) / 2, (h - dh) / 2, dw, dh);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, *m_image);
    if (IsReadOnly())
        DrawTransparentBitmap(&painter, ReadOnlyBadge(), target.left(), target.top(), ReadOnlyBadgeClear);
}

// Without a path or an engine the file counts as writable, so no badge appears. The file system is
// asked at each paint that shows a picture, so a changed attribute shows at the next repaint.
bool CBitmapControl::IsReadOnly() const {
    return !m_path.isEmpty() && m_engine && !m_engine->FileSys().IsFileMutable(CTQURI(m_path, false));
}

} // namespace tqeditors
