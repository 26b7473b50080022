// The control's life, its host answers, its window messages and the focus.
#include "thumbs/ThumbControlEx.h"

#include "TQGUIHTMLRenderer.h"
#include "TQToolTip.h"
#include "shell/MainFrame.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbControlExDropTarget.h"
#include "thumbs/ThumbControlResources.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbListEdit.h"
#include "variables/TQImgVarTable.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// A function-local static is constructed at its first use, so the hook does not depend on the
// initialisation order of other source files.
CThumbControlEx::BeepHook& BeepHookSlot() {
    static CThumbControlEx::BeepHook hook;
    return hook;
}

} // namespace

CThumbControlEx::BeepHook CThumbControlEx::SetBeepHook(BeepHook hook) {
    // The former hook is handed back so that a caller can restore it; an empty one brings back the
    // application's beep.
    return std::exchange(BeepHookSlot(), std::move(hook));
}

void CThumbControlEx::Beep() const {
    SoundBeep();
}

void CThumbControlEx::SoundBeep() {
    if (const BeepHook& hook = BeepHookSlot())
        hook();
    else
        QApplication::beep();
}

// The cache starts with a null engine, so its lookups give empty results until AttachEngine
// supplies one.
CThumbControlEx::CThumbControlEx()
    : m_cache(std::make_unique<CThumbCache>(nullptr)),
      m_lastKey(std::chrono::steady_clock::now()),
      m_renderer(std::make_unique<CTQGUIHTMLRenderer>()),
      m_dropTarget(std::make_unique<CThumbControlExDropTarget>()) {
    m_dropTarget->SetControl(this);
    m_renderer->SetTransparentMode(true);
    m_renderer->SetMargins(CRect{0, 0, 0, 0});
}

CThumbControlEx::~CThumbControlEx() {
    DestroyEditor();
    // An exception leaving a destructor would end the program, so one raised by this clean-up is
    // logged and goes no further.
    try {
        ResetContent();
        m_cache.reset();
        m_renderer.reset();
        m_variables.reset();
    } catch (...) {
        TIIconLogCaught(__LINE__);
    }
}

void CThumbControlEx::AttachEngine(CTQWinEngine* engine) {
    m_engine = engine;
    m_cache->SetEngine(engine);
    m_dropTarget->SetEngine(engine);
    // A drop target that already has a window keeps it, so attaching another engine does not
    // register the viewport twice.
    if (!m_dropTarget->GetWindow())
        m_dropTarget->Register(viewport());
}

void CThumbControlEx::SetDocument(TQDatabaseDocument* document) {
    m_doc = document;
    CThumbControlWnd::SetDocument(document);
}

CTQImgVarTable* CThumbControlEx::GetImgVarTable() {
    // Made at the first request with the document set at that moment, so SetDocument has to come
    // before it.
    if (!m_variables) {
        m_variables = std::make_unique<CTQImgVarTable>(m_doc);
        m_variables->DefineVariables();
    }
    return m_variables.get();
}

bool CThumbControlEx::HasKeyboardFocus() const {
    return hasFocus();
}

// With 4 columns, top row 2, 3 visible rows and 14 items, first is 8 and end is min(8 + 4 * 4, 14)
// = 14, giving [8, 14). The 64-bit products cannot overflow, and a top row past the end of the
// list gives an empty range.
std::pair<int, int> CThumbControlEx::ShownRange() const {
    const int columns = GetColumnCount();
    const int64_t first = int64_t(GetTopRow()) * columns;
    const int64_t end = std::min<int64_t>(first + int64_t(GetVisibleRowCount() + 1) * columns,
                                          CThumbControlWnd::GetItemCount());
    return {int(std::min(first, end)), int(end)};
}

// Only the rows on screen can show the item, so the search stays within them.
bool CThumbControlEx::IsItemShown(const CThumbItem* item) const {
    const auto [first, end] = ShownRange();
    for (int i = first; i < end; ++i) {
        // The base class is asked directly because this class's own GetItem first carries out the
        // gathered removals, which could change the list during the walk.
        if (CThumbControlWnd::GetItem(i) == item)
            return true;
    }
    return false;
}

int CThumbControlEx::GetDisplaySettingsIndex() {
    switch (m_displayMode) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

void CThumbControlEx::SetFocusItem(int index, bool focus) {
    CThumbControlWnd::SetFocusItem(index, focus);
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // Losing the focus, or an index without an icon, clears the status text instead of leaving the
    // previous file in it.
    if (const CTIIcon* icon = focus ? GetIcon(index) : nullptr)
        frame->ShowFileStatusText(m_doc, icon->GetFile());
    else
        frame->SetStatusText(QString());
}

// Without an open editor the answer is false, so the caller can route the command elsewhere.
bool CThumbControlEx::OnCmdMsg(uint32_t id, int, CCmdUI* ui) {
    return m_editor && m_editor->OnCmdMsg(id, ui);
}

int CThumbControlEx::OnCreate() {
    if (CThumbControlWnd::OnCreate() == -1)
        return -1;
    const CRessourceCache& resources = TIIconResources();
    SetBkColor(resources.ThCtrlBkColor);
    setFont(resources.GUIFont);
    m_bitmaps = STIStatusBitmaps::Load();
    return 0;
}

void CThumbControlEx::OnDestroy() {
    EndRename(true);
    ClearCache();
    m_dropTarget->Revoke();
    CThumbControlWnd::OnDestroy();
}

intptr_t CThumbControlEx::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The edit reports through this message: wParam 0 ends the rename, where lParam 0 cancels it
    // and any other value accepts the name. Other wParam values are answered with 0 and do not
    // reach the base.
    if (message == CThumbListEdit::Message()) {
        if (wParam == 0)
            EndRename(lParam == 0);
        return 0;
    }
    return CThumbControlWnd::WindowProc(message, wParam, lParam);
}

void CThumbControlEx::OnSetFocus() {
    CThumbControlWnd::OnSetFocus();
    // Setting the same focus item again brings its file back into the status bar.
    if (const int focus = GetFocusIndex(); focus >= 0)
        SetFocusItem(focus, true);
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->SetAccelTable(ThumbControlResources::ThumbAccelTable);
}

void CThumbControlEx::OnKillFocus(QWidget* gaining) {
    // Leaving the control accepts the typed name, whereas scrolling, cancel mode and destruction
    // discard it.
    if (m_renameIndex >= 0)
        EndRename(false);
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->ClearAccelTable();
    // The tip stays up when its own window takes the focus; a null gaining widget counts as
    // leaving.
    if (!gaining || gaining != ToolTip().Window())
        ToolTip().Activate(false, false);
    CThumbControlWnd::OnKillFocus(gaining);
}

void CThumbControlEx::OnCancelMode() {
    EndRename(true);
    CThumbControlWnd::OnCancelMode();
}

void CThumbControlEx::OnVScroll(uint32_t code, int position) {
    // The editor lies over one item's name, so it is closed before the rows move beneath it.
    EndRename(true);
    CThumbControlWnd::OnVScroll(code, position);
}

bool CThumbControlEx::OnMouseWheel(uint32_t flags, int delta, const CPoint& point) {
    EndRename(true);
    return CThumbControlWnd::OnMouseWheel(flags, delta, point);
}

void CThumbControlEx::OnPaint(QPainter& painter) {
    // Removals come first so that no cell of a removed file is drawn, and the drop marker comes
    // last so that it lies over the cells.
    Flush();
    CThumbControlWnd::OnPaint(painter);
    PaintDropMarker(painter);
}

// Input and layout see the list as the gathered removals leave it.
bool CThumbControlEx::event(QEvent* e) {
    FlushBefore(e->type());
    return CThumbControlWnd::event(e);
}

bool CThumbControlEx::viewportEvent(QEvent* e) {
    FlushBefore(e->type());
    return CThumbControlWnd::viewportEvent(e);
}

// Other event types leave the removals gathered, so that a batch of them can still be carried out
// in one pass.
void CThumbControlEx::FlushBefore(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Resize:
    case QEvent::FocusIn: Flush(); break;
    default: break;
    }
}

void CThumbControlEx::keyPressEvent(QKeyEvent* e) {
    // The text and the flag hold only while the base handles this key; AdjustFocusForKey is passed
    // just a key code.
    m_keyText = e->text();
    m_inKey = true;
    CThumbControlWnd::keyPressEvent(e);
    m_inKey = false;
    m_keyText.clear();
}
