/*
 * Answers the window's command messages for the image document: whether a command is enabled, and
 * what it runs. OnCmdMsg is the entry; an update query goes to OnUpdate and a command to
 * RunCommand, which hands it to the save, delete, duplicate, navigation or page layout methods.
 * OnUpdate and RunCommand switch over the same ids, so a new command needs a case in both.
 */
#include "imageeditor/TQImgDoc.h"

#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "document/TQDatabaseDocument.h"
#include "foundation/TQPrintProcessor.h"
#include "imageeditor/DlgPageLayout.h"
#include "imageeditor/TQImageView.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QFileInfo>

namespace {

bool Quiet() {
    return !TavoraApp()->IsIdleLocked();
}

} // namespace

bool CTQImgDoc::CanStepBack() const {
    return m_database && !m_navigation.empty() && m_currentIndex != 0;
}

bool CTQImgDoc::CanStepOn() const {
    // With three files index 1 can step on (1 < 2) and index 2 cannot. The signed cast keeps the
    // comparison with the signed index sound.
    return m_database && !m_navigation.empty() && m_currentIndex < int32_t(m_navigation.size()) - 1;
}

bool CTQImgDoc::OnUpdate(uint32_t id, CCmdUI* ui) const {
    switch (id) {
    case IdSave: {
        constexpr uint32_t writeBack = STQImgFileInfo::FlagWholeImage | STQImgFileInfo::FlagWritable;
        // The flags of m_fileInfo count only while m_loaded is set. OnFileSaveAs clears it,
        // because they describe the file that was loaded before.
        ui->Enable(!GetPathName().isEmpty() && Quiet() && !IsReadOnly() && QFileInfo::exists(GetPathName()) &&
                   (!m_loaded || (m_fileInfo.Flags & writeBack)));
        return true;
    }
    case IdPageLayout:
        ui->Enable(true);
        return true;
    case IdSaveAs:
    case IdSaveCopyAs:
    case IdDelete:
    case IdDuplicate:
        ui->Enable(Quiet());
        return true;
    case IdPrevious:
    case IdFirst:
        ui->Enable(CanStepBack());
        return true;
    case IdNext:
    case IdLast:
        ui->Enable(CanStepOn());
        return true;
    default:
        return false;
    }
}

bool CTQImgDoc::RunCommand(uint32_t id) {
    switch (id) {
    case IdSave: OnFileSave(); return true;
    case IdSaveAs: OnFileSaveAs(false); return true;
    case IdSaveCopyAs: OnFileSaveAs(true); return true;
    case IdDelete: OnDeleteImage(); return true;
    case IdDuplicate: OnDuplicateImage(); return true;
    case IdPageLayout: OnPageLayout(); return true;
    case IdPrevious: Navigate(NavPrevious); return true;
    case IdNext: Navigate(NavNext); return true;
    case IdFirst: Navigate(NavFirst); return true;
    case IdLast: Navigate(NavLast); return true;
    default: return false;
    }
}

bool CTQImgDoc::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && OnUpdate(id, ui);
    if (code != CN_COMMAND)
        return false;
    if (ui) {
        // A command that arrives with a CCmdUI only asks whether the document handles it: the
        // probe takes the enabling and nothing runs.
        CCmdUI probe;
        return OnUpdate(id, &probe);
    }
    return RunCommand(id);
}

void CTQImgDoc::OnPageLayout() {
    CTQPrintProcessor processor;
    processor.SerializeProfile(false, CTQImageView::PageLayoutSection);
    CMainFrame* frame = CMainFrame::Get();
    CDlgPageLayout dialog(processor.PageLayout(), GetBitmap(), frame ? frame->GetDialogParent() : nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    processor.PageLayout() = dialog.GetSettings();
    processor.SerializeProfile(true, CTQImageView::PageLayoutSection);
}
