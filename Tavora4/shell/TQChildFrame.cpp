#include "shell/TQChildFrame.h"

#include "shell/TQDocument.h"
#include "shell/TQView.h"

#include <QCloseEvent>

TQChildFrame::TQChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
}

TQChildFrame::~TQChildFrame() = default;

TQDocument* TQChildFrame::GetActiveDocument() const {
    return m_view ? m_view->GetDocument() : nullptr;
}

void TQChildFrame::SetView(TQView* view) {
    m_view = view;
    setWidget(view);
}

bool TQChildFrame::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

bool TQChildFrame::RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_view && m_view->OnCmdMsg(id, code, ui))
        return true;
    TQDocument* document = GetActiveDocument();
    if (document && document->OnCmdMsg(id, code, ui))
        return true;
    return OnCmdMsg(id, code, ui);
}

void TQChildFrame::closeEvent(QCloseEvent* event) {
    TQDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    // The last frame of a document closes the document itself while its views still live,
    // so that the document's close can ask them for their state; the close then takes the
    // frames with it.
    if (document && document->IsLastFrame(this))
        document->OnCloseDocument();
    else if (document)
        document->PreCloseFrame(this);
    QMdiSubWindow::closeEvent(event);
}
