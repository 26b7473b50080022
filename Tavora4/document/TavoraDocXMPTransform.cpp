// Lossless transforms of image files, keeping their IPTC data and file times.
#include "document/TavoraDoc.h"

#include "DlgPrompt.h"
#include "TQCatFile.h"
#include "TQFile.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQVovaEXIF.h"
#include "WaitCursor.h"
#include "document/ImageTransformRun.h"
#include "document/TavoraDocText.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr uint32_t LossyRotationCoachId = 12951;
constexpr uint32_t NotTransformableCoachId = 12964;
constexpr uint32_t ReadOnlyQuestionId = 14520;
// The format allows lossless transforms.
constexpr uint32_t TransformableFormat = 0x0008;

// The two times Linux keeps of a file (access and modification), to be put back.
struct SFileTimes {
    timespec times[2] = {};
    bool read = false;

    explicit SFileTimes(const QString& path) {
        struct stat info {};
        read = ::stat(QFile::encodeName(path).constData(), &info) == 0;
        times[0] = info.st_atim;
        times[1] = info.st_mtim;
    }
    void Restore(const QString& path) const {
        if (read)
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
};

} // namespace

void CTavoraDoc::TransformFiles(int32_t operation, uint32_t flag, const std::vector<uint32_t>& oids) {
    try {
        if (ShowCoachMessageOkCancel(LossyRotationCoachId, CDlgPrompt::IconWarning, 0, QString()) != IDOK)
            return;
        const CWaitCursor wait;
        const UpdateBracket bracket(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        std::vector<uint32_t> work;
        if (!TransformableFiles(oids, work))
            return;
        CImageTransformRun run(work.size(), m_WinEngine.DB());
        for (size_t i = 0; i < work.size(); ++i) {
            TransformImageFile(work[i], operation, flag, run.IPTC());
            run.Done(i);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::TransformFiles"_qs, __LINE__, false);
    }
}

// The files that can be transformed now; false when the command ends first: the user
// declined to go on without the read-only or off-line ones, or a format without lossless
// transforms was among them (told before any file changes).
bool CTavoraDoc::TransformableFiles(const std::vector<uint32_t>& oids, std::vector<uint32_t>& work) {
    std::vector<bool> usable(oids.size());
    bool asked = false;
    for (size_t i = 0; i < oids.size(); ++i) {
        usable[i] = m_WinEngine.FileSys().FileExists(oids[i]) &&
                    !CTQFile::IsFileReadOnly(WindowsPath(oids[i])) &&
                    m_WinEngine.FileSys().IsFileOnline(oids[i]) == TQErr::Ok;
        if (!usable[i] && !std::exchange(asked, true) &&
            TQMessageBox::Show(TavoraDocText::String(ReadOnlyQuestionId), MB_YESNO | MB_ICONQUESTION,
                               ReadOnlyQuestionId) != IDYES)
            return false;
    }
    for (size_t i = 0; i < oids.size(); ++i) {
        CTQCatFile file;
        if (m_WinEngine.GetFile(oids[i], file) != TQErr::Ok)
            continue;
        CTQWinEngine::SFileFormatInfo format;
        m_WinEngine.GetFileFormatInfo(oids[i], format);
        if ((format.Flags & TransformableFormat) == 0) {
            ShowCoachMessage(NotTransformableCoachId, CDlgPrompt::IconError);
            return false;
        }
        if (usable[i])
            work.push_back(oids[i]);
    }
    return true;
}

CThumbDocHost::SFileTransformResult CTavoraDoc::TransformImageFile(uint32_t oid, int32_t operation, uint32_t flag,
                                                                  CIPTC& iptc) {
    SFileTransformResult result;
    result.Path = WindowsPath(oid);
    const QString& path = result.Path;
    CTQCatFile file;
    if (path.isEmpty() || m_WinEngine.GetFile(oid, file) != TQErr::Ok)
        return result;
    CTQImgEngine* images = m_WinEngine.ImageEngine();
    if (!images) {
        TavoraDocText::Error(u"TransformFiles: no image engine"_qs, __LINE__);
        return result;
    }
    result.Skipped = false;
    const SFileTimes times(path);
    CIPTC::SIPTCFormatInfo format = CIPTC::GetFormatFromFileExt(path);
    const bool iptcRead = CIPTC::IsSupportedFormat(path) && iptc.ReadIPTCBlob(path, format) == CIPTC::eOK;
    // The turn and the IPTC write-back are made in memory and the file replaced once: the
    // bytes are those the two steps would write one after the other.
    QByteArray turned;
    result.Code = images->Transform(path, operation, flag, turned);
    // The turn is lossless and re-encodes nothing through the imaging kit, so no EXIF
    // comments need taking over for it; none are left pending for this thread's next save.
    CTQVovaEXIF().ClearComments();
    if (result.Code == TQErr::Ok && iptcRead)
        result.IPTCCode = int32_t(iptc.WriteIPTCBlob(path, turned));
    if (result.Code == TQErr::Ok)
        result.Code = images->ReplaceFile(path, turned);
    if (result.Code != TQErr::Ok) {
        result.IPTCCode = CIPTC::eOK;
        TavoraDocText::Error(TQFormat(u"Cannot transform the file %s: %s", path,
                                      CTQWinEngine::GetErrorMessage(result.Code)),
                             __LINE__);
        return result;
    }
    if (result.IPTCCode != CIPTC::eOK)
        TavoraDocText::Error(TQFormat(u"Cannot write the IPTC data back into %s: code %d", path, result.IPTCCode),
                             __LINE__);
    const bool keepDates = CImageTransformRun::KeepsFileDates();
    if (keepDates)
        times.Restore(path);
    CTQWinEngine::EFileAddAction action = CTQWinEngine::FileNotAdded;
    uint32_t added = 0;
    if (const uint32_t code = m_WinEngine.AddFile(path, file.Properties().FolderOid,
                                                 CTQWinEngine::ScanForce, action, added);
        code != TQErr::Ok)
        TavoraDocText::Error(TQFormat(u"Cannot read the transformed file %s again: %s", path,
                                      CTQWinEngine::GetErrorMessage(code)),
                             __LINE__);
    return result;
}
