/*
 * Runs the backup command around a dialog that an injected factory makes, so an empty factory also
 * removes the command's handler.
 */
#include "shell/TavoraApp.h"

#include "TQMessageBox.h"
#include "TQStringTable.h"
#include "admin/BackupDialog.h"
#include "res/Tavora4Strings.h"
#include "shell/TQDocument.h"

namespace {

constexpr uint32_t CloseDatabasesId = 182;

} // namespace

void CTavoraApp::SetBackupDialogFactory(BackupDialogFactory factory) {
    m_backupDialogFactory = std::move(factory);
}

bool CTavoraApp::HasBackupDialog() const {
    return static_cast<bool>(m_backupDialogFactory);
}

void CTavoraApp::OnBackupDatabase() {
    if (!m_backupDialogFactory)
        return;
    // A consistent backup needs every database and image file closed.
    for (const QPointer<TQDocument>& document : GetAllDocuments()) {
        // A QPointer turns null when its document is destroyed; such entries and closed documents
        // do not block the backup.
        if (document && !document->IsClosed()) {
            RegisterTavora4Strings();
            TQMessageBox::Show(TQStringTable::Lookup(CloseDatabasesId).value_or(QString()),
                               MB_OK | MB_ICONINFORMATION, CloseDatabasesId);
            return;
        }
    }
    // Both are written before the dialog opens, so that a backup made from it finds the current
    // state on disk.
    SaveWorkspaces();
    SaveSettings();
    if (std::unique_ptr<IBackupDialog> dialog = m_backupDialogFactory())
        dialog->DoModal();
}
