// Lossless transforms of image files in place.
#include "TQImgEngine.h"

#include "ImgFileRotator.h"
#include "../kit/LKitStatus.h"
#include "QDLLogfile.h"
#include "TQResultCodes.h"

namespace {

// The rotator's kind for each transform: 90 degrees clockwise is 270 counter-clockwise.
constexpr int kKindOfOperation[] = {
    CImgFileRotator::Quarter, CImgFileRotator::Half,          CImgFileRotator::ThreeQuarters,
    CImgFileRotator::ThreeQuarters, CImgFileRotator::Half,    CImgFileRotator::Quarter,
    CImgFileRotator::Mirror,  CImgFileRotator::Flip,
};

} // namespace

uint32_t CTQImgEngine::Transform(const QString& path, int32_t operation, uint32_t flag,
                                 bool keepFileDates) const {
    if (operation < Rotate90 || operation > Flip)
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorInvalidParameter));
    CImgFileRotator::SOptions options;
    options.trim = flag != 0;
    options.keepTime = keepFileDates;
    QString error;
    const EImgStatus status =
        CImgFileRotator::Rotate(path, path, kKindOfOperation[operation], options, error);
    if (status == EImgStatus::Ok)
        return TQErr::Ok;
    if (m_log)
        m_log->AddWarning(u"Transform "_qs + path + u": "_qs + error, 1, __LINE__, u"TQImgEngine");
    return MapVOVAErrorCode(LBase::Report(LKitStatus::CodeOf(status)));
}
