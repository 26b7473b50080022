// Dragging thumbnails out of the control, and reordering them by dropping them back on it.
#include "thumbs/ThumbControlEx.h"

#include "DlgPrompt.h"
#include "KSPIPWndGadget.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TQOleDataSource.h"
#include "shell/IdleLock.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/ThumbAncestor.h"
#include "thumbs/ThumbContentKind.h"
#include "thumbs/ThumbControlExDropTarget.h"
#include "thumbs/ThumbLog.h"
#include "thumbs/ThumbWindow.h"

#include <QCursor>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// A single runner serves all controls, since the slot is a function-level static. While it is
// empty, RunDrag starts the real drag.
CThumbControlEx::DragRunner& DragRunnerSlot() {
    static CThumbControlEx::DragRunner runner;
    return runner;
}

CThumbControlEx::DragPause& DragPauseSlot() {
    static CThumbControlEx::DragPause pause;
    return pause;
}

} // namespace

// Returns the runner that was set before, so that a caller can put it back afterwards.
CThumbControlEx::DragRunner CThumbControlEx::SetDragRunner(DragRunner runner) {
    return std::exchange(DragRunnerSlot(), std::move(runner));
}

CThumbControlEx::DragPause CThumbControlEx::SetDragPause(DragPause pause) {
    return std::exchange(DragPauseSlot(), std::move(pause));
}

CThumbWindow* CThumbControlEx::OwnerWindow() const {
    return FindThumbAncestor<CThumbWindow>(this);
}

// Without a CThumbWindow above it the control counts as not in light-table order, and its drop
// target then passes no data on.
bool CThumbControlEx::IsLightTableShown() const {
    const CThumbWindow* window = OwnerWindow();
    return window && window->IsLightTableSort();
}

Qt::DropAction CThumbControlEx::RunDrag(CTQOleDataSource& source) {
    if (const DragRunner& runner = DragRunnerSlot())
        return runner(source, viewport());
    return source.DoDragDrop(viewport(), Qt::CopyAction | Qt::MoveAction);
}

// A drag starts from a mouse move, so nothing it throws may leave the event handler.
bool CThumbControlEx::BeginDrag() {
    if (CIdleLock::IsHeld() || !m_engine || !m_engine->IsMutable())
        return false;
    // An open rename uses up this attempt: it is ended and no drag begins.
    if (m_renameIndex >= 0) {
        EndRename(false);
        return false;
    }
    try {
        std::vector<uint32_t> files;
        GetSelectedFiles(files);
        ToolTip().Activate(false, false);
        if (files.empty())
            return false;
        CTQOleDataSource source(m_engine);
        // The formats are prepared before any drag state is set, so a failure here can return
        // without EndDrag.
        if (!source.SetItems(files) ||
            !source.CacheFormats(CTQOleDataSource::FormatOwn | CTQOleDataSource::FormatFileList))
            return false;
        // While this flag is set RepaintAll does nothing and Flush does not scroll to the focus.
        // With redraw off as well, a posted flush leaves gathered removals waiting, at the latest
        // until EndDrag lays the grid out again.
        m_dragging = true;
        SetRedraw(false);
        Qt::DropAction action = Qt::IgnoreAction;
        try {
            action = RunDrag(source);
        } catch (...) {
            // The outer handler only logs and turns the tooltip on, so the drag state must be
            // undone here. It repaints at once because the RepaintAll further down is not reached.
            EndDrag(true);
            throw;
        }
        // No repaint yet, as DragResult may still take files out of the list and one RepaintAll
        // follows it.
        EndDrag(false);
        const CWaitCursor wait;
        const bool result = DragResult(action, source);
        // The focus is looked up by file, because removals may have shifted its index.
        EnsureVisible(IndexOf(GetFocusedFile()));
        RepaintAll();
        ToolTip().Activate(true, false);
        return result;
    } catch (...) {
        LogThumbException(__LINE__, u"ThumbControlEx");
        ToolTip().Activate(true, false);
        return false;
    }
}

// The flag is cleared first, or RepaintAll would do nothing. RecalcLayout also applies the
// removals gathered during the drag, since it flushes before measuring.
void CThumbControlEx::EndDrag(bool repaint) {
    m_dragging = false;
    SetRedraw(true);
    RecalcLayout(true);
    if (repaint)
        RepaintAll();
}

// Another program may have moved the files and still report no action.
bool CThumbControlEx::DragResult(Qt::DropAction action, const CTQOleDataSource& source) {
    switch (action) {
    case Qt::IgnoreAction:
        // The wait gives another program time to finish moving the files before the check for
        // missing ones.
        if (const DragPause& pause = DragPauseSlot())
            pause(NoEffectPause);
        else
            std::this_thread::sleep_for(NoEffectPause);
        // A missing file turns the result into a move. The call goes only one level deep, as the
        // move branch does not call back.
        if (source.AnyFileMissing())
            return DragResult(Qt::MoveAction, source);
        // The hint appears only when the drag ended over this control's own viewport outside
        // light-table order, where a drop cannot reorder.
        if (!IsLightTableShown() && viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
            ShowCoachMessage(LightTableCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        return false;
    case Qt::MoveAction:
        if (!CTQOleDataSource::WasDropped())
            RemoveVanished(source.GetFiles());
        return true;
    default: return true;
    }
}

// Only files whose folder is on line and which are gone from it have been moved away; the
// accessor's on-line answer for a file already counts a missing file as off line. Most
// files are still there, so their folder is looked at only for a file that is not.
void CThumbControlEx::RemoveVanished(const std::vector<uint32_t>& files) {
    // All checks are done before the first RemoveFile, so none of them runs on a partly changed
    // database. A file whose folder cannot be found stays in it.
    std::vector<uint32_t> vanished;
    const CTQFileSystemAccessor& disk = m_engine->FileSys();
    for (const uint32_t file : files) {
        uint32_t folder = 0;
        if (!disk.FileExists(file) && m_engine->GetFileFolder(file, folder) == TQErr::Ok &&
            disk.IsFolderOnline(folder) == TQErr::Ok)
            vanished.push_back(file);
    }
    for (const uint32_t file : vanished)
        if (const uint32_t code = m_engine->RemoveFile(file); code != TQErr::Ok)
            TIIconLogError(code, __LINE__);
}

// One stable pass over the list, however many files move.
bool CThumbControlEx::MoveFiles(int target, int side, const std::vector<uint32_t>& files) {
    try {
        // Gathered removals must be applied first, so that the positions in the index match those
        // in Items().
        Flush();
        m_manualOrder = true;
        auto& items = Items();
        const int count = int(items.size());
        // The gap in the list as it is before the move, from 0 for the front to count for the end.
        // Target 3 with side 1 gives 4; a target of -1 gives 0.
        const int place = std::max(0, side == 1 ? target + 1 : target);
        std::vector<uint8_t> moving(size_t(count), 0);
        std::vector<int> order;
        order.reserve(std::min(files.size(), size_t(count)));
        int smallest = count;
        int before = 0;
        for (const uint32_t file : files) {
            const int index = IndexOf(file);
            // Files that are not in the list are skipped, and so are repeated ones: a second visit
            // would move an already emptied pointer and count the item twice.
            if (index < 0 || moving[size_t(index)])
                continue;
            moving[size_t(index)] = 1;
            order.push_back(index);
            smallest = std::min(smallest, index);
            // Each moved item that stood before the gap shifts it one place left once it is taken
            // out.
            before += index < place ? 1 : 0;
        }
        if (order.empty())
            return true;
        int at = count - int(order.size());
        // With A B C D E, moving A and B before D gives place 3, before 2 and at 1, so C A B D E.
        // If the item at the gap moves too, the block starts at its smallest old index: B and D
        // dropped before D give A B D C E. A gap at the end appends.
        if (place < count)
            at = moving[size_t(place)] ? smallest : place - before;
        std::vector<std::unique_ptr<CThumbItem>> moved;
        moved.reserve(order.size());
        // The block keeps the sequence of the given files, not their sequence in the grid. The
        // pointers left null here are what the erase below takes out.
        for (const int index : order)
            moved.push_back(std::move(items[size_t(index)]));
        items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
        items.insert(items.begin() + at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
        // Until this call the index still describes the old order, so it has to come before the
        // layout and the storing.
        RebuildIndex();
        RecalcLayout(true);
        RepaintAll();
        StoreOrder();
        return true;
    } catch (...) {
        LogThumbException(__LINE__, u"ThumbControlEx");
        return false;
    }
}

// A result set has no stored order of its own.
void CThumbControlEx::StoreOrder() {
    const CThumbWindow* window = OwnerWindow();
    if (!window || !m_engine)
        return;
    std::vector<uint32_t> oids;
    // The whole list is stored, not just the moved files, since the engine call takes a complete
    // array.
    GetAllFiles(oids);
    // Content kinds without a case below keep this code, so a move there changes the grid but ends
    // in a log entry.
    uint32_t code = TQErr::NotFound;
    switch (window->GetContentKind()) {
    case ContentFolder: code = m_engine->UpdateSortArray(CTQEngine::StoreSort1, window->GetContentId(), oids); break;
    case ContentCategory: code = m_engine->UpdateSortArray(CTQEngine::StoreSort2, window->GetContentId(), oids); break;
    // Bookmarks are stored under the fixed id 1, whatever content id the window has.
    case ContentBookmarks: code = m_engine->UpdateSortArray(CTQEngine::StoreSort3, 1, oids); break;
    default: break;
    }
    if (code != TQErr::Ok)
        TIIconLogError(code, __LINE__);
}

// Yellow, with a white top-left and a black bottom-right edge.
void CThumbControlEx::PaintDropMarker(QPainter& painter) const {
    const QRect& marker = m_dropTarget->GetMarker();
    // Between drags the rectangle is empty and nothing is drawn. The edge comes after the fill,
    // which would otherwise cover it.
    if (marker.isEmpty())
        return;
    painter.fillRect(marker, QColor(255, 255, 0));
    KSPIPWndGadget::Draw3dRect(painter, marker, Qt::white, Qt::black);
}
