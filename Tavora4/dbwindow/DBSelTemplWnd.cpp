/*
 * Hosts a criteria editor as a child pane and drives it for one stored template. The maker builds
 * the editor together with the pane, SetEngine hands it the engine, and OnCreate makes its window.
 * SetTemplate saves what is shown before it loads another template, while a change reported by the
 * engine reloads the shown one without saving. The editor itself holds the current selector, where
 * 0 stands for no template.
 */
#include "dbwindow/DBSelTemplWnd.h"

#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/SelDefWndEditor.h"
#include "shell/DocHint.h"
#include "shell/TavoraApp.h"

#include <QResizeEvent>
#include <algorithm>
#include <utility>

namespace {

constexpr intptr_t EngineHint = 3;

// The function-local static is built at first use, so a maker can be set at any point of the
// program's start.
CDBSelTemplWnd::EditorMaker& Maker() {
    static CDBSelTemplWnd::EditorMaker maker = [] { return std::make_unique<CSelDefWndEditor>(); };
    return maker;
}

void ShowError(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR);
}

} // namespace

// Returns the maker it replaces, so that the caller can put it back later. Panes that already
// exist keep their editor.
CDBSelTemplWnd::EditorMaker CDBSelTemplWnd::SetEditorMaker(EditorMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

CDBSelTemplWnd::CDBSelTemplWnd() {
    if (const EditorMaker& maker = Maker())
        m_editor = maker();
}

CDBSelTemplWnd::~CDBSelTemplWnd() = default;

void CDBSelTemplWnd::SetEngine(CTQWinEngine* engine) {
    m_engine = engine;
    if (m_editor)
        m_editor->SetEngine(engine);
}

int CDBSelTemplWnd::OnCreate() {
    QWidget* window = m_editor ? m_editor->Window() : nullptr;
    // A pane without an editor window still counts as created; -1 is kept for an editor whose own
    // Create fails.
    if (!window)
        return 0;
    window->setObjectName(u"SelTemplMaster"_qs);
    return m_editor->Create(this, EditorId) ? 0 : -1;
}

uint32_t CDBSelTemplWnd::GetSelector() const {
    return m_editor ? m_editor->GetSelector() : 0;
}

uint32_t CDBSelTemplWnd::SetTemplate(uint32_t selector) {
    if (!m_editor)
        return TQErr::Ok;
    // The old template has to be stored before SetSelector replaces it in the editor. A failed
    // save is shown but does not stop the switch, and the caller gets only the code of the load.
    if (m_saveEnabled && m_editor->GetSelector() != 0)
        SaveSelector();
    return m_editor->SetSelector(selector);
}

// A template deleted meanwhile is no longer listed: there is nothing left to store it in.
uint32_t CDBSelTemplWnd::SaveSelector() {
    if (!m_editor || !m_engine)
        return TQErr::Ok;
    const uint32_t selector = m_editor->GetSelector();
    std::vector<uint32_t> templates;
    uint32_t code = m_engine->GetSelectionTemplates(templates);
    // For selector 0 or an unlisted template the code stays at the listing's Ok and nothing is
    // saved.
    if (code == TQErr::Ok && selector != 0 &&
        std::find(templates.begin(), templates.end(), selector) != templates.end())
        code = m_editor->Save();
    if (code != TQErr::Ok)
        ShowError(code);
    return code;
}

void CDBSelTemplWnd::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (hint != EngineHint || !object || !m_editor)
        return;
    const uint32_t selector = m_editor->GetSelector();
    // Without the test for 0, a notification with Id 0 would match an empty editor.
    if (object->Class == int32_t(CTQWinEngine::CBObjectChanged) &&
        object->Code == int32_t(CTQWinEngine::CBTemplateChanged) && selector != 0 && object->Id == selector)
        m_editor->SetSelector(selector);
}

bool CDBSelTemplWnd::CanRestore() const {
    const CTavoraApp* app = TavoraApp();
    return (!app || !app->IsIdleLocked()) && m_engine && m_engine->IsMutable() && m_editor &&
           m_editor->GetSelector() != 0;
}

void CDBSelTemplWnd::Restore() {
    if (!m_editor)
        return;
    if (const uint32_t code = m_editor->Reset(); code != TQErr::Ok)
        ShowError(code);
}

bool CDBSelTemplWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_editor && m_editor->OnCmdMsg(id, code, ui))
        return true;
    if (id != RestoreCommand)
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(CanRestore());
    else if (code == CN_COMMAND && !ui)
        Restore();
    // True for the restore command whatever the code, so that it is not routed any further.
    return true;
}

void CDBSelTemplWnd::resizeEvent(QResizeEvent* event) {
    if (QWidget* window = m_editor ? m_editor->Window() : nullptr)
        window->setGeometry(0, 0, event->size().width(), event->size().height());
}

void CDBSelTemplWnd::focusInEvent(QFocusEvent*) {
    if (QWidget* window = m_editor ? m_editor->Window() : nullptr)
        window->setFocus();
}
