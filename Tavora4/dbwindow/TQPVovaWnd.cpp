#include "dbwindow/TQPVovaWnd.h"

#include "dbwindow/ImgPreview.h"
#include "document/TavoraDoc.h"
#include "shell/FileInfoText.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QMouseEvent>
#include <QWheelEvent>

CTQPVovaWnd::CTQPVovaWnd(CImgPreview& preview) : m_preview(preview) {}

CTQPVovaWnd::~CTQPVovaWnd() = default;

bool CTQPVovaWnd::GetTipText(QString& text) {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    CTavoraDoc* document = m_preview.GetDocument();
    if (!settings || settings->Data.ShowInfoTips != 1 || !document || m_preview.GetFile() == 0)
        return false;
    return FormatFileInfoText(document->m_WinEngine, text, m_preview.GetFile(), false, QString(), false);
}

// The wheel is the zoom's here, never the scroll bars'.
void CTQPVovaWnd::wheelEvent(QWheelEvent* event) {
    m_preview.StepZoom(event->angleDelta().y());
    event->accept();
}

// The colour comes from the shown image, not from the screen, which a program cannot read
// under every display server.
void CTQPVovaWnd::mouseMoveEvent(QMouseEvent* event) {
    CVovaWindow::mouseMoveEvent(event);
    m_preview.MarkColour(event->position().toPoint());
}
