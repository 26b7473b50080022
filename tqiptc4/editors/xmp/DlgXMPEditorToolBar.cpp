/*
 * Answers the idle-update message by having the toolbar's owner update the button states, skipped
 * while hidden or without an owner; other events go to CTQToolBar.
 */
#include "editors/xmp/DlgXMPEditorToolBar.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"

namespace tqeditors {

bool CDlgXMPEditorToolBar::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType() &&
        static_cast<KSWindowMessageEvent*>(event)->Message() == WM_IDLEUPDATECMDUI) {
        if (isVisible() && GetOwner())
            OnIdleUpdateCmdUI(GetOwner(), static_cast<KSWindowMessageEvent*>(event)->WParam() != 0);
        return true;
    }
    return CTQToolBar::event(event);
}

} // namespace tqeditors
