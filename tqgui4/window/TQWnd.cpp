#include "TQWnd.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"

namespace {

const char* const kCtrlId = "TQCtrlId";

} // namespace

CTQWnd::CTQWnd() {
    m_input.Watch(this);
}

CTQWnd::~CTQWnd() = default;

bool CTQWnd::Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id) {
    Place(this, style, rect, parent, id);
    if (OnCreate() == -1)
        return false;
    if (style & WS_VISIBLE)
        show();
    return true;
}

void CTQWnd::Place(QWidget* widget, uint32_t style, const CRect& rect, QWidget* parent,
                   uint32_t id) {
    if (parent)
        widget->setParent(parent, style & WS_CHILD ? Qt::Widget : Qt::Window);
    widget->setGeometry(rect.ToQRect());
    SetDlgCtrlID(widget, id);
}

uint32_t CTQWnd::GetDlgCtrlID(const QWidget* widget) {
    return widget ? widget->property(kCtrlId).toUInt() : 0;
}

void CTQWnd::SetDlgCtrlID(QWidget* widget, uint32_t id) {
    widget->setProperty(kCtrlId, id);
}

QWidget* CTQWnd::GetDlgItem(const QWidget* parent, uint32_t id) {
    if (!parent)
        return nullptr;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // A property is looked up by its name: once per child.
        if (const QVariant value = widget->property(kCtrlId); value.isValid() && value.toUInt() == id)
            return widget;
    }
    return nullptr;
}

bool CTQWnd::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

void CTQWnd::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {}

int CTQWnd::OnCreate() {
    return 0;
}

bool CTQWnd::PreTranslateMessage(MSG*) {
    return false;
}

intptr_t CTQWnd::WindowProc(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

bool CTQWnd::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return QWidget::event(event);
    auto& m = static_cast<KSWindowMessageEvent&>(*event);
    if (m.Message() == CTQGUIMessages::Command()) {
        m.SetReply(OnCmdMsg(uint32_t(m.WParam()), CN_COMMAND, nullptr));
    } else if (m.Message() == CTQGUIMessages::UpdateCmdUI()) {
        auto* ui = reinterpret_cast<CCmdUI*>(m.LParam());
        if (ui)
            m.SetReply(OnCmdMsg(ui->m_nID, m.WParam() ? CN_COMMAND : CN_UPDATE_COMMAND_UI, ui));
    } else if (m.Message() == WM_IDLEUPDATECMDUI) {
        OnIdleUpdateCmdUI(m.WParam(), m.LParam());
    } else {
        m.SetReply(WindowProc(m.Message(), m.WParam(), m.LParam()));
    }
    return true;
}

