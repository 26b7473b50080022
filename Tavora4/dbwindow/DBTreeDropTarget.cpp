/*
 * Decides whether dragged catalog files may go to the folder under the cursor, and copies or moves
 * them there. OnDragEnter drops the old answers and starts the hover, OnDragOver scrolls, opens
 * nodes and highlights a folder that takes the files, and OnDragLeave and OnDrop end the hover.
 * The tree's highlight links these steps: OnDrop takes the target folder from it and not from the
 * drop point.
 */
#include "dbwindow/DBTreeDropTarget.h"

#include "TQFolder.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/FileProcessor.h"
#include "shell/Settings.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

// One lookup shared by all targets. While it is empty, HasFileElsewhere asks the bound engine.
CDBTreeDropTarget::FolderLookup& InstalledLookup() {
    static CDBTreeDropTarget::FolderLookup lookup;
    return lookup;
}

} // namespace

// Through this callback m_hover can run the same scroll and open step as OnDragOver. The window is
// asked for at each call, not captured here.
CDBTreeDropTarget::CDBTreeDropTarget()
    : m_hover(this, [this](Qt::KeyboardModifiers keys, const QPoint& point) { OnDragScroll(GetWindow(), keys, point); }) {
}

CDBTreeDropTarget::~CDBTreeDropTarget() = default;

void CDBTreeDropTarget::SetClock(Clock clock) {
    CDropHover::SetClock(std::move(clock));
}

void CDBTreeDropTarget::SetFolderLookup(FolderLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

bool CDBTreeDropTarget::HandlesKind(int32_t kind) const {
    return kind == STransferItems::KindFiles;
}

// The callers pass their own line, so the entry points to the place that caught the error. Without
// an engine or a log file the text is dropped.
void CDBTreeDropTarget::Log(const QString& text, int line) const {
    if (CTQWinEngine* engine = GetEngine(); engine && engine->LogFile())
        engine->LogFile()->AddError(text, line, u"DBRepoTree");
}

Qt::DropAction CDBTreeDropTarget::OnDragEnter(QWidget* window, const QMimeData* data,
                                              Qt::KeyboardModifiers keys, const QPoint& point) {
    // The answers hold for one payload only, so they go before the base class takes up the new
    // drag.
    m_answers.clear();
    m_answerRect = QRect();
    const Qt::DropAction action = CTQOleDropTarget::OnDragEnter(window, data, keys, point);
    if (action != Qt::IgnoreAction)
        m_hover.Start(keys, point);
    return action;
}

uint32_t CDBTreeDropTarget::FolderOf(const QModelIndex& index) {
    const CDBRepoTree::Item* item = CDBRepoTreeModel::ItemOf(index);
    return item && item->Kind == CDBRepoTreeModel::FolderNode ? item->Oid : 0;
}

bool CDBTreeDropTarget::TakesDrop(uint32_t folder) {
    // Refusals are kept too, so a folder that cannot take the files is not walked again at each
    // mouse move.
    if (const auto known = m_answers.find(folder); known != m_answers.end())
        return known->second;
    CTQWinEngine* engine = GetEngine();
    CTQFolder record;
    // The engine test has to come first, because HasFileElsewhere uses the engine without checking
    // it. An unreadable folder is refused before any walk.
    const bool takes = engine && engine->GetFolder(folder, record) == TQErr::Ok && HasFileElsewhere(folder);
    m_answers.emplace(folder, takes);
    return takes;
}

// A file without a record ends the engine's answer for its step; the walk goes on after it.
bool CDBTreeDropTarget::HasFileElsewhere(uint32_t folder) {
    const FolderLookup& installed = InstalledLookup();
    CTQWinEngine* engine = GetEngine();
    const std::vector<uint32_t>& files = GetPayload().FileOids;
    std::vector<uint32_t> step;
    std::vector<uint32_t> folders;
    // 10000 files are asked for in steps of 4096, 4096 and 1808, unless an answer stops early or a
    // file from elsewhere ends the walk.
    for (size_t next = 0; next < files.size();) {
        step.assign(files.begin() + qsizetype(next), files.begin() + qsizetype(std::min(files.size(), next + WalkStep)));
        folders.clear();
        if (installed)
            installed(step, folders);
        else
            engine->GetFileFolders(step, folders);
        if (std::any_of(folders.begin(), folders.end(), [folder](uint32_t in) { return in != folder; }))
            return true;
        // A short answer means that the file after the last folder has no record. If 10 files
        // bring 3 folders, files 0 to 2 are judged, file 3 is skipped and the next step starts at
        // file 4. The walk moves on by at least one file even when the answer is empty, so it
        // ends.
        next += folders.size() < step.size() ? folders.size() + 1 : step.size();
    }
    return false;
}

Qt::DropAction CDBTreeDropTarget::OnDragOver(QWidget* window, const QMimeData*,
                                             Qt::KeyboardModifiers keys, const QPoint& point) {
    // Cleared first, so that no early return leaves the rectangle of an earlier item.
    m_answerRect = QRect();
    if (GetPayload().Kind == STransferItems::KindNone)
        return Qt::IgnoreAction;
    OnDragScroll(window, keys, point);
    // An exception is logged and refuses the drop here, because Qt does not support exceptions
    // that leave an event handler.
    try {
        return Hover(keys, point);
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
        EndHover();
        return Qt::IgnoreAction;
    }
}

// A readable folder under the point with a file from elsewhere takes the drop and is
// highlighted; anywhere else the highlight stays as it was. Over a folder the answer
// holds for the whole item.
Qt::DropAction CDBTreeDropTarget::Hover(Qt::KeyboardModifiers keys, const QPoint& point) {
    const QModelIndex index = m_pTree->indexAt(point);
    const uint32_t folder = FolderOf(index);
    if (folder == 0)
        return Qt::IgnoreAction;
    // Set before the folder is judged, so that a refusal also holds for the whole item.
    m_answerRect = m_pTree->visualRect(index);
    if (!TakesDrop(folder))
        return Qt::IgnoreAction;
    m_pTree->SetDropHilite(folder);
    return EffectFor(keys);
}

// The kept rectangle says nothing about points outside it, so those get an empty one.
QRect CDBTreeDropTarget::AnswerRect(const QPoint& point) const {
    return m_answerRect.contains(point) ? m_answerRect : QRect();
}

Qt::DropAction CDBTreeDropTarget::OnDragScroll(QWidget*, Qt::KeyboardModifiers keys, const QPoint& point) {
    if (GetPayload().Kind == STransferItems::KindNone || !m_pTree)
        return Qt::IgnoreAction;
    m_hover.Follow(keys, point);
    CDropHover::ScrollAtEdge(*m_pTree, point);
    const QModelIndex index = m_pTree->indexAt(point);
    const uint32_t under = FolderOf(index);
    // ShouldOpen is called at each step, with 0 when no folder is under the point. Its second
    // argument is true only for a collapsed folder with children.
    if (CDropHover::ShouldOpen(under, under != 0 && m_pTree->model()->hasChildren(index) && !m_pTree->isExpanded(index)))
        m_pTree->expand(index);
    // This depends on the keys alone; OnDragOver ignores it and lets Hover judge the folder.
    return EffectFor(keys);
}

// Leaves the highlight alone, because OnDrop still has to read it after this call.
void CDBTreeDropTarget::EndHover() {
    m_hover.Stop();
    m_answers.clear();
    m_answerRect = QRect();
}

void CDBTreeDropTarget::OnDragLeave(QWidget*) {
    EndHover();
    if (m_pTree)
        m_pTree->SetDropHilite(0);
}

Qt::DropAction CDBTreeDropTarget::OnDrop(QWidget*, const QMimeData*, Qt::DropAction action, const QPoint&) {
    EndHover();
    if (!m_pTree)
        return Qt::IgnoreAction;
    // Must be read before the next line clears it. 0 means that no folder is highlighted, and the
    // drop is refused.
    const uint32_t folder = m_pTree->GetDropHilite();
    m_pTree->SetDropHilite(0);
    bool done = false;
    try {
        done = folder != 0 && DropFiles(folder, action);
        m_pTree->scrollTo(m_pTree->currentIndex());
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
        done = false;
    }
    m_pTree->viewport()->update();
    return done ? action : Qt::IgnoreAction;
}

// Web and other addresses are the processor's targets as they stand; a file-system
// folder by its path.
bool CDBTreeDropTarget::DropFiles(uint32_t folder, Qt::DropAction action) {
    CTQWinEngine* engine = GetEngine();
    CTQFolder record;
    // The folder is read again, as the kept answer holds only a yes or no and the record supplies
    // the target address.
    if (GetPayload().Kind == STransferItems::KindNone || !engine ||
        engine->GetFolder(folder, record) != TQErr::Ok)
        return false;
    const bool move = action == Qt::MoveAction;
    const CTQURI& address = record.URI();
    const QString target = address.Type() == CTQURI::eLocal ? address.WindowsPath() : address.AsString();
    CFileProcessor processor(move ? CFileProcessor::FP_MOVE : CFileProcessor::FP_COPY, engine, m_pTree,
                             m_pTree->Host().Document());
    processor.AddFiles(GetPayload().FileOids, target);
    if (!processor.Run())
        return false;
    // Only a successful run enters the history, which has separate lists for moves and copies.
    if (CSettings* settings = m_pTree->Settings())
        move ? settings->AddMoveHistory(target) : settings->AddCopyHistory(target);
    return true;
}
