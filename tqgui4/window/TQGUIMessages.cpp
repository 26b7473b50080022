#include "TQGUIMessages.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"

#include <array>
#include <iterator>

namespace {

QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> window;
    return window;
}

// The library's registered messages, in the order of their accessors below.
constexpr const char* kNames[] = {"TQCommand",   "TQUpdateCmdUI", "TavoraHTMLCtrlWnd",
                                  "TQPMTooltipo", "KSPIPWndMsg",   "KSGadgetMsg",
                                  "KSRibbonMsg"};
constexpr size_t kCount = std::size(kNames);

// Registered on first use, which is at the latest when the library loads (below), so
// other libraries' start-up code may ask too.
uint32_t Number(size_t which) {
    static const std::array<uint32_t, kCount> numbers = [] {
        std::array<uint32_t, kCount> registered{};
        for (size_t i = 0; i < kCount; ++i)
            registered[i] = KSWindowMessage::Register(QString::fromLatin1(kNames[i]));
        return registered;
    }();
    return numbers[which];
}

[[maybe_unused]] const uint32_t g_registeredAtLoad = Number(0);

} // namespace

uint32_t CTQGUIMessages::Command() { return Number(0); }
uint32_t CTQGUIMessages::UpdateCmdUI() { return Number(1); }
uint32_t CTQGUIMessages::HTMLCtrlWnd() { return Number(2); }
uint32_t CTQGUIMessages::Tooltip() { return Number(3); }
uint32_t CTQGUIMessages::PIPWnd() { return Number(4); }
uint32_t CTQGUIMessages::Gadget() { return Number(5); }
uint32_t CTQGUIMessages::Ribbon() { return Number(6); }

QWidget* CTQGUIMessages::TQMainWindow() {
    return MainWindow().data();
}

void CTQGUIMessages::SetTQMainWindow(QWidget* window) {
    MainWindow() = window;
}

bool CTQGUIMessages::PostCommand(uint32_t id, QObject* target) {
    QObject* const to = target ? target : TQMainWindow();
    return KSWindowMessageEvent::Post(to, Command(), id, 0);
}

void CTQGUIMessages::SendIdleUpdateCmdUI(QWidget* root, uintptr_t wParam, intptr_t lParam) {
    if (!root)
        return;
    // Guarded: a handler may destroy windows further down the list.
    QList<QPointer<QWidget>> descendants;
    for (QWidget* child : root->findChildren<QWidget*>())
        descendants.append(child);
    for (const QPointer<QWidget>& child : descendants)
        KSWindowMessageEvent::Send(child.data(), WM_IDLEUPDATECMDUI, wParam, lParam);
}
