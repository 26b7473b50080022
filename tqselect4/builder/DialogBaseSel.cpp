/*
 * Sits between a criterion page and its controls through one event filter, installed on the page
 * and passed on to every object below it. The filter sorts events three ways: changes to the tree
 * or to control ids drop the cached control list, F1 goes to the help hook, and other input queues
 * an update. An update asks OnCmdMsg about the controls in that list, and a hidden page puts it
 * off until showEvent.
 */
#include "builder/DialogBaseSel.h"

#include "DialogBase.h"
#include "TQCmdUI.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "WidgetCmdUI.h"

#include <QApplication>
#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

namespace {

// Where CTQWnd keeps a widget's control id.
constexpr char kCtrlIdProperty[] = "TQCtrlId";

bool IsInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

CDialogBaseSel::CDialogBaseSel(uint32_t templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId) {
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    // The page filters itself too; otherwise its own ChildAdded events would be missed and new
    // children would never be watched.
    installEventFilter(this);
}

CDialogBaseSel::~CDialogBaseSel() = default;

// Installing the filter again on a watched object adds no second call, so overlapping walks do no
// harm.
void CDialogBaseSel::Watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        Watch(child);
}

void CDialogBaseSel::OnInitDialog() {
    for (QWidget* child : findChildren<QWidget*>())
        AddToolTip(child);
    UpdateControls();
}

void CDialogBaseSel::AddToolTip(QWidget* widget, int64_t id) {
    if (!widget)
        return;
    if (id == -1)
        id = CTQWnd::GetDlgCtrlID(widget);
    if (id <= 0)
        return;
    if (const std::optional<QString> text = TQStringTable::Lookup(QStringLiteral("tqselect4"), uint32_t(id)))
        widget->setToolTip(*text);
}

void CDialogBaseSel::AddToolTip(QWidget* widget, const QString& text) {
    if (widget)
        widget->setToolTip(text);
}

bool CDialogBaseSel::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

void CDialogBaseSel::UpdateControls() {
    // A hidden page is brought up to date when it shows; a load touches hundreds of them.
    if (!isVisible()) {
        m_updateOnShow = true;
        return;
    }
    m_updateOnShow = false;
    // The list is rebuilt only after the filter has cleared the flag; exchange returns the old
    // state and sets the new one in one step.
    if (!std::exchange(m_controlsKnown, true))
        m_controls = CWidgetCmdUI::IdentifiedControls(this);
    // A handler may add or remove widgets, and the list is read again at the next update.
    const CWidgetCmdUI::Controls controls = m_controls;
    CWidgetCmdUI::UpdateControls(controls, this, false);
}

bool CDialogBaseSel::ChangesControls(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ZOrderChange:
        return true;
    case QEvent::DynamicPropertyChange:
        return static_cast<const QDynamicPropertyChangeEvent*>(event)->propertyName() == kCtrlIdProperty;
    default:
        return false;
    }
}

void CDialogBaseSel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so UpdateControls does not defer
    // again.
    if (m_updateOnShow)
        UpdateControls();
}

bool CDialogBaseSel::event(QEvent* event) {
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || QWidget::event(event);
}

bool CDialogBaseSel::eventFilter(QObject* watched, QEvent* event) {
    if (ChangesControls(event))
        m_controlsKnown = false;
    // The page and every descendant are watched, also those added later.
    if (event->type() == QEvent::ChildAdded) {
        // A child added by its constructor is still only a QObject here, so Watch must not rely on
        // its widget type.
        Watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The watch also reaches timers, layouts and child dialogs. isAncestorOf is false across
    // windows, so input in a dialog opened from the page is left alone.
    if (!widget || (widget != this && !isAncestorOf(widget)) || !IsInputEvent(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        OnHelp(widget);
        return true;
    }
    // The update runs once the control has handled the event, so that a click shows what
    // it enables at once.
    if (UpdatesAfterInput() && !m_updateQueued) {
        m_updateQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_updateQueued = false;
            UpdateControls();
        });
    }
    return false;
}

void CDialogBaseSel::OnHelp(const QWidget* over) {
    // A control without the property yields 0 and so falls back to the page's help.
    const uint32_t context = over->property(CDialogBase::HelpIdProperty).toUInt();
    if (context)
        CDialogBase::CallHelpHook(context, CDialogBase::HelpContextPopup);
    else
        CDialogBase::CallHelpHook(CDialogBase::HelpIdBase + m_templateId, CDialogBase::HelpContext);
}
