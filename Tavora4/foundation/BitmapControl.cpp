/*
 * Finds a picture for one file, keeps it as a ready bitmap and paints it scaled to the control.
 * Loading tries the database thumbnail first and decodes the file when that yields nothing, unless
 * the file's medium cannot be determined. Both routes fill the same bitmap and image size, and the
 * bitmap alone decides whether there is a picture. Painting only reads this state, apart from
 * asking the file system whether the file can be written.
 */
#include "foundation/BitmapControl.h"

#include "QDLLogfile.h"
#include "ReadOnlyBadge.h"
#include "TQCatFile.h"
#include "TQException.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "ThumbnailFit.h"
#include "TQWinEngine.h"
#include "TransparentBitmap.h"
#include "foundation/DisplayGamma.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QPainter>
#include <algorithm>
#include <optional>

namespace {

constexpr char16_t kSource[] = u"BitmapControl";

CQDLLogfile* Log() { return CTavoraApp::GetLogFile(); }

// Null while there is no application object; thumbnails are then shown unsharpened.
const CSettings* Settings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

CBitmapControl::CBitmapControl(CTQWinEngine* engine, QWidget* parent)
    : QAbstractButton(parent), m_engine(engine) {}

CBitmapControl::~CBitmapControl() = default;

// The old picture goes first, so a failed load never shows the previous file. Exceptions end here
// as log entries and a false result, and each handler drops a bitmap that may be half made.
bool CBitmapControl::LoadImage(const QString& path, uint32_t file) {
    m_path = path;
    m_width = m_height = 0;
    m_bitmap.reset();
    try {
        const std::optional<uint32_t> found = file != 0 ? file : FindFile(path);
        if (found && *found != 0 && m_engine)
            LoadThumbnail(*found);
        // A catalogued file whose thumbnail is missing or cannot be extracted also comes here. An
        // empty result from FindFile stops both routes, while 0 still allows decoding.
        if (found && !m_bitmap && m_engine && CTQImgEngine::GetTQImgFormatID(path) != 0)
            DecodeFile(path);
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = Log())
            log->AddError(e, __LINE__, kSource);
        m_bitmap.reset();
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = Log())
            log->AddError(e, __LINE__, kSource);
        m_bitmap.reset();
    } catch (...) {
        if (CQDLLogfile* log = Log())
            log->AddError(u"...", __LINE__, kSource);
        m_bitmap.reset();
    }
    update();
    return HasImage();
}

// The catalogued file at the path, 0 when it is not in the database; none when its medium
// cannot be told, which ends the load.
std::optional<uint32_t> CBitmapControl::FindFile(const QString& path) const {
    if (!m_engine)
        return 0u;
    const CTQURI uri(path, false);
    QString mediaId;
    QString serial;
    if (!m_engine->FileSys().GetFolderMediaInfo(uri, mediaId, serial))
        return std::nullopt;
    // The folder is looked up together with its medium, and the file by name within that folder.
    // An unknown folder therefore means an uncatalogued file.
    const uint32_t folder = m_engine->LookupFolder(CTQURI(uri.URIPath(), true), mediaId, serial);
    return folder ? m_engine->LookupFile(uri.FileName(), folder) : 0u;
}

void CBitmapControl::LoadThumbnail(uint32_t file) {
    CTQCatFile record;
    if (m_engine->GetFile(file, record) != TQErr::Ok)
        return;
    // These are the dimensions of the catalogued image, not of its thumbnail. They may stay set
    // when the thumbnail fails, but GetImageInfo reports them only with a picture.
    m_width = record.Properties().Width;
    m_height = record.Properties().Height;
    CTQThumb thumb;
    if (m_engine->GetThumb(file, thumb) != TQErr::Ok)
        return;
    const CTQWinEngine::SScaleInfo scale;
    CTQWinEngine::SThumbUSMParams usm;
    bool sharpen = false;
    SSharpenParams params;
    // The sharpening parameters are chosen for the thumbnail's longer side. With the setting at
    // zero, or no parameters for that size, a null pointer is passed instead.
    if (const CSettings* settings = Settings(); settings && settings->Data.DisplaySharpening > 0 &&
        settings->GetSharpenParams(params, int32_t(std::max(thumb.Width(), thumb.Height())))) {
        usm = {params.Radius, params.Amount, params.Threshold};
        sharpen = true;
    }
    if (const uint32_t code = m_engine->ExtractThumb(thumb, m_bitmap, DisplayGamma(), scale,
                                                     sharpen ? &usm : nullptr, true);
        code != TQErr::Ok) {
        m_bitmap.reset();
        if (CQDLLogfile* log = Log())
            log->AddError(code, __LINE__, kSource);
    }
}

// Makes a temporary thumbnail with the database's own size and options, then extracts it for
// display without sharpening. One code runs through all stages, so the first failure skips the
// rest and is logged after the path.
void CBitmapControl::DecodeFile(const QString& path) {
    const STQThumbInfoNew settings = m_engine->GetThumbInfo();
    CTQImageLoader loader(m_engine->ImageEngine());
    uint32_t code = loader.LoadImageForProcessing(
        path, nullptr, int(std::max(settings.MaxWidth, settings.MaxHeight)), settings.Flags != 0);
    if (code == TQErr::Ok) {
        m_width = loader.FileInfo().Width;
        m_height = loader.FileInfo().Height;
        CTQThumb thumb;
        code = loader.Thumbnail(thumb, settings, m_engine->GetThumbOptions());
        if (code == TQErr::Ok)
            code = loader.ExtractThumb(thumb, m_bitmap, DisplayGamma(), CTQWinEngine::SScaleInfo(),
                                       nullptr, nullptr);
    }
    if (code == TQErr::Ok)
        return;
    m_bitmap.reset();
    if (CQDLLogfile* log = Log()) {
        log->AddWarning(u"LoadImage failed for "_qs + path, 0, __LINE__, kSource);
        log->AddWarning(QString::number(code), 0, __LINE__, kSource);
    }
}

// The path and dimensions stay behind, but without a bitmap they are neither painted nor reported.
void CBitmapControl::Clear() {
    m_bitmap.reset();
    update();
}

bool CBitmapControl::GetImageInfo(QSize& size) const {
    size = HasImage() ? QSize(m_width, m_height) : QSize(0, 0);
    return HasImage();
}

bool CBitmapControl::IsReadOnly() const {
    // Asked again at each paint of a picture, so the badge follows a changed file state at the
    // next repaint. Without a path or engine the file counts as writable.
    return !m_path.isEmpty() && m_engine && !m_engine->FileSys().IsFileMutable(CTQURI(m_path, false));
}

QImage CBitmapControl::ReadOnlyBadge() { return ::ReadOnlyBadge(); }

void CBitmapControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawImage(painter);
}

void CBitmapControl::DrawImage(QPainter& painter) {
    const int w = width();
    const int h = height();
    if (!m_bitmap) {
        painter.fillRect(rect(), QColor(128, 128, 128));
        return;
    }
    painter.fillRect(rect(), Qt::black);
    // Within 2 pixels of the edges nothing fits: the factor would shrink for ever.
    if (w <= 2 || h <= 2)
        return;
    const int bw = m_bitmap->width();
    const int bh = m_bitmap->height();
    const double s = ThumbnailFitFactor(bw, bh, w, h);
    // With a factor of 0.5, a 160 x 120 bitmap in a 100 x 100 control becomes 80 x 60 at (10, 20).
    const QRect target(int((w - bw * s) / 2), int((h - bh * s) / 2), int(bw * s), int(bh * s));
    painter.drawImage(target, *m_bitmap);
    // Drawn last and at the control's corner, so it may lie on the black margin rather than on the
    // picture.
    if (IsReadOnly())
        DrawTransparentBitmap(&painter, ReadOnlyBadge(), 0, 0, ReadOnlyBadgeClear);
}
