/*
 * Joins one result set of the document to two panes: the original selected on the left decides the
 * matches on the right, and the focused match is shown back in the left pane's second slot. Create
 * builds the panes, after which ShowResultSet loads a set; the pane pointers are null before that.
 * The set is looked up by number on each use, so the code copes with a closed document or a
 * missing entry. Lifetime follows the client widget handed to the document, whose destruction
 * schedules the frame's deletion.
 */
#include "match/ResultWnd.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "match/RSContainerPane.h"
#include "match/RSOrgView.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWndAccelerators.h"
#include "match/ResultWndClient.h"
#include "res/Tavora4Menus.h"
#include "shell/DocHint.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/ResultHistory.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

namespace {

enum : intptr_t { HintEngineChange = 3, HintOptionsChanged = 4, HintGlobalOptions = 19 };
enum : int32_t { ClassCatalog = 13 };
enum : int32_t {
    CodeFolderRemoved = 16,
    CodeFolderRenamed = 18,
    CodeFileRemoved = 22,
    CodeFileRenamed = 24,
    CodeFileMoved = 25,
};
// A stored pane width beyond this is no width a window had.
constexpr int32_t LargestPaneWidth = 32767;

// One runner shared by the result windows, empty until SetSlideShowRunner stores one.
CResultWnd::SlideShowRunner& SlideShow() {
    static CResultWnd::SlideShowRunner runner;
    return runner;
}

} // namespace

// Returns the previous runner, so a caller can put it back later.
CResultWnd::SlideShowRunner CResultWnd::SetSlideShowRunner(SlideShowRunner runner) {
    return std::exchange(SlideShow(), std::move(runner));
}

bool CResultWnd::HasSlideShowRunner() {
    return bool(SlideShow());
}

CResultWnd::CResultWnd(CTavoraDoc* document) : m_document(document) {
    RegisterResultWndAccelerators();
    auto client = std::make_unique<CResultWndClient>(*this);
    m_client = client.get();
    // The subwindow takes ownership of the client; m_client only watches it.
    setWidget(client.release());
    // The signal covers the whole application, so OnFocusChanged has to sort out the widgets that
    // lie in these panes.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

// The panes go with the splitter; their focus changes are none the frame takes part in,
// and the client it destroys does not take the frame along a second time.
CResultWnd::~CResultWnd() {
    disconnect(m_focusWatch);
    disconnect(m_clientWatch);
}

std::unique_ptr<ITavoraResultWindow> CResultWnd::Create(CTavoraDoc& document) {
    auto window = std::make_unique<CResultWnd>(&document);
    // On failure the unique_ptr still owns the frame and deletes it together with its client.
    if (!window->OnCreateClient(&document))
        return nullptr;
    CResultWnd* frame = window.release();
    // From here the returned client controls the lifetime. The frame is deleted later, not at
    // once, because the signal arrives while the client is still inside its own destructor.
    frame->m_clientWatch = connect(frame->m_client, &QObject::destroyed, frame, [frame] { frame->deleteLater(); });
    return std::unique_ptr<ITavoraResultWindow>(frame->m_client);
}

bool CResultWnd::OnCreateClient(TQDocument*) {
    const SResultPaneFactory& factory = SResultPaneFactory::Get();
    auto originals = std::make_unique<CRSOrgView>(this);
    std::unique_ptr<IRSContainer> container = factory.Container ? factory.Container() : nullptr;
    // Checked before either pane goes to the splitter, so a failure here leaves the frame's
    // pointers null.
    if (!container || !originals->CreateContent())
        return false;
    // The raw pointers are taken before release() hands the panes to the splitter.
    m_pOrgView = originals.get();
    m_pContainer = container.get();
    m_wndSplitter.SetPane(0, originals.release());
    m_wndSplitter.SetPane(1, container.release());
    m_pContainer->SetResultWnd(this);
    // The container makes its content only after it is in the splitter and knows its frame. Its
    // result is a code, negative on failure, unlike the bool of the originals view.
    if (m_pContainer->CreateContent() < 0)
        return false;
    ActivatePane(0);
    return true;
}

CTavoraDoc* CResultWnd::GetDocument() const {
    return m_document;
}

ITavoraResultWindow* CResultWnd::GetResultWindow() const {
    return m_client;
}

// Null when the document has gone or has no entry with this number; callers must check.
const SResultEntry* CResultWnd::FindEntry() const {
    return m_document ? m_document->FindResultEntry(int32_t(m_nResultNumber)) : nullptr;
}

bool CResultWnd::ShowResultSet(const CTQWorkspace& workspace, uint32_t resultNumber) {
    CWaitCursor wait;
    const int32_t width = workspace.m_nResultPaneWidth;
    // A width of 300 is applied, while 0 or 40000 leaves the splitter as it is.
    if (width > 0 && width <= LargestPaneWidth) {
        m_wndSplitter.SetColumnInfo(0, width, 0);
        m_wndSplitter.RecalcLayout();
    }
    m_nResultNumber = resultNumber;
    m_bHasOriginals = false;
    // Entries count from 1, and the first alone decides whether the set has originals. The flag is
    // kept from this moment, and Refresh does not renew it, so that IsExhausted can compare the
    // set's later state with its start.
    if (const SResultEntry* entry = FindEntry()) {
        CTQResultSet::ConstEntry first;
        if (!entry->ResultSet.IsEmpty() && entry->ResultSet.GetEntry(1, first))
            m_bHasOriginals = !first->Original.IsEmpty();
    }
    m_pContainer->ApplyLayout(workspace);
    m_pOrgView->ShowFile(0, true);
    // LoadResultSet receives only a number, so the view is given the document first.
    m_pOrgView->Attach(m_document, workspace);
    m_pOrgView->LoadResultSet(resultNumber);
    m_pOrgView->setFocus();
    return true;
}

// Oid 0 empties a slot; the second argument of ShowFile is true for the original and false for the
// match. With matchFirst true the calls are (0, false), then (0, true).
void CResultWnd::ClearSlots(bool matchFirst) {
    m_pOrgView->ShowFile(0, !matchFirst);
    m_pOrgView->ShowFile(0, matchFirst);
}

// Shows an entry of the set in both panes, or empties and disables the matches when cleared. Both
// arguments are stored first, even when cleared, so ReselectOriginal can repeat the call exactly.
void CResultWnd::SelectOriginal(uint32_t entry, bool cleared) {
    m_bCleared = cleared;
    m_nCurrentOriginal = entry;
    if (cleared) {
        m_pContainer->ShowOriginal(0, true);
        ClearSlots(false);
        m_pContainer->setEnabled(false);
        return;
    }
    // Undoes the disabling left by an earlier cleared selection.
    m_pContainer->setEnabled(true);
    m_pContainer->ShowOriginal(entry, false);
    const SResultEntry* record = FindEntry();
    if (!record) {
        ClearSlots(false);
        return;
    }
    CTQResultSet::ConstEntry at;
    if (record->ResultSet.GetEntry(entry, at))
        m_pOrgView->ShowFileDescriptor(at->Original, true);
    else
        m_pOrgView->ShowFile(0, true);
    // Read after ShowOriginal, so the focused match is asked for once the container has been given
    // the new original.
    ShowMatchInfo(GetFocusedMatch());
}

bool CResultWnd::Refresh() {
    CWaitCursor wait;
    // Emptied before the reload so that neither slot keeps a file of the earlier list.
    ClearSlots(true);
    m_pOrgView->LoadResultSet(m_nResultNumber);
    m_pOrgView->setFocus();
    return true;
}

void CResultWnd::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    // An options change reloads everything, so the hint is not passed on to the panes.
    if (hint == HintOptionsChanged || hint == HintGlobalOptions) {
        Refresh();
        return;
    }
    if (hint == HintEngineChange && object && object->Class == ClassCatalog) {
        switch (object->Code) {
        // A folder change can affect the original as well, so it is selected again. That also
        // refills the match slot from the focused match, while the file codes below leave the slot
        // empty at this point.
        case CodeFolderRemoved:
        case CodeFolderRenamed:
            ShowMatchInfo(0);
            ReselectOriginal();
            break;
        case CodeFileRemoved:
        case CodeFileRenamed:
        case CodeFileMoved:
            ShowMatchInfo(0);
            break;
        default:
            break;
        }
    }
    m_pOrgView->OnDocumentUpdate(hint, object);
    m_pContainer->OnDocumentUpdate(hint, object);
}

bool CResultWnd::GetCurrentOriginalFile(STQFileDescriptor& file) const {
    // Entry 0 means no original. On each failure the caller's descriptor stays untouched.
    if (m_nCurrentOriginal == 0)
        return false;
    const SResultEntry* record = FindEntry();
    CTQResultSet::ConstEntry at;
    if (!record || !record->ResultSet.GetEntry(m_nCurrentOriginal, at))
        return false;
    file = at->Original;
    return true;
}

bool CResultWnd::CanReplaceOriginal() const {
    STQFileDescriptor file;
    if (!GetCurrentOriginalFile(file) || file.IsEmpty())
        return false;
    CTQURI uri = file.URI;
    CTQWinEngine* engine = m_document ? m_document->GetWinEngine() : nullptr;
    // The URI stored in the entry is preferred; the engine is asked by Oid only when it is empty.
    // The null test stands first, so a missing engine gives false without a call.
    if (uri.AsString().isEmpty() && (!engine || engine->GetFileURI(file.Oid, uri) != TQErr::Ok))
        return false;
    return uri.Type() == CTQURI::eLocal && QFileInfo::exists(uri.WindowsPath());
}

uint32_t CResultWnd::GetFocusedMatch() const {
    return m_pContainer ? m_pContainer->GetFocusedMatch() : 0;
}

bool CResultWnd::GetFocusedMatchFile(STQFileDescriptor& file) const {
    file.Clear();
    // The Oid is set before the checks, so it may remain in the descriptor even when the result is
    // false.
    file.Oid = GetFocusedMatch();
    CTQWinEngine* engine = m_document ? m_document->GetWinEngine() : nullptr;
    if (file.Oid == 0 || !engine || engine->GetFileURI(file.Oid, file.URI) != TQErr::Ok)
        return false;
    // The folder is extra: its lookup is not checked, and the file's URI alone makes the call
    // succeed.
    engine->GetFileFolder(file.Oid, file.FolderOid);
    return true;
}

size_t CResultWnd::GetSelectedMatches(std::vector<uint32_t>& files) const {
    files.clear();
    return m_pContainer ? m_pContainer->GetSelectedMatches(files) : 0;
}

void CResultWnd::ShowMatchInfo(uint32_t oid) {
    m_pOrgView->ShowFile(oid, false);
}

void CResultWnd::NextMatch() {
    m_pContainer->NextMatch();
}

void CResultWnd::PreviousMatch() {
    m_pContainer->PreviousMatch();
}

void CResultWnd::SaveLayout(CTQWorkspace& workspace) {
    m_pContainer->SaveLayout(workspace);
    m_pOrgView->SaveLayout(workspace);
    int32_t ideal = 0;
    int32_t minimum = 0;
    // The ideal width stored here is what ShowResultSet reads back; the minimum is fetched only
    // because the call returns both.
    m_wndSplitter.GetColumnInfo(0, ideal, minimum);
    workspace.m_nResultPaneWidth = ideal;
}

void CResultWnd::SaveLayoutToDocument() {
    if (m_document)
        SaveLayout(m_document->Workspace());
}

void CResultWnd::EditSelectionAndRerun(bool edit) {
    // Stored first, so the workspace already holds the current layout when the document starts the
    // rerun.
    SaveLayoutToDocument();
    if (m_document)
        m_document->RerunResultWindow(m_client, edit ? 4 : 2);
}

bool CResultWnd::RunSlideShowOfMatches(uint32_t entry) {
    const SResultEntry* record = FindEntry();
    CTQResultSet::ConstEntry at;
    if (!record || !record->ResultSet.GetEntry(entry, at))
        return false;
    // The Oids are copied out, so the runner's list does not depend on the result set while the
    // show runs.
    std::vector<uint32_t> files;
    files.reserve(at->Matches.size());
    for (const STQRSEntry& match : at->Matches)
        files.push_back(match.Oid);
    if (files.empty() || !SlideShow())
        return false;
    // Lives until the runner returns. m_document can be dereferenced below because FindEntry found
    // a record through it.
    CIdleLock idle;
    SlideShow()(*m_document, this, files, 0, 1, 0);
    return false;
}

bool CResultWnd::IsExhausted() const {
    if (!m_bHasOriginals)
        return false;
    const SResultEntry* record = FindEntry();
    // A missing entry counts as exhausted too, which includes a closed document. A set that had no
    // originals when shown never gets this far.
    return !record || record->ResultSet.IsEmpty();
}

void CResultWnd::Close() {
    close();
}

void CResultWnd::SelectAcceleratorTable(bool main) {
    if (main)
        ClearFrameAccelerators();
    else
        LoadFrameAccelerators(ResultAccelTable);
}

intptr_t CResultWnd::OnSlideShowMessage(uintptr_t wParam, intptr_t lParam) {
    const auto oid = uint32_t(lParam);
    CTQWinEngine* engine = m_document ? m_document->GetWinEngine() : nullptr;
    uint32_t folder = 0;
    // A file whose folder the engine cannot give is ignored. A non-null engine also proves that
    // the document is there.
    if (wParam == 1 && oid != 0 && engine && engine->GetFileFolder(oid, folder) == TQErr::Ok)
        m_document->GotoFolder(folder, oid);
    return 0;
}

uint32_t CResultWnd::SlideShowMessage() {
    // Registered on the first call and cached for the later ones.
    static const uint32_t message = KSWindowMessage::Register(u"TavoraSlideShowWnd"_qs);
    return message;
}

bool CResultWnd::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return TQChildFrame::event(event);
    // The cast relies on the type test above. Other window messages are consumed as well, with no
    // reply set here.
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    if (message.Message() == SlideShowMessage())
        message.SetReply(OnSlideShowMessage(message.WParam(), message.LParam()));
    return true;
}

void CResultWnd::PostSwitchPanes() {
    CTQGUIMessages::PostCommand(IdSwitchPanes);
}

bool CResultWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdSwitchPanes && id != IdSaveLayout)
        return TQChildFrame::OnCmdMsg(id, code, ui);
    // An update request carries a ui object and a command does not; other combinations do nothing
    // but still count as handled for these two ids.
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(true);
    else if (code == CN_COMMAND && !ui)
        id == IdSwitchPanes ? SwitchPanes() : SaveLayoutToDocument();
    return true;
}

// The panes, the active one first; then the frame. The document is no view's: it is
// reached through the main window's own route.
bool CResultWnd::RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_wndSplitter.OnCmdMsg(id, code, ui) || OnCmdMsg(id, code, ui);
}

QMenu* CResultWnd::GetChildMenu() const {
    // The menus are registered before the main frame is asked for one.
    Tavora4Menus::Register();
    CMainFrame* frame = CMainFrame::Get();
    return frame ? frame->GetDatabaseMenu() : nullptr;
}

// With neither pane active nothing happens.
void CResultWnd::SwitchPanes() {
    TQView* active = GetActiveView();
    if (active == m_pContainer)
        ActivatePane(0);
    else if (active == m_pOrgView)
        ActivatePane(1);
}

void CResultWnd::ActivatePane(int column) {
    TQView* pane = m_wndSplitter.ActivateColumn(column);
    if (!pane)
        return;
    SetActiveView(pane);
    if (pane == m_pOrgView)
        m_pOrgView->OnActivateView(true);
}

void CResultWnd::OnFocusChanged(QWidget* now) {
    TQView* pane = m_wndSplitter.PaneOf(now);
    // Focus that moves outside the panes leaves the active view unchanged, so commands still reach
    // the pane used last.
    if (!pane)
        return;
    // Must be read before SetActiveView, after which the two would be equal. It keeps focus moves
    // within the originals pane from activating the view again.
    const bool changed = GetActiveView() != pane;
    SetActiveView(pane);
    m_wndSplitter.SetActivePane(pane);
    if (changed && pane == m_pOrgView)
        m_pOrgView->OnActivateView(true);
}

// Tab inside either pane switches the panes, as the main window's command does.
bool CResultWnd::focusNextPrevChild(bool) {
    PostSwitchPanes();
    return true;
}

// Only the user's close reaches the document from here: a close the document makes
// itself destroys the window without asking.
void CResultWnd::closeEvent(QCloseEvent* event) {
    // Holding Ctrl while closing also stores the layout, and this must happen before the document
    // is told of the close.
    if (CTavoraApp::QueryModifiers() & Qt::ControlModifier)
        SaveLayoutToDocument();
    if (m_document && m_client)
        m_document->OnResultWindowClosing(m_client);
    QMdiSubWindow::closeEvent(event);
}
