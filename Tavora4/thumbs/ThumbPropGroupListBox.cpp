#include "thumbs/ThumbPropGroupListBox.h"

#include "BitVector.h"
#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQSortDefinition.h"
#include "TQSorter.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dialogs/DialogBeep.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbAncestor.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbPropGroupItemDelegate.h"
#include "thumbs/ThumbPropWnd.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ThumbPropWnd";
constexpr int CategoryRole = Qt::UserRole;

} // namespace

CThumbPropGroupListBox::CThumbPropGroupListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new CThumbPropGroupItemDelegate(*this)); // the view owns it as a child
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setWindowTitle(LoadTavora4String(PageTitle));
}

CThumbPropGroupListBox::~CThumbPropGroupListBox() = default;

CQDLLogfile* CThumbPropGroupListBox::Log() const {
    if (m_engine && m_engine->LogFile())
        return m_engine->LogFile();
    return CTavoraApp::GetLogFile();
}

void CThumbPropGroupListBox::Clear() {
    clear();
    m_partial.clear();
}

uint32_t CThumbPropGroupListBox::GetFileGroups(const std::vector<uint32_t>& files,
                                               std::vector<uint32_t>& groups) {
    if (files.size() == 1)
        return m_engine->GetFileGroups(files.front(), groups, false);
    return m_engine->GetFileGroups(files, groups, false);
}

void CThumbPropGroupListBox::Fill(const std::vector<uint32_t>& files) {
    const CWaitCursor wait;
    const QList<QListWidgetItem*> selection = selectedItems();
    const int selected = selection.isEmpty() ? -1 : row(selection.front());
    Clear();
    std::vector<uint32_t> groups;
    const uint32_t result = files.empty() ? TQErr::Ok : CollectGroups(files, groups);
    if (!groups.empty() && m_engine) {
        CTQSorter sorter;
        sorter.Create(*m_engine, CTQSortDefinition());
        const uint32_t sorted = sorter.SortGroups(groups, STQSortItemDefinition::Ascending, false);
        if (sorted != TQErr::Ok && Log())
            Log()->AddError(sorted, __LINE__, Source);
    }
    if (result == TQErr::Ok)
        AddGroups(groups);
    RestoreSelection(selected);
}

// One read of the files' categories, whatever their number: a category's partial flag
// comes from its own set against the selection, not from a read per file.
uint32_t CThumbPropGroupListBox::CollectGroups(const std::vector<uint32_t>& files,
                                               std::vector<uint32_t>& groups) {
    if (!m_engine)
        return TQErr::Unknown;
    std::vector<uint32_t> found;
    const uint32_t result = GetFileGroups(files, found);
    if (result != TQErr::Ok) {
        if (Log())
            Log()->AddError(result, __LINE__, Source);
        return result;
    }
    const CBitVector selection(files);
    for (uint32_t oid : found) {
        CTQGroup group;
        if (oid == CCheckTreeCtrl::RootCategory || m_engine->GetGroup(oid, group) != TQErr::Ok ||
            group.IsFTI())
            continue;
        groups.push_back(oid);
        CBitVector& held = group.Images();
        m_partial[oid] = !((held &= selection) == selection);
    }
    return result;
}

void CThumbPropGroupListBox::AddGroups(const std::vector<uint32_t>& groups) {
    if (groups.empty()) {
        auto* hint = new QListWidgetItem(LoadTavora4String(HintText)); // the list owns it
        hint->setData(CategoryRole, 0u);
        addItem(hint);
        return;
    }
    int widest = 0;
    std::unordered_map<uint32_t, bool> listed;
    for (uint32_t oid : groups) {
        QString name;
        const uint32_t named = m_engine->GetFullGroupName(oid, name);
        if (named != TQErr::Ok) {
            if (Log())
                Log()->AddError(named, __LINE__, Source);
            continue;
        }
        widest = std::max(widest, NameWidth(name));
        auto* item = new QListWidgetItem(name); // the list owns it
        item->setData(CategoryRole, oid);
        addItem(item);
        listed[oid] = m_partial[oid];
    }
    m_partial = std::move(listed);
    m_extent = widest;
}

// Measuring a text is the dearest step of a fill, and the same categories come back as the
// user moves through the files: the widths are kept for the font they were measured in.
int CThumbPropGroupListBox::NameWidth(const QString& name) {
    if (const auto it = m_widths.find(name); it != m_widths.end())
        return it->second;
    if (m_widths.size() >= MaxKeptWidths)
        m_widths.clear();
    const int width = fontMetrics().horizontalAdvance(name);
    m_widths.emplace(name, width);
    return width;
}

void CThumbPropGroupListBox::RestoreSelection(int row) {
    if (row < 0 || count() == 0)
        return;
    setCurrentRow(std::min(row, count() - 1));
}

bool CThumbPropGroupListBox::IsPartial(int row, bool& partial) const {
    const uint32_t oid = GetCategory(row);
    const auto it = oid == 0 ? m_partial.end() : m_partial.find(oid);
    if (it == m_partial.end())
        return false;
    partial = it->second;
    return true;
}

uint32_t CThumbPropGroupListBox::GetCategory(int row) const {
    const QListWidgetItem* found = item(row);
    return found ? found->data(CategoryRole).toUInt() : 0;
}

int CThumbPropGroupListBox::ItemHeight() const {
    // The list's device context as it comes: the application's font, not the list's own.
    const QFontMetrics metrics(QApplication::font());
    return metrics.height() + metrics.leading();
}

uint32_t CThumbPropGroupListBox::SelectedCategory() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? 0 : items.front()->data(CategoryRole).toUInt();
}

void CThumbPropGroupListBox::PostRequest(uintptr_t code) {
    const uint32_t oid = SelectedCategory();
    if (oid == 0) {
        CDialogBeep::Beep();
        return;
    }
    const CThumbPropWnd* window = FindThumbAncestor<CThumbPropWnd>(this);
    if (window)
        KSWindowMessageEvent::Post(window->Host(), CThumbPropWnd::Message(), code, intptr_t(oid));
}

bool CThumbPropGroupListBox::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != UnassignCommand && id != GotoCategoryCommand)
        return false;
    if (code == CN_UPDATE_COMMAND_UI) {
        if (ui)
            ui->Enable(!m_readOnly && SelectedCategory() != 0);
    } else if (code == CN_COMMAND && !ui) {
        if (m_readOnly)
            CDialogBeep::Beep();
        else
            PostRequest(id == UnassignCommand ? CThumbPropWnd::CodeUnassign
                                              : CThumbPropWnd::CodeGotoCategory);
    }
    return true;
}

void CThumbPropGroupListBox::keyPressEvent(QKeyEvent* event) {
    QListWidget::keyPressEvent(event);
    if (m_readOnly) {
        CDialogBeep::Beep();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert) {
        CTQGUIMessages::PostCommand(EditCategoriesCommand);
        event->accept();
    } else if (event->key() == Qt::Key_Delete) {
        if (!selectedItems().isEmpty())
            PostRequest(CThumbPropWnd::CodeUnassign);
        event->accept();
    }
}

uint32_t CThumbPropGroupListBox::TrackPopupMenu(QMenu& menu, const QPoint& screen) {
    return CTQResources::CommandOf(menu.exec(screen));
}

void CThumbPropGroupListBox::UpdateMenu(QMenu& menu) {
    if (const CMainFrame* frame = CMainFrame::Get())
        frame->AddMenuIcons(&menu);
    for (QAction* action : menu.actions()) {
        CCmdUI ui;
        ui.m_nID = CTQResources::CommandOf(action);
        if (ui.m_nID == EditCategoriesCommand) {
            if (QWidget* main = CTQGUIMessages::TQMainWindow()) {
                ui.DoUpdate(main, false);
                action->setEnabled(ui.IsEnabled());
            }
        } else if (ui.m_nID != 0 && OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui)) {
            action->setEnabled(ui.IsEnabled());
        }
    }
}

void CThumbPropGroupListBox::contextMenuEvent(QContextMenuEvent* event) {
    Tavora4Menus::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::CategoryListMenu);
    if (!menu)
        return;
    UpdateMenu(*menu);
    const uint32_t command = TrackPopupMenu(*menu, event->globalPos());
    if (command == EditCategoriesCommand)
        CTQGUIMessages::PostCommand(command);
    else if (command != 0)
        OnCmdMsg(command, CN_COMMAND, nullptr);
}

void CThumbPropGroupListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->SetAccelTable(AccelTable);
}

void CThumbPropGroupListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->ClearAccelTable();
}

void CThumbPropGroupListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_widths.clear();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        viewport()->update();
}
