/*
 * Shows one notification-area icon and turns activations of it into window messages. An activation
 * is mapped to a mouse message, queued on m_clicks and later sent to the window; when the window
 * passes it back to HandleNotification, the chosen menu command goes out as CommandMessage. m_tray
 * exists exactly while an icon is shown, and its tip and picture come from m_tip and m_icon.
 * SetNotificationWnd has to be called before clicks can reach anyone.
 */
#include "foundation/TrayIcon.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQStringTable.h"
#include "foundation/TQResources.h"
#include "res/ProgramIcon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

CTrayIcon::CTrayIcon(uint32_t id) : m_id(id) { LoadTip(); }

CTrayIcon::~CTrayIcon() = default;

// An id without a string gives an empty tip; a longer string is cut to TipCapacity.
void CTrayIcon::LoadTip() { m_tip = TQStringTable::Lookup(m_id).value_or(QString()).left(TipCapacity); }

void CTrayIcon::SetNotificationWnd(QObject* window, uint32_t callbackMessage) {
    m_window = window;
    m_callbackMessage = callbackMessage;
}

bool CTrayIcon::SetIcon(uint32_t iconId) {
    if (iconId == 0)
        return SetIconHandle(nullptr, nullptr);
    // Loads the string again, so a tip given earlier through SetIconHandle is lost here.
    LoadTip();
    const QIcon icon = IconOf(iconId);
    return SetIconHandle(&icon, nullptr);
}

QIcon CTrayIcon::IconOf(uint32_t iconId) {
    const QIcon icon = CTQResources::Icon(iconId);
    return icon.isNull() ? CProgramIcon::Icon() : icon;
}

bool CTrayIcon::SetIconHandle(const QIcon* icon, const QString* tip) {
    // Nothing is shown and nothing is to be shown: this returns before the tip is touched.
    if (!icon && !m_tray)
        return true;
    if (tip)
        m_tip = tip->left(TipCapacity);
    if (!icon) {
        m_tray.reset();
        m_icon = QIcon();
        return true;
    }
    // Show reads m_icon, so it is stored first and taken back when Show fails.
    m_icon = *icon;
    if (Show())
        return true;
    m_icon = QIcon();
    return false;
}

bool CTrayIcon::Show() {
    // An existing tray object is reused, so changing the picture does not connect the signal a
    // second time.
    if (!m_tray) {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        m_tray = std::make_unique<QSystemTrayIcon>();
        QObject::connect(m_tray.get(), &QSystemTrayIcon::activated, m_tray.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) { Activate(reason); });
    }
    m_tray->setIcon(m_icon);
    m_tray->setToolTip(m_tip);
    m_tray->show();
    return true;
}

uint32_t CTrayIcon::MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context:
        return RButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return LButtonDblClk;
    case QSystemTrayIcon::Trigger:
        return LButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return MButtonUp;
    default:
        return 0;
    }
}

uint32_t CTrayIcon::CommandMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQCommand"_qs);
    return message;
}

void CTrayIcon::Activate(QSystemTrayIcon::ActivationReason reason) {
    const uint32_t message = MouseMessageOf(reason);
    if (!message)
        return;
    // Window and message are checked on delivery, not at the click: the QPointer is null if the
    // window has been destroyed meanwhile, and the click is dropped.
    QMetaObject::invokeMethod(
        &m_clicks,
        [this, message] {
            if (m_window && m_callbackMessage)
                KSWindowMessageEvent::Send(m_window, m_callbackMessage, m_id, intptr_t(message));
        },
        Qt::QueuedConnection);
}

// Restricted to the queued calls of m_clicks, so events posted to other objects stay in the queue.
void CTrayIcon::DeliverClicks() { QCoreApplication::sendPostedEvents(&m_clicks, QEvent::MetaCall); }

void CTrayIcon::SendCommand(uint32_t command) const {
    KSWindowMessageEvent::Send(m_window, CommandMessage(), command, 0);
}

int CTrayIcon::HandleNotification(uintptr_t id, intptr_t mouseMessage) {
    if (id != m_id || (mouseMessage != RButtonUp && mouseMessage != LButtonDblClk))
        return 0;
    // The menu is built anew for each handled click; without a first entry there is neither a
    // command to run nor a menu to show.
    std::unique_ptr<QMenu> menu = CTQResources::Menu(m_id);
    QAction* first = menu && !menu->actions().isEmpty() ? menu->actions().front() : nullptr;
    if (!first)
        return 0;
    // A double click needs the menu just to find its first command; the menu is destroyed unseen
    // on return.
    if (mouseMessage == LButtonDblClk) {
        SendCommand(CTQResources::CommandOf(first));
        return 1;
    }
    menu->setDefaultAction(first);
    if (auto* widget = qobject_cast<QWidget*>(m_window.data()))
        widget->activateWindow();
    QObject::connect(menu.get(), &QMenu::triggered, menu.get(),
                     [this](QAction* action) { SendCommand(CTQResources::CommandOf(action)); });
    // The menu stays until the next one replaces it or the icon goes; it runs without
    // blocking, its choice arriving as a command.
    m_menu = std::move(menu);
    m_menu->popup(QCursor::pos());
    return 1;
}
