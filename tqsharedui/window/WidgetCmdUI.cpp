/*
 * Lets command updates written against CCmdUI act on Qt widgets. UpdateDialogControls collects the
 * child widgets that have an id and runs DoUpdate for each against one target. On the receiving
 * side, AnswerUpdateCmdUI unpacks the update message and makes the command handler's result its
 * reply.
 */
#include "WidgetCmdUI.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQWnd.h"

#include <QAbstractButton>
#include <QLabel>

CWidgetCmdUI::CWidgetCmdUI(QWidget* widget) : CWidgetCmdUI(widget, CTQWnd::GetDlgCtrlID(widget)) {}

CWidgetCmdUI::CWidgetCmdUI(QWidget* widget, uint32_t id) : m_widget(widget) {
    m_nID = id;
}

void CWidgetCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_widget)
        m_widget->setEnabled(on);
}

void CWidgetCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    // Any nonzero value shows as checked, so 2 looks the same as 1; a button that is not checkable
    // is left alone.
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data()); button && button->isCheckable())
        button->setChecked(check != 0);
}

void CWidgetCmdUI::SetText(const QString& text) {
    CCmdUI::SetText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data()))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(m_widget.data()))
        label->setText(text);
}

void CWidgetCmdUI::UpdateDialogControls(QWidget* dialog, QObject* target, bool disableIfNoHandler) {
    if (!dialog || !target)
        return;
    UpdateControls(IdentifiedControls(dialog), target, disableIfNoHandler);
}

// The result can be kept and given to UpdateControls repeatedly, which spares the search through
// the children; widgets added later are not in it.
CWidgetCmdUI::Controls CWidgetCmdUI::IdentifiedControls(const QWidget* dialog) {
    Controls controls;
    if (!dialog)
        return controls;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        // The id is looked up once: it is a named property, searched by name.
        if (const uint32_t id = CTQWnd::GetDlgCtrlID(child))
            controls.emplace_back(child, id);
    }
    return controls;
}

void CWidgetCmdUI::UpdateControls(const Controls& controls, QObject* target, bool disableIfNoHandler) {
    if (!target)
        return;
    for (const auto& [control, id] : controls) {
        CWidgetCmdUI ui(control, id);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

bool CWidgetCmdUI::AnswerUpdateCmdUI(QEvent* event, const CmdMsgHandler& onCmdMsg) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return false;
    auto& m = static_cast<KSWindowMessageEvent&>(*event);
    if (m.Message() != CTQGUIMessages::UpdateCmdUI())
        return false;
    // LParam carries the address of the CCmdUI, so the message must be handled while that object
    // lives. A nonzero WParam asks for CN_COMMAND, zero for the state update.
    if (auto* ui = reinterpret_cast<CCmdUI*>(m.LParam()))
        m.SetReply(onCmdMsg(ui->m_nID, m.WParam() ? CN_COMMAND : CN_UPDATE_COMMAND_UI, ui));
    // A null pointer still counts as answered, only without a reply being set.
    return true;
}

bool CWidgetCmdUI::IsInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
