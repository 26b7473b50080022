#include "thumbs/ThumbPropGroupListBox.h"

#include "BitVector.h"
#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQCmdUI.h"
#include "TQEngine.h"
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
    m_rows.clear();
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
    std::vector<SRow> rows;
    const uint32_t result = files.empty() ? TQErr::Ok : CollectGroups(files, rows);
    const bool named = !rows.empty() && SortRows(rows);
    if (result == TQErr::Ok)
        AddRows(rows, named);
    RestoreSelection(selected);
}

// One read of the files' categories, whatever their number: a category's partial flag
// comes from its own set against the selection, not from a read per file. The records are
// read in place under the engine's lock: a copy of each found category's file set would
// cost more than the read itself.
uint32_t CThumbPropGroupListBox::CollectGroups(const std::vector<uint32_t>& files, std::vector<SRow>& rows) {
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
    const uint32_t selected = selection.Count();
    const CTQEngine& engine = *m_engine;
    const auto lock = engine.LockGuard();
    const CTQGroupMap& groups = engine.Catalog().Groups();
    rows.reserve(found.size());
    for (uint32_t oid : found) {
        const auto it = oid == CCheckTreeCtrl::RootCategory ? groups.end() : groups.find(oid);
        if (it == groups.end() || it->second.IsFTI())
            continue;
        rows.push_back({oid, !HoldsAll(it->second.Images(), selection, selected), {}});
    }
    return result;
}

// Whether the set holds every file of the selection: a selection reaching beyond the
// set's first or last file cannot be held, which settles most categories of a large
// selection without counting.
bool CThumbPropGroupListBox::HoldsAll(const CBitVector& set, const CBitVector& selection, uint32_t selected) {
    if (set.FirstSet() == CBitVector::npos || selection.FirstSet() < set.FirstSet() ||
        selection.LastSet() > set.LastSet())
        return false;
    return set.CountCommon(selection) == selected;
}

// The rows in the category tree's order with their full names, which the sort's walk up
// each category's parents gives on the way; a failed sort is logged and leaves the rows as
// read, without names.
bool CThumbPropGroupListBox::SortRows(std::vector<SRow>& rows) {
    std::vector<uint32_t> oids(rows.size());
    std::transform(rows.begin(), rows.end(), oids.begin(), [](const SRow& r) { return r.Category; });
    CTQSorter sorter;
    sorter.Create(*m_engine, CTQSortDefinition());
    std::vector<QString> names;
    if (const uint32_t sorted = sorter.SortGroups(oids, names, STQSortItemDefinition::Ascending, false);
        sorted != TQErr::Ok) {
        if (Log())
            Log()->AddError(sorted, __LINE__, Source);
        return false;
    }
    std::unordered_map<uint32_t, bool> partial(rows.size());
    for (const SRow& r : rows)
        partial.emplace(r.Category, r.Partial);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {oids[i], partial.at(oids[i]), std::move(names[i])};
    return true;
}

// The rows go in at once: a list told of each row on its own spends more on the telling
// than on the rows. Rows without their names read them one by one; a row whose name cannot
// be read is logged and left out.
void CThumbPropGroupListBox::AddRows(std::vector<SRow>& rows, bool named) {
    if (rows.empty()) {
        addItem(LoadTavora4String(HintText));
        return;
    }
    int widest = 0;
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    m_rows.reserve(rows.size());
    for (SRow& r : rows) {
        if (const uint32_t read = named ? TQErr::Ok : m_engine->GetFullGroupName(r.Category, r.Name);
            read != TQErr::Ok) {
            if (Log())
                Log()->AddError(read, __LINE__, Source);
            continue;
        }
        widest = std::max(widest, NameWidth(r.Category, r.Name));
        names.push_back(r.Name);
        m_rows.push_back(std::move(r));
    }
    m_extent = widest;
    addItems(names);
}

// Measuring a text is the dearest step of a fill, and the same categories come back as the
// user moves through the files: the widths are kept by category, with the name measured,
// for the font they were measured in.
int CThumbPropGroupListBox::NameWidth(uint32_t category, const QString& name) {
    if (const auto it = m_widths.find(category); it != m_widths.end() && it->second.Name == name)
        return it->second.Width;
    if (m_widths.size() >= MaxKeptWidths)
        m_widths.clear();
    const int width = fontMetrics().horizontalAdvance(name);
    m_widths.insert_or_assign(category, SWidth{name, width});
    return width;
}

void CThumbPropGroupListBox::RestoreSelection(int row) {
    if (row < 0 || count() == 0)
        return;
    setCurrentRow(std::min(row, count() - 1));
}

bool CThumbPropGroupListBox::IsPartial(int row, bool& partial) const {
    if (row < 0 || size_t(row) >= m_rows.size())
        return false;
    partial = m_rows[size_t(row)].Partial;
    return true;
}

uint32_t CThumbPropGroupListBox::GetCategory(int row) const {
    return row < 0 || size_t(row) >= m_rows.size() ? 0 : m_rows[size_t(row)].Category;
}

int CThumbPropGroupListBox::ItemHeight() const {
    // The list's device context as it comes: the application's font, not the list's own.
    const QFontMetrics metrics(QApplication::font());
    return metrics.height() + metrics.leading();
}

uint32_t CThumbPropGroupListBox::SelectedCategory() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? 0 : GetCategory(row(items.front()));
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
