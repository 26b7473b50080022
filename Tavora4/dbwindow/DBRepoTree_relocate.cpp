// The folder tree's commands that go through dialogs of their own: relocating a folder or
// a drive node to another place, finding a folder by name and the off-line cache options.
#include "dbwindow/DBRepoTree.h"

#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/TavoraRepoView.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"

namespace {

constexpr uint32_t kFolderErrorHelp = 19;
constexpr uint32_t kTargetIndexed = 11112;
constexpr uint32_t kOfflineCacheCoach = 12997;
constexpr int32_t kDriveNodeKind = 2;

} // namespace

QString& CDBRepoTree::LastRelocationPath() {
    static QString path;
    return path;
}

// The watch of the folder stops while its place is chosen; it comes back with the rebuilt
// tree, or at once when nothing moved.
void CDBRepoTree::RelocateFolder() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    if (!engine)
        return;
    CTQFolder record;
    if (const uint32_t code = engine->GetFolder(folder, record); code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return;
    }
    StopFolderWatch();
    if (!RelocateTo(*engine, record))
        StartFolderWatch(folder);
}

// Only the database learns the new place: nothing moves on disk.
bool CDBRepoTree::RelocateTo(CTQWinEngine& engine, const CTQFolder& record) {
    if (record.URI().Type() != CTQURI::eLocal)
        return false;
    QString& last = LastRelocationPath();
    if (last.isEmpty())
        last = record.URI().WindowsPath();
    m_host.ClearAccessorCache();
    IDBRepoTreeHost::SRelocation chosen;
    if (!m_host.AskRelocation(record.Oid(), last, chosen))
        return false;
    const CTQURI address(chosen.Address, true);
    last = address.WindowsPath();
    const uint32_t indexed = engine.LookupFolder(address, chosen.MediaId, chosen.MediaSerial);
    if (indexed == record.Oid()) {
        m_host.Beep();
        return false;
    }
    if (indexed != 0 &&
        TQMessageBox::Show(LoadTavora4String(kTargetIndexed), MB_YESNO | MB_ICONQUESTION, kTargetIndexed) != IDYES)
        return false;
    if (const uint32_t code = engine.RenameFolder(record.Oid(), address); code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return false;
    }
    Rebuild();
    return true;
}

void CDBRepoTree::RelocateDriveNode() {
    SRepoNodeInfo info;
    if (GetSelectedItemInfo(info) && info.Kind == kDriveNodeKind && m_host.RelocateDrive(info.Drive))
        Rebuild();
}

void CDBRepoTree::FindFolderByName() {
    if (const uint32_t folder = m_host.FindFolder())
        SelectFolder(folder);
}

// New options may give folders an off-line cache or take it away; their pictures are made
// again as they are shown.
void CDBRepoTree::SetOfflineCaching() {
    m_host.ShowCoach(kOfflineCacheCoach);
    if (!m_host.AskOfflineCache(GetSelectedFolder()))
        return;
    m_ThumbImages.clear();
    const CSettings* settings = Settings();
    SetThumbnailMode(settings && settings->Data.ShowFolderThumbnails == 1);
    ResetItems(m_model.Root());
    viewport()->update();
}
