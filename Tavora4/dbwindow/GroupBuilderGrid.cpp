/*
 * Sets up a three-column grid that takes categories by drag and drop and answers two commands on
 * its rows. AfterCreate shapes the control and then makes the drop target, to which OLEDragDropFG
 * hands each drop. The context menu doesn't act on the cells itself: it sends the chosen id to the
 * parent widget, while OnCmdMsg is the place where rows are removed or cleared. Drops and commands
 * both end in the m_changed callback, if one is set.
 */
#include "dbwindow/GroupBuilderGrid.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "dbwindow/GroupBuilderDropTarget.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>

namespace {

const QString HeaderTexts[CGroupBuilderGrid::ColumnCount] = {u"OR"_qs, u"AND"_qs, u"NOT"_qs};

} // namespace

CGroupBuilderGrid::CGroupBuilderGrid(CTQWinEngine* engine, IGroupBuilderHost& host)
    : m_pEngine(engine), m_host(host) {}

// Defined here because the header only forward-declares the drop target, and unique_ptr needs the
// complete type to delete it.
CGroupBuilderGrid::~CGroupBuilderGrid() = default;

void CGroupBuilderGrid::SetEngine(CTQWinEngine* engine) {
    m_pEngine = engine;
    // Before AfterCreate there is no drop target yet; the engine stored above is handed to it
    // there.
    if (m_pDropTarget)
        m_pDropTarget->SetEngine(engine);
}

void CGroupBuilderGrid::AfterCreate() {
    SetRedraw(false);
    SetCols(ColumnCount);
    SetFixedCols(0);
    SetRows(RowCount);
    // Row 0 is the header, so the body rows are 1 to 19.
    SetFixedRows(1);
    for (int32_t col = 0; col < ColumnCount; ++col)
        SetTextMatrix(0, col, HeaderTexts[col]);
    SetEditable(flexEDNone);
    SetOLEDragMode(flexOLEDragAutomatic);
    SetOLEDropMode(flexOLEDropManual);
    SetColumnWidths();
    SetRedraw(true);
    m_pDropTarget = std::make_unique<CGroupBuilderDropTarget>(*this);
    m_pDropTarget->SetEngine(m_pEngine);
}

void CGroupBuilderGrid::SetColumnWidths() {
    // The division comes first, in whole pixels: a width of 200 at 15 twips a pixel gives 66
    // pixels, or 990 twips, for each column.
    if (TwipUnits().cx > 0)
        SetColWidth(-1, (width() / ColumnCount) * TwipUnits().cx);
}

void CGroupBuilderGrid::resizeEvent(QResizeEvent* event) {
    CTQFGWnd::resizeEvent(event);
    // A resize can arrive before the control exists.
    if (Grid())
        SetColumnWidths();
}

QPoint CGroupBuilderGrid::ToPixels(float x, float y) const {
    const CSize units = TwipUnits();
    // The lower bound of 1 prevents a division by zero while the units are unknown.
    return QPoint(int(x) / std::max(units.cx, 1), int(y) / std::max(units.cy, 1));
}

// The payload is read only on the drop: the answer here depends on the place alone.
void CGroupBuilderGrid::OLEDragOverFG(const QMimeData*, int32_t* effect, int16_t, int16_t, float x, float y,
                                      int16_t state) {
    if (state == 1)
        return;
    if (MouseRow() >= 0 && MouseRow() < FixedRows())
        *effect = DROPEFFECT_NONE;
    else if (rect().contains(ToPixels(x, y)))
        *effect = DROPEFFECT_COPY;
}

void CGroupBuilderGrid::OLEDragDropFG(const QMimeData* data, int32_t* effect, int16_t, int16_t, float x,
                                      float y) {
    const QPoint point = ToPixels(x, y);
    Qt::DropAction taken = Qt::IgnoreAction;
    // Data that OnDragEnter refuses never reaches OnDrop; the effect is then none and no change is
    // reported.
    if (m_pDropTarget && m_pDropTarget->OnDragEnter(this, data, Qt::NoModifier, point) != Qt::IgnoreAction) {
        taken = m_pDropTarget->OnDrop(this, data, Qt::CopyAction, point);
        if (m_changed)
            m_changed();
    }
    *effect = taken == Qt::IgnoreAction ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

void CGroupBuilderGrid::OLEStartDragFG(const QMimeData*, int32_t* allowedEffects) {
    *allowedEffects &= DROPEFFECT_COPY;
}

// This and the next two handlers cancel every edit, whatever the cell.
void CGroupBuilderGrid::BeforeEditFG(int32_t, int32_t, int32_t* cancel) {
    *cancel = 1;
}

void CGroupBuilderGrid::StartEditFG(int32_t, int32_t, int32_t* cancel) {
    *cancel = 1;
}

void CGroupBuilderGrid::ValidateEditFG(int32_t, int32_t, int32_t* cancel) {
    *cancel = 1;
}

bool CGroupBuilderGrid::IsCommandEnabled(uint32_t id) const {
    // Removal needs a current body row: with one fixed row of 20, rows 1 to 19 qualify and the
    // header doesn't.
    if (id == IdRemoveRow)
        return Row() >= FixedRows() && Row() < Rows();
    return true;
}

bool CGroupBuilderGrid::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if ((id != IdRemoveRow && id != IdClear) || !Grid())
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui) {
        ui->Enable(IsCommandEnabled(id));
    } else if (code == CN_COMMAND && !ui && IsCommandEnabled(id)) {
        // The enabled test above guarantees RemoveCurrentRow a valid body row, even if no update
        // came before the command.
        if (id == IdRemoveRow)
            RemoveCurrentRow();
        else
            ClearCells();
        if (m_changed)
            m_changed();
    }
    // A disabled command still counts as handled, so the caller doesn't look further.
    return true;
}

// The grid keeps its rows: an empty one comes in at the end for the one removed.
void CGroupBuilderGrid::RemoveCurrentRow() {
    RemoveItem(Row());
    AddItem(QString());
}

void CGroupBuilderGrid::ClearCells() {
    Clear();
}

std::unique_ptr<QMenu> CGroupBuilderGrid::BuildContextMenu() const {
    // The menus must be registered before one is looked up by id.
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(MenuId);
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        CCmdUI ui;
        ui.m_nID = action->property("TQCtrlId").toUInt();
        // An action without the property reads as 0 and keeps its state.
        if (ui.m_nID != 0) {
            ui.DoUpdate(parentWidget(), true);
            action->setEnabled(ui.IsEnabled());
        }
    }
    return menu;
}

void CGroupBuilderGrid::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // A dismissed menu gives null, and nothing is sent.
    if (const QAction* chosen = menu->exec(event->globalPos()))
        if (const uint32_t id = chosen->property("TQCtrlId").toUInt(); id && chosen->isEnabled())
            KSWindowMessageEvent::Send(parentWidget(), CTQGUIMessages::Command(), id, 0);
}
