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
            if (!SetReadOnly(file, choice, listings))
                TQMessageBox::Show(LoadTavora4String(ReadOnlyFailedId), MB_OK | MB_ICONERROR, ReadOnlyFailedId);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    ResetStateCache();
    if (ShowsThumbnails())
        m_control.viewport()->update();
}

// A file is on line as the window's answer of the last minute says. Without one, the folder's
// answer and the change's own look at the file decide, the questions the window would ask
// the disk, each file asked once: a file that is not there is off line and left alone.
bool CThumbWindow::SetReadOnly(uint32_t file, int choice, CompanionListings& listings) {
    const SFileStateEntry* known = Fresh(m_fileState, file, Now());
    if (known && !known->Online)
        return true;
    CTQURI uri;
    if (m_engine->GetFileURI(file, uri) != Success)
        return !known;
    uint32_t folder = 0;
    if (!known && (m_engine->GetFileFolder(file, folder) != Success || !IsFolderOnline(folder)))
        return true;
    // A toggle flips what the disk says now: another program may have changed the file
    // since the window last asked.
    using Change = CTQFileSystemAccessor::ReadOnlyChange;
    const Change change = choice == CDlgReadOnlyToggle::ChoiceToggle     ? Change::Toggle
                          : choice == CDlgReadOnlyToggle::ChoiceReadOnly ? Change::ReadOnly
                                                                         : Change::Writable;
    CTQFileSystemAccessor& fileSys = m_engine->FileSys();
    bool readOnly = change == Change::ReadOnly;
    const uint32_t code = fileSys.ChangeFileReadOnly(uri, change, readOnly);
    if (code == CTQFileSystemAccessor::NotFound && !known)
        return true;
    // A toggle that could not read the file knows no state to give the companion.
    if ((code == Success || change != Change::Toggle) && uri.Type() == CTQURI::eLocal) {
        const QString companion = FindCompanion(uri.WindowsPath(), listings);
        if (!companion.isEmpty())
            fileSys.SetFileReadOnly(CTQURI(companion, false), readOnly);
    }
    return code == Success;
}
