#include "shell/DialogPopup.h"

#include <QCursor>
#include <QMouseEvent>

CDialogPopup::CDialogPopup(uint32_t templateId, QWidget* parent) : CDialogBase(templateId, parent) {
    setWindowFlags(Qt::Popup);
    // Qt would hand an outside click on to the window under the cursor after closing the
    // popup; the click only dismisses it.
    setAttribute(Qt::WA_NoMouseReplay);
}

CDialogPopup::~CDialogPopup() = default;

void CDialogPopup::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_capturing = false;
    m_timer.start(TimerPeriodMs, this);
}

void CDialogPopup::reject() {
    done(IdCancel);
}

bool CDialogPopup::event(QEvent* event) {
    const bool handled = CDialogBase::event(event);
    // The cancel mode: another window took the activation or a modal one blocks this.
    if ((event->type() == QEvent::WindowDeactivate || event->type() == QEvent::WindowBlocked) && isVisible())
        done(IdCancel);
    return handled;
}

void CDialogPopup::timerEvent(QTimerEvent* event) {
    CDialogBase::timerEvent(event);
    if (event->timerId() == m_timer.timerId())
        FollowCursor(QCursor::pos());
}

void CDialogPopup::FollowCursor(const QPoint& global) {
    m_capturing = !frameGeometry().contains(global);
}

void CDialogPopup::mousePressEvent(QMouseEvent* event) {
    OnClick(event);
}

void CDialogPopup::mouseDoubleClickEvent(QMouseEvent* event) {
    OnClick(event);
}

void CDialogPopup::OnClick(QMouseEvent* event) {
    // The timer looks only every 100 ms: the click itself tells where the cursor is.
    FollowCursor(event->globalPosition().toPoint());
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (IsCapturing())
        done(IdCancel);
}

void CDialogPopup::hideEvent(QHideEvent* event) {
    m_timer.stop();
    m_capturing = false;
    CDialogBase::hideEvent(event);
}
