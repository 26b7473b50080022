// The menus of the main frame: the menu bar of the active child (the default menu without
// one), the pictures of their entries and the adaptation of pop-ups before they open.
#include "shell/MainFrame.h"

#include "TQGUIMessages.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "foundation/TQResources.h"
#include "shell/ActionCmdUI.h"
#include "shell/MainFrameResources.h"
#include "shell/MenuIcons.h"
#include "shell/QuickFolders.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQDocument.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QMenu>
#include <QMenuBar>

namespace {

const QString Settings = QStringLiteral("Settings");

enum : uint32_t {
    IdImageMenuFirst = 32828,
    IdRatingMenuFirst = 34335,
    IdLabelMenuFirst = 34346,
    IdHelpMenuFirst = 57667,
    IdHiddenHelpEntry = 35376,
    IdCopyFirst = 32853,
    IdCopyMore = 32820,
    IdMoveFirst = 32833,
    IdMoveMore = 32822,
    QuickEntries = 20,
    UserToolsText = 45033,
    MoreText = 509,
};

// The entries that carry the placeholders "#1" to "#5" of the label names, by label.
constexpr uint32_t LabelEntries[] = {34341, 34343, 34342, 34344, 34345};

QString String(uint32_t id) { return TQStringTable::Lookup(id).value_or(QString()); }

uint32_t FirstCommand(const QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    return actions.isEmpty() ? 0 : CTQResources::CommandOf(actions.front());
}

QAction* FindCommand(const QMenu* menu, uint32_t id) {
    for (QAction* action : menu->actions())
        if (CTQResources::CommandOf(action) == id)
            return action;
    return nullptr;
}

const CSettings* AppSettings() { return TavoraApp() ? TavoraApp()->GetSettings() : nullptr; }

// The quick copy or move pop-up: one entry per remembered folder, newest first, then
// "More...". Entries missing since a shorter history are made again.
void FillHistoryMenu(QMenu* popup, const QStringList& history, uint32_t first, uint32_t more) {
    for (uint32_t i = 0; i < QuickEntries; ++i) {
        QAction* entry = FindCommand(popup, first + i);
        if (qsizetype(i) >= history.size()) {
            if (entry)
                popup->removeAction(entry);
            continue;
        }
        if (!entry) {
            entry = popup->addAction(QString());
            entry->setProperty("TQCtrlId", first + i);
            const uint32_t command = first + i;
            QObject::connect(entry, &QAction::triggered, entry, [command] { CTQGUIMessages::PostCommand(command); });
        }
        entry->setText(CQuickFolders::MenuText(history[qsizetype(i)]));
        popup->removeAction(entry);
        popup->addAction(entry);
    }
    QAction* moreEntry = FindCommand(popup, more);
    if (!moreEntry) {
        moreEntry = popup->addAction(QString());
        moreEntry->setProperty("TQCtrlId", more);
        QObject::connect(moreEntry, &QAction::triggered, moreEntry, [more] { CTQGUIMessages::PostCommand(more); });
    }
    popup->removeAction(moreEntry);
    popup->addAction(moreEntry);
    moreEntry->setText(String(MoreText));
}

void AdaptImageMenu(QMenu* menu) {
    const CSettings* settings = AppSettings();
    if (!settings)
        return;
    // The user tools come with the tools menu; until then the image menu has none, and
    // "TVShowUserTools" decides nothing more.
    std::vector<QMenu*> popups;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() != String(UserToolsText))
            popups.push_back(action->menu());
    if (popups.size() > 0)
        FillHistoryMenu(popups[0], settings->Data.CopyHistory, IdCopyFirst, IdCopyMore);
    if (popups.size() > 1)
        FillHistoryMenu(popups[1], settings->Data.MoveHistory, IdMoveFirst, IdMoveMore);
}

void AdaptLabelMenu(QMenu* menu) {
    const CSettings* settings = AppSettings();
    if (!settings)
        return;
    for (int32_t label = 1; label <= 5; ++label) {
        SLabel found;
        QAction* entry = FindCommand(menu, LabelEntries[label - 1]);
        if (!entry || !settings->FindLabelById(label, found))
            continue;
        QString text = entry->text().replace(u'#' + QString::number(label), found.Name);
        if (!text.contains(u'&'))
            text.prepend(u'&');
        entry->setText(text);
    }
}

void AdaptHelpMenu(QMenu* menu) {
    if (CTQProfile::GetInt(Settings, QStringLiteral("SQW"), 0) != 0)
        return;
    if (QAction* entry = FindCommand(menu, IdHiddenHelpEntry))
        menu->removeAction(entry);
}

} // namespace

QMenu* CMainFrame::GetDefaultMenu() {
    CMainFrameResources::Register();
    if (!m_defaultMenu) {
        m_defaultMenu = CTQResources::Menu(CMainFrameResources::DefaultMenu);
        AddMenuIcons(m_defaultMenu.get());
    }
    return m_defaultMenu.get();
}

QMenu* CMainFrame::GetDatabaseMenu() {
    if (!m_databaseMenu) {
        m_databaseMenu = CTQResources::Menu(CMainFrameResources::DatabaseMenu);
        AddMenuIcons(m_databaseMenu.get());
    }
    return m_databaseMenu.get();
}

void CMainFrame::AddMenuIcons(QMenu* menu) const { CMenuIcons::Apply(menu); }

// The menu bar shows the pop-ups of the active child's own menu or else its template menu,
// the default menu while no child (or one without a menu) is active.
void CMainFrame::OnChildActivated() {
    QMenu* menu = nullptr;
    const TQChildFrame* child = m_client.MDIGetActive();
    if (child)
        menu = child->GetChildMenu();
    if (child && !menu)
        if (const TQView* view = child->GetActiveView())
            if (const TQDocument* document = view->GetDocument())
                if (const TQMultiDocTemplate* docTemplate = document->GetDocTemplate())
                    menu = docTemplate->GetSharedMenu();
    ShowMenu(menu ? menu : GetDefaultMenu());
}

void CMainFrame::ShowMenu(QMenu* menu) {
    QMenuBar* bar = menuBar();
    bar->clear();
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        bar->addAction(action);
        if (QMenu* popup = action->menu())
            ConnectPopups(popup);
    }
}

// Every pop-up, also one inside another, is adapted each time it opens; a menu shown again
// is connected once.
// The frame's accelerators own the keys: an entry only shows its key in the menu's key
// column, so that no key has two owners in the window and Qt never finds it ambiguous.
void CMainFrame::ConnectPopups(QMenu* popup) {
    disconnect(popup, &QMenu::aboutToShow, this, nullptr);
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnInitMenuPopup(popup); });
    for (QAction* action : popup->actions()) {
        if (QMenu* inner = action->menu()) {
            ConnectPopups(inner);
        } else if (const QKeySequence key = action->shortcut(); !key.isEmpty()) {
            if (!action->text().contains(u'\t'))
                action->setText(action->text() + u'\t' + key.toString(QKeySequence::NativeText));
            action->setShortcuts(QList<QKeySequence>());
        }
    }
}

void CMainFrame::OnInitMenuPopup(QMenu* popup) {
    if (!popup)
        return;
    AdaptScriptMenu(popup);
    switch (FirstCommand(popup)) {
    case IdImageMenuFirst:
        AdaptImageMenu(popup);
        break;
    case IdRatingMenuFirst:
    case IdLabelMenuFirst:
        AdaptLabelMenu(popup);
        break;
    case IdHelpMenuFirst:
        AdaptHelpMenu(popup);
        break;
    default:
        break;
    }
    CActionCmdUI::UpdateMenu(popup);
}
