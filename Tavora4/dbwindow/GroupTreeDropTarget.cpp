/*
 * Turns drags over the category tree into assignments of files and into moves, copies or
 * reorderings of categories. While the drag hovers, OnDragOver() scrolls and opens items, then
 * Hover() stores the target as the tree's drop highlight. On the drop, eventFilter() first notes
 * where the drag began, then OnDrop() takes the highlighted item and hands it to DropCategory() or
 * DropFiles() by the payload's kind. The highlight, the dragged category and the drag source are
 * state shared between these steps, and OnDrop() clears them when the drop is done.
 */
#include "dbwindow/GroupTreeDropTarget.h"

#include "QDLLogfile.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupTreeHost.h"
#include "dialogs/DialogBeep.h"
#include "dialogs/DlgGroupMoveCopy.h"
#include "res/Tavora4Strings.h"

#include <QDropEvent>
#include <QTreeWidgetItem>
#include <algorithm>
#include <iterator>

namespace {

const QString LogSource = u"GroupTree"_qs;
const QString DrivenChildText =
    u"Child categories of data-driven categories are automatically created and maintained by the system.\n"
    "You cannot move or copy these categories manually."_qs;
// The picture and the gap before the label that a hit on the item counts.
constexpr int LabelPadding = 8;

CGroupTreeDropTarget::SourceLookup& InstalledLookup() {
    static CGroupTreeDropTarget::SourceLookup lookup;
    return lookup;
}

// The operation of a bit of the operation dialog; -1 for none of them.
int OperationOf(uint32_t bit) {
    // The position in this list is the operation number given to MoveCopyCategory(): OpCopy is 0,
    // OpReference 1, OpMove 2, OpAbove 3 and OpBelow 4. Reordering the list would change what a
    // choice does. A value with several bits matches no entry and gives -1.
    static constexpr uint32_t bits[] = {CDlgGroupMoveCopy::OpCopy, CDlgGroupMoveCopy::OpReference,
                                        CDlgGroupMoveCopy::OpMove, CDlgGroupMoveCopy::OpAbove,
                                        CDlgGroupMoveCopy::OpBelow};
    const auto* found = std::find(std::begin(bits), std::end(bits), bit);
    return found == std::end(bits) ? -1 : int(found - std::begin(bits));
}

} // namespace

// The hover is given OnDragScroll() as its callback, with the window looked up at call time rather
// than at construction.
CGroupTreeDropTarget::CGroupTreeDropTarget()
    : m_hover(this, [this](Qt::KeyboardModifiers keys, const QPoint& point) { OnDragScroll(GetWindow(), keys, point); }) {
}

CGroupTreeDropTarget::~CGroupTreeDropTarget() = default;

void CGroupTreeDropTarget::SetSourceLookup(SourceLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

bool CGroupTreeDropTarget::HandlesKind(int32_t kind) const {
    return kind == STransferItems::KindFiles || kind == STransferItems::KindCategories;
}

void CGroupTreeDropTarget::Log(const QString& text, uint32_t code, int line) const {
    if (CTQWinEngine* engine = GetEngine(); engine && engine->LogFile())
        engine->LogFile()->AddError(code, text, line, LogSource);
}

// The drag source is only known while the drop event is delivered.
bool CGroupTreeDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GetWindow() && event->type() == QEvent::Drop) {
        const auto* drop = static_cast<const QDropEvent*>(event);
        const SourceLookup& lookup = InstalledLookup();
        // Noted before the base filter runs, since DraggedFrom() needs it while the drop is
        // handled.
        m_dropSource = lookup ? lookup(*drop) : drop->source();
    }
    return CTQOleDropTarget::eventFilter(watched, event);
}

Qt::DropAction CGroupTreeDropTarget::OnDragEnter(QWidget* window, const QMimeData* data, Qt::KeyboardModifiers keys,
                                                 const QPoint& point) {
    const Qt::DropAction action = CTQOleDropTarget::OnDragEnter(window, data, keys, point);
    if (action != Qt::IgnoreAction)
        m_hover.Start(keys, point);
    return action;
}

QTreeWidgetItem* CGroupTreeDropTarget::HitItem(const QPoint& point) const {
    QTreeWidgetItem* item = m_pTree ? m_pTree->itemAt(point) : nullptr;
    if (!item)
        return nullptr;
    const QRect cell = m_pTree->visualItemRect(item);
    // Only the picture and the text count, not the rest of the row. With a 16-pixel icon and a
    // 50-pixel text the width is 16 + 8 + 50 = 74, so in a cell starting at 20 the points 20 to 93
    // hit and 94 misses.
    const int label = m_pTree->iconSize().width() + LabelPadding + m_pTree->fontMetrics().horizontalAdvance(item->text(0));
    return point.x() >= cell.left() && point.x() < cell.left() + label ? item : nullptr;
}

// The root item always takes drops; another category only when it can be read and is
// neither a system nor a sealed category.
bool CGroupTreeDropTarget::IsCandidate(const QTreeWidgetItem* item) const {
    const uint32_t oid = m_pTree->OidOf(item);
    if (item == m_pTree->RootItem())
        return true;
    CTQGroup group;
    CTQWinEngine* engine = GetEngine();
    // The order matters: the engine is asked only for a real OID, and the group's flags only once
    // GetGroup() has filled it.
    return oid != 0 && oid != CGroupTree::AllImages && engine && engine->GetGroup(oid, group) == TQErr::Ok &&
           !group.IsSystem() && !group.IsSealed();
}

Qt::DropAction CGroupTreeDropTarget::OnDragOver(QWidget* window, const QMimeData*, Qt::KeyboardModifiers keys,
                                                const QPoint& point) {
    if (GetPayload().Kind == STransferItems::KindNone || !m_pTree)
        return Qt::IgnoreAction;
    // Called for its scrolling and opening; its result is ignored. It runs before Hover() so that
    // the hit test sees the tree as it stands after scrolling.
    OnDragScroll(window, keys, point);
    try {
        return Hover(keys, point);
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), TQErr::Unknown, __LINE__);
        m_hover.Stop();
        return Qt::IgnoreAction;
    }
}

// Off the items the last highlight stays; over the category whose files are shown (the
// dragged one itself in a category drag) it goes.
Qt::DropAction CGroupTreeDropTarget::Hover(Qt::KeyboardModifiers keys, const QPoint& point) {
    QTreeWidgetItem* item = HitItem(point);
    if (!item || !IsCandidate(item))
        return Qt::IgnoreAction;
    const uint32_t oid = m_pTree->OidOf(item);
    if (oid == m_pTree->GetSelectedCategory()) {
        m_pTree->SetDropHilite(0);
        return Qt::IgnoreAction;
    }
    // OnDrop() reads this OID back as its target, so what is highlighted is what receives the
    // drop.
    m_pTree->SetDropHilite(oid);
    return EffectFor(keys);
}

Qt::DropAction CGroupTreeDropTarget::OnDragScroll(QWidget*, Qt::KeyboardModifiers keys, const QPoint& point) {
    if (GetPayload().Kind == STransferItems::KindNone || !m_pTree)
        return Qt::IgnoreAction;
    m_hover.Follow(keys, point);
    CDropHover::ScrollAtEdge(*m_pTree, point);
    QTreeWidgetItem* item = HitItem(point);
    if (CDropHover::ShouldOpen(item ? m_pTree->OidOf(item) : 0, item && item->childCount() > 0 && !item->isExpanded()))
        item->setExpanded(true);
    return EffectFor(keys);
}

// Without the reset, a highlight left from this drag would stay set and could be taken for the
// target of a later drop.
void CGroupTreeDropTarget::OnDragLeave(QWidget*) {
    m_hover.Stop();
    if (m_pTree)
        m_pTree->SetDropHilite(0);
}

// The drop goes to the highlighted item, not to the one under the cursor.
Qt::DropAction CGroupTreeDropTarget::OnDrop(QWidget*, const QMimeData*, Qt::DropAction action, const QPoint& point) {
    m_hover.Stop();
    if (!m_pTree)
        return Qt::IgnoreAction;
    QTreeWidgetItem* dropItem = m_pTree->ItemOf(m_pTree->GetDropHilite());
    bool taken = false;
    try {
        if (dropItem && GetPayload().Kind == STransferItems::KindCategories)
            taken = DropCategory(dropItem, point);
        else if (dropItem && GetPayload().Kind == STransferItems::KindFiles)
            taken = DropFiles(m_pTree->OidOf(dropItem), action);
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), TQErr::Unknown, __LINE__);
        taken = false;
    }
    // Done for taken and refused drops alike, and after an exception, so that the next drag starts
    // without this one's target, category or source.
    m_pTree->SetDropHilite(0);
    m_pTree->SetDraggedCategory(0);
    m_pTree->viewport()->update();
    m_dropSource = nullptr;
    return taken ? action : Qt::IgnoreAction;
}

// A category of this tree's own drag; not onto itself, its parent or a direct child.
bool CGroupTreeDropTarget::DropCategory(QTreeWidgetItem* dropItem, const QPoint& point) {
    QTreeWidgetItem* dragged = m_pTree->ItemOf(m_pTree->GetDraggedCategory());
    // Looks only one level down; deeper descendants are caught by WalksIntoSource() once the
    // categories are read.
    if (!dragged || dropItem == dragged || dropItem->parent() == dragged || dragged->parent() == dropItem ||
        !m_pTree->viewport()->rect().contains(point))
        return false;
    const uint32_t source = m_pTree->OidOf(dragged);
    const uint32_t target = m_pTree->OidOf(dropItem);
    CTQWinEngine* engine = GetEngine();
    if (source == CGroupTree::AllImages || !engine)
        return false;
    CTQGroup from;
    CTQGroup into;
    uint32_t code = engine->GetGroup(source, from);
    if (code == TQErr::Ok)
        code = engine->GetGroup(target, into);
    if (code != TQErr::Ok) {
        Log(u"Reading the dropped categories"_qs, code, __LINE__);
        return false;
    }
    if (from.IsFTIChild()) {
        TQMessageBox::Show(DrivenChildText, MB_ICONWARNING);
        CDialogBeep::Beep();
        return false;
    }
    if (WalksIntoSource(into, source)) {
        CDialogBeep::Beep();
        return false;
    }
    uint32_t allowed = CDlgGroupMoveCopy::OpCopy | CDlgGroupMoveCopy::OpReference | CDlgGroupMoveCopy::OpMove;
    // Above and Below order siblings, so they are offered only when both items have the same
    // parent.
    if (dropItem->parent() == dragged->parent())
        allowed |= CDlgGroupMoveCopy::OpAbove | CDlgGroupMoveCopy::OpBelow;
    const uint32_t chosen = m_pTree->Host().AskCategoryOperation(allowed, m_pTree);
    const int operation = (chosen & allowed) ? OperationOf(chosen) : -1;
    if (operation < 0)
        return false;
    m_pTree->MoveCopyCategory(source, target, operation);
    return true;
}

// Whether the target lies inside the source's sub-tree; an ancestor that cannot be read
// counts as inside.
bool CGroupTreeDropTarget::WalksIntoSource(const CTQGroup& target, uint32_t source) {
    CTQWinEngine* engine = GetEngine();
    CTQGroup above;
    // Starts at the parent, as DropCategory() has already refused the source itself. With A over B
    // over C and A dragged onto C: B is not A, so B is read; its parent A is the source, and the
    // answer is true. Reaching 0 or AllImages means the source was not met on the way up.
    for (uint32_t oid = target.Parent(); oid != 0 && oid != CGroupTree::AllImages; oid = above.Parent())
        if (oid == source || engine->GetGroup(oid, above) != TQErr::Ok)
            return true;
    return false;
}

bool CGroupTreeDropTarget::DraggedFrom(uint32_t category) const {
    QObject* window = m_pTree->Host().CategoryFilesWindow(category);
    if (!window)
        return false;
    // The drag may start in a child of the thumbnail window, so the walk goes up through the
    // parents. A null source, as for a drag from another program, gives false.
    for (QObject* object = m_dropSource; object; object = object->parent())
        if (object == window)
            return true;
    return false;
}

// Files leave a category only when they were dragged from its own thumbnails: files from
// anywhere else are merely assigned, whatever category the tree shows selected.
bool CGroupTreeDropTarget::DropFiles(uint32_t target, Qt::DropAction action) {
    CTQWinEngine* engine = GetEngine();
    CTQGroup into;
    if (target == 0 || !engine || engine->GetGroup(target, into) != TQErr::Ok)
        return false;
    // The question comes only for a target with an expression; any answer but Yes leaves both
    // categories untouched.
    if (!into.Expression(&engine->Catalog()).isEmpty() &&
        TQMessageBox::Show(LoadTavora4String(FormulaQuestion), MB_YESNO | MB_ICONQUESTION, FormulaQuestion) != IDYES)
        return false;
    bool taken = false;
    const uint32_t source = m_pTree->GetSelectedCategory();
    CTQGroup from;
    if (source != 0 && engine->GetGroup(source, from) == TQErr::Ok) {
        // A move that fails one of these tests becomes a plain assignment: files dragged in from
        // another program with Qt::MoveAction go through CopyFiles(), and AllImages never loses
        // files here.
        const bool move = action == Qt::MoveAction && source != CGroupTree::AllImages && DraggedFrom(source);
        taken = move ? MoveFiles(from, into) : CopyFiles(into);
    }
    m_pTree->Host().ShowCoachMessage(DropCoach);
    return taken;
}

// The whole list goes in one call each way, and each changed category is written once.
bool CGroupTreeDropTarget::MoveFiles(CTQGroup& source, CTQGroup& target) {
    const std::vector<uint32_t>& files = GetPayload().FileOids;
    const CBitVector& held = source.Images();
    // Worked out before RemoveImage() can change the set being tested; the answer also decides
    // whether the source needs writing at the end.
    const bool assigned = std::any_of(files.begin(), files.end(), [&held](uint32_t file) { return held.Test(file); });
    if (assigned) {
        if (const uint32_t code = source.RemoveImage(files); code != TQErr::Ok) {
            Log(u"Removing images from source group"_qs, code, __LINE__);
            return false;
        }
    }
    const uint32_t added = target.AddImage(&GetEngine()->Catalog(), files);
    // DuplicateOid is no failure here: the target is not written, but the source still is. So a
    // file held by both categories leaves the source and stays in the target.
    if (added != TQErr::Ok && added != TQCoreErr::DuplicateOid) {
        Log(u"Adding images to target group"_qs, added, __LINE__);
        return true;
    }
    if (added == TQErr::Ok && target.Oid() != CGroupTree::AllImages) {
        if (const uint32_t code = m_pTree->WriteGroup(target, false); code != TQErr::Ok) {
            Log(u"Saving target group"_qs, code, __LINE__);
            return true;
        }
    }
    // The source is written last, after the target's add and write, so that a failure there
    // returns first and the source is not saved without its files.
    if (assigned)
        if (const uint32_t code = m_pTree->WriteGroup(source, false); code != TQErr::Ok)
            Log(u"Saving source group"_qs, code, __LINE__);
    return true;
}

bool CGroupTreeDropTarget::CopyFiles(CTQGroup& target) {
    const uint32_t added = target.AddImage(&GetEngine()->Catalog(), GetPayload().FileOids);
    if (added != TQErr::Ok) {
        // Files already in the target are no error worth logging, but the drop then counts as not
        // taken.
        if (added != TQCoreErr::DuplicateOid)
            Log(u"Adding images to target group"_qs, added, __LINE__);
        return false;
    }
    if (target.Oid() == CGroupTree::AllImages)
        return true;
    if (const uint32_t code = m_pTree->WriteGroup(target, false); code != TQErr::Ok) {
        Log(u"Saving target group"_qs, code, __LINE__);
        return false;
    }
    return true;
}
