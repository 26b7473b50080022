// The image context menu: menu 161 with the recent copy and move targets, without the
// commands that make no sense for the shown content, with the user's context scripts and the
// name of the program that opens the selection. The chosen command goes to the main window,
// which routes it to the active view and so to this window.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "foundation/TQFileAssoc.h"
#include "foundation/TQResources.h"
#include "match/RSOrgControlMenu.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/ActionCmdUI.h"
#include "shell/ContextMenuEntries.h"
#include "shell/MainFrame.h"
#include "shell/QuickFolders.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbItem.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";
constexpr uint32_t Success = 10001;
constexpr uint32_t ThumbCoachId = 12972;
constexpr uint32_t OpenWithText = 45036;
constexpr uint32_t SendToText = 45032;
constexpr uint32_t PersistentResultCommand = 32941;
constexpr uint32_t ReplaceOriginalCommand = 34114;
constexpr uint32_t UnassignCommand = 34149;
constexpr uint32_t NewSplasherCommand = 34213;
constexpr uint32_t ResetLightTableCommand = 34295;
// "Open with" names the program only for a small selection.
constexpr size_t OpenWithLimit = 10;

void DeleteEntry(QMenu& menu, QAction* action) {
    menu.removeAction(action);
    const std::unique_ptr<QAction> gone(action);
}

void RemoveSendTo(QMenu& popup) {
    const QString text = LoadTavora4String(SendToText);
    for (QAction* action : popup.actions())
        if (action->text() == text)
            DeleteEntry(popup, action);
}

// Whether fewer than limit items are selected, counted from the first selected one so that a
// large selection is never listed.
bool SelectsFewerThan(const CThumbControlEx* control, size_t limit) {
    const int first = control ? control->GetFirstSelected() : -1;
    if (first < 0)
        return true;
    size_t count = 0;
    for (int i = first; i < control->GetItemCount(); ++i) {
        const CThumbItem* item = control->GetItem(i);
        if (item && (item->GetItemInfo().state & TIS_SELECTED) && ++count >= limit)
            return false;
    }
    return true;
}

} // namespace

void CThumbWindow::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : QCursor::pos());
    event->accept();
}

// Whatever fails on the way, the window goes on without a menu.
bool CThumbWindow::ShowContextMenu(const QPoint& cursor) {
    try {
        ShowCoachMessage(ThumbCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        if (!rect().contains(mapFromGlobal(cursor)))
            return false;
        const std::unique_ptr<QMenu> menu = PrepareContextMenu();
        QMenu* popup = menu ? CRSOrgControlMenu::ImagePopup(*menu) : nullptr;
        if (!popup)
            return false;
        CContextMenuEntries::ActivateFrame(*this);
        RemoveSendTo(*popup);
        if (const CMainFrame* frame = CMainFrame::Get())
            frame->AddMenuIcons(menu.get());
        CContextMenuEntries::Update(*popup, [this](CActionCmdUI& ui) {
            return OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui);
        });
        m_sendToMenuOwn = true;
        if (const uint32_t command = TrackContextMenu(*popup, cursor); command != 0)
            CTQGUIMessages::PostCommand(command);
        return true;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<QMenu> CThumbWindow::PrepareContextMenu() {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(ContextMenuResource);
    QMenu* popup = menu ? CRSOrgControlMenu::ImagePopup(*menu) : nullptr;
    if (!popup)
        return nullptr;
    FillQuickFolders(*popup);
    RemoveByContent(*popup);
    if (const CMainFrame* frame = CMainFrame::Get())
        if (CTQScriptManager* scripts = frame->GetScriptManager())
            CRSOrgControlMenu::AddScripts(*popup, *scripts, EditCommand);
    NameOpeningProgram(*popup);
    return menu;
}

uint32_t CThumbWindow::TrackContextMenu(QMenu& popup, const QPoint& screen) {
    const QAction* chosen = popup.exec(screen);
    return chosen ? CTQResources::CommandOf(chosen) : 0;
}

// The first pop-up of the menu is the quick copy, the entry after it the quick move.
void CThumbWindow::FillQuickFolders(QMenu& popup) {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    CContextMenuEntries::FillQuickFolders(popup, settings ? settings->Data.CopyHistory : QStringList(),
                                          settings ? settings->Data.MoveHistory : QStringList(),
                                          ShownFolderLocation());
}

QString CThumbWindow::ShownFolderLocation() {
    if (m_contentKind != ContentFolder || !m_engine)
        return QString();
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(m_contentId, folder); code != Success) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, QStringView(), __LINE__, Source);
        return QString();
    }
    return CQuickFolders::Location(folder.URI());
}

void CThumbWindow::RemoveByContent(QMenu& popup) {
    if (m_contentKind == ContentFolder)
        CContextMenuEntries::Remove(popup, GotoFolderCommand);
    if (m_contentKind != ContentResultSet) {
        CContextMenuEntries::Remove(popup, PersistentResultCommand);
        CContextMenuEntries::Remove(popup, ReplaceOriginalCommand);
    }
    if (m_contentKind == ContentCategory && ShowsFormulaCategory())
        CContextMenuEntries::Remove(popup, UnassignCommand);
    if (m_contentKind != ContentCategory) {
        CContextMenuEntries::Remove(popup, UnassignCommand);
        CContextMenuEntries::Remove(popup, NewSplasherCommand);
    }
    if (m_lightTableSort)
        CContextMenuEntries::Remove(popup, ResetLightTableCommand);
}

// A category made by a formula takes no files by hand.
bool CThumbWindow::ShowsFormulaCategory() {
    CTQGroup group;
    return m_engine && m_engine->GetGroup(m_contentId, group) == Success &&
           !group.Expression(&m_engine->Catalog()).isEmpty();
}

// The files must share one extension; those whose records cannot be read do not count.
void CThumbWindow::NameOpeningProgram(QMenu& popup) {
    std::vector<uint32_t> files;
    if (!m_engine || !SelectsFewerThan(GetThumbControl(), OpenWithLimit) || !GetSelectedFiles(files))
        return;
    std::optional<QString> extension;
    for (const uint32_t file : files) {
        CTQCatFile record;
        if (m_engine->GetFile(file, record) != Success)
            continue;
        const QString& name = record.Properties().Name;
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString own = dot < 0 ? QString() : name.mid(dot).toLower();
        if (extension && *extension != own)
            return;
        extension = own;
    }
    SFileAssocInfo info;
    if (!extension || extension->isEmpty() || !CTQFileAssoc::GetAssociation(*extension, info) ||
        info.programDescription.isEmpty())
        return;
    for (QAction* action : popup.actions())
        if (CTQResources::CommandOf(action) == OpenCommand)
            action->setText(TQFormat(LoadTavora4String(OpenWithText), info.programDescription));
}
