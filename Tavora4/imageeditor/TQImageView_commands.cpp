/*
 * Routes the editor's commands and runs those the view owns. A message goes to the container
 * first, then to the view's own table, and last to the base view. OnUpdateCommand does two jobs:
 * it sets the enabled state and, by returning true, claims the id; OnCommand then runs what was
 * claimed. Zoom commands set the main frame's box, then the image window, then refit the child
 * frame, while the file commands start from PathName.
 */
#include "imageeditor/TQImageView.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQSpecialFolders.h"
#include "WaitCursor.h"
#include "imageeditor/TQImgDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace {

constexpr uint32_t kCannotOpenTextId = 51;
// Empty the clipboard, then the image in every form.
constexpr uint32_t kCopyAllForms = 15;

// The opener lives in a function-local static, built on first use, and comes back by reference so
// that SetOpener can replace it in place.
CTQImageView::Opener& CurrentOpener() {
    static CTQImageView::Opener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Without an application object nothing counts as locked, so IdOpen and IdProperties then depend
// on the path alone.
bool IdleLocked() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

void LogException(const std::exception& e, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(e, line, u"TQImgView");
}

} // namespace

// Hands back the opener that was in use, so a caller can restore it with a second call.
CTQImageView::Opener CTQImageView::SetOpener(Opener opener) {
    Opener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

// An empty result covers both a view without a document and a document without a path; the
// handlers take it as nothing to do.
QString CTQImageView::PathName() const {
    const TQDocument* document = GetDocument();
    return document ? document->GetPathName() : QString();
}

bool CTQImageView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_container.OnCmdMsg(id, code, ui))
        return true;
    if (code == CN_UPDATE_COMMAND_UI)
        return (ui && OnUpdateCommand(id, *ui)) || TQView::OnCmdMsg(id, code, ui);
    if (code != CN_COMMAND)
        return TQView::OnCmdMsg(id, code, ui);
    // The switch that enables a command also claims it: the probe only absorbs the state, and the
    // return value decides. A disabled command that arrives here still reaches OnCommand, so
    // handlers such as OnOpen test their own preconditions.
    CCmdUI probe;
    if (!OnUpdateCommand(id, probe))
        return TQView::OnCmdMsg(id, code, ui);
    // With a ui object the caller learns only that the view handles the id; nothing runs.
    return ui ? true : OnCommand(id);
}

bool CTQImageView::OnUpdateCommand(uint32_t id, CCmdUI& ui) const {
    const CMainFrame* frame = Frame();
    const double zoom = frame ? frame->GetZoomFactor() : 100.0;
    const CTQImgVovaWnd& window = GetImageWindow();
    const bool image = window.HasImage();
    switch (id) {
    case IdCopy: ui.Enable(image); return true;
    case IdCopyName: ui.Enable(!PathName().isEmpty()); return true;
    case IdZoomIn: ui.Enable(image && zoom < MaxZoom); return true;
    // A factor of 0 stands for fit, from which zooming out stays possible: 0 enables, 10 disables,
    // 25 enables.
    case IdZoomOut: ui.Enable(image && (zoom > 10 || int(zoom) == 0)); return true;
    // Fit mode keeps this enabled even when the window's zoom number is 100, because fit and a
    // fixed 100 percent are different states.
    case IdOriginalSize: ui.Enable(image && (window.IsFitToWindow() || window.GetZoom() != 100)); return true;
    case IdFitToWindow: ui.Enable(image && !window.IsFitToWindow()); return true;
    case IdOpen:
    case IdProperties: ui.Enable(!IdleLocked() && !PathName().isEmpty()); return true;
    case CMainFrame::ZoomComboId: ui.Enable(true); return true;
    case IdPrint:
    case IdPrintDirect:
    case IdPrintPreview: ui.Enable(true); return true;
    default: return false;
    }
}

bool CTQImageView::OnCommand(uint32_t id) {
    CTQImgVovaWnd& window = GetImageWindow();
    CMainFrame* frame = Frame();
    switch (id) {
    case IdCopy: OnCopy(); return true;
    case IdCopyName: OnCopyName(); return true;
    case IdZoomIn:
    case IdZoomOut: StepZoom(id == IdZoomIn, false); return true;
    case IdOriginalSize:
        if (frame) {
            // While the flag is set, OnZoomSelected, OnZoomTyped and ShowZoomPercent return at
            // once, so the box change made here cannot come back as a user's choice.
            m_zoomBusy = true;
            frame->SetZoomFactor(100);
            m_zoomBusy = false;
        }
        window.SetZoom(100);
        FitFrameToImage(false);
        return true;
    case IdFitToWindow:
        if (frame) {
            m_zoomBusy = true;
            frame->SetZoomFactor(0);
            m_zoomBusy = false;
        }
        window.FitToWindow(true);
        FitFrameToImage(false);
        return true;
    case IdOpen: OnOpen(); return true;
    case IdProperties: OnProperties(); return true;
    case CMainFrame::ZoomComboId: OnZoomSelected(); return true;
    case IdPrint:
    case IdPrintDirect:
    case IdPrintPreview: OnPrint(id); return true;
    default: return false;
    }
}

void CTQImageView::OnCopy() {
    const CWaitCursor wait;
    GetImageWindow().CopyToClipboard(kCopyAllForms);
}

void CTQImageView::OnCopyName() {
    try {
        const QString path = PathName();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (path.isEmpty() || !clipboard)
            return;
        // One text serves readers of every encoding; the clipboard owns the data and keeps
        // it after the window closed.
        auto data = std::make_unique<QMimeData>();
        data->setText(path);
        // Until release the unique_ptr would free the data if an exception came first.
        clipboard->setMimeData(data.release());
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
    }
}

void CTQImageView::OnOpen() {
    try {
        const QString path = PathName();
        if (path.isEmpty())
            return;
        // The inner block ends the idle lock and the wait cursor before the message box opens, so
        // the result is declared outside it.
        bool opened = false;
        {
            const CIdleLock lock;
            const CWaitCursor wait;
            // fromLocalFile keeps characters such as # and % as part of the file name; parsed as a
            // plain URL they would start a fragment or an escape.
            opened = CurrentOpener()(QUrl::fromLocalFile(path));
        }
        if (!opened)
            TQMessageBox::Show(TQFormat(LoadTavora4String(kCannotOpenTextId), path), MB_OK | MB_ICONWARNING);
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
    }
}

void CTQImageView::OnProperties() {
    const QString path = PathName();
    if (path.isEmpty())
        return;
    const CIdleLock lock;
    const CWaitCursor wait;
    ShowFileProperties(path);
}
