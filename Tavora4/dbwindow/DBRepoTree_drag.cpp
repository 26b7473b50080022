/*
 * Lets the user drag a folder with the left mouse button onto another one and then asks whether to
 * copy or move it. A press is only remembered; the drag begins once the mouse has moved far
 * enough, and from then on each move works out the folder under the cursor as the target.
 * m_nDragFolder keeps the source and m_nDropHilite the target, 0 meaning none, and the release
 * acts on these two. A timer scrolls or opens folders while the cursor rests. Ending and
 * cancelling share one clean-up, after which the source is cleared.
 */
#include "dbwindow/DBRepoTree.h"

#include "TQFolder.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "shell/IdleLock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr uint32_t kFolderErrorHelp = 19;
constexpr qreal kDragImageOpacity = 0.6;

} // namespace

CDBRepoTree::Item* CDBRepoTree::ItemAt(const QPoint& point) const {
    return CDBRepoTreeModel::ItemOf(indexAt(point));
}

void CDBRepoTree::SetDropHilite(uint32_t folder) {
    // Called for every mouse move of a drag; an unchanged target causes no repaint.
    if (folder == m_nDropHilite)
        return;
    m_nDropHilite = folder;
    viewport()->update();
}

bool CDBRepoTree::CanWriteFolder(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok || CIdleLock::IsHeld() || !m_host.CanModify())
        return false;
    const uint32_t type = m_host.GetDriveType(record.URI());
    // An online folder on a fixed drive counts as writable without asking IsFolderMutable.
    // Everything else, an offline folder on a fixed drive included, must pass that test, and a
    // CD-ROM never does.
    if (m_host.IsFolderOnline(folder) == TQErr::Ok && type == TQDriveType::Fixed)
        return true;
    return type != TQDriveType::CdRom && m_host.IsFolderMutable(folder) == TQErr::Ok;
}

bool CDBRepoTree::HasClosedChildren(const QModelIndex& index) const {
    return index.isValid() && model()->hasChildren(index) && !isExpanded(index);
}

void CDBRepoTree::mousePressEvent(QMouseEvent* event) {
    RelayToTip(event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
               event->globalPosition().toPoint());
    // The view handles the press first, and the item is looked up afterwards in whatever layout
    // that leaves.
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && !IsFolderDragging()) {
        m_pressIndex = index;
        m_pressPoint = event->position().toPoint();
    }
}

// While the left button is down on an item the moves belong to a possible folder drag,
// not to the view's own selection by dragging.
void CDBRepoTree::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (IsFolderDragging()) {
        MoveFolderDrag(point);
        return;
    }
    m_pToolTip->Activate(true, false);
    RelayToTip(WM_MOUSEMOVE, event->globalPosition().toPoint());
    if (!m_pressIndex.isValid() || !(event->buttons() & Qt::LeftButton)) {
        m_pressIndex = QPersistentModelIndex();
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // Small movements are swallowed so that a shaky click does not become a drag. With a start
    // distance of 10, a move by 4 and 5 pixels adds up to 9 and is ignored; 6 and 5 make 11 and
    // start it.
    if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const QModelIndex index = m_pressIndex;
    // Cleared before the attempt, so a refused drag is not tried again at every further move of
    // the same press.
    m_pressIndex = QPersistentModelIndex();
    if (BeginFolderDrag(index, m_pressPoint))
        MoveFolderDrag(point);
}

void CDBRepoTree::mouseReleaseEvent(QMouseEvent* event) {
    m_pressIndex = QPersistentModelIndex();
    if (IsFolderDragging() && event->button() == Qt::LeftButton) {
        // This release ends the drag and is kept from the view, which would take it for the end of
        // a click.
        EndFolderDrag();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CDBRepoTree::keyPressEvent(QKeyEvent* event) {
    if (IsFolderDragging() && event->key() == Qt::Key_Escape) {
        CancelFolderDrag();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Refuses by returning false at any point before the mouse is grabbed. The source is set only at
// the end, so a refusal leaves no half-started drag to undo.
bool CDBRepoTree::BeginFolderDrag(const QModelIndex& index, const QPoint& point) {
    m_pToolTip->Pop();
    if (!currentIndex().isValid() || !m_host.CanModify() || CIdleLock::IsHeld())
        return false;
    setCurrentIndex(index);
    const Item* item = CDBRepoTreeModel::ItemOf(index);
    if (!item || item->Kind != CDBRepoTreeModel::FolderNode || item->Oid == 0 || !CanWriteFolder(item->Oid))
        return false;
    const QPixmap shot = viewport()->grab(visualRect(index));
    if (shot.isNull())
        return false;
    QPixmap faded(shot.size());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(kDragImageOpacity);
        painter.drawPixmap(0, 0, shot);
    }
    m_pDragImage = std::make_unique<QLabel>(viewport());
    // The picture lies under the cursor and must not catch mouse events meant for the viewport.
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pDragImage->setPixmap(faded);
    m_pDragImage->resize(faded.size());
    m_pDragImage->move(point);
    m_pDragImage->show();
    // With the grab, moves and the release still arrive when the cursor leaves the viewport.
    viewport()->grabMouse();
    m_nDragFolder = item->Oid;
    m_dragPoint = point;
    return true;
}

// Gives the folder a drop would go to, or 0 where none is allowed: outside the folders, on the
// present parent, inside the dragged branch, or on an offline folder.
uint32_t CDBRepoTree::FolderDragTarget(const QModelIndex& index) const {
    const Item* item = CDBRepoTreeModel::ItemOf(index);
    const Item* dragged = m_model.Find(m_nDragFolder);
    if (!item || !dragged || item->Kind != CDBRepoTreeModel::FolderNode || item->Oid == 0 ||
        item == dragged->Parent)
        return 0;
    // Into its own sub-tree a folder can neither move nor be copied without end.
    for (const Item* above = item; above; above = above->Parent)
        if (above == dragged)
            return 0;
    return m_host.IsFolderOnline(item->Oid) == TQErr::Ok ? item->Oid : 0;
}

void CDBRepoTree::MoveFolderDrag(const QPoint& point) {
    // Each move starts the wait afresh, so scrolling and opening begin only after the cursor has
    // rested for DragTimerFirstMs.
    m_dragTimer.stop();
    m_dragPoint = point;
    if (m_pDragImage)
        m_pDragImage->move(point);
    const QModelIndex index = indexAt(point);
    const uint32_t target = FolderDragTarget(index);
    SetDropHilite(target);
    if (target == 0)
        viewport()->setCursor(Qt::ForbiddenCursor);
    else
        viewport()->unsetCursor();
    const int height = viewport()->height();
    const bool nearEdge = (point.y() >= 0 && point.y() <= DragScrollZone) || point.y() >= height - DragScrollZone;
    if (nearEdge || (target != 0 && HasClosedChildren(index)))
        m_dragTimer.start(DragTimerFirstMs);
}

// Scrolls a line while the cursor stays near an edge, or opens the collapsed folder
// under it.
void CDBRepoTree::OnDragTimer() {
    if (!IsFolderDragging()) {
        m_dragTimer.stop();
        return;
    }
    m_dragTimer.start(DragTimerNextMs);
    const QPoint point = m_dragPoint;
    const int height = viewport()->height();
    const bool up = point.y() <= DragScrollZone;
    if (up || point.y() >= height - DragScrollZone) {
        const int before = verticalScrollBar()->value();
        verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                              : QAbstractSlider::SliderSingleStepAdd);
        if (verticalScrollBar()->value() != before) {
            // The cursor stood still but the rows moved beneath it, so the target has to be worked
            // out again.
            SetDropHilite(FolderDragTarget(indexAt(point)));
            return;
        }
        // The list is at its end and cannot scroll further; the row under the cursor may still be
        // opened.
        m_dragTimer.stop();
    }
    const QModelIndex index = indexAt(point);
    if (HasClosedChildren(index)) {
        expand(index);
        m_dragTimer.stop();
    }
}

// Leaves m_nDragFolder to its callers, which must clear it.
void CDBRepoTree::StopFolderDrag() {
    m_dragTimer.stop();
    m_pDragImage.reset();
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    viewport()->unsetCursor();
    SetDropHilite(0);
}

void CDBRepoTree::CancelFolderDrag() {
    if (!IsFolderDragging())
        return;
    StopFolderDrag();
    m_nDragFolder = 0;
}

void CDBRepoTree::EndFolderDrag() {
    // Both are read first because StopFolderDrag resets the highlight to 0. The source is cleared
    // before the operation, so its dialog does not run in the middle of a drag.
    const uint32_t target = m_nDropHilite;
    const uint32_t source = m_nDragFolder;
    StopFolderDrag();
    m_nDragFolder = 0;
    if (target != 0 && source != 0 && target != source)
        RunFolderOperation(source, target);
}

void CDBRepoTree::RunFolderOperation(uint32_t source, uint32_t target) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return;
    CTQFolder from;
    CTQFolder into;
    // Both records are needed for the paths in the question; the first error ends the operation
    // before anything is asked.
    uint32_t code = engine->GetFolder(source, from);
    if (code == TQErr::Ok)
        code = engine->GetFolder(target, into);
    if (code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return;
    }
    const IDBRepoTreeHost::EFolderOperation operation =
        m_host.AskFolderOperation(from.URI().WindowsPath(), into.URI().WindowsPath());
    if (operation == IDBRepoTreeHost::FolderOperationCancel)
        return;
    CopyOrMoveFolder(source, target, operation == IDBRepoTreeHost::FolderOperationMove);
    // The target's item is looked up only now, after the copy or move may have changed the tree.
    if (Item* item = FindFolderItem(target))
        scrollTo(m_model.IndexOf(item));
    SelectFolder(target);
}
