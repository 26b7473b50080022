/*
 * Lays out four picture buttons and reports their clicks to the parent window. OnCreate sets the
 * buttons up and ties each to its place in ButtonIds; a click goes through OnCommand, which turns
 * the control id back into that place and sends it as the code. The order of the tables is
 * therefore part of the message's meaning.
 */
#include "foundation/ZoomCtrl.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "shell/MainFrame.h"

#include <QHelpEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The index is the code sent to the parent: FitId stands third, so its click sends 2.
// ButtonPictures must keep the same order.
constexpr uint32_t ButtonIds[] = {CZoomCtrl::ZoomInId, CZoomCtrl::ZoomOutId, CZoomCtrl::FitId,
                                  CZoomCtrl::OriginalSizeId};
constexpr uint32_t ButtonPictures[] = {IdZoomInPicture, IdZoomOutPicture, IdZoomFitPicture,
                                       IdZoomOriginalPicture};

} // namespace

CZoomCtrl::CZoomCtrl() {
    setObjectName(QStringLiteral("ZoomCtrl"));
}

uint32_t CZoomCtrl::ZoomMessage() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TavoraZoomCtrlMessages"));
    return message;
}

int CZoomCtrl::OnCreate() {
    // The pictures are registered before the loop looks up their icons.
    RegisterTavora4Pictures();
    for (size_t code = 0; code < m_buttons.size(); ++code) {
        QToolButton& button = m_buttons[code];
        // The buttons stay members though they get a parent: they are destroyed before the QWidget
        // base, whose destructor then no longer finds them among its children.
        button.setParent(this);
        SetDlgCtrlID(&button, ButtonIds[code]);
        button.setIcon(CTQResources::Icon(ButtonPictures[code]));
        button.setIconSize(QSize(16, 16));
        button.installEventFilter(this);
        connect(&button, &QToolButton::clicked, this, [this, code] { OnCommand(ButtonIds[code]); });
        button.show();
    }
    return 0;
}

intptr_t CZoomCtrl::OnCommand(uint32_t id) {
    const auto* found = std::find(std::begin(ButtonIds), std::end(ButtonIds), id);
    if (found == std::end(ButtonIds))
        return 0;
    const uintptr_t code = uintptr_t(found - std::begin(ButtonIds));
    // A message that brings no reply counts as 0.
    return KSWindowMessageEvent::Send(parentWidget(), ZoomMessage(), code, 0).value_or(0);
}

void CZoomCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
}

// The buttons side by side with a margin of 2 pixels and 2 pixels between them.
void CZoomCtrl::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    const int w = m_sizeButton.width();
    // With the size of 24 the buttons start at x = 2, 28, 54 and 80.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].setGeometry(2 + int(i) * (w + 2), 2, w, m_sizeButton.height());
}

// The buttons' tips are the commands' tips, which the main frame gives.
bool CZoomCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return CTQWnd::eventFilter(watched, event);
    CMainFrame* frame = CMainFrame::Get();
    // OnCreate installs this filter on the buttons, so the watched object is a widget. Returning
    // false leaves the tip event to the button itself.
    const uint32_t id = GetDlgCtrlID(static_cast<QWidget*>(watched));
    return frame && frame->OnToolTipText(id, static_cast<QHelpEvent*>(event)->globalPos());
}
