#include "imageeditor/TQPreview.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQWnd.h"

CTQPreview::CTQPreview() = default;

CTQPreview::~CTQPreview() = default;

uint32_t CTQPreview::PreviewMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ImgPreviewMsg"_qs);
    return message;
}

bool CTQPreview::Create(QWidget* parent, const QRect& rect, uint32_t id, const QString& name) {
    if (!parent || m_source.Image().isNull())
        return false;
    setParent(parent);
    setObjectName(name);
    CTQWnd::SetDlgCtrlID(this, id);
    setGeometry(rect);
    for (CTQImgBaseWindow* pane : {&m_sourcePane, &m_resultPane})
        if (!pane->CreateAndSubclass(this, nullptr, 0, QRect(), CTQImgBaseWindow::StyleVisible))
            return false;
    m_sourcePane.Load(m_source);
    m_result = m_source;
    KSWindowMessageEvent::Send(parent, PreviewMessage(), FillResult, reinterpret_cast<intptr_t>(&m_result));
    m_resultPane.Load(m_result);
    LayoutPanes();
    show();
    return true;
}

void CTQPreview::Zoom(int32_t code) {
    if (code != ZoomOwnSize)
        return;
    for (CTQImgBaseWindow* pane : {&m_sourcePane, &m_resultPane})
        pane->SetZoom(100);
}

void CTQPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanes();
}

void CTQPreview::LayoutPanes() {
    const int half = width() / 2;
    m_sourcePane.setGeometry(0, 0, half, height());
    m_resultPane.setGeometry(half, 0, width() - half, height());
}
