#include "foundation/PropertyPageBase.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQMessageTranslator.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "WidgetCmdUI.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QHelpEvent>

#include <algorithm>

CPropertyPageBase::CPropertyPageBase(uint32_t templateId) : TQPropertyPage(templateId) {
    // The application's filter sees the events of controls added later too.
    qApp->installEventFilter(this);
}

CPropertyPageBase::~CPropertyPageBase() {
    qApp->removeEventFilter(this);
}

bool CPropertyPageBase::OnInitDialog() {
    TQPropertyPage::OnInitDialog();
    // Setting a tip replaces the one before, so a second initialisation adds none.
    if (m_bToolTipsFromResources)
        for (QWidget* child : findChildren<QWidget*>())
            AddToolTip(child);
    return true;
}

void CPropertyPageBase::AddToolTip(QWidget* control, int32_t id) {
    if (!control)
        return;
    const uint32_t textId = id == -1 ? CTQWnd::GetDlgCtrlID(control) : uint32_t(id);
    if (textId == 0 || textId == uint32_t(-1))
        return;
    if (const std::optional<QString> text = TQStringTable::Lookup(textId); text && !text->isEmpty())
        control->setToolTip(*text);
}

bool CPropertyPageBase::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const std::span<const uint32_t> own = OwnCommands();
    if (std::find(own.begin(), own.end(), id) == own.end())
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(IsEnabled(id));
    else if (code == CN_COMMAND && !ui && IsEnabled(id))
        RunCommand(id);
    return true;
}

// A page's tool bar posts its commands to the page; they reach the page's handlers.
bool CPropertyPageBase::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        const auto& message = static_cast<KSWindowMessageEvent&>(*event);
        if (message.Message() == CTQGUIMessages::Command()) {
            OnCmdMsg(uint32_t(message.WParam()), CN_COMMAND, nullptr);
            return true;
        }
    }
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || TQPropertyPage::event(event);
}

bool CPropertyPageBase::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != this && !isAncestorOf(widget))
        return false;
    if (event->type() == QEvent::ToolTip)
        return OnToolTip(widget, event);
    if (m_bUpdateControlsOnMessage && CTQMessageTranslator::Translate(watched, event))
        CWidgetCmdUI::UpdateDialogControls(this, this, false);
    return false;
}

// A control without a tip of its own shows the tip of its command, as the frame has it.
bool CPropertyPageBase::OnToolTip(QWidget* control, QEvent* event) {
    if (!control->toolTip().isEmpty())
        return false;
    const uint32_t id = CTQWnd::GetDlgCtrlID(control);
    CMainFrame* frame = CMainFrame::Get();
    return id != 0 && frame && frame->OnToolTipText(id, static_cast<QHelpEvent*>(event)->globalPos());
}
