/*
 * Answers the selection tree's requests by passing them to the document of the selection window it
 * was built for. The document is asked for anew on each call and not stored, so without one the
 * getters return null and the show, run and close requests do nothing. Requests that do not
 * concern the document go to the idle lock, the main frame, the application, the command queue and
 * the menu icons. The host itself keeps no state beyond the window reference.
 */
#include "dbwindow/SelTreeDocHost.h"

#include "DlgPrompt.h"
#include "TQGUIMessages.h"
#include "dbwindow/SelWindow.h"
#include "document/SelectionRequest.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/CurrentSelection.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/MenuIcons.h"
#include "shell/TavoraApp.h"

namespace {
// A template run without original images.
constexpr uint32_t TemplateRunFlags = 2;
constexpr uint32_t HelpContextCommand = 1;
} // namespace

CSelTreeDocHost::CSelTreeDocHost(CSelWindow& window) : m_window(window) {}

// The engine is a member of the document, so the pointer is good only as long as the document is;
// callers should ask again and not keep it.
CTQWinEngine* CSelTreeDocHost::Engine() {
    CTavoraDoc* document = m_window.GetDocument();
    return document ? &document->m_WinEngine : nullptr;
}

CResultHistory* CSelTreeDocHost::ResultHistory() {
    CTavoraDoc* document = m_window.GetDocument();
    return document ? document->GetResultHistory() : nullptr;
}

bool CSelTreeDocHost::IsIdleLocked() {
    return CIdleLock::IsHeld();
}

void CSelTreeDocHost::ShowBookmarksInView() {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowBookmarksInView();
}

void CSelTreeDocHost::ShowSelectionTemplateInView(uint32_t selector) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowSelectionTemplateInView(selector);
}

void CSelTreeDocHost::DisableDatabaseView() {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->DisableDatabaseView();
}

// Only the flags and the template are filled in; the other fields of the request keep their
// defaults.
void CSelTreeDocHost::RunTemplate(uint32_t selector) {
    if (CTavoraDoc* document = m_window.GetDocument()) {
        SSelectionRequest request;
        request.Flags = TemplateRunFlags;
        request.Template = selector;
        document->HandleSelectionForFiles(request);
    }
}

void CSelTreeDocHost::ShowResultWindow(int32_t entry) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowResultWindow(entry);
}

void CSelTreeDocHost::ShowPersistentResultSet(uint32_t selection) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowPersistentResultSet(selection);
}

void CSelTreeDocHost::CloseResultWindow(int32_t entry) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->CloseResultWindow(entry, false);
}

void CSelTreeDocHost::CloseResultWindowOfPersistentSelection(uint32_t selection) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->CloseResultWindowOfPersistentSelection(selection);
}

void CSelTreeDocHost::CloseResultWindows(bool remove, int32_t which) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->CloseResultWindows(remove, which);
}

void CSelTreeDocHost::RerunPersistentResultSet(const std::vector<uint32_t>& selections) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->RerunPersistentResultSet(selections);
}

// The number in object means different things: for a history entry it is the result number, for
// the other kinds the id of a stored object. Put in the wrong field it would name another result.
// The bookmarks need none, and the tree passes 0 for them.
void CSelTreeDocHost::RunImportExport(int32_t kind, int32_t object) {
    CTavoraDoc* document = m_window.GetDocument();
    if (!document)
        return;
    SCurrentSelection selection;
    selection.Kind = kind;
    if (kind == SCurrentSelection::HistoryEntry)
        selection.ResultNumber = object;
    else
        selection.ObjectId = object;
    document->RunImportExport(selection.DialogRequest());
}

// The program has no slide show yet: the command shows disabled.
bool CSelTreeDocHost::CanRunSlideShow() {
    return false;
}

void CSelTreeDocHost::RunSlideShow(const std::vector<uint32_t>&) {}

// The frame is asked for on each call and may be null, in which case there are no shortcuts to
// switch.
void CSelTreeDocHost::EnableAccelerators(bool enable) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EnableAccelerators(enable);
}

void CSelTreeDocHost::PostMainCommand(uint32_t id) {
    CTQGUIMessages::PostCommand(id);
}

// The leading :: is needed: inside the class the plain name finds this one-argument member, which
// hides the free function. The window is passed along as the last argument.
void CSelTreeDocHost::ShowCoachMessage(uint32_t id) {
    ::ShowCoachMessage(id, CDlgPrompt::IconInformation, 0, QString(), &m_window);
}

void CSelTreeDocHost::ShowHelp(uint32_t context) {
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(context, HelpContextCommand);
}

void CSelTreeDocHost::AddMenuIcons(QMenu& menu) {
    CMenuIcons::Apply(&menu);
}
