// Command routing and the enabling of the window's commands. A command is offered to the
// control, then to the property panel, then to the window's own rules; a command the window
// cannot carry out yet has no rule, so its item is disabled for want of a handler.
#include "thumbs/ThumbWindow.h"

#include "TQCmdUI.h"
#include "TQFilterContainer.h"
#include "TQWinEngine.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"

#include <algorithm>
#include <iterator>

namespace {

// What a command needs to be enabled.
enum ENeed : uint32_t {
    NeedNothing = 0,
    NeedFocus = 1u << 0,
    NeedNotBusy = 1u << 1,
    NeedModify = 1u << 2,
    NeedOnline = 1u << 3,
    NeedWritable = 1u << 4,
    NeedNoFolder = 1u << 5,
    NeedFilterActive = 1u << 6,
    // The focused file is on line or the document keeps a copy of it.
    NeedOnlineOrCopy = 1u << 7,
    NeedIPTC = 1u << 8,
    NeedEXIF = 1u << 9,
    // A command this system does not offer: the desktop has no context menu of a file with
    // the extensions of other programs.
    NeedAbsent = 1u << 10,
};

// What its check mark shows.
enum ECheck : uint32_t {
    CheckNone,
    CheckPanelShown,
    CheckFilterActive,
    CheckStoredFilter,
    CheckInteractive,
};

struct SCommandRule {
    uint32_t First;
    uint32_t Last;
    uint32_t Needs;
    ECheck Check = CheckNone;
};

constexpr uint32_t FirstStoredFilter = 35352;

// Sorted by First; the ranges do not overlap.
constexpr SCommandRule Rules[] = {
    {1750, 1750, NeedFocus},
    {32817, 32817, NeedModify | NeedFocus},
    {32821, 32821, NeedModify | NeedOnline | NeedWritable},
    {32827, 32827, NeedModify | NeedFocus},
    {32828, 32828, NeedNotBusy},
    {32831, 32831, NeedFocus | NeedNotBusy},
    {32884, 32884, NeedFocus | NeedNoFolder},
    {32903, 32903, NeedNotBusy},
    {32936, 32936, NeedNothing, CheckPanelShown},
    {32949, 32949, NeedNothing},
    {32955, 32955, NeedFocus},
    {32976, 32976, NeedNotBusy},
    {32979, 32979, NeedModify | NeedOnline | NeedWritable},
    {34115, 34115, NeedNotBusy | NeedFocus | NeedOnline},
    {34120, 34120, NeedModify | NeedOnline},
    {34165, 34165, NeedModify | NeedFocus | NeedIPTC | NeedOnline},
    {34173, 34173, NeedModify | NeedFocus | NeedEXIF | NeedOnline},
    {34175, 34175, NeedNotBusy},
    {34177, 34184, NeedFocus | NeedModify},
    {34191, 34198, NeedFocus | NeedModify},
    {34204, 34204, NeedFocus | NeedNotBusy},
    {34239, 34239, NeedNotBusy},
    {34242, 34242, NeedFocus | NeedModify},
    {34244, 34245, NeedFocus | NeedNotBusy},
    {34252, 34253, NeedFocus | NeedModify},
    {34301, 34301, NeedAbsent},
    {34333, 34333, NeedModify | NeedFocus | NeedOnline},
    {34335, 34346, NeedFocus | NeedModify},
    {35050, 35350, NeedFocus},
    {35351, 35351, NeedNotBusy, CheckFilterActive},
    {FirstStoredFilter, 35371, NeedNothing, CheckStoredFilter},
    {35373, 35374, NeedFocus | NeedModify},
    {35380, 35380, NeedNotBusy | NeedOnlineOrCopy},
    {35410, 35410, NeedFocus | NeedNotBusy},
    {35474, 35474, NeedFilterActive},
    {35475, 35475, NeedNothing, CheckInteractive},
};

const SCommandRule* RuleOf(uint32_t id) {
    const auto* end = std::end(Rules);
    const auto* it = std::upper_bound(std::begin(Rules), end, id,
                                      [](uint32_t value, const SCommandRule& rule) { return value < rule.First; });
    if (it == std::begin(Rules))
        return nullptr;
    --it;
    return id <= it->Last ? it : nullptr;
}

} // namespace

bool CThumbWindow::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (ShowsThumbnails() && m_control.OnCmdMsg(id, code, ui))
        return true;
    if (m_panel && m_created && m_panel->OnCmdMsg(id, code, ui))
        return true;
    // A panel not made yet answers as a hidden one.
    if (!m_panel && m_created && CThumbPropWnd::OnHiddenCmdMsg(this, id, code, ui))
        return true;
    return OnOwnCmdMsg(id, code, ui);
}

bool CThumbWindow::OnOwnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_COMMAND && !ui)
        return OnFilterCommand(id) || OnShellCommand(id) || OnFocusedCommand(id) || OnClipboardCommand(id) ||
               OnEditorCommand(id) || OnFileCommand(id) || OnTransformCommand(id) || OnToolCommand(id);
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return false;
    return UpdateFileCommand(id, *ui) || UpdateTransformCommand(id, *ui) || UpdateToolCommand(id, *ui) ||
           UpdateByRule(id, *ui);
}

bool CThumbWindow::NotBusy() const {
    const CTavoraApp* app = TavoraApp();
    return !app || !app->IsIdleLocked();
}

bool CThumbWindow::CanModify() const {
    return m_engine && m_engine->IsMutable() && NotBusy();
}

bool CThumbWindow::Focus() {
    return GetFocusedFile() != 0;
}

bool CThumbWindow::Online() {
    return IsFileOnline(GetFocusedFile());
}

bool CThumbWindow::Writable() {
    return IsFileWritable(GetFocusedFile());
}

bool CThumbWindow::UpdateByRule(uint32_t id, CCmdUI& ui) {
    const SCommandRule* rule = RuleOf(id);
    if (!rule)
        return false;
    const uint32_t needs = rule->Needs;
    const auto has = [needs](uint32_t need) { return (needs & need) != 0; };
    // The cheap tests first, so that a menu without a focused file never asks the disks.
    bool on = !has(NeedAbsent) && (!has(NeedFocus) || Focus()) && (!has(NeedNotBusy) || NotBusy()) &&
              (!has(NeedModify) || CanModify()) &&
              (!has(NeedNoFolder) || m_contentKind != ContentFolder) &&
              (!has(NeedFilterActive) || IsFilterActive()) &&
              (!has(NeedIPTC) || !m_panel || m_panel->CanShowIPTC()) &&
              (!has(NeedEXIF) || !m_panel || m_panel->CanShowEXIF()) &&
              (!has(NeedOnline) || Online()) && (!has(NeedWritable) || Writable());
    if (on && has(NeedOnlineOrCopy)) {
        const uint32_t focused = GetFocusedFile();
        on = IsFileOnline(focused) ||
             (focused != 0 && ((m_docHost && m_docHost->HasOfflineImage(focused)) || !OfflineCacheImage(focused).isEmpty()));
    }
    ui.Enable(on);
    switch (rule->Check) {
    case CheckPanelShown: ui.SetCheck(m_panelShown ? 1 : 0); break;
    case CheckFilterActive: ui.SetCheck(IsFilterActive() ? 1 : 0); break;
    case CheckStoredFilter:
        ui.SetCheck(m_filters && m_filters->IsFilterEnabled((unsigned long)(id - FirstStoredFilter)) ? 1 : 0);
        break;
    case CheckInteractive: ui.SetCheck(m_filters && m_filters->InteractiveEnabled() ? 1 : 0); break;
    case CheckNone: break;
    }
    return true;
}
