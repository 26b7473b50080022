/*
 * Passes input through the grid's event sink before or after QTableView acts on it. Positions
 * arrive in viewport pixels and reach the handlers in twips of the grid. Mouse and key presses go
 * to the handler first, then to the node toggles, and only what neither takes reaches Qt; releases
 * and double clicks of the mouse go to Qt first. Drags over the grid and drops start from the
 * effects the source allows and end in Answer, which settles the action.
 */
#include "VSFlexGridView.h"

#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

int16_t ButtonCode(Qt::MouseButtons buttons) {
    return int16_t((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                   (buttons & Qt::MiddleButton ? 4 : 0));
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    return CVSFlexGrid::ShiftState(modifiers);
}

// Qt's copy, move and link actions have the DROPEFFECT bits.
int32_t Effects(Qt::DropActions actions) {
    return int32_t(actions.toInt()) & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

Qt::DropAction ChosenAction(int32_t effect, Qt::DropAction proposed) {
    // The proposed action wins when the effect has its bit. With effect 3 (copy and move) and a
    // proposed link (4) the loop picks copy, the first match.
    if (effect & int32_t(proposed))
        return proposed;
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        if (effect & int32_t(action))
            return action;
    }
    return Qt::IgnoreAction;
}

} // namespace

CVSFlexGridView::CVSFlexGridView(CVSFlexGrid* grid) : QTableView(grid), m_grid(grid) {
    setDragDropMode(QAbstractItemView::DragDrop);
}

QPoint CVSFlexGridView::ToGrid(QPoint inViewport) const {
    return viewport()->mapTo(m_grid, inViewport);
}

void CVSFlexGridView::ScrollToNow(const QModelIndex& index, ScrollHint hint) {
    updateGeometries();
    scrollTo(index, hint);
}

bool CVSFlexGridView::ToggledByMouse(const QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || !m_grid->HasMarker(index))
        return false;
    if (!m_grid->MarkerRect(index, visualRect(index)).contains(event->position().toPoint()))
        return false;
    // The index counts from the first body row, ToggleNode from the first row of the grid: view
    // row 4 under one fixed row is grid row 5.
    m_grid->ToggleNode(index.row() + m_grid->FixedRows());
    return true;
}

bool CVSFlexGridView::ToggledByKey(const QKeyEvent* event) {
    const QModelIndex index = currentIndex();
    // Any modifier leaves the key to the view, and so does the keypad flag of the keypad's arrows.
    if (!index.isValid() || !m_grid->HasMarker(index) || event->modifiers() != Qt::NoModifier)
        return false;
    const int32_t row = index.row() + m_grid->FixedRows();
    const bool expanded = m_grid->IsCollapsed(row) == CVSFlexGrid::flexOutlineExpanded;
    if ((event->key() == Qt::Key_Left && expanded) || (event->key() == Qt::Key_Right && !expanded)) {
        m_grid->ToggleNode(row);
        return true;
    }
    return false;
}

CVSFlexGridView::MouseArgs CVSFlexGridView::Args(const QMouseEvent* event,
                                                  Qt::MouseButtons buttons) const {
    const QPoint at = ToGrid(event->position().toPoint());
    return {ButtonCode(buttons), ShiftCode(event->modifiers()), m_grid->TwipsX(at.x()),
            m_grid->TwipsY(at.y())};
}

void CVSFlexGridView::mousePressEvent(QMouseEvent* event) {
    m_grid->UpdateMousePosition(event->position().toPoint());
    // A press or release names the one button that changed, where a move passes all the buttons
    // held.
    const MouseArgs a = Args(event, event->button());
    int32_t cancel = 0;
    m_grid->Sink()->BeforeMouseDownFG(a.button, a.shift, a.x, a.y, &cancel);
    // A cancelled press ends before MouseDownFG and Qt, so Qt does not move the current cell.
    if (cancel) {
        event->accept();
        return;
    }
    m_grid->Sink()->MouseDownFG(a.button, a.shift, a.x, a.y);
    // A press on a marker is kept from Qt, so it toggles the node without Qt moving the current
    // cell or starting a drag.
    if (ToggledByMouse(event)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void CVSFlexGridView::mouseMoveEvent(QMouseEvent* event) {
    m_grid->UpdateMousePosition(event->position().toPoint());
    const MouseArgs a = Args(event, event->buttons());
    m_grid->Sink()->MouseMoveFG(a.button, a.shift, a.x, a.y);
    QTableView::mouseMoveEvent(event);
}

void CVSFlexGridView::mouseReleaseEvent(QMouseEvent* event) {
    const MouseArgs a = Args(event, event->button());
    // Qt finishes the release first, so the MouseUpFG and ClickFG handlers find its selection work
    // done.
    QTableView::mouseReleaseEvent(event);
    m_grid->Sink()->MouseUpFG(a.button, a.shift, a.x, a.y);
    m_grid->Sink()->ClickFG();
}

void CVSFlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    m_grid->Sink()->DblClickFG();
}

void CVSFlexGridView::keyPressEvent(QKeyEvent* event) {
    const auto keypad = bool(event->modifiers() & Qt::KeypadModifier);
    const auto original = int16_t(CTQMessageTranslator::VirtualKey(event->key(), keypad));
    // original keeps the code as it was sent: a key with no virtual key code is 0 from the start
    // and must not count as taken by the handler.
    int16_t keyCode = original;
    m_grid->Sink()->KeyDownFG(&keyCode, ShiftCode(event->modifiers()));
    // A handler that sets the key to 0 keeps it from the grid.
    if (original != 0 && keyCode == 0) {
        event->accept();
        return;
    }
    // Keys without text, such as the arrows, raise no KeyPressFG. A 0 left in keyAscii stops the
    // key here, before the node toggle and Qt.
    if (event->text().size() == 1) {
        auto keyAscii = int16_t(event->text().at(0).unicode());
        m_grid->Sink()->KeyPressFG(&keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    if (ToggledByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CVSFlexGridView::keyReleaseEvent(QKeyEvent* event) {
    const auto keypad = bool(event->modifiers() & Qt::KeypadModifier);
    auto keyCode = int16_t(CTQMessageTranslator::VirtualKey(event->key(), keypad));
    m_grid->Sink()->KeyUpFG(&keyCode, ShiftCode(event->modifiers()));
    QTableView::keyReleaseEvent(event);
}

bool CVSFlexGridView::WouldEdit(EditTrigger trigger, const QEvent* event) const {
    if (trigger == AllEditTriggers)
        return true;
    if (!(editTriggers() & trigger))
        return false;
    // A key starts an edit only when it types something.
    if (trigger == AnyKeyPressed)
        return event && !static_cast<const QKeyEvent*>(event)->text().isEmpty();
    return true;
}

bool CVSFlexGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // When no editor would open, Qt gets the call unchanged, so that OnBeforeEdit is not asked for
    // every click or key.
    if (state() == EditingState || !index.isValid() || !WouldEdit(trigger, event))
        return QTableView::edit(index, trigger, event);
    if (!m_grid->OnBeforeEdit(index.row(), index.column()))
        return false;
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The view selects a new editor's whole text: a selection StartEdit asked for comes after.
    m_grid->ApplyPendingSelection();
    return true;
}

void CVSFlexGridView::startDrag(Qt::DropActions) {
    if (m_grid->OLEDragMode() == CVSFlexGrid::flexOLEDragAutomatic)
        m_grid->OLEDrag();
}

void CVSFlexGridView::DragOver(QDragMoveEvent* event, int16_t state) {
    const QPoint at = ToGrid(event->position().toPoint());
    m_grid->UpdateMousePosition(event->position().toPoint());
    int32_t effect = Effects(event->possibleActions());
    m_grid->Sink()->OLEDragOverFG(event->mimeData(), &effect, ButtonCode(event->buttons()),
                                  ShiftCode(event->modifiers()), m_grid->TwipsX(at.x()),
                                  m_grid->TwipsY(at.y()), state);
    Answer(event, effect);
}

void CVSFlexGridView::Answer(QDropEvent* event, int32_t effect) {
    // Masking with the source's actions keeps a handler from choosing one that was not offered: a
    // copy-only source (1) turns effect 3 into 1.
    const Qt::DropAction action =
        ChosenAction(effect & Effects(event->possibleActions()), event->proposedAction());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CVSFlexGridView::dragEnterEvent(QDragEnterEvent* event) {
    // 0 stands for entering, 2 for moving within, and dragLeaveEvent sends 1 for leaving.
    DragOver(event, 0);
}

void CVSFlexGridView::dragMoveEvent(QDragMoveEvent* event) {
    DragOver(event, 2);
}

void CVSFlexGridView::dragLeaveEvent(QDragLeaveEvent* event) {
    // A leave event has no data or position, so the handler gets null and zeros, and what it puts
    // in effect is not used.
    int32_t effect = DROPEFFECT_NONE;
    m_grid->Sink()->OLEDragOverFG(nullptr, &effect, 0, 0, 0.0F, 0.0F, 1);
    event->accept();
}

void CVSFlexGridView::dropEvent(QDropEvent* event) {
    // QTableView's own drop handling is not called, so the model gets no data from a drop unless
    // the handler stores it.
    const QPoint at = ToGrid(event->position().toPoint());
    m_grid->UpdateMousePosition(event->position().toPoint());
    int32_t effect = Effects(event->possibleActions());
    m_grid->Sink()->OLEDragDropFG(event->mimeData(), &effect, ButtonCode(event->buttons()),
                                  ShiftCode(event->modifiers()), m_grid->TwipsX(at.x()),
                                  m_grid->TwipsY(at.y()));
    Answer(event, effect);
}
