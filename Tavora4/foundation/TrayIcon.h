#pragma once

#include "TQBase.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <cstdint>
#include <memory>

class QMenu;

// An icon with a tool tip in the desktop's notification area. Its clicks reach the
// notification window as mouse messages (wParam the icon id), whose handler passes them
// to HandleNotification: a right click shows the icon's menu, a double click runs the
// menu's first command. The clicks wait in the window's event queue like its other
// messages; a window whose thread is held by a long run takes them early with
// DeliverClicks, without letting its other messages in. Where the desktop has no
// notification area the icon cannot be shown, and SetIcon says so, so that a window never
// hides itself behind a missing icon.
class CTrayIcon : public CTQBase {
public:
    // Mouse messages of the icon.
    static constexpr uint32_t LButtonUp = 0x202;
    static constexpr uint32_t LButtonDblClk = 0x203;
    static constexpr uint32_t RButtonUp = 0x205;
    static constexpr uint32_t MButtonUp = 0x208;
    // The tool tip holds at most this many characters.
    static constexpr qsizetype TipCapacity = 127;

    // The tool tip is the string of the id; the menu is the menu resource of the id.
    explicit CTrayIcon(uint32_t id);
    ~CTrayIcon() override;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    void SetNotificationWnd(QObject* window, uint32_t callbackMessage);
    // Shows the icon resource of the id (0 removes the icon); the tool tip stays the
    // string of the construction id.
    bool SetIcon(uint32_t iconId);
    // The icon that SetIcon shows for the id: its icon resource, else the program's icon.
    static QIcon IconOf(uint32_t iconId);
    // Adds, changes or (with no icon) removes the icon; a tip replaces the tool tip.
    // Removing an icon that is not shown succeeds. After a removal or a failure no icon
    // is held.
    bool SetIconHandle(const QIcon* icon, const QString* tip);
    // 1 when the mouse message of this icon was handled, else 0.
    virtual int HandleNotification(uintptr_t id, intptr_t mouseMessage);
    // A click on the icon as the desktop reports it: queued for the notification window.
    void Activate(QSystemTrayIcon::ActivationReason reason);
    // Hands the queued clicks to the notification window now.
    void DeliverClicks();

    uint32_t Id() const { return m_id; }
    const QIcon& Icon() const { return m_icon; }
    const QString& Tip() const { return m_tip; }
    bool IsShown() const { return m_tray != nullptr; }
    // The menu shown by the last right click, while it lives.
    QMenu* ShownMenu() const { return m_menu.get(); }

    // The mouse message of an activation (0 for none).
    static uint32_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);
    // The message that carries a menu command to the window (wParam the command id).
    static uint32_t CommandMessage();

private:
    void LoadTip();
    bool Show();
    void SendCommand(uint32_t command) const;

    uint32_t m_id;
    QString m_tip;
    QIcon m_icon;
    QPointer<QObject> m_window;
    uint32_t m_callbackMessage = 0;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<QMenu> m_menu;
    // The receiver of the queued clicks, so that they can be told from the window's other
    // messages; clicks still queued go with it.
    QObject m_clicks;
};
