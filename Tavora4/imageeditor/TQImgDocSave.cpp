/*
 * Writes the edited image to a file by way of a temporary that replaces the target only when it is
 * complete. Save derives the format from the file's extension and Save As lets the user pick it;
 * both end in WriteImage. There the image is encoded, the metadata is carried over from the
 * document's file, the bytes are flushed, and the replacer puts the result in place. Until that
 * last step the target keeps its old contents. The callers change the document's path and modified
 * state only after WriteImage has succeeded.
 */
#include "imageeditor/TQImgDoc.h"

#include "DlgPrompt.h"
#include "TQMessageBox.h"
#include "TQSystemError.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "imageeditor/DlgTQImgFileSaveAs.h"
#include "imageeditor/TQImgSaveMetadata.h"
#include "res/Tavora4Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr uint32_t kLowerDepthTextId = 174;
constexpr uint32_t kNoTemporaryTextId = 2604;
constexpr uint32_t kMetadataLostCoachId = 12956;
constexpr uint32_t kErrorHelpId = 19;
constexpr int kTemporaries = 100;

// The first free "<folder><name>-tNN<extension>" beside the target, empty when all 100
// are taken. A temporary left by a save that did not finish is passed over, never reused.
QString TemporaryBeside(const QString& target) {
    const QFileInfo file(target);
    // Only the last suffix is split off: "/a/photo.new.jpg" gives "/a/photo.new-t00.jpg", then
    // "-t01" if that is taken, up to "-t99".
    const QString stem = file.path() + u'/' + file.completeBaseName();
    const QString extension = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    for (int n = 0; n < kTemporaries; ++n) {
        const QString name = stem + QStringLiteral("-t%1").arg(n, 2, 10, QLatin1Char('0')) + extension;
        if (!QFileInfo::exists(name))
            return name;
    }
    return {};
}

// Brings a file's or folder's bytes to the disk; false with errno set.
bool Sync(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, so the value left by fsync is kept and set again for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

void ShowSystemError(int error) {
    TQMessageBox::Show(GetSystemErrorText(TQSystemError::FromErrno(error)), MB_OK | MB_ICONERROR);
}

// The save-format code of a file by its extension's type at the depth it was loaded with.
QString NormalExtension(const QString& path) {
    // Variant spellings are mapped to one form, because ChooseFormatOfFile compares the result
    // exactly with the extensions in the format table: "A.JPEG" becomes ".jpg".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpeg"_qs || suffix == u"jpe"_qs)
        return u".jpg"_qs;
    if (suffix == u"tiff"_qs)
        return u".tif"_qs;
    return u'.' + suffix;
}

} // namespace

bool CTQImgDoc::ChooseFormatOfFile(const QString& path, SSaveFormatChoice& choice) const {
    const QString extension = NormalExtension(path);
    for (const STQSaveFormat& format : m_saveFormats.GetFormats()) {
        if (format.Extension != extension)
            continue;
        int32_t code = format.Code;
        // An image loaded with 4 or 8 bits is looked up as 8, and one with 16 or 32 as 24. Without
        // valid load information 24 is used.
        const int32_t bits = m_loaded && m_fileInfo.BitsPerPixel <= 8 ? 8 : 24;
        m_saveFormats.FindFormat(code, format.KitFormat, bits);
        // Starts from the options last picked in Save As, before the details of the format are
        // filled in.
        choice = m_lastChoice;
        return m_saveFormats.GetFormatInfo(code, choice);
    }
    return false;
}

bool CTQImgDoc::WriteImage(const QString& path, const SSaveFormatChoice& choice) {
    const LBitmap* bitmap = GetBitmap();
    CTQImgEngine::SSaveFileInfo info;
    if (!bitmap || !bitmap->IsAllocated() || !m_saveFormats.GetSaveOptions(choice, info))
        return false;
    // Asked only when the depth drops, for example 24 bits loaded and 8 written, and before any
    // file is made, so No leaves nothing behind.
    if (m_loaded && m_fileInfo.BitsPerPixel > info.BitsPerPixel &&
        TQMessageBox::Show(LoadTavora4String(kLowerDepthTextId), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const QString temporary = TemporaryBeside(path);
    if (temporary.isEmpty()) {
        TQMessageBox::Show(LoadTavora4String(kNoTemporaryTextId), MB_OK | MB_ICONERROR);
        return false;
    }
    // Set up before the encoder runs, so a half-written temporary is removed on every early return
    // below.
    const auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    if (const uint32_t result = CTQImgEngine::SaveImage(*bitmap, temporary, info); result != 10001) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(result), MB_OK | MB_ICONERROR, kErrorHelpId);
        return false;
    }
    // The metadata comes from the document's own file, even when the target is another. It must be
    // read before the replacement, since on a plain save the two are the same file.
    const QString source = GetPathName();
    if (!source.isEmpty() && QFileInfo::exists(source)) {
        bool lost = false;
        QString error;
        CTQImgEngine::CopyEXIFData(source, temporary, false);
        if (!CTQImgSaveMetadata::Carry(source, temporary, *bitmap, m_turnedOnLoad, lost, error)) {
            TQMessageBox::Show(error, MB_OK | MB_ICONERROR);
            return false;
        }
        if (lost)
            ShowCoachMessage(kMetadataLostCoachId);
    }
    // The contents must reach the disk before the name does; otherwise a power failure after the
    // replacement could leave the target with incomplete data.
    if (!Sync(temporary, O_RDONLY)) {
        ShowSystemError(errno);
        return false;
    }
    if (const int error = m_replacer(temporary, path); error != 0) {
        ShowSystemError(error);
        return false;
    }
    // Flushes the folder so that the new entry lasts too. The result is ignored because the file
    // is already in place.
    Sync(QFileInfo(path).path(), O_RDONLY | O_DIRECTORY);
    // The editor's own write is no change by another program, and the file now stands
    // upright with orientation 1.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        m_fileTime = QFileInfo(path).lastModified();
        m_turnedOnLoad = false;
    }
    Notify(2, path);
    return true;
}

bool CTQImgDoc::OnSaveDocument(const QString& path) {
    SSaveFormatChoice choice;
    if (!ChooseFormatOfFile(path, choice)) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(10008), MB_OK | MB_ICONERROR, kErrorHelpId);
        return false;
    }
    if (!WriteImage(path, choice))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CTQImgDoc::OnFileSave() {
    return !GetPathName().isEmpty() && OnSaveDocument(GetPathName());
}

bool CTQImgDoc::OnFileSaveAs(bool copy) {
    const QString initial = GetPathName().isEmpty() ? GetTitle() : GetPathName();
    QString target;
    SSaveFormatChoice choice = m_lastChoice;
    const bool chosen = m_chooser ? m_chooser(initial, target, choice)
                                  : CDlgTQImgFileSaveAs::Choose(initial, target, choice);
    if (!chosen || target.isEmpty())
        return false;
    // Kept before the write, so the user's choice is offered again even after a failure.
    m_lastChoice = choice;
    if (!WriteImage(target, choice))
        return false;
    // A copy leaves the document on its old path, with its edits still marked as unsaved.
    if (copy)
        return true;
    SetPathName(target);
    m_fileTime = QFileInfo(target).lastModified();
    m_readOnly = !(QFileInfo(target).permissions() & QFileDevice::WriteOwner);
    m_turnedOnLoad = false;
    // m_fileInfo describes the earlier file. Clearing this stops its depth and flags from being
    // applied to the new one.
    m_loaded = false;
    SetModifiedFlag(false);
    return true;
}
