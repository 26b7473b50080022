/*
 * Keeps a view and its document registered with each other, from SetDocument until the view's
 * destructor.
 */
#include "shell/TQView.h"

#include "shell/TQChildFrame.h"
#include "shell/TQDocument.h"

TQView::TQView() = default;

TQView::~TQView() {
    if (m_document)
        m_document->RemoveView(this);
}

void TQView::SetDocument(TQDocument* document) {
    if (m_document == document)
        return;
    TQDocument* previous = m_document;
    // Stored before either document is told, so code that RemoveView or AddView runs already sees
    // the new document.
    m_document = document;
    if (previous)
        previous->RemoveView(this);
    if (document)
        document->AddView(this);
}

void TQView::OnUpdate(TQView*, intptr_t, const CDocHint*) {
    update();
}

TQChildFrame* TQView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<TQChildFrame*>(w))
            return frame;
    return nullptr;
}
