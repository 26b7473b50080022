/*
 * Replays the steps stored for a database file on a loaded bitmap. The oid goes to the engine,
 * which fills a transform; its steps then run one after another on the same bitmap, so each works
 * on the result of the one before. The kit's result codes are mapped to the program's own before
 * they are tested, and failures go to the engine's log.
 */
#include "foundation/TQImgTransform.h"

#include "LBitmap.h"
#include "QDLLogfile.h"
#include "TQCatFileTransform.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

namespace {

// The kit turns by hundredths of a degree, growing the canvas to hold the turned image
// and blending neighbours; corners left empty become black.
constexpr int kRotateFlags = LBitmap::RotateResize | LBitmap::RotateResample;
constexpr uint32_t kFillColor = 0;

int ApplyStep(LBitmap& bitmap, const CTQCatFileTransform::SXFrm& step) {
    switch (step.Type) {
    case CTQCatFileTransform::eRotate:
        // A step of 90 reaches the kit as 9000.
        return bitmap.Rotate(step.Angle * 100, kRotateFlags, kFillColor);
    case CTQCatFileTransform::eMirror:
        return bitmap.Reverse();
    case CTQCatFileTransform::eFlip:
        return bitmap.Flip();
    default:
        // A step of another type counts as done, so the steps after it still run.
        return LBase::Success;
    }
}

} // namespace

bool CTQImgTransform::Apply(LBitmap& bitmap, uint32_t fileOid) {
    CTQCatFileTransform transform;
    return Read(fileOid, transform) && Apply(bitmap, transform);
}

bool CTQImgTransform::Read(uint32_t fileOid, CTQCatFileTransform& transform) {
    if (!m_engine)
        return false;
    const uint32_t read = m_engine->GetFileTransform(fileOid, transform);
    // NotFound is the ordinary answer for a file that was never turned, so it gives false without
    // a log entry.
    if (read != TQErr::Ok && read != TQErr::NotFound)
        LogError(read, __LINE__);
    return read == TQErr::Ok;
}

bool CTQImgTransform::Apply(LBitmap& bitmap, const CTQCatFileTransform& transform) {
    for (const CTQCatFileTransform::SXFrm& step : transform.GetTransforms()) {
        const uint32_t code = CTQImgEngine::MapVOVAErrorCode(ApplyStep(bitmap, step));
        if (code != TQErr::Ok) {
            LogError(code, __LINE__);
            return false;
        }
    }
    return true;
}

void CTQImgTransform::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = m_engine->LogFile())
        log->AddError(code, line, u"TQImgTransform");
}
