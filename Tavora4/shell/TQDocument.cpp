/*
 * Keeps a document's views and decides when the document closes. A close can start from its last
 * frame or from the view list running empty; both lead to OnCloseDocument, which m_closing lets
 * through once. The new, open and save steps here only reset state, leaving file work to
 * overrides.
 */
#include "shell/TQDocument.h"

#include "TQMessageBox.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"

#include <QFileInfo>
#include <algorithm>

TQDocument::TQDocument() = default;

TQDocument::~TQDocument() = default;

void TQDocument::SetPathName(const QString& path) {
    m_path = path;
    m_title = QFileInfo(path).fileName();
}

void TQDocument::AddView(TQView* view) {
    // A null or repeated view changes nothing, so UpdateAllViews reaches a view once per call.
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.emplace_back(view);
    OnChangedViewList();
}

void TQDocument::RemoveView(TQView* view) {
    std::erase(m_views, view);
    OnChangedViewList();
}

std::vector<TQView*> TQDocument::GetViews() const {
    return m_views;
}

void TQDocument::UpdateAllViews(TQView* sender, intptr_t hint, const CDocHint* object) {
    // Walks a copy, so an OnUpdate that adds or removes views cannot invalidate the loop.
    for (TQView* view : GetViews())
        if (view != sender)
            view->OnUpdate(sender, hint, object);
}

bool TQDocument::SaveModified() {
    if (!IsModified())
        return true;
    const QString name = m_path.isEmpty() ? m_title : m_path;
    switch (TQMessageBox::Show(QStringLiteral("Save changes to %1?").arg(name),
                               MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return false;
    case IDNO:
        return true;
    default:
        return !m_path.isEmpty() && OnSaveDocument(m_path);
    }
}

bool TQDocument::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

bool TQDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool TQDocument::OnOpenDocument(const QString&) {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool TQDocument::OnSaveDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

void TQDocument::OnCloseDocument() {
    if (m_closing)
        return;
    // Set before the teardown: views that remove themselves later empty the list, and
    // OnChangedViewList would otherwise start a second close.
    m_closing = true;
    for (TQView* view : GetViews())
        if (TQChildFrame* frame = view->GetParentFrame()) {
            frame->hide();
            frame->deleteLater();
        }
    DeleteContents();
    if (m_template)
        m_template->RemoveDocument(this);
    // Deferred, so callers further up the stack can return while the object still exists.
    deleteLater();
}

void TQDocument::DeleteContents() {}

bool TQDocument::IsLastFrame(const TQChildFrame* frame) const {
    // Also true without any views, in which case CanCloseFrame still asks SaveModified.
    return std::none_of(m_views.begin(), m_views.end(),
                        [frame](TQView* view) { return view->GetParentFrame() != frame; });
}

bool TQDocument::CanCloseFrame(TQChildFrame* frame) {
    return !IsLastFrame(frame) || SaveModified();
}

void TQDocument::PreCloseFrame(TQChildFrame*) {}

void TQDocument::OnChangedViewList() {
    if (m_views.empty() && !m_closing)
        OnCloseDocument();
}
