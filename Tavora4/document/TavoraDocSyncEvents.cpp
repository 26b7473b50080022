// The file system's changes that the receiver queued, applied to the database from the
// document's idle work.
#include "document/TavoraDoc.h"

#include "TQFolder.h"
#include "TQFormat.h"
#include "TQImgEngine.h"
#include "document/TavoraDocText.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>

namespace SNC = ShellNotifyCode;

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t FolderTreeChanged = 10020;
// The shortest pause between two rounds of event processing, 30 seconds.
constexpr uint32_t ShellEventsEveryMs = 30000;
constexpr intptr_t IdleHint = 1;

// The format ID is 0 for a name that the image engine does not recognise.
bool Supported(const QString& path) { return CTQImgEngine::GetTQImgFormatID(path) != 0; }

} // namespace

// Static, so all documents share one interval. The value counts only once s_shellEventsProcessed
// is true.
uint32_t CTavoraDoc::s_lastShellEvents = 0;
// Lets the first round start without waiting, whatever the tick count is at that time.
bool CTavoraDoc::s_shellEventsProcessed = false;

// Called over and over from idle work, so it leaves early when there is nothing to do. Each early
// return comes before the queue is emptied, so pending events are kept for a later call.
void CTavoraDoc::ProcessShellEvents() {
    try {
        const CTavoraApp* app = TavoraApp();
        if ((app && app->IsIdleLocked()) || !m_WinEngine.IsOpen() || !m_WinEngine.IsMutable() ||
            !m_pShellNotifyHandler || !m_pShellNotifyHandler->HasPendingEvents())
            return;
        // Within the interval the events wait in the queue for the next processing.
        if (s_shellEventsProcessed && TickCount() - s_lastShellEvents <= ShellEventsEveryMs)
            return;
        // Set before the events are applied, so that a round that fails also counts for the
        // interval.
        s_shellEventsProcessed = true;
        s_lastShellEvents = TickCount();
        // While this is held, another idle call returns at the IsIdleLocked test instead of
        // starting a second round inside this one.
        const CIdleLock idle;
        // Taken out of the queue now: what arrives while they are applied waits there.
        std::vector<SShellNotifyEvent> events;
        m_pShellNotifyHandler->TakePendingEvents(events);
        for (const SShellNotifyEvent& event : events) {
            // Each event has its own try: the events have already left the queue, so an exception
            // from one must not cost the others.
            try {
                if (ApplyShellEvent(event))
                    UpdateAllViews(nullptr, IdleHint);
            } catch (...) {
                LogFailure(u"CTavoraDoc::DoIdle"_qs, __LINE__, false);
            }
        }
        // Set again so that the pause counts from the end of the round. After a round of 40
        // seconds the next still waits more than 30.
        s_lastShellEvents = TickCount();
    } catch (...) {
        LogFailure(u"CTavoraDoc::DoIdle"_qs, __LINE__, false);
    }
}

// True when the event was acted on and the views hear of it.
bool CTavoraDoc::ApplyShellEvent(const SShellNotifyEvent& e) {
    // Only additions, updates, removals and rescans depend on this setting. Renames and moves of
    // known files and folders are followed without it.
    const bool check = AutomaticFolderCheck();
    switch (e.event) {
    case SNC::RenameItem:
        if (e.folderOid == 0)
            return false;
        if (e.fileOid == 0) {
            // A file written under another name and renamed into place is new or changed.
            if (!check || !Supported(e.secondPath) || e.secondFolderOid == 0)
                return false;
            TavoraDocText::Informal(u"SN: Creating new file "_qs + e.secondPath, __LINE__);
            // The whole target folder is rescanned, without the folders below it; this finds the
            // file under its new name.
            RescanFolder(e.secondFolder, false, false);
            return true;
        }
        // Same folder before and after means a plain rename; two different known folders mean a
        // move, handled below.
        if (e.folderOid == e.secondFolderOid) {
            TavoraDocText::Informal(TQFormat(u"SN: Renaming file %s tp %s", e.path, e.secondPath), __LINE__);
            // A record under a name the program cannot read would name a file that is gone.
            const uint32_t code = Supported(e.secondPath) ? m_WinEngine.RenameFile(e.fileOid, e.secondFileName)
                                                          : m_WinEngine.RemoveFile(e.fileOid);
            if (code != Success)
                TavoraDocText::Warn(u"SN: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
            return true;
        }
        if (e.secondFolderOid == 0)
            return false;
        TavoraDocText::Informal(TQFormat(u"SN: Renaming file %s tp %s", e.path, e.secondPath), __LINE__);
        if (const uint32_t code = m_WinEngine.MoveFileW(e.fileOid, e.secondFolderOid, e.secondFileName, true);
            code != Success)
            TavoraDocText::Warn(u"SN: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
        return true;
    case SNC::Create:
    case SNC::UpdateItem: {
        // A created file has no record yet, so its folder must be known; for an updated file the
        // record itself must exist.
        if ((e.event == SNC::Create ? e.folderOid : e.fileOid) == 0 || !check)
            return false;
        TavoraDocText::Informal((e.event == SNC::Create ? u"SN: Creating new file "_qs : u"SN: Updated file "_qs) +
                                    e.path,
                                __LINE__);
        // Looked up afresh, since the event may have waited in the queue and the folder can have
        // changed in the meantime.
        if (LookupFolderOnDisk(e.folder) != 0)
            RescanFolder(e.folder, false, false);
        return true;
    }
    case SNC::Delete:
        // A file that is back on disk by now, for instance deleted and written again under the
        // same name, keeps its record.
        if (e.fileOid == 0 || !check || QFileInfo::exists(e.path))
            return false;
        TavoraDocText::Informal(u"SN: Removing file "_qs + e.path, __LINE__);
        if (const uint32_t code = m_WinEngine.RemoveFile(e.fileOid); code != Success)
            TavoraDocText::Warn(u"SN: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
        return true;
    case SNC::UpdateDir: {
        CTQFolder folder;
        if (e.folderOid == 0 || !check || m_WinEngine.GetFolder(e.folderOid, folder) != Success)
            return false;
        // The path comes from the stored folder, not from the event, and the folders below are
        // included.
        RescanFolder(folder.URI().WindowsPath(), true, false);
        return false;
    }
    case SNC::RenameFolder: {
        if (e.folderOid == 0)
            return false;
        TavoraDocText::Informal(TQFormat(u"SN: Renaming/Moving folder file %s to %s", e.path, e.secondPath),
                                __LINE__);
        // Names compare exactly: a folder renamed in letter case alone is renamed.
        if (e.path == e.secondPath || e.secondPath.isEmpty()) {
            TavoraDocText::Informal(u"SN: Same drive. Skipping engine update"_qs, __LINE__);
            return true;
        }
        const uint32_t code = m_WinEngine.RenameFolder(e.folderOid, CTQURI(e.secondPath, true));
        // This code is no failure: the rename went through, but the folder tree has to be loaded
        // again.
        if (code == FolderTreeChanged)
            ReloadFolderTree();
        else if (code != Success)
            TavoraDocText::Warn(u"SN: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
        return true;
    }
    default:
        return false;
    }
}
