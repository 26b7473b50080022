/*
 * Asks for a target folder, starting at the front entry of the move or copy history, and keeps the
 * path for GetFolder.
 */
#include "thumbs/MoveCopyFolderChooser.h"

#include "TQFileDialog.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

namespace {

const CSettings* CurrentSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

bool CMoveCopyFolderChooser::DoModal() {
    const CSettings* settings = CurrentSettings();
    const QStringList* history =
        settings ? &(m_mode == ModeMove ? settings->Data.MoveHistory : settings->Data.CopyHistory) : nullptr;
    const QString start = history && !history->isEmpty() ? history->front() : QString();
    m_folder = TQFileDialog::ChooseFolder(m_parent, m_mode == ModeMove ? u"Move to Folder"_qs : u"Copy to Folder"_qs,
                                          start);
    // An empty path counts as cancelled; it has also overwritten the folder of an earlier call.
    return !m_folder.isEmpty();
}

bool CMoveCopyFolderChooser::GetAddToDatabase() const {
    const CSettings* settings = CurrentSettings();
    // Without settings the answer is yes.
    return !settings || settings->Data.AddTargetToDatabase != 0;
}
