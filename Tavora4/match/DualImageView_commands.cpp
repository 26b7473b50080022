/*
 * Routes the dual view's commands, supplies its info tip text and reacts to document hints.
 * OnCmdMsg passes a message either to OnUpdateCommand, which sets the state of a menu entry or
 * button, or to OnCommand, which acts; both switch over the same ids, so a new command needs a
 * case in each. Copying and import/export work on the pane with the keyboard focus, found through
 * FocusedPane and FocusedRequest. Stepping through originals and matches is left to the parent
 * through AskParent. A hint either refreshes the left descriptor alone or sets both files again.
 */
#include "match/DualImageView.h"

#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/CurrentSelection.h"
#include "shell/DocHint.h"
#include "shell/FileInfoText.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

enum : intptr_t { HintEngineChange = 3 };
enum : int32_t { ClassCatalog = 13, CodeFileRenamed = 24, CodeFileMoved = 25 };

// Without an application object nothing counts as locked, so the import/export command stays
// enabled.
bool IdleLocked() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

bool InfoTipsOn() {
    const CTavoraApp* app = TavoraApp();
    return app && app->GetSettings() && app->GetSettings()->Data.ShowInfoTips != 0;
}

} // namespace

// Three kinds of call arrive here: a state update with a ui object, a command to run without one,
// and a command code with a ui object, which only asks whether the id is handled. The return value
// says whether this view knows the id, not whether the command had any effect.
bool CDualImageView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI && ui)
        return OnUpdateCommand(id, *ui);
    if (code == CN_COMMAND && !ui)
        return OnCommand(id);
    if (code == CN_COMMAND && ui) {
        // The question is answered by the update handler on a throwaway object, so nothing is
        // executed and the caller's ui keeps its state.
        CCmdUI probe;
        probe.m_nID = id;
        return OnUpdateCommand(id, probe);
    }
    return false;
}

bool CDualImageView::OnUpdateCommand(uint32_t id, CCmdUI& ui) {
    switch (id) {
    case IdFitToWindow:
        ui.Enable(m_zoomList.currentIndex() != 0);
        return true;
    case IdOriginalSize:
        ui.Enable(GetZoomValue() != 100);
        return true;
    case IdMaximize:
        ui.Enable(true);
        ui.SetCheck(IsMaximized() ? 1 : 0);
        return true;
    case IdCopy: {
        const CDIVVovaWnd* pane = FocusedPane();
        ui.Enable(pane && pane->HasImage());
        return true;
    }
    case IdCopyName: {
        const STQFileDescriptor* file = FocusedRequest();
        ui.Enable(file && !file->IsEmpty());
        return true;
    }
    case IdSplitMode:
        // A single image cannot be split, so the entry is greyed in that mode; the check mark
        // stands for Stacked.
        ui.Enable(m_nViewMode != SingleImage);
        ui.SetCheck(m_nViewMode == Stacked ? 1 : 0);
        return true;
    case IdTogglePreview:
        ui.Enable(true);
        ui.SetCheck(m_bPreview ? 1 : 0);
        return true;
    case IdPreviousOriginal:
        // The Ask requests only find out whether there is an original to go to; the matching Go
        // requests in OnCommand make the move.
        ui.Enable(AskParent(AskPreviousOriginal) != 0);
        return true;
    case IdNextOriginal:
        ui.Enable(AskParent(AskNextOriginal) != 0);
        return true;
    case IdNextMatch:
    case IdPreviousMatch:
        ui.Enable(true);
        return true;
    case IdImportExport:
        ui.Enable(!IdleLocked());
        return true;
    default:
        return false;
    }
}

bool CDualImageView::OnCommand(uint32_t id) {
    switch (id) {
    case IdFitToWindow:
        SetZoomValue(0);
        return true;
    case IdOriginalSize:
        SetZoomValue(100);
        return true;
    case IdMaximize:
        ToggleMaximize();
        return true;
    case IdCopy:
        // The image is tested again here, because a command can arrive without its state having
        // been updated first.
        if (CDIVVovaWnd* pane = FocusedPane(); pane && pane->HasImage()) {
            CWaitCursor wait;
            pane->CopyToClipboard(15);
        }
        return true;
    case IdCopyName:
        CopyName();
        return true;
    case IdSplitMode:
        // Stacked changes to SideBySide, and any other mode changes to Stacked.
        SetViewMode(m_nViewMode == Stacked ? SideBySide : Stacked);
        return true;
    case IdTogglePreview:
        // The flag has to change before the files are set again, because LoadPane empties a pane
        // while it is false. The setters receive copies, so their argument never refers to the
        // member itself.
        m_bPreview = !m_bPreview;
        SetLeftFile(STQFileDescriptor(m_requestedLeft));
        SetRightFile(STQFileDescriptor(m_requestedRight), false);
        return true;
    case IdPreviousOriginal:
        AskParent(GoPreviousOriginal);
        return true;
    case IdNextOriginal:
        AskParent(GoNextOriginal);
        return true;
    case IdNextMatch:
        AskParent(GoNextMatch);
        return true;
    case IdPreviousMatch:
        AskParent(GoPreviousMatch);
        return true;
    case IdImportExport:
        ImportExport();
        return true;
    default:
        return false;
    }
}

// A pane counts as focused when it or any widget inside it has the keyboard focus. The result is
// null when the focus is elsewhere or no widget of the application has it.
CDIVVovaWnd* CDualImageView::FocusedPane() {
    const QWidget* focus = QApplication::focusWidget();
    for (CDIVVovaWnd* pane : {&m_wndLeft, &m_wndRight})
        if (focus && (focus == pane || pane->isAncestorOf(focus)))
            return pane;
    return nullptr;
}

// Points into the view's own requested descriptor, so the caller does not own it and should not
// keep it across a change of file. It is the requested file, not the displayed one: a name can be
// copied even when the pane shows no image.
const STQFileDescriptor* CDualImageView::FocusedRequest() {
    const CDIVVovaWnd* pane = FocusedPane();
    return pane ? &GetRequested(pane->GetIndex()) : nullptr;
}

// The image of the focused pane is the current selection; without a focused pane there is
// none.
void CDualImageView::ImportExport() {
    if (!m_pDocument)
        return;
    const STQFileDescriptor* file = FocusedRequest();
    SCurrentSelection selection;
    selection.Kind = SCurrentSelection::PreviewImage;
    // An id of 0 stands both for no focused pane and for a file without a catalog id.
    selection.ObjectId = file ? int32_t(file->Oid) : 0;
    m_pDocument->RunImportExport(selection.DialogRequest());
}

void CDualImageView::CopyName() {
    const STQFileDescriptor* file = FocusedRequest();
    if (!file || file->IsEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setText(ShownPath(file->URI));
    // The clipboard takes ownership of the mime data, hence the release.
    QApplication::clipboard()->setMimeData(data.release());
}

// Returns true only with a text to show. The text is emptied first, so a caller never sees an old
// tip when tips are switched off.
bool CDualImageView::GetImageInfoText(int32_t index, QString& text) const {
    text.clear();
    if (!InfoTipsOn())
        return false;
    const STQFileDescriptor& file = GetRequested(index);
    // Only a catalogued file with an engine at hand gets the full information; any other file is
    // described by its path.
    if (file.Oid != 0 && Engine())
        FormatFileInfoText(*Engine(), text, file.Oid, false, QString(), false);
    else
        text = ShownPath(file.URI);
    return !text.isEmpty();
}

// A renamed or moved original keeps its pane: only the descriptor follows the catalog.
void CDualImageView::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    // The test for a non-zero id keeps a hint without an object from matching an original that is
    // not catalogued, whose Oid is 0 as well. Engine changes that fail this test end at the next
    // one, since 3 is neither 4 nor 12.
    if (hint == HintEngineChange && object && object->Class == ClassCatalog &&
        (object->Code == CodeFileRenamed || object->Code == CodeFileMoved) && object->Id != 0 &&
        object->Id == m_requestedLeft.Oid) {
        RefreshLeftDescriptor();
        return;
    }
    if (hint != 4 && hint != 12)
        return;
    m_bForceReload = true;
    SetLeftFile(STQFileDescriptor(m_requestedLeft));
    SetRightFile(STQFileDescriptor(m_requestedRight), false);
}

// Reads the folder and then the address from the catalog under the unchanged Oid, without loading
// the image again. The address is asked for only after the file record was read, so the code
// logged at the end belongs to the first call that failed.
void CDualImageView::RefreshLeftDescriptor() {
    if (!Engine())
        return;
    const CTQWinEngine& engine = *Engine();
    CTQCatFile file;
    uint32_t code = engine.GetFile(m_requestedLeft.Oid, file);
    if (code == 10001) {
        m_requestedLeft.FolderOid = file.Properties().FolderOid;
        code = engine.GetFileURI(m_requestedLeft.Oid, m_requestedLeft.URI);
    }
    if (code != 10001)
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, __LINE__, u"DualImageView");
}
