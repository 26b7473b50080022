// The read-only toggle of the selected files: each file flips, becomes writable or becomes
// read-only, and a camera's raw file and its thumbnail companion keep the same state.
#include "thumbs/ThumbWindow.h"

#include "TQFileSystemAccessor.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "thumbs/DlgReadOnlyToggle.h"
#include "thumbs/ThumbLog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t ReadOnlyFailedId = 7;

// The companion's extension as the camera writes it: a raw file's thumbnail, or the raw file
// of a thumbnail; empty for other files.
QString CompanionExtension(const QString& suffix) {
    const QString upper = suffix.toUpper();
    if (upper == u"CRW" || upper == u"CR2")
        return u"thm"_qs;
    if (upper == u"THM")
        return u"crw"_qs;
    return {};
}

// The companion file beside the path: the name spelt with the companion extension when that
// file exists, else the file of the folder whose name matches it in any letter case.
QString FindCompanion(const QString& path, std::map<QString, std::map<QString, QString>>& listings) {
    const QFileInfo info(path);
    const QString extension = CompanionExtension(info.suffix());
    if (extension.isEmpty())
        return {};
    const QString name = info.completeBaseName() + u'.' + extension;
    const QString exact = info.dir().filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    auto [at, made] = listings.try_emplace(info.path());
    if (made)
        for (const QString& entry : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
            at->second.emplace(entry.toUpper(), entry);
    const auto found = at->second.find(name.toUpper());
    return found == at->second.end() ? QString() : info.dir().filePath(found->second);
}

} // namespace

void CThumbWindow::ToggleReadOnly() {
    if (!m_engine)
        return;
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return;
    CDlgReadOnlyToggle dialog(this);
    if (dialog.Run() != QDialog::Accepted)
        return;
    const int choice = dialog.GetChoice();
    const CIdleLock idle;
    try {
        std::optional<CTavoraDoc::UpdateBracket> batch;
        if (CTavoraDoc* document = TavoraDocument())
            batch.emplace(*document);
        CompanionListings listings;
        for (const uint32_t file : files)
            if (IsFileOnline(file) && !SetReadOnly(file, choice, listings))
                TQMessageBox::Show(LoadTavora4String(ReadOnlyFailedId), MB_OK | MB_ICONERROR, ReadOnlyFailedId);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    ResetStateCache();
    if (ShowsThumbnails())
        m_control.viewport()->update();
}

bool CThumbWindow::SetReadOnly(uint32_t file, int choice, CompanionListings& listings) {
    CTQFileSystemAccessor& fileSys = m_engine->FileSys();
    // A toggle flips what the disk says now: another program may have changed the file
    // since the window last asked.
    const bool readOnly = choice == CDlgReadOnlyToggle::ChoiceToggle ? fileSys.IsFileMutable(file)
                                                                      : choice == CDlgReadOnlyToggle::ChoiceReadOnly;
    const bool done = fileSys.SetFileReadOnly(file, readOnly);
    CTQURI uri;
    if (m_engine->GetFileURI(file, uri) == Success && uri.Type() == CTQURI::eLocal) {
        const QString companion = FindCompanion(uri.WindowsPath(), listings);
        if (!companion.isEmpty())
            fileSys.SetFileReadOnly(CTQURI(companion, false), readOnly);
    }
    return done;
}
