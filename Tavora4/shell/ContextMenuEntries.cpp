/*
 * Prepares a context menu in place before it is shown. Remove and Update descend into nested
 * pop-ups, while FillQuickFolders looks only at the top-level entries for its two pop-ups. Entries
 * are recognised by command id, and unwanted ones are deleted, not just hidden. The loops run over
 * the list that actions() returned, so deleting entries does not upset them.
 */
#include "shell/ContextMenuEntries.h"

#include "TQGUIMessages.h"
#include "foundation/TQResources.h"
#include "shell/ActionCmdUI.h"
#include "shell/QuickFolders.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <memory>

namespace {

void DeleteEntry(QMenu& menu, QAction* action) {
    menu.removeAction(action);
    // removeAction only detaches the action; the unique_ptr then destroys it, so pointers to it
    // must not be used afterwards.
    const std::unique_ptr<QAction> gone(action);
}

void FillHistory(QMenu& popup, const QStringList& history, uint32_t first, const QString& shown) {
    for (QAction* action : popup.actions()) {
        const uint32_t command = CTQResources::CommandOf(action);
        if (command < first || command >= first + CContextMenuEntries::QuickEntries)
            continue;
        // The offset in the id range is the history index: with first 32853, command 32855 shows
        // folder 2, the third one.
        const qsizetype k = qsizetype(command - first);
        if (k < history.size() && !CQuickFolders::IsShownFolder(history[k], shown))
            action->setText(CQuickFolders::MenuText(history[k]));
        else
            DeleteEntry(popup, action);
    }
}

} // namespace

void CContextMenuEntries::Remove(QMenu& menu, uint32_t id, bool separator) {
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (QMenu* inner = action->menu()) {
            Remove(*inner, id, separator);
            continue;
        }
        if (CTQResources::CommandOf(action) != id)
            continue;
        // The snapshot may still hold a neighbour deleted in the previous pass, as when two
        // matching entries are adjacent. The contains test compares only the pointer, so it must
        // come before isSeparator.
        if (separator && i > 0 && menu.actions().contains(actions[i - 1]) && actions[i - 1]->isSeparator())
            DeleteEntry(menu, actions[i - 1]);
        DeleteEntry(menu, action);
    }
}

void CContextMenuEntries::FillQuickFolders(QMenu& popup, const QStringList& copies, const QStringList& moves,
                                           const QString& shown) {
    const QList<QAction*> actions = popup.actions();
    const auto copy = std::find_if(actions.begin(), actions.end(), [](const QAction* a) { return a->menu(); });
    if (copy == actions.end())
        return;
    FillHistory(*(*copy)->menu(), copies, QuickCopyFirst, shown);
    // The move pop-up is found by position alone, so it must directly follow the copy pop-up;
    // otherwise the moves stay unfilled.
    if (const auto move = copy + 1; move != actions.end() && (*move)->menu())
        FillHistory(*(*move)->menu(), moves, QuickMoveFirst, shown);
}

void CContextMenuEntries::Update(QMenu& menu, const OwnUpdate& own) {
    for (QAction* action : menu.actions()) {
        if (QMenu* inner = action->menu()) {
            Update(*inner, own);
            continue;
        }
        CActionCmdUI ui(action);
        // An entry that `own` has decided is not routed further, so the main window cannot
        // override it.
        if (ui.m_nID == 0 || (own && own(ui)))
            continue;
        if (QWidget* main = CTQGUIMessages::TQMainWindow())
            ui.DoUpdate(main, true);
    }
}

void CContextMenuEntries::ActivateFrame(QWidget& widget) {
    // The walk starts at the parent and stops at the innermost sub-window.
    for (QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = frame->mdiArea())
                area->setActiveSubWindow(frame);
            return;
        }
}
