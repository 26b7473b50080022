/*
 * Keeps the list of recent databases with their workspaces, newest first, in a file and in the
 * menu. LoadWorkspaces has to run before SaveWorkspaces writes anything. The menu and
 * OnOpenRecentDatabase both number the entries by ReopenableWorkspaces, so a command id is
 * IdRecentFirst plus the position in that filtered list. Opening an entry stores it with
 * m_bReopenable cleared and sets the flag again only after success.
 */
#include "shell/TavoraApp.h"

#include "Archive.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQFileReplacer.h"
#include "TQFormat.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "shell/ActionCmdUI.h"
#include "shell/CommandAction.h"
#include "shell/Settings.h"
#include "shell/SplashWnd.h"
#include "shell/TQMultiDocTemplate.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
constexpr uint32_t IdRecentFirst = 57616;
constexpr size_t MenuEntries = 8;

QString WorkspacesPath() {
    return CTavoraApp::GetAppDataFolder() + QString::fromUtf16(CTavoraApp::WorkspacesFileName);
}

CQDLLogfile* Log() {
    return CTavoraApp::GetLogFile();
}

// A database file the list may offer: its name carries the database extension after the
// first character, and it is a file that exists.
bool IsReopenableFile(const QString& path) {
    return path.toUpper().indexOf(u".TQD4"_qs, 1) > 0 && FileExists(path);
}

// The entry's caption: its number, then the path, or the file name alone for a database
// in the current folder; "&" of the path shows as itself.
QString RecentCaption(size_t number, const QString& path) {
    QString current = QDir::currentPath();
    AddTrailingSlash(current);
    QString shown = CTQWorkspace::IsSamePath(GetFolderOfPath(path), current) ? GetFileNameOfPath(path)
                                                                             : path;
    shown.replace(u'&', u"&&"_qs);
    // The number goes in front after the doubling, so its own "&" still marks the shortcut key:
    // entry 1 with "C:\A&B.tqd4" becomes "&1 C:\A&&B.tqd4".
    return TQFormat(u"&%d ", int(number)) + shown;
}

// An action can belong to several objects, toolbars among them; the first menu found is taken, and
// null means that it is in no menu.
QMenu* MenuOf(QAction* action) {
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

} // namespace

void CTavoraApp::LoadWorkspaces() {
    // Set even when the file is missing or reading fails, since SaveWorkspaces refuses to write
    // until a load has been tried.
    m_bWorkspacesLoaded = true;
    const QString path = WorkspacesPath();
    if (!FileExists(path))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        CTQFile file;
        file.Open(path, true, false);
        CArchive archive(file, CArchive::Load);
        uint32_t count = 0;
        archive >> count;
        // A damaged count or record ends the list there: what was read before it stays.
        for (uint32_t i = 0; i < count; ++i) {
            CTQWorkspace workspace;
            // Caught for each record, so that a CTQException ends the loop and keeps the entries
            // read so far. Other exceptions reach the outer handlers, which clear the list.
            try {
                workspace.Serialize(archive);
            } catch (const CTQException&) {
                break;
            }
            // Drops entries whose opening never finished, since they were stored unflagged, and
            // databases that are gone. The next save leaves them out of the file as well.
            if (!workspace.m_bReopenable || !IsReopenableFile(workspace.m_strDatabase))
                continue;
            // After a profile import the stored sizes give way to the defaults. The flag is
            // cleared once the records are read, so a later load keeps the sizes it finds.
            if (m_bProfileImported)
                workspace.m_ThumbSizes = CTQWorkspace::DefaultThumbSizes();
            m_Workspaces.push_back(std::move(workspace));
        }
    } catch (const std::exception& e) {
        if (Log())
            Log()->AddError(e, __LINE__, Source);
        m_Workspaces.clear();
    } catch (...) {
        if (Log())
            Log()->AddError(u"* CATCH in LoadWorkspaces", __LINE__, Source);
        m_Workspaces.clear();
    }
    m_bProfileImported = false;
}

void CTavoraApp::SaveWorkspaces() {
    // Saving before a load would replace the stored list with one that was never read.
    if (!m_bWorkspacesLoaded)
        return;
    try {
        // The whole list is built in memory before the replacer is created, so an entry that fails
        // to serialize leaves the existing file as it was.
        CTQMemFile mem(false, 64 * 1024, 1u << 20);
        CArchive archive(mem, CArchive::Store);
        archive << uint32_t(m_Workspaces.size());
        for (CTQWorkspace& workspace : m_Workspaces)
            workspace.Serialize(archive);
        CTQFileReplacer replacer(WorkspacesPath());
        replacer.Write(QByteArrayView(mem.GetBuffer(), qsizetype(mem.GetFileSize())));
        replacer.Commit();
    } catch (const std::exception& e) {
        if (Log())
            Log()->AddError(e, __LINE__, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (Log())
            Log()->AddError(u"SaveWorkspaces", __LINE__, Source);
    }
}

// Removing the old entry first moves a known database to the front instead of listing it twice.
// The argument must not refer to an element of m_Workspaces, because the removal could erase it
// before it is copied. One entry is added per call, so dropping one is enough to keep the limit.
void CTavoraApp::AddWorkspace(const CTQWorkspace& workspace) {
    RemoveWorkspace(workspace.m_strDatabase);
    m_Workspaces.insert(m_Workspaces.begin(), workspace);
    if (m_Workspaces.size() > MaxWorkspaces)
        m_Workspaces.pop_back();
}

// Does nothing when the database is not listed. Erasing moves the later entries, so pointers from
// FindWorkspace and ReopenableWorkspaces must not be used afterwards.
void CTavoraApp::RemoveWorkspace(const QString& databasePath) {
    const auto found =
        std::find_if(m_Workspaces.begin(), m_Workspaces.end(), [&](const CTQWorkspace& entry) {
            return CTQWorkspace::IsSamePath(entry.m_strDatabase, databasePath);
        });
    if (found != m_Workspaces.end())
        m_Workspaces.erase(found);
}

// The pointer leads into m_Workspaces and lasts only until an entry is added or removed.
CTQWorkspace* CTavoraApp::FindWorkspace(const QString& databasePath) {
    for (CTQWorkspace& entry : m_Workspaces)
        if (CTQWorkspace::IsSamePath(entry.m_strDatabase, databasePath))
            return &entry;
    return nullptr;
}

// The entries the menu shows, in list order.
std::vector<const CTQWorkspace*> CTavoraApp::ReopenableWorkspaces() const {
    std::vector<const CTQWorkspace*> shown;
    for (const CTQWorkspace& entry : m_Workspaces) {
        // The limit counts entries shown, not entries passed over, so an unflagged one does not
        // take up a menu place.
        if (shown.size() == MenuEntries)
            break;
        if (entry.m_bReopenable)
            shown.push_back(&entry);
    }
    return shown;
}

bool CTavoraApp::OnOpenRecentDatabase(uint32_t id) {
    TQMultiDocTemplate* docTemplate = GetDatabaseTemplate();
    const std::vector<const CTQWorkspace*> shown = ReopenableWorkspaces();
    // Id 57618 gives index 2, the third entry shown. An id below the first wraps to a huge index,
    // and the next test refuses it.
    const size_t index = id - IdRecentFirst;
    if (IsIdleLocked() || !docTemplate || id < IdRecentFirst || index >= shown.size())
        return false;
    // A copy, because the list may change while the database opens and the pointers in shown would
    // then be stale.
    const QString path = shown[index]->m_strDatabase;
    m_bOpenReadOnly = IsFileReadOnly(path);
    if (Log())
        Log()->AddInformal(u"Open from MRU: "_qs + path, 2, __LINE__, Source);
    // Saved unflagged first: a crash while the database opens leaves it out of the next
    // start's list, so the program does not reopen it on its own.
    FindWorkspace(path)->m_bReopenable = 0;
    SaveWorkspaces();
    if (docTemplate->OpenDocumentFile(path, true)) {
        // Looked up again instead of reusing a pointer from before the opening.
        if (CTQWorkspace* opened = FindWorkspace(path))
            opened->m_bReopenable = 1;
        SaveWorkspaces();
    } else {
        // The file still holds this entry, but unflagged, so LoadWorkspaces would skip it even
        // without another save.
        RemoveWorkspace(path);
    }
    CSplashWnd::HideSplashScreen();
    // True means that the command was handled, even if the database failed to open.
    return true;
}

bool CTavoraApp::ReopenLastDatabase(bool startedWithFile, bool skipDatabase) {
    if (startedWithFile || skipDatabase || !m_pSettings || !m_pSettings->Data.LoadLastDatabase ||
        !m_pSettings->Data.DatabaseOpenAtExit || m_Workspaces.empty() ||
        !FileExists(m_Workspaces.front().m_strDatabase))
        return false;
    // Right after a load every entry is flagged reopenable, so the first id stands for the front
    // entry tested above.
    return OnOpenRecentDatabase(IdRecentFirst);
}

void CTavoraApp::OnUpdateRecentDatabaseMenu(CCmdUI* ui) {
    if (IsIdleLocked()) {
        ui->Enable(false);
        return;
    }
    auto* item = dynamic_cast<CActionCmdUI*>(ui);
    QAction* placeholder = item ? item->GetAction() : nullptr;
    QMenu* menu = placeholder ? MenuOf(placeholder) : nullptr;
    // Only the placeholder rebuilds the menu; for any other item just the enabled state is
    // updated.
    if (ui->m_nID != IdRecentFirst || !menu) {
        ui->Enable(GetDatabaseTemplate() != nullptr);
        return;
    }
    // Kept once, before FillRecentMenu puts a caption over it, and shown again when the list is
    // empty.
    if (m_strRecentMenuText.isEmpty())
        m_strRecentMenuText = placeholder->text();
    FillRecentMenu(ui, menu, placeholder);
}

// The placeholder becomes the first entry; the others follow it, each with the next id.
void CTavoraApp::FillRecentMenu(CCmdUI* ui, QMenu* menu, QAction* placeholder) {
    // Removes the entries of the previous fill, ids 57617 to 57623, and leaves the placeholder.
    // The loop runs over a copy of the action list, so removing is allowed, and deleteLater keeps
    // each action alive until control returns to the event loop.
    for (QAction* action : menu->actions()) {
        const uint32_t id = action->property("TQCtrlId").toUInt();
        if (id > IdRecentFirst && id < IdRecentFirst + MenuEntries) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<const CTQWorkspace*> shown = ReopenableWorkspaces();
    if (shown.empty()) {
        if (!m_strRecentMenuText.isEmpty())
            ui->SetText(m_strRecentMenuText);
        ui->Enable(false);
        return;
    }
    const bool canOpen = GetDatabaseTemplate() != nullptr;
    ui->SetText(RecentCaption(1, shown.front()->m_strDatabase));
    ui->Enable(canOpen);
    const QList<QAction*> actions = menu->actions();
    const qsizetype next = actions.indexOf(placeholder) + 1;
    // Found only after the old entries are gone. Inserting each new action before this same one
    // keeps the list order; null makes insertAction append.
    QAction* before = next < actions.size() ? actions[next] : nullptr;
    for (size_t i = 1; i < shown.size(); ++i) {
        // Index 1 gets id 57617 and the caption number 2, matching the index that
        // OnOpenRecentDatabase computes.
        const auto id = uint32_t(IdRecentFirst + i);
        QAction* action =
            std::make_unique<CCommandAction>(id, RecentCaption(i + 1, shown[i]->m_strDatabase), menu)
                .release();
        action->setEnabled(canOpen);
        menu->insertAction(before, action);
    }
}
