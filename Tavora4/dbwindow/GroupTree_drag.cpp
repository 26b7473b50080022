// Dragging a category out of the tree, and what a category dropped on another becomes.
#include "dbwindow/GroupTree.h"

#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQException.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTreeHost.h"
#include "dialogs/DialogBeep.h"
#include "document/TQOleDataSource.h"

namespace {

const QString LogSource = u"GroupTree"_qs;
constexpr uint32_t ErrorHelp = 19;

// One writer shared by all trees, built on first use, which makes it available no matter when it
// is first installed.
CGroupTree::GroupWriter& InstalledWriter() {
    static CGroupTree::GroupWriter writer;
    return writer;
}

// An engine result other than success ends the operation.
void Check(uint32_t code, int line) {
    // The caller's line travels in the exception, so LogFailure can record the step that failed
    // and not this helper.
    if (code != TQErr::Ok)
        throw CTQException(code, 0, LogSource, line);
}

} // namespace

// An empty writer brings back the engine's own calls. The installed one serves the writes that
// copy, reference and move a category; creating and renaming call the engine directly.
void CGroupTree::SetGroupWriter(GroupWriter writer) {
    InstalledWriter() = std::move(writer);
}

// When add is true the group must come back with its new OID, from the writer as from the engine:
// CopyCategory and ReferenceCategory read it right after the call.
uint32_t CGroupTree::WriteGroup(CTQGroup& group, bool add) {
    if (!m_pEngine)
        return TQErr::Error;
    if (const GroupWriter& writer = InstalledWriter())
        return writer(*m_pEngine, group, add);
    return add ? m_pEngine->AddGroup(group) : m_pEngine->SetGroup(group);
}

// An OID of 0 takes the highlight away. Returning early on an unchanged OID saves a repaint when
// the same category is set again.
void CGroupTree::SetDropHilite(uint32_t oid) {
    if (oid == m_nDropHilite)
        return;
    m_nDropHilite = oid;
    viewport()->update();
}

// Neither the all-images nor the interactive category moves; of the system categories
// only the children that a data-driven category made can be dragged (and are then
// refused by the drop with a message).
std::unique_ptr<CTQOleDataSource> CGroupTree::MakeDragSource() {
    m_pToolTip->Pop();
    // While the database cannot change or the program is locked, a drag just does not start; the
    // beep below is kept for a category that may not be dragged.
    if (!m_host.CanModify() || m_host.IsIdleLocked() || !m_pEngine)
        return nullptr;
    const uint32_t oid = GetSelectedCategory();
    CTQGroup group;
    if (oid == 0 || oid == AllImages || oid == m_pEngine->Catalog().GetInteractiveGroup() || !ReadGroup(oid, group) ||
        (group.IsSystem() && !group.IsFTIChild())) {
        CDialogBeep::Beep();
        return nullptr;
    }
    auto source = std::make_unique<CTQOleDataSource>(m_pEngine);
    // The formats are cached before the source is handed out; if either step fails there is no
    // drag.
    if (!source->SetCategories({oid}) || !source->CacheFormats(CTQOleDataSource::FormatOwn))
        return nullptr;
    return source;
}

// The view's press made the dragged item the selected one.
void CGroupTree::startDrag(Qt::DropActions) {
    const std::unique_ptr<CTQOleDataSource> source = MakeDragSource();
    if (!source)
        return;
    // Names the dragged category for as long as the drag lasts. Exceptions are swallowed below so
    // that the reset to 0 is reached however the drag ends.
    m_nDragged = GetSelectedCategory();
    try {
        source->DoDragDrop(this, Qt::CopyAction | Qt::MoveAction);
    } catch (...) {
        viewport()->update();
    }
    m_nDragged = 0;
}

// Entry point for a drop, and for each child of a copied category. The steps below it throw
// through Check and the error is handled once, here: logged, told where there is a text, and the
// tree reset. A refusal, such as a taken name, returns false without that reset.
bool CGroupTree::MoveCopyCategory(uint32_t source, uint32_t target, int operation) {
    m_pToolTip->Pop();
    if (source == 0 || target == 0 || !m_pEngine)
        return false;
    try {
        CTQGroup from;
        CTQGroup into;
        Check(m_pEngine->GetGroup(source, from), __LINE__);
        Check(m_pEngine->GetGroup(target, into), __LINE__);
        // What is stored uses 0 for the top level, while the name check and the item lookup need
        // the tree's AllImages, so both values are carried.
        const uint32_t parent = target == AllImages ? 0 : target;
        switch (operation) {
        case OpCopy:
        case OpReference:
        case OpMove:
            // A category dropped on the parent it already has is refused too, because its own name
            // is found among the children.
            if (!IsCategoryNameFree(from.Name(), target, true))
                return false;
            if (operation == OpCopy)
                CopyCategory(from, target, parent);
            else if (operation == OpReference)
                ReferenceCategory(from, target, parent);
            else
                MoveCategory(from, into, parent);
            break;
        case OpAbove:
        case OpBelow:
            // For these two operations target is the neighbour to be placed against, not a new
            // parent.
            Check(m_pEngine->ReorderGroup(source, target, operation == OpAbove), __LINE__);
            if (from.Parent() == 0)
                SortChildren(m_pRoot);
            break;
        default:
            return false;
        }
        return true;
    } catch (const CTQException& e) {
        LogFailure(e.GetCode(), e.GetSourceLine());
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_OK | MB_ICONERROR, ErrorHelp);
    } catch (const std::exception& e) {
        LogFailure(TQErr::Framework, __LINE__);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogFailure(TQErr::Unknown, __LINE__);
    }
    // Reached only from the handlers above, since the try block returns on its other paths.
    ResetAfterFailure();
    return false;
}

void CGroupTree::LogFailure(uint32_t code, int line) const {
    if (m_pEngine && m_pEngine->LogFile())
        m_pEngine->LogFile()->AddError(code, line, LogSource);
}

// Returns the tree to a known state after a failed drop: first item current, no highlight, and the
// host told to show category 0.
void CGroupTree::ResetAfterFailure() {
    if (QTreeWidgetItem* first = topLevelItem(0))
        setCurrentItem(first);
    SetDropHilite(0);
    m_host.ShowCategory(0);
}

// Each child is copied on its own: a child that fails has told the user, and its
// siblings are still copied.
void CGroupTree::CopyCategory(const CTQGroup& source, uint32_t target, uint32_t parent) {
    CTQCatalog* catalog = &m_pEngine->Catalog();
    // The fields are taken over one by one so that the source's OID and child list stay behind;
    // the children get copies of their own below.
    CTQGroup copy(0);
    copy.Name() = source.Name();
    copy.Images() = source.Images();
    copy.Description() = source.Description();
    copy.Flags() = source.Flags();
    copy.Color() = source.Color();
    copy.Shortcut() = source.Shortcut();
    copy.SortSequence() = source.SortSequence();
    copy.Parent() = parent;
    copy.SetExpression(catalog, source.Expression(catalog));
    // Has to come first: the sort array and the children below need the OID the copy gets here.
    Check(WriteGroup(copy, true), __LINE__);
    std::vector<uint32_t> order;
    // The manual order is an extra: if it cannot be read it is skipped, and if it cannot be
    // written that is logged and the copy stands.
    if (m_pEngine->GetSortArray(CTQEngine::StoreSort2, source.Oid(), order) == TQErr::Ok)
        if (const uint32_t code = m_pEngine->UpdateSortArray(CTQEngine::StoreSort2, copy.Oid(), order); code != TQErr::Ok)
            if (CQDLLogfile* log = m_pEngine->LogFile())
                log->AddError(code, u"Copying sort array"_qs, __LINE__, LogSource);
    // Recurses through the public entry, with the new copy as the target. For A holding B and C,
    // A's copy is written first, then B and C are each copied beneath it, along with their own
    // children.
    for (const uint32_t child : source.Children())
        MoveCopyCategory(child, copy.Oid(), OpCopy);
    // Done after the children, each of which selects its own copy, so the selection ends on the
    // outermost one.
    SelectAndSort(copy.Oid(), target);
}

// A new category whose formula is the source's full name in quotes.
void CGroupTree::ReferenceCategory(const CTQGroup& source, uint32_t target, uint32_t parent) {
    CTQGroup reference(0);
    // Only the name and description are carried over; the files come from the formula.
    reference.Name() = source.Name();
    reference.Description() = source.Description();
    reference.Parent() = parent;
    Check(WriteGroup(reference, true), __LINE__);
    QString fullName;
    Check(m_pEngine->GetFullGroupName(source.Oid(), fullName), __LINE__);
    reference.SetExpression(&m_pEngine->Catalog(), u"\"%1\""_qs.arg(fullName));
    // Now an update: the category was added above and gets its formula with this second write.
    Check(WriteGroup(reference, false), __LINE__);
    SelectAndSort(reference.Oid(), target);
}

// The child lists are changed before the source's parent; a failed step gives every list
// changed so far back as it was. A top-level source's item has no parent whose
// notification would take it away, so it goes here.
void CGroupTree::MoveCategory(CTQGroup& source, CTQGroup& target, uint32_t parent) {
    // Read before the source's parent is overwritten further down.
    const uint32_t oid = source.Oid();
    const bool hadParent = source.Parent() != 0;
    CTQGroup oldParent;
    QTreeWidgetItem* topLevel = nullptr;
    if (hadParent) {
        Check(m_pEngine->GetGroup(source.Parent(), oldParent), __LINE__);
        Check(oldParent.RemoveChild(oid), __LINE__);
        Check(WriteGroup(oldParent, false), __LINE__);
    } else {
        // Remembered before the writes, because their notifications may create another item for
        // the same OID under the new parent.
        topLevel = FindCategoryItem(oid);
    }
    // Undoes the first step on the way to an error. Its own result is not looked at, since the
    // first failure is the one reported.
    const auto giveBack = [&] {
        if (!hadParent)
            return;
        oldParent.AddChild(oid);
        WriteGroup(oldParent, false);
    };
    const bool intoTarget = parent != 0;
    // The top level keeps no child list, so a move to it has just the old parent and the source to
    // write.
    if (intoTarget) {
        uint32_t code = target.AddChild(oid);
        if (code == TQErr::Ok)
            code = WriteGroup(target, false);
        if (code != TQErr::Ok) {
            giveBack();
            Check(code, __LINE__);
        }
    }
    source.Parent() = parent;
    if (const uint32_t code = WriteGroup(source, false); code != TQErr::Ok) {
        // Undone in reverse order: the target's list first, then the old parent's.
        if (intoTarget) {
            target.RemoveChild(oid);
            WriteGroup(target, false);
        }
        giveBack();
        Check(code, __LINE__);
    }
    // True when the lookup now yields a different item and the remembered one still hangs under
    // the root. For a source that had a parent, topLevel is null and indexOfChild gives -1.
    if (const int index = m_pRoot && topLevel != FindCategoryItem(oid) ? m_pRoot->indexOfChild(topLevel) : -1;
        index >= 0) {
        // takeChild hands over ownership, so the branch is deleted at the end of this block, after
        // ForgetBranch has seen it.
        const std::unique_ptr<QTreeWidgetItem> gone(m_pRoot->takeChild(index));
        ForgetBranch(gone.get());
    }
    SelectAndSort(oid, target.Oid());
}

// Making the item current also starts the timer that shows the category. A category without an
// item is passed over, and the target's children are sorted either way.
void CGroupTree::SelectAndSort(uint32_t oid, uint32_t target) {
    if (QTreeWidgetItem* item = FindCategoryItem(oid))
        setCurrentItem(item);
    SortChildren(ItemOf(target));
}
