/*
 * Base for dialogs that initialise on first show, refresh their controls on user input and answer
 * F1 with help. The constructor installs the dialog as a filter on the whole application, so
 * eventFilter sees input for its child widgets before they do. The help hook is one static shared
 * by all dialogs. MapDialogRect turns dialog units into pixels for layouts.
 */
#include "DialogBase.h"

#include "StringToolTips.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "WidgetCmdUI.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <optional>
#include <utility>

namespace {

CDialogBase::HelpHook& CurrentHelpHook() {
    static CDialogBase::HelpHook hook;
    return hook;
}

// Windows' rounding of a scaled value.
int MulDiv(int value, int numerator, int denominator) {
    // Halves round away from zero, and the 64-bit product cannot overflow: 14 * 13 / 8 is 22.75
    // and gives 23, -14 gives -23.
    const int64_t product = int64_t(value) * numerator;
    return int((product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator);
}

} // namespace

CDialogBase::CDialogBase(uint32_t templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {
    qApp->installEventFilter(this);
}

CDialogBase::~CDialogBase() {
    qApp->removeEventFilter(this);
}

// An override must call this, or m_initialised stays false and the next show initialises again.
void CDialogBase::OnInitDialog() {
    m_initialised = true;
    if (m_bAutoToolTips)
        CStringToolTips::AddAll(this);
    CWidgetCmdUI::UpdateDialogControls(this, CTQGUIMessages::TQMainWindow(), false);
}

void CDialogBase::AddToolTip(QWidget* widget, uint32_t id) {
    CStringToolTips::Add(widget, id);
}

void CDialogBase::AddToolTip(QWidget* widget, const QString& text) {
    if (widget)
        widget->setToolTip(text);
}

bool CDialogBase::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

// Returns the hook that was set before, so that a caller can put it back.
CDialogBase::HelpHook CDialogBase::SetHelpHook(HelpHook hook) {
    return std::exchange(CurrentHelpHook(), std::move(hook));
}

void CDialogBase::CallHelpHook(uint32_t data, uint32_t command) {
    if (const HelpHook& hook = CurrentHelpHook())
        hook(data, command);
}

QRect CDialogBase::MapDialogRect(const QRect& rect, const QFont& font) {
    // A dialog places every control through here with the one font of its window: the
    // units of the last font are kept, so that the letters are measured once, not once a
    // control.
    thread_local std::optional<std::pair<QFont, QPoint>> last;
    if (!last || last->first != font) {
        const QFontMetrics metrics(font);
        // Windows' average character width: that of the 52 letters, rounded.
        const int letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Dividing by 26, adding one and halving rounds the average over 52 letters: 340 pixels
        // give 13, then 14 / 2 = 7.
        last.emplace(font, QPoint((letters / 26 + 1) / 2, metrics.height()));
    }
    const int baseX = last->second.x();
    const int baseY = last->second.y();
    // Size is scaled apart from position, so equal controls stay equal wherever they stand. With a
    // base of 7 by 16, 48 x 14 units become 84 x 28 pixels.
    return QRect(QPoint(MulDiv(rect.left(), baseX, 4), MulDiv(rect.top(), baseY, 8)),
                 QSize(MulDiv(rect.width(), baseX, 4), MulDiv(rect.height(), baseY, 8)));
}

bool CDialogBase::event(QEvent* event) {
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    // An event answered through OnCmdMsg does not go on to QDialog.
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || QDialog::event(event);
}

bool CDialogBase::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter gets events of every object in the application; those outside this window pass
    // untouched.
    if (!widget || widget->window() != this || !CWidgetCmdUI::IsInputEvent(event->type()))
        return false;
    if (m_bUpdateControls)
        CWidgetCmdUI::UpdateDialogControls(this, this, false);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        OnHelp();
        // Consumed, so the key does not also reach the focused widget or its parents.
        return true;
    }
    return false;
}

void CDialogBase::OnHelp() {
    const QWidget* focus = QApplication::focusWidget();
    // A widget without the property reads as 0, which selects the dialog's own topic below.
    const uint32_t context =
        focus && isAncestorOf(focus) ? focus->property(HelpIdProperty).toUInt() : 0;
    if (context)
        CallHelpHook(context, HelpContextPopup);
    else
        CallHelpHook(HelpIdBase + m_templateId, HelpContext);
}

void CDialogBase::showEvent(QShowEvent* event) {
    // Show events can come repeatedly, for instance after hiding; the setup runs before the first
    // one is handled.
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}
