// Lossless transforms of image files in place.
#include "TQImgEngine.h"

#include "ImgFileRotator.h"
#include "ImgMetadataFile.h"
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

// 10001, or the status's code with its text in the log.
uint32_t Outcome(CQDLLogfile* log, const QString& path, EImgStatus status, const QString& error) {
    if (status == EImgStatus::Ok)
        return TQErr::Ok;
    // The log is optional. Without one the error text is dropped and the caller has just the code.
    if (log)
        log->AddWarning(u"Transform "_qs + path + u": "_qs + error, 1, __LINE__, u"TQImgEngine");
    return CTQImgEngine::MapVOVAErrorCode(LBase::Report(LKitStatus::CodeOf(status)));
}

CImgFileRotator::SOptions OptionsOf(uint32_t flag, bool keepFileDates) {
    CImgFileRotator::SOptions options;
    // Any nonzero flag asks for trimming; its other bits carry no meaning here.
    options.trim = flag != 0;
    options.keepTime = keepFileDates;
    return options;
}

// Both Transform overloads must call this before indexing kKindOfOperation, which has no bounds
// check of its own. The table has eight entries in the order of the operation values, so a new
// operation needs an entry at its own position.
bool IsOperation(int32_t operation) {
    return operation >= CTQImgEngine::Rotate90 && operation <= CTQImgEngine::Flip;
}

} // namespace

uint32_t CTQImgEngine::Transform(const QString& path, int32_t operation, uint32_t flag,
                                 bool keepFileDates) const {
    if (!IsOperation(operation))
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorInvalidParameter));
    QString error;
    // The same path is source and target, so the file is replaced by its turned version.
    const EImgStatus status = CImgFileRotator::Rotate(path, path, kKindOfOperation[operation],
                                                      OptionsOf(flag, keepFileDates), error);
    return Outcome(m_log, path, status, error);
}

// Hands the turned file back as bytes instead of naming a target. A caller can pass them to
// ReplaceFile afterwards. File dates are not asked for, as this overload has no setting for them.
uint32_t CTQImgEngine::Transform(const QString& path, int32_t operation, uint32_t flag,
                                 QByteArray& turned) const {
    if (!IsOperation(operation))
        return MapVOVAErrorCode(LBase::Report(LBase::ErrorInvalidParameter));
    QString error;
    const EImgStatus status =
        CImgFileRotator::Turned(path, kKindOfOperation[operation], OptionsOf(flag, false), turned, error);
    return Outcome(m_log, path, status, error);
}

uint32_t CTQImgEngine::ReplaceFile(const QString& path, const QByteArray& bytes) const {
    QString error;
    // Replace tells only success or failure, so every failure is reported as CannotOpen, and the
    // particular reason is found in the log text alone.
    const bool replaced = CImgMetadataFile::Replace(path, bytes, error);
    return Outcome(m_log, path, replaced ? EImgStatus::Ok : EImgStatus::CannotOpen, error);
}
