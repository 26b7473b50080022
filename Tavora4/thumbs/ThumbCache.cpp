#include "thumbs/ThumbCache.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "foundation/DisplayGamma.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"ThumbCache";
// The engine could not make the bitmap: fewer kept bitmaps may let it.
constexpr uint32_t kNoResources = 10006;
constexpr auto kTickAhead = std::chrono::milliseconds(5000);

CQDLLogfile* Log() { return CTavoraApp::GetLogFile(); }

const CSettings* Settings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// How much the set's largest thumbnail is larger than this one, by the dimension that
// differs most; a dimension the record leaves at 0 does not count.
double LargestRatio(const CTQThumb& thumb, const CTQEngine::SThumbSetInfo& set) {
    double ratio = 0.0;
    if (thumb.Width() > 0)
        ratio = double(uint32_t(set.MaxWidth)) / thumb.Width();
    if (thumb.Height() > 0)
        ratio = std::max(ratio, double(uint32_t(set.MaxHeight)) / thumb.Height());
    return thumb.Width() > 0 || thumb.Height() > 0 ? ratio : 1.0;
}

void LogCaught(int line) { LogThumbException(line, kSource); }

} // namespace

CThumbCache::CThumbCache(CTQWinEngine* engine) : m_engine(engine) {}

CThumbCache::~CThumbCache() { Clear(); }

bool CThumbCache::GetThumbBitmap(uint32_t file, SThumbBitmapRef& result) {
    result.Reset();
    try {
        if (const auto found = m_index.find(file); found != m_index.end()) {
            result.Bitmap = found->second->Bitmap;
            return true;
        }
        CTQThumb thumb;
        if (GetThumb(file, thumb) != TQErr::Ok)
            return true;
        if (m_total > Budget || m_entries.size() > MaxEntries)
            Shrink(ShrinkStep);
        WidenSetInfo(thumb);
        std::unique_ptr<QImage> bitmap;
        if (const uint32_t code = Decode(thumb, bitmap); code != TQErr::Ok) {
            if (CQDLLogfile* log = Log())
                log->AddError(code, __LINE__, kSource);
            return true;
        }
        if (bitmap && !bitmap->isNull())
            Keep(file, *bitmap, result);
        return true;
    } catch (...) {
        LogCaught(__LINE__);
        result.Reset();
        return false;
    }
}

// Only the stored dimensions widen the set: a decoded bitmap already carries the view's
// zoom, and cells sized from it would grow by the zoom at every paint.
void CThumbCache::WidenSetInfo(const CTQThumb& thumb) {
    const uint32_t width = thumb.Width();
    const uint32_t height = thumb.Height();
    m_setInfo.MaxWidth = int32_t(std::max(uint32_t(m_setInfo.MaxWidth), width));
    m_setInfo.MaxHeight = int32_t(std::max(uint32_t(m_setInfo.MaxHeight), height));
    if (width == 0 || height == 0)
        return;
    m_setInfo.MinWidth = int32_t(std::min(uint32_t(m_setInfo.MinWidth), width));
    m_setInfo.MinHeight = int32_t(std::min(uint32_t(m_setInfo.MinHeight), height));
}

// A thumbnail is shown at the size the set's largest has at the view's zoom, never beyond
// its stored size; a zoom above 1 enlarges every thumbnail by it.
CTQWinEngine::SScaleInfo CThumbCache::ScaleInfo(const CTQThumb& thumb) const {
    CTQWinEngine::SScaleInfo scale;
    if (m_scale < 0)
        scale.BoxSize = int32_t(std::fabs(m_scale));
    else if (m_scale > 1)
        scale.Factor = m_scale;
    else
        scale.Factor = std::min(1.0, m_scale * LargestRatio(thumb, m_setInfo));
    return scale;
}

// The settings' sharpening for the shown size, its amount raised by how much the
// thumbnail shrinks (at most threefold).
bool CThumbCache::SharpenParams(const CTQThumb& thumb, const CTQWinEngine::SScaleInfo& scale,
                                CTQWinEngine::SThumbUSMParams& usm) {
    const CSettings* settings = Settings();
    if (!settings || settings->Data.DisplaySharpening <= 0)
        return false;
    const double side = std::max<double>(thumb.Height(), scale.BoxSize > 0 ? double(scale.BoxSize)
                                                                          : double(thumb.Width()));
    SSharpenParams params;
    if (!settings->GetSharpenParams(params, int32_t(side * scale.Factor)))
        return false;
    double ratio = 1.0;
    if (scale.BoxSize > 0)
        ratio = double(std::min(thumb.Width(), thumb.Height())) / scale.BoxSize;
    else if (scale.Factor > 1e-10)
        ratio = 1.0 / scale.Factor;
    usm.Radius = params.Radius;
    usm.Amount = int32_t(params.Amount * std::min(ratio, 3.0));
    usm.Threshold = params.Threshold;
    return true;
}

uint32_t CThumbCache::Decode(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap) {
    const CTQWinEngine::SScaleInfo scale = ScaleInfo(thumb);
    CTQWinEngine::SThumbUSMParams usm;
    const CTQWinEngine::SThumbUSMParams* sharpen = SharpenParams(thumb, scale, usm) ? &usm : nullptr;
    const unsigned gamma = DisplayGamma();
    uint32_t code = ExtractThumb(thumb, bitmap, gamma, scale, sharpen, true);
    if (code == kNoResources) {
        Shrink(ShrinkStep);
        bitmap.reset();
        code = ExtractThumb(thumb, bitmap, gamma, scale, sharpen, true);
    }
    return code;
}

// A bitmap too large to keep goes to the caller alone.
void CThumbCache::Keep(uint32_t file, const QImage& bitmap, SThumbBitmapRef& result) {
    const int64_t size = int64_t(bitmap.width()) * bitmap.height();
    result.Bitmap = bitmap;
    if (size > LargestEntry) {
        result.CallerOwns = true;
        return;
    }
    // Made aside and spliced in, so that a failed allocation leaves list and index as
    // they were.
    Entries added;
    added.push_back({file, bitmap, int32_t(size), std::chrono::steady_clock::now() + kTickAhead});
    m_index.try_emplace(file, added.begin());
    m_entries.splice(m_entries.end(), added);
    m_total += int32_t(size);
}

void CThumbCache::Remove(uint32_t file) {
    if (file == 0) {
        Clear();
        return;
    }
    if (const auto found = m_index.find(file); found != m_index.end())
        Drop(found->second);
}

void CThumbCache::Clear() {
    m_index.clear();
    m_entries.clear();
    m_total = 0;
    m_setInfo = CTQEngine::SThumbSetInfo();
}

void CThumbCache::SetScale(double scale) {
    Clear();
    m_scale = scale;
}

// The list is in the order of creation, so the oldest entries are at its front.
void CThumbCache::Shrink(int percent) {
    percent = std::clamp(percent, 10, 100);
    try {
        if (CQDLLogfile* log = Log())
            log->AddInformal(TQFormat(u"Shrinking thumb cache by %d", percent), 2, __LINE__, kSource);
    } catch (...) {
        LogCaught(__LINE__);
    }
    const size_t count = m_entries.size();
    const size_t drop = std::min(count, std::max<size_t>(1, size_t(percent) * count / 100));
    for (size_t n = 0; n < drop; ++n)
        Drop(m_entries.begin());
}

void CThumbCache::Drop(Entries::iterator entry) {
    m_total -= entry->Size;
    m_index.erase(entry->Oid);
    m_entries.erase(entry);
}

uint32_t CThumbCache::GetThumb(uint32_t file, CTQThumb& thumb) {
    return m_engine ? m_engine->GetThumb(file, thumb) : TQErr::Error;
}

uint32_t CThumbCache::ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap,
                                   unsigned gamma, const CTQWinEngine::SScaleInfo& scale,
                                   const CTQWinEngine::SThumbUSMParams* usm, bool transform) {
    return m_engine ? m_engine->ExtractThumb(thumb, bitmap, gamma, scale, usm, transform)
                    : TQErr::Error;
}
