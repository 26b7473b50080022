// A folder looked at when it is shown, root folders looked for on other mount points, and
// result items that follow a file moved or renamed by the result window.
#include "document/TavoraDoc.h"

#include "shell/ResultHistory.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"

#include <QScopeGuard>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t UnknownFailure = 10002;
constexpr uint32_t FrameworkFailure = 10003;
constexpr uint32_t ErrorHelpId = 19;
constexpr int32_t ScanningTextId = 40;
constexpr uint32_t FolderChangedId = 41;
constexpr uint32_t MediaLabelChangedId = 54;
constexpr int32_t IdleTextId = 57345;
constexpr uint32_t RelocateFolderCommand = 32880;
constexpr uint32_t UpdateNeeded = 0x01;

} // namespace

void CTavoraDoc::CheckFolder(uint32_t oid) {
    if (oid == 0 || !m_WinEngine.IsOpen())
        return;
    const CWaitCursor wait;
    try {
        CTQFolder folder;
        if (m_WinEngine.GetFolder(oid, folder) != Success || CheckMediaLabel(folder))
            return;
        // Contents are checked only where a rescan could store what it finds.
        if (!m_WinEngine.IsMutable())
            return;
        SetStatusText(ScanningTextId);
        SetBusy(true);
        const auto idle = qScopeGuard([this] {
            SetBusy(false);
            SetStatusText(IdleTextId);
        });
        CheckFolderContents(folder);
    } catch (...) {
        LogFailure(u"CTavoraDoc::CheckFolder"_qs, __LINE__, false);
    }
}

// True when the folder's medium has the stored serial under another label: the new label
// is stored (writable) or the user is told to relocate (read-only).
bool CTavoraDoc::CheckMediaLabel(CTQFolder& folder) {
    QString label, serial;
    if (!m_WinEngine.FileSys().GetFolderMediaInfo(folder.URI(), label, serial) ||
        serial != folder.MediaSerial() || label == folder.MediaID())
        return false;
    if (!m_WinEngine.IsMutable()) {
        TQMessageBox::Show(TavoraDocText::String(MediaLabelChangedId), MB_ICONERROR, MediaLabelChangedId);
        CTQGUIMessages::PostCommand(RelocateFolderCommand);
        return true;
    }
    m_WinEngine.FileSys().ClearCache();
    TavoraDocText::Informal(TQFormat(u"Updating media label for folder %s to %s from %s", folder.URI().WindowsPath(),
                                     label, folder.MediaID()),
                            __LINE__);
    // The top folder takes the medium's new data by its move to its own address, and the
    // folders below it with it.
    while (folder.ParentFolder() != 0) {
        CTQFolder parent;
        if (m_WinEngine.GetFolder(folder.ParentFolder(), parent) != Success)
            break;
        folder = parent;
    }
    m_WinEngine.RenameFolder(folder.Oid(), folder.URI());
    return true;
}

void CTavoraDoc::CheckFolderContents(const CTQFolder& folder) {
    if (!AutomaticFolderCheck() || m_WinEngine.FileSys().IsFolderOnline(folder.Oid()) != Success)
        return;
    bool modified = false;
    if (const uint32_t code = m_WinEngine.IsFolderModified(folder.Oid(), modified); code != Success) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
        return;
    }
    if (!modified)
        return;
    const int answer = TQMessageBox::Show(TavoraDocText::String(FolderChangedId),
                                          MB_YESNOCANCEL | MB_ICONWARNING, FolderChangedId);
    if (answer == IDNO || (answer == IDYES && !RescanFolder(folder.URI().WindowsPath(), true, false)))
        return;
    // The folder counts as current from now on.
    CTQFolder current;
    int64_t onDisk = 0;
    if (m_WinEngine.GetFolder(folder.Oid(), current) != Success ||
        !m_WinEngine.FileSys().GetFolderDateTime(current.URI(), onDisk))
        return;
    current.LastUpdate() = int32_t(onDisk);
    current.Flags() &= ~UpdateNeeded;
    if (const uint32_t code = m_WinEngine.SetFolder(current); code != Success)
        TavoraDocText::Warn(u"CheckFolder: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
}

void CTavoraDoc::ScanForRelocatedFolders() {
    const CWaitCursor wait;
    TavoraDocText::Informal(u"Scanning for relocated folders"_qs, __LINE__);
    std::vector<uint32_t> roots;
    if (const uint32_t code = m_WinEngine.GetRootFolders(roots); code != Success)
        TavoraDocText::Warn(u"Scanning for relocated folders: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
    for (const uint32_t root : roots)
        CheckMovedMedium(root);
    TavoraDocText::Informal(u"Scanning for relocated folders done"_qs, __LINE__);
}

uint32_t CTavoraDoc::ReplaceResultAddress(const CTQURI& oldAddress, const CTQURI& newAddress) {
    try {
        if (!m_pResultHistory)
            return Success;
        const QString name = newAddress.FileName();
        for (const auto& entry : m_pResultHistory->Entries())
            for (STQResultSetEntry& item : entry->ResultSet.Properties().Entries)
                if (item.Original.URI == oldAddress) {
                    item.Original.URI = newAddress;
                    item.File.Properties().Name = name;
                }
        return Success;
    } catch (const CTQException&) {
        LogFailure(u"CTavoraDoc::ReplaceResultAddress"_qs, __LINE__, true);
        return FrameworkFailure;
    } catch (...) {
        LogFailure(u"CTavoraDoc::ReplaceResultAddress"_qs, __LINE__, false);
        return UnknownFailure;
    }
}
