/*
 * Keeps the tree in step with the document and turns its Qt events into calls on the host. Hints
 * enter at OnDocumentUpdate, and catalog changes go on to OnCatalogChange, which marks the kept
 * views stale and then adds, updates or removes the item concerned. In the other direction, a new
 * current item passes through a timer before the host shows its category. Work that must not run
 * inside a notification is deferred and finds its item again by OID, since items can be deleted in
 * between.
 */
#include "dbwindow/GroupTree.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQMSG.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/GroupTreeDropTarget.h"
#include "dbwindow/GroupTreeHost.h"
#include "res/Tavora4Accelerators.h"
#include "shell/DocHint.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The document's hints the tree follows.
constexpr intptr_t HintDatabaseAttached = 2;
constexpr intptr_t HintEngineChange = 3;
constexpr intptr_t HintColorsChanged = 4;
constexpr intptr_t HintRefreshViews = 12;
// Not a hint but the class of the object that comes with HintEngineChange; the codes below are
// that object's Code.
constexpr int32_t CatalogChange = 13;
enum ECatalogCode : int32_t {
    FolderRemoved = 16, FolderUpdated = 17, CategoryAdded = 27, CategoryRemoved = 29, CategoryUpdated = 30,
    SelectionUpdated = 41, SelectionRemoved = 42,
};
constexpr uint32_t CoachAllImages = 12988;

} // namespace

void CGroupTree::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    // Bound before the self-update check: the drops must work whatever the tree does.
    if (hint == HintDatabaseAttached) {
        // The engine and the tree are set before Register, so a drop that arrives afterwards finds
        // both.
        m_pDropTarget->SetEngine(m_host.Engine());
        m_pDropTarget->SetTree(this);
        m_pDropTarget->Register(viewport());
    }
    // A write made under m_bSelfUpdate, such as the one in EndLabelEdit, refreshes the tree itself
    // and is ignored here.
    if (hint == HintDatabaseAttached || m_bSelfUpdate)
        return;
    switch (hint) {
    case HintEngineChange:
        if (object && object->Class == CatalogChange)
            OnCatalogChange(object->Code, object->Id);
        break;
    case HintColorsChanged:
        MarkViewsStale();
        viewport()->update();
        break;
    case HintRefreshViews:
        // Handed to the host before LoadTree works on the items the selection is read from.
        m_host.SetLastCategory(GetSelectedCategory());
        LoadTree(m_host.Engine());
        break;
    default:
        break;
    }
}

// Every change of the catalog may change what any category holds: the kept texts and
// counts go stale and are made again at their items' next paint.
void CGroupTree::OnCatalogChange(int32_t code, uint32_t oid) {
    MarkViewsStale();
    switch (code) {
    case FolderRemoved:
    case FolderUpdated:
    case SelectionUpdated:
    case SelectionRemoved: {
        // Formulas may name folders and stored selections.
        const uint32_t selected = GetSelectedCategory();
        // Shown again only for a real category in a visible tree; the root is left out.
        if (isVisible() && selected != 0 && selected != AllImages)
            m_host.ShowCategory(selected);
        return;
    }
    case CategoryAdded:
        OnCategoryAdded(oid);
        break;
    case CategoryRemoved:
        // Taking the item out passes ownership to the pointer, which deletes the whole branch
        // after ForgetBranch has run on it. An OID without an item needs nothing.
        if (QTreeWidgetItem* item = FindCategoryItem(oid)) {
            QTreeWidgetItem* parent = item->parent();
            const std::unique_ptr<QTreeWidgetItem> gone(parent ? parent->takeChild(parent->indexOfChild(item))
                                                               : takeTopLevelItem(indexOfTopLevelItem(item)));
            ForgetBranch(gone.get());
        }
        break;
    case CategoryUpdated:
        InsertOrUpdateCategory(oid, 0, m_pRoot, true, true);
        break;
    default:
        return;
    }
    viewport()->update();
}

void CGroupTree::OnCategoryAdded(uint32_t oid) {
    CTQGroup group;
    if (!ReadGroup(oid, group))
        return;
    // A parent of 0 means the top level, whose items hang under the root item.
    QTreeWidgetItem* parent = group.Parent() == 0 ? m_pRoot : FindCategoryItem(group.Parent());
    QTreeWidgetItem* item = InsertOrUpdateCategory(oid, group.Parent(), parent, false, true);
    if (!item || !isVisible() || !m_bPendingRename)
        return;
    // Cleared before editing is scheduled, so one request from AddCategory or
    // CreateCategoryFromExpression opens one editor.
    m_bPendingRename = false;
    setCurrentItem(item);
    scrollToItem(item);
    // Editing starts once the notification has returned, as a posted message would.
    QTimer::singleShot(0, this, [this, oid] {
        // Only the OID is captured, since the item may be deleted before the timer fires; then
        // nothing is edited. With the tree as context object, the call is dropped if the tree is
        // destroyed first.
        if (QTreeWidgetItem* added = FindCategoryItem(oid))
            editItem(added, 0);
    });
}

// Sorts an item's children once control is back in the event loop. Callers can therefore use it
// while the item is still in use, as EndLabelEdit does.
void CGroupTree::PostSortChildren(QTreeWidgetItem* item) {
    const uint32_t oid = item ? ItemOid(item) : 0;
    QMetaObject::invokeMethod(
        this,
        [this, oid] {
            // The item is looked up again: the tree may have changed before the call runs.
            SortChildren(oid == AllImages ? m_pRoot : FindCategoryItem(oid));
        },
        Qt::QueuedConnection);
}

// Follows the slide show to a file: lParam is the file's OID and counts only with a wParam of 1. A
// file whose folder cannot be found is ignored.
void CGroupTree::OnSlideShow(uintptr_t wParam, intptr_t lParam) {
    uint32_t folder = 0;
    if (wParam == 1 && lParam != 0 && m_pEngine && m_pEngine->GetFileFolder(uint32_t(lParam), folder) == TQErr::Ok)
        m_host.GotoFolder(folder, uint32_t(lParam));
}

void CGroupTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    // While the tree is loading, changes of the current item are not the user's choice and must
    // not reach the host.
    if (m_bLoading)
        return;
    const uint32_t oid = ItemOid(itemFromIndex(current));
    if (oid == 0)
        return;
    if (oid == AllImages)
        m_host.ShowCoachMessage(CoachAllImages);
    m_pToolTip->Pop();
    m_nShowCategory = oid;
    // Starting a running timer restarts it. Stepping through three categories faster than its
    // interval therefore shows only the third, and the ones passed over are never evaluated for
    // display from here.
    m_selectionTimer.start();
}

void CGroupTree::OnSelectionTimer() {
    // Stopped first, so one selection gives one call whether or not the timer repeats.
    m_selectionTimer.stop();
    if (m_nShowCategory != 0)
        m_host.ShowCategory(m_nShowCategory);
}

void CGroupTree::focusInEvent(QFocusEvent* event) {
    m_host.ShowCategoryInView(GetSelectedCategory());
    // The accelerators are in force only while the tree has the focus; focusOutEvent takes them
    // away again.
    m_host.SetAccelTable(CategoryTreeAccelTable);
    QTreeWidget::focusInEvent(event);
}

void CGroupTree::focusOutEvent(QFocusEvent* event) {
    m_pToolTip->Pop();
    m_host.ClearAccelTable();
    QTreeWidget::focusOutEvent(event);
}

void CGroupTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        // Only Tab without modifiers switches panes; other combinations go on to the base class.
        m_host.PostMainCommand(IdSwitchPanes);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Answers two window messages, the slide show's and the tooltip's, by setting a reply. Any other
// message goes to the base class.
bool CGroupTree::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CDBRepoTree::SlideShowMessage()) {
            OnSlideShow(message->WParam(), message->LParam());
            message->SetReply(0);
            return true;
        }
        if (message->Message() != CTQGUIMessages::Tooltip())
            return QTreeWidget::event(event);
        message->SetReply(OnToolTipMessage(message->WParam(), message->LParam()));
        return true;
    }
    // Tab belongs to the tree (it switches panes), not to the focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Called directly because QWidget::event would use Tab to move the focus before
        // keyPressEvent saw it. Shift+Tab normally arrives as Key_Backtab and is not caught here.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QTreeWidget::event(event);
}

// Counts are shown only while the tree is visible.
void CGroupTree::showEvent(QShowEvent* event) {
    // Marked before the base class runs, so the first paint afterwards asks for texts and counts
    // anew.
    MarkViewsStale();
    QTreeWidget::showEvent(event);
}

void CGroupTree::hideEvent(QHideEvent* event) {
    MarkViewsStale();
    QTreeWidget::hideEvent(event);
}

// The tip watches the mouse over the items: moves (re)arm it, buttons and the wheel hide it.
bool CGroupTree::viewportEvent(QEvent* event) {
    // Stays 0 for events the tip does not follow. A press of any mouse button is reported as
    // WM_LBUTTONDOWN.
    uint32_t message = 0;
    switch (event->type()) {
    case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress: message = WM_LBUTTONDOWN; break;
    case QEvent::Wheel: message = WM_MOUSEWHEEL; break;
    default: break;
    }
    if (message != 0) {
        if (message == WM_MOUSEMOVE)
            m_pToolTip->Activate(true, false);
        MSG msg;
        msg.hwnd = viewport();
        msg.message = message;
        msg.pt = CPoint::FromQPoint(QCursor::pos());
        // The tip only listens: the event still goes to the base class below, so selection and
        // scrolling work as usual.
        m_pToolTip->RelayEvent(&msg);
    }
    return QTreeWidget::viewportEvent(event);
}
