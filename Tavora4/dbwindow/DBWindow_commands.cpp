// The window's commands and their update rules, the rescans of the selected folder and
// the tool bar's drop-down arrows.
#include "dbwindow/DBWindow.h"

#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "foundation/TQResources.h"
#include "TQResultCodes.h"
#include "TQToolBar.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTree.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocText.h"
#include "res/Tavora4Menus.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <QMenu>

namespace {

constexpr uint32_t NotOnlineText = 240;
constexpr uint32_t WrongMediaText = 242;

} // namespace

bool CDBWindow::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    if (!update && code != CN_COMMAND)
        return false;
    // The tree has every command first, as the folder commands are its own.
    if (m_pTree && m_pTree->OnCmdMsg(id, code, ui))
        return true;
    // A command item only asks whether the command has a handler.
    if (!update && ui)
        return OnOwnCmdMsg(id, true, nullptr);
    return OnOwnCmdMsg(id, update, ui);
}

bool CDBWindow::OnOwnCmdMsg(uint32_t id, bool update, CCmdUI* ui) {
    CTavoraDoc* document = GetDocument();
    switch (id) {
    case IdMaintenance:
        if (update && ui)
            ui->Enable(!CIdleLock::IsHeld() && isVisible());
        else if (!update) {
            const CIdleLock lock;
            RunDBWiz(MaintenanceMode, QString(), false);
        }
        return true;
    case IdRescanWizard:
    case IdOneClickRescan:
        if (update && ui)
            ui->Enable(CanModifySelectedFolder());
        else if (!update)
            Rescan(id == IdOneClickRescan);
        return true;
    case IdPropertyEditor:
        if (update && ui)
            ui->Enable(!CIdleLock::IsHeld() && Services().RunPropertyEditor && document && document->m_WinEngine.IsOpen() &&
                       document->m_WinEngine.IsMutable());
        else if (!update && document && Services().RunPropertyEditor)
            Services().RunPropertyEditor(document->m_WinEngine, this);
        return true;
    case IdMatchExternal:
        if (update && ui)
            ui->Enable(!CIdleLock::IsHeld());
        else if (!update && document)
            document->MatchExternalImages();
        return true;
    case IdMaximizeView: {
        CDBChildFrame* frame = GetFrame();
        if (update && ui) {
            ui->Enable(true);
            ui->SetCheck(frame && frame->IsPaneMaximized() ? 1 : 0);
        } else if (!update && frame) {
            if (frame->IsPaneMaximized())
                frame->RestorePanes();
            else
                frame->MaximizePane(0);
        }
        return true;
    }
    default:
        return false;
    }
}

bool CDBWindow::CanModifySelectedFolder() {
    CTavoraDoc* document = GetDocument();
    const uint32_t folder = GetSelectedFolder();
    return document && document->CanModify() && folder != 0 &&
           document->m_WinEngine.FileSys().IsFolderOnline(folder) == TQErr::Ok;
}

// The folder must still be on the medium it was catalogued from: a rescan of another
// medium in the same drive would take its files for this folder's.
void CDBWindow::Rescan(bool quick) {
    const CIdleLock lock;
    CTavoraDoc* document = GetDocument();
    const uint32_t folder = GetSelectedFolder();
    m_nFolderToSelect = folder;
    CTQFolder record;
    if (!document || !folder || document->m_WinEngine.GetFolder(folder, record) != TQErr::Ok)
        return;
    CTQWinEngine& engine = document->m_WinEngine;
    QString label;
    QString serial;
    if (!engine.FileSys().GetFolderMediaInfo(record.URI(), label, serial)) {
        TQMessageBox::Show(TavoraDocText::String(NotOnlineText), MB_ICONINFORMATION);
        return;
    }
    if (serial.compare(record.MediaSerial(), Qt::CaseInsensitive) != 0) {
        TQMessageBox::Show(TQFormat(TavoraDocText::String(WrongMediaText), record.MediaID(), record.MediaSerialWindows()),
                           MB_ICONINFORMATION);
        return;
    }
    if (engine.FileSys().IsFolderOnline(folder) != TQErr::Ok) {
        TQMessageBox::Show(TavoraDocText::String(NotOnlineText), MB_ICONINFORMATION);
        return;
    }
    RunDBWiz(FolderMode, CTQURI::StripTrailer(record.URI().NoProtocol()), quick);
}

intptr_t CDBWindow::OnDropDown(intptr_t lParam) {
    const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
    if (!record || record->hdr.code != TBN_DROPDOWN || record->hdr.hwndFrom != m_pToolBar.get())
        return 1;
    switch (uint32_t(record->iItem)) {
    case IdHistoryPrevious:
    case IdHistoryNext:
        OnHistoryDropDown(uint32_t(record->iItem) == IdHistoryPrevious);
        return 0;
    case IdHideOptions:
        OnHideOptionsDropDown(record->rcButton.ToQRect());
        return 0;
    default:
        return 1;
    }
}

void CDBWindow::OnHistoryDropDown(bool previous) {
    CTavoraDoc* document = GetDocument();
    const auto& run = Services().RunFolderHistory;
    if (!document || !run)
        return;
    const uint32_t preselect = document->NavigateFolderHistory(previous, false);
    uint32_t chosen = 0;
    if (run(document->m_WinEngine, document->m_FolderHistory, preselect, chosen, this) && chosen)
        document->GotoFolder(chosen, 0);
}

// The menu's commands go to the tree through this window's routing.
void CDBWindow::OnHideOptionsDropDown(const QRect& button) {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::FolderHideMenu);
    if (!menu || !m_pToolBar)
        return;
    QAction* chosen = menu->exec(m_pToolBar->mapToGlobal(button.bottomLeft()));
    if (const uint32_t command = chosen ? CTQResources::CommandOf(chosen) : 0)
        OnCmdMsg(command, CN_COMMAND, nullptr);
}
