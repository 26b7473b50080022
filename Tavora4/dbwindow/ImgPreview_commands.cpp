// The pane's commands and their update rules.
#include "dbwindow/ImgPreview.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/CurrentSelection.h"
#include "shell/TavoraApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>

namespace {

constexpr char16_t Source[] = u"ImgPreview";
// Passed unchanged to CopyToClipboard by the copy command.
constexpr uint32_t ClipboardFlags = 15;
constexpr intptr_t FirstColumn = 0;

// Sent through SendRequest. The Is, Has and Can requests are questions and a non-zero reply means
// yes. Since SendRequest gives 0 when there is no reply, previous, next and delete are then shown
// disabled.
enum ERequest : uintptr_t {
    IsMaximized = 0, Maximize = 1, Restore = 2, HasPrevious = 4, HasNext = 5, GoPrevious = 6, GoNext = 7,
    CanDelete = 8, Delete = 9
};

// Without an application object this counts as not locked.
bool IdleLocked() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

} // namespace

// Notifications other than the command itself and its update are declined, so they stay free for
// other handlers.
bool CImgPreview::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    if (!update && code != CN_COMMAND)
        return false;
    // A command item only asks whether the command has a handler.
    if (!update && ui)
        return OwnCommand(id, true, nullptr);
    return OwnCommand(id, update, ui);
}

// The result says whether the id belongs to the pane, not whether the command is enabled: an
// update that disables an item still returns true. ui may be null, as in the handler query from
// OnCmdMsg, which runs the update branch so that nothing is carried out.
bool CImgPreview::OwnCommand(uint32_t id, bool update, CCmdUI* ui) {
    const auto enable = [ui](bool on) {
        if (ui)
            ui->Enable(on);
    };
    switch (id) {
    case TogglePreviewCommand:
        if (update) {
            enable(true);
            if (ui)
                ui->SetCheck(m_enabled ? 1 : 0);
        } else {
            // The flag changes first because ShowImage tests it: the same file is asked for again
            // and ends as an image or as the disabled text.
            m_enabled = !m_enabled;
            SetImage(m_current, true);
            LayOut();
            m_imageWindow.setVisible(m_enabled);
        }
        return true;
    case FitCommand:
    case OriginalSizeCommand: {
        // Entry 0 of the zoom list is the fitted view. The original size is found by its data,
        // 100, so it doesn't depend on its place in the list.
        const int wanted = id == FitCommand ? 0 : m_zoomList.findData(100);
        if (update)
            enable(id == FitCommand ? m_zoomList.currentIndex() != 0 : ZoomOfEntry(m_zoomList.currentIndex()) != 100);
        else {
            SelectZoom(wanted);
            // With reduced loading, LoadReduced picks the requested size by the zoom entry, so
            // pixels loaded for the fitted view need not suffice at 100 per cent.
            ReloadCurrent();
        }
        return true;
    }
    case ToggleHistogramCommand:
        if (update) {
            enable(true);
            if (ui)
                ui->SetCheck(m_showHistogram ? 1 : 0);
        } else {
            m_showHistogram = !m_showHistogram;
            LayOut();
        }
        return true;
    case MaximizeCommand: {
        // The maximized state is kept outside the pane, so it is asked for each time, also to
        // choose between restoring and maximizing.
        const bool maximized = SendRequest(IsMaximized) != 0;
        if (update) {
            enable(true);
            if (ui)
                ui->SetCheck(maximized ? 1 : 0);
        } else if (maximized) {
            SendRequest(Restore);
        } else {
            SendRequest(Maximize, FirstColumn);
        }
        return true;
    }
    case PreviousCommand:
    case NextCommand:
        if (update)
            enable(SendRequest(id == PreviousCommand ? HasPrevious : HasNext) != 0);
        else {
            QToolTip::hideText();
            SendRequest(id == PreviousCommand ? GoPrevious : GoNext);
        }
        return true;
    case DeleteCommand:
        if (update)
            enable(SendRequest(CanDelete) != 0);
        else
            SendRequest(Delete);
        return true;
    case CopyCommand:
        if (update)
            enable(m_imageWindow.HasImage());
        else {
            const CWaitCursor wait;
            m_imageWindow.CopyToClipboard(ClipboardFlags);
        }
        return true;
    case CopyNameCommand:
        // CopyName looks the address up by m_current, so an image alone is not enough.
        if (update)
            enable(m_imageWindow.HasImage() && m_current != 0);
        else
            CopyName();
        return true;
    case ImportExportCommand:
        if (update)
            enable(!IdleLocked());
        else if (m_document) {
            SCurrentSelection selection;
            selection.Kind = SCurrentSelection::PreviewImage;
            selection.ObjectId = int32_t(m_current);
            m_document->RunImportExport(selection.DialogRequest());
        }
        return true;
    default:
        return false;
    }
}

// Offered once as text: every reader of the clipboard gets the name in its own encoding.
void CImgPreview::CopyName() {
    // Without a document the code is Unknown, so both failures take one path: a log entry, and the
    // clipboard keeps its content.
    CTQURI address;
    const uint32_t code = m_document ? m_document->m_WinEngine.GetFileURI(m_current, address) : TQErr::Unknown;
    if (code != TQErr::Ok) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, __LINE__, Source);
        return;
    }
    const QString text = address.Type() == CTQURI::eLocal ? address.WindowsPath() : address.AsString();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
