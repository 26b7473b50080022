/*
 * Drives a CTrayIcon against resources registered under one id, with a recorder object in place of
 * the window that is told about clicks. A click can take two routes here. HandleNotification is
 * called directly with an icon id and a mouse message and runs its command at once, while Activate
 * only queues a message for the window, which arrives when DeliverClicks or the event queue hands
 * it over. The recorder keeps commands apart from other messages, so each test can compare exactly
 * what came in and in which order.
 */
#include "foundation/TrayIcon.h"

#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "QStringPrinter.h"
#include "TQStringTable.h"
#include "foundation/TQResources.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPixmap>
#include <vector>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t IconId = 1742;
// Nothing is registered under this id, so an icon made with it has no menu to open and no first
// command to run.
constexpr uint32_t NoMenuId = 1743;

// The notification window stand-in: keeps the commands and the other messages it is sent.
class CCommandRecorder : public QObject {
public:
    struct SMessage {
        uint32_t number;
        uintptr_t wParam;
        intptr_t lParam;
        bool operator==(const SMessage&) const = default;
    };
    // A command is kept by its id alone, any other window message with both parameters, because
    // the queue test compares those too. Events of other types go on to QObject.
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CTrayIcon::CommandMessage())
            commands.push_back(uint32_t(message->WParam()));
        else
            messages.push_back({message->Message(), message->WParam(), message->LParam()});
        return true;
    }
    std::vector<uint32_t> commands;
    std::vector<SMessage> messages;
};

// The application has to exist before the QPixmap below is made. The string registrar is static
// and so registers once, however many tests call this; the icon and the menu are registered again
// on each call.
void RegisterResources() {
    GuiTestApplication();
    static const TQStringTable::Registrar strings(u"tray-test"_qs, {{IconId, u"Watching folders"}});
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    CTQResources::RegisterIcon(IconId, QIcon(pixmap));
    // The menu is registered as a function that builds a new one and passes its ownership to the
    // caller. TQCtrlId carries the number that is sent when an entry is chosen, so 32771 stands
    // for the first entry and 32772 for the second.
    CTQResources::RegisterMenu(IconId, [] {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(u"&Open"_qs)->setProperty("TQCtrlId", 32771u);
        menu->addAction(u"E&xit"_qs)->setProperty("TQCtrlId", 32772u);
        return menu;
    });
}

} // namespace

TEST(TrayIconTest, WithoutANotificationAreaNoIconIsShown) {
    RegisterResources();
    CTrayIcon tray(IconId);
    EXPECT_EQ(tray.Tip(), u"Watching folders"_qs);
    // Id 0 asks for no icon and succeeds even here; the registered icon is refused and Icon()
    // stays null.
    EXPECT_TRUE(tray.SetIcon(0));
    EXPECT_FALSE(tray.SetIcon(IconId));
    EXPECT_TRUE(tray.Icon().isNull());
    EXPECT_FALSE(tray.IsShown());
    const QIcon icon = CTQResources::Icon(IconId);
    // Longer than a tip may be: the call fails for want of a notification area, yet the tip is
    // taken and cut to TipCapacity.
    const QString tip(300, u'x');
    EXPECT_FALSE(tray.SetIconHandle(&icon, &tip));
    EXPECT_TRUE(tray.Icon().isNull());
    EXPECT_EQ(tray.Tip().size(), CTrayIcon::TipCapacity);
    EXPECT_TRUE(tray.SetIconHandle(nullptr, nullptr));
}

TEST(TrayIconTest, ClicksOpenTheMenuOrRunItsFirstCommand) {
    RegisterResources();
    CCommandRecorder window;
    CTrayIcon tray(IconId);
    tray.SetNotificationWnd(&window, 1119);
    struct Case {
        uintptr_t id;
        intptr_t message;
        int handled;
        std::vector<uint32_t> commands;
    };
    // Single left and middle clicks and clicks for another id return 0. The right click comes last
    // because the menu it opens is examined after the loop.
    const Case cases[] = {
        {IconId, CTrayIcon::LButtonUp, 0, {}},
        {IconId, CTrayIcon::MButtonUp, 0, {}},
        {IconId + 1, CTrayIcon::RButtonUp, 0, {}},
        {IconId + 1, CTrayIcon::LButtonDblClk, 0, {}},
        {IconId, CTrayIcon::LButtonDblClk, 1, {32771}},
        {IconId, CTrayIcon::RButtonUp, 1, {}},
    };
    for (const Case& c : cases) {
        window.commands.clear();
        EXPECT_EQ(tray.HandleNotification(c.id, c.message), c.handled) << c.id << " " << c.message;
        EXPECT_EQ(window.commands, c.commands) << c.id << " " << c.message;
    }
    QMenu* menu = tray.ShownMenu();
    ASSERT_NE(menu, nullptr);
    // The entry marked as default is the one a double click runs, here 32771.
    EXPECT_EQ(menu->defaultAction(), menu->actions().front());
    // A choice in the menu reaches the window as its command.
    menu->actions().back()->trigger();
    EXPECT_EQ(window.commands, std::vector<uint32_t>{32772});
    // An icon without a menu handles nothing.
    CTrayIcon bare(NoMenuId);
    EXPECT_EQ(bare.HandleNotification(NoMenuId, CTrayIcon::RButtonUp), 0);
    EXPECT_EQ(bare.HandleNotification(NoMenuId, CTrayIcon::LButtonDblClk), 0);
}

// A click waits in the window's queue; delivered early, the tray's clicks go alone and
// the window's other messages keep waiting.
TEST(TrayIconTest, ClicksWaitUntilDeliveredAndGoAlone) {
    RegisterResources();
    constexpr uint32_t Callback = 1119;
    constexpr uint32_t Other = 4242;
    CCommandRecorder window;
    {
        // The icon lives in an inner scope so that it is destroyed while a click of its own is
        // still queued.
        CTrayIcon tray(IconId);
        tray.SetNotificationWnd(&window, Callback);
        // Posted before the clicks, yet it has to arrive after them, since DeliverClicks passes
        // over it.
        KSWindowMessageEvent::Post(&window, Other, 7, 8);
        tray.Activate(QSystemTrayIcon::DoubleClick);
        // Unknown has no mouse message, so three activations leave only two clicks in the queue.
        tray.Activate(QSystemTrayIcon::Unknown);
        tray.Activate(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(window.messages.empty());
        tray.DeliverClicks();
        const std::vector<CCommandRecorder::SMessage> clicks = {{Callback, IconId, CTrayIcon::LButtonDblClk},
                                                                 {Callback, IconId, CTrayIcon::LButtonUp}};
        EXPECT_EQ(window.messages, clicks);
        // A click still queued when the icon goes is dropped with it.
        tray.Activate(QSystemTrayIcon::DoubleClick);
    }
    QCoreApplication::sendPostedEvents();
    const std::vector<CCommandRecorder::SMessage> all = {{Callback, IconId, CTrayIcon::LButtonDblClk},
                                                          {Callback, IconId, CTrayIcon::LButtonUp},
                                                          {Other, 7, 8}};
    EXPECT_EQ(window.messages, all);
}

TEST(TrayIconTest, ActivationsBecomeMouseMessages) {
    // The numbers are written out so that the values themselves are pinned, not just the names of
    // the constants. A reason without a mouse message gives 0.
    const std::pair<QSystemTrayIcon::ActivationReason, uint32_t> cases[] = {
        {QSystemTrayIcon::Context, 0x205},
        {QSystemTrayIcon::DoubleClick, 0x203},
        {QSystemTrayIcon::Trigger, 0x202},
        {QSystemTrayIcon::MiddleClick, 0x208},
        {QSystemTrayIcon::Unknown, 0},
    };
    for (const auto& [reason, message] : cases)
        EXPECT_EQ(CTrayIcon::MouseMessageOf(reason), message) << int(reason);
}
