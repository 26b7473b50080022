/*
 * Routes document hints, posted window messages, folder watch reports and focus changes to the
 * tree's items and their state pictures. Engine notifications change single items, while option
 * and refresh hints rebuild the tree. A reported disk change passes through OnFolderChanged and a
 * delay timer to OnChangeTimer, which remembers the first changed folder; OnIdle later rescans
 * that folder if it is still the selected one. m_bWatchSuspended keeps the watch from starting
 * between the start and end hints of a scan or bulk change.
 */
#include "dbwindow/DBRepoTree.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQFolder.h"
#include "TQGUIMessages.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/DBFolderWatch.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "shell/DocHint.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The hints that have a case in OnDocumentUpdate; any other number does no more there than sort
// the deferred branches.
enum EHint : intptr_t {
    IdleHint = 1,
    OpenedHint = 2,
    EngineHint = 3,
    OptionsHint = 4,
    ScanStartsHint = 9,
    ScanEndedHint = 10,
    RefreshHint = 12,
    BulkStartsHint = 13,
    BulkEndedHint = 14,
    DeviceHint = 18,
};
constexpr int32_t kFolderClass = 13;
// These codes come from the hint object and are a number space apart from EHint: 14 is FolderAdded
// here but BulkEndedHint there. They count only together with kFolderClass.
enum ECode : int32_t { FolderAdded = 14, FolderRemoved = 16, FolderUpdated = 17,
                       FolderMoved = 18, FolderContents = 19, FileMoved = 25 };
// The folder check options' bit of the automatic update of a changed folder.
constexpr int32_t kAutoUpdateBit = 4;

bool ProfileFlag(const QString& key, int fallback) {
    return CTQProfile::GetInt(u"Settings"_qs, key, fallback) != 0;
}

} // namespace

uint32_t CDBRepoTree::FolderChangeMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TavoraFSMMessage"_qs);
    return message;
}

uint32_t CDBRepoTree::SlideShowMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TavoraSlideShowWnd"_qs);
    return message;
}

void CDBRepoTree::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    // Only an added folder skips the sorting, so a run of additions does not sort after each one.
    // Every other hint, the idle one included, sorts first, before a handler below relies on the
    // order of siblings. An engine hint without an object counts as not added.
    const bool added = hint == EngineHint && object && object->Class == kFolderClass &&
                       object->Code == FolderAdded;
    if (!added)
        SortDeferredBranches();
    switch (hint) {
    case IdleHint: OnIdle(); break;
    case OpenedHint:
        // Engine and tree are set before the viewport is registered, so the drop target has both
        // by the time drags can reach it.
        m_DropTarget.SetEngine(m_host.Engine());
        m_DropTarget.SetTree(this);
        m_DropTarget.Register(viewport());
        break;
    case EngineHint:
        if (object && object->Class == kFolderClass)
            OnFolderNotification(object->Code, object->Id);
        break;
    case OptionsHint:
        // SetThumbnailMode draws these pictures only into an empty list, so they must be cleared
        // for a new size or ground colour to show.
        m_ThumbImages.clear();
        ResetItems(m_model.Root());
        ApplyColors();
        Rebuild();
        break;
    case ScanStartsHint:
    case BulkStartsHint:
        // The flag goes up before the watch stops: a change of focus during the scan may call
        // StartFolderWatch, which then returns without starting anything.
        m_bWatchSuspended = true;
        StopFolderWatch();
        break;
    case ScanEndedHint: OnScanEnded(); break;
    case RefreshHint: Rebuild(); break;
    case BulkEndedHint:
        m_bWatchSuspended = false;
        // Changes seen so far are forgotten, so that OnIdle does not rescan a folder for them. The
        // suspension has to end before StartFolderWatch, which would otherwise return early.
        m_bChangeSeen = false;
        m_nChangedFolder = 0;
        StartFolderWatch(GetSelectedFolder());
        break;
    case DeviceHint:
        // The text of a top folder depends on whether its medium is on line, so a device change
        // makes every folder item resolve again. Zeroing the time lets the unforced refresh pass
        // its delay check.
        ResetItems(m_model.Root());
        m_LastStateRefresh = 0;
        RefreshItemStates(false);
        m_bTipShown = false;
        viewport()->update();
        break;
    default: break;
    }
}

// The folder window's own end-of-scan selection has shown the folder; the right view
// loads it again only when the engine changed since. A watch already running over the
// selected folder (the scan's second end hint) goes on: starting it again walks the whole
// tree below the folder once more.
void CDBRepoTree::OnScanEnded() {
    const uint32_t selected = GetSelectedFolder();
    m_host.ShowFolder(selected, 0);
    m_bWatchSuspended = false;
    StartFolderWatch(selected);
    RefreshItemStates(true);
    viewport()->update();
}

// A stream of notifications (a scan adds thousands of folders) gets one state refresh of
// the items in view when it pauses, not one per notification.
void CDBRepoTree::Refresh() {
    // A running timer is left alone: the refresh comes StateDelayMs after the first notification
    // of a run, and later ones within that span share it.
    m_LastStateRefresh = 0;
    if (!m_stateTimer.isActive())
        m_stateTimer.start(StateDelayMs);
    viewport()->update();
}

void CDBRepoTree::OnFolderNotification(int32_t code, uint32_t folder) {
    // Before the first fill (or after one that failed) there is no tree to change; the
    // next fill reads every folder anyway.
    if (!m_model.Root())
        return;
    switch (code) {
    case FileMoved: m_DropTarget.ForgetAnswers(); break;
    case FolderAdded: OnFolderAdded(folder); break;
    case FolderRemoved: OnFolderRemoved(folder); break;
    case FolderUpdated: OnFolderUpdated(folder); break;
    case FolderMoved: OnFolderMoved(folder); break;
    case FolderContents:
        // The known item is handed over with its present parent, so its contents are brought up to
        // date where it stands, without a new place among its siblings.
        if (Item* item = FindFolderItem(folder); item && folder != 0)
            if (CTQWinEngine* engine = Engine())
                InsertFolderItem(*engine, folder, item->Parent, item, false);
        break;
    default: break;
    }
}

void CDBRepoTree::OnFolderAdded(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (engine && folder != 0 && !FindFolderItem(folder) &&
        engine->GetFolder(folder, record) == TQErr::Ok) {
        // A parent may have no item yet, or be left out; the folder then hangs under the root.
        // ReparentChildren gets the new record afterwards, for children that were announced before
        // their parent.
        Item* parent = record.ParentFolder() != 0 ? FindFolderItem(record.ParentFolder()) : nullptr;
        InsertFolderItem(*engine, folder, parent ? parent : m_model.Root(), nullptr, true);
        ReparentChildren(record);
    }
    Refresh();
}

// A folder without an item (left out by the hide options) changes nothing.
void CDBRepoTree::OnFolderRemoved(uint32_t folder) {
    Item* item = folder != 0 ? FindFolderItem(folder) : nullptr;
    if (!item)
        return;
    // The selection leaves the item before it is removed, so that the current index does not refer
    // to an item that is gone. It goes to the next sibling, else the previous one, else the
    // parent: of three siblings, removing row 2 selects row 1, as row 3 does not exist.
    if (CDBRepoTreeModel::ItemOf(currentIndex()) == item) {
        Item* parent = item->Parent;
        const int row = CDBRepoTreeModel::PositionOf(item);
        Item* next = nullptr;
        if (size_t(row + 1) < parent->Children.size())
            next = parent->Children[size_t(row + 1)].get();
        else if (row > 0)
            next = parent->Children[size_t(row - 1)].get();
        else
            next = parent;
        SelectItem(next ? next : m_model.Root());
    }
    m_model.Remove(item);
    Refresh();
}

void CDBRepoTree::OnFolderUpdated(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (Item* item = folder != 0 ? FindFolderItem(folder) : nullptr; item && engine)
        if (InsertFolderItem(*engine, folder, item->Parent, item, false)) {
            // An update may bring a new name and with it a new sort key, so the item is placed
            // again once its contents are renewed.
            PlaceAmongSiblings(item);
            if (engine->GetFolder(folder, record) == TQErr::Ok)
                ReparentChildren(record);
        }
    Refresh();
}

// A folder without an item stays out, as the hide options keep its branch out.
void CDBRepoTree::OnFolderMoved(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    Item* item = folder != 0 ? FindFolderItem(folder) : nullptr;
    if (item && engine) {
        InsertFolderItem(*engine, folder, item->Parent, item, false);
        CTQFolder record;
        const bool readable = engine->GetFolder(folder, record) == TQErr::Ok;
        if (!readable)
            Log(u"Folder %1 cannot be read"_qs.arg(folder), 2548);
        // A parent that is the root or a drive node counts as 0, the value a top folder's record
        // holds. A top folder under a drive node therefore compares equal and is only sorted
        // again, not added anew.
        const uint32_t parentOid =
            item->Parent && item->Parent->Kind == CDBRepoTreeModel::FolderNode ? item->Parent->Oid : 0;
        if (!readable || record.ParentFolder() != parentOid)
            AddFolder(folder);
        else
            PlaceAmongSiblings(item);
    }
    Refresh();
}

void CDBRepoTree::StartFolderWatch(uint32_t folder) {
    // A running watch that already covers the folder is kept. Otherwise the old one stops before
    // the checks below, so choosing folder 0, an unreadable folder or one that is not local leaves
    // no watch at all.
    if (m_pFolderWatch && m_pFolderWatch->IsRunning() && m_pFolderWatch->IsFolderWatched(folder))
        return;
    StopFolderWatch();
    if (m_bWatchSuspended || ProfileFlag(u"DisableFSM"_qs, 0) || folder == 0)
        return;
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine)
        return;
    if (const uint32_t code = engine->GetFolder(folder, record); code != TQErr::Ok) {
        if (engine->LogFile())
            engine->LogFile()->AddError(code, 1108, u"DBRepoTree");
        return;
    }
    if (record.URI().Type() != CTQURI::eLocal)
        return;
    // The watch is made on first need and reused; the host may return none, and the tree then
    // works without one.
    if (!m_pFolderWatch)
        m_pFolderWatch = m_host.MakeFolderWatch();
    if (!m_pFolderWatch)
        return;
    m_pFolderWatch->SetOwner(m_pWatchReceiver.get());
    m_pFolderWatch->AddFolder(record.URI().WindowsPath(), folder, true, WatchFilter);
    m_pFolderWatch->Start();
}

// What the watch posted before it stopped is dropped, so that no change of a folder that
// is no longer watched arrives afterwards.
void CDBRepoTree::StopFolderWatch() {
    QCoreApplication::removePostedEvents(m_pWatchReceiver.get(), KSWindowMessageEvent::EventType());
    if (m_pFolderWatch)
        m_pFolderWatch->Stop();
}

void CDBRepoTree::OnFolderChanged(uint32_t folder) {
    if (m_bWatchSuspended)
        return;
    // Each report restarts the timer, so a burst is handled once, ChangeDelayMs after its last
    // report, and only for the folder named last.
    m_nPendingFolder = folder;
    m_changeTimer.start(ChangeDelayMs);
}

void CDBRepoTree::OnChangeTimer() {
    m_changeTimer.stop();
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    Item* item = m_nPendingFolder != 0 ? FindFolderItem(m_nPendingFolder) : nullptr;
    if (item && engine && engine->GetFolder(m_nPendingFolder, record) == TQErr::Ok) {
        item->State = ModifiedState(record.URI());
        m_model.Changed(item);
        // The first changed folder is kept until OnIdle has dealt with it; later changes do not
        // replace it.
        if (!m_bChangeSeen) {
            m_bChangeSeen = true;
            m_nChangedFolder = m_nPendingFolder;
        }
        const QString path = record.URI().WindowsPath();
        CDocHint hint;
        hint.Id = m_nPendingFolder;
        // The hint points to the local path, which lives only as long as this function, so a
        // receiver must copy the text to keep it.
        hint.Text = &path;
        m_host.DispatchAction(FolderChangedAction, hint);
    }
    m_nPendingFolder = 0;
    m_LastStateRefresh = 0;
    RefreshItemStates(false);
}

void CDBRepoTree::OnIdle() {
    if (!m_bChangeSeen)
        return;
    m_bChangeSeen = false;
    const uint32_t selected = GetSelectedFolder();
    // A change in a folder that is no longer selected is dropped here, since the flag is already
    // cleared.
    if (selected == 0 || selected != m_nChangedFolder)
        return;
    RefreshItemStates(false);
    const CSettings* settings = Settings();
    // The option is a single bit: a value of 5 contains bit 4 and turns the update on, 3 does not.
    const bool autoUpdate = settings && (settings->Data.FolderAutoRefresh & kAutoUpdateBit) != 0;
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (ProfileFlag(u"AllowDBTreeAutoAdd"_qs, 1) && autoUpdate && engine &&
        engine->GetFolder(selected, record) == TQErr::Ok) {
        if (engine->LogFile())
            engine->LogFile()->AddInformal(u"Updating folder", 2, 0, u"DBRepoTree");
        m_host.RescanFolder(record.URI().WindowsPath(), false, true);
    }
    if (Item* item = FindFolderItem(selected)) {
        // The state is asked for again after a possible rescan, as OnChangeTimer had set the item
        // to the changed picture.
        item->State = GetFolderState(selected);
        m_model.Changed(item);
    }
}

void CDBRepoTree::OnSlideShow(uintptr_t wParam, intptr_t lParam) {
    CTQWinEngine* engine = Engine();
    uint32_t folder = 0;
    // With wParam 1, lParam is a file number; the engine finds its folder, and the host is sent to
    // both.
    if (wParam == 1 && lParam != 0 && engine &&
        engine->GetFileFolder(uint32_t(lParam), folder) == TQErr::Ok)
        m_host.GotoFolder(folder, uint32_t(lParam));
}

bool CDBRepoTree::eventFilter(QObject* watched, QEvent* event) {
    if (m_pLabelEdit && watched == m_pLabelEdit.get())
        return LabelEditFilter(event);
    if (watched == m_pWatchReceiver.get() && event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        // Messages posted to the receiver end here whatever their number, but only the folder
        // change message has an effect.
        if (message->Message() == FolderChangeMessage())
            OnFolderChanged(uint32_t(message->LParam()));
        return true;
    }
    return QTreeView::eventFilter(watched, event);
}

bool CDBRepoTree::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        // The reply is set before the event is reported as handled. A message with none of these
        // numbers goes on to QTreeView.
        if (message->Message() == SlideShowMessage()) {
            OnSlideShow(message->WParam(), message->LParam());
            message->SetReply(0);
            return true;
        }
        if (message->Message() == CTQGUIMessages::Tooltip()) {
            message->SetReply(OnToolTipMessage(message->WParam(), message->LParam()));
            return true;
        }
        if (message->Message() == CommandHelpMessage) {
            m_host.ShowHelp(message->LParam() != 0 ? uint32_t(message->LParam()) : HelpContext);
            message->SetReply(1);
            return true;
        }
    }
    if (event->type() == QEvent::WindowDeactivate)
        CancelFolderDrag();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab is caught here because QWidget::event would use it to move the focus before
        // keyPressEvent sees it. Shift+Tab has a modifier and keeps its usual meaning.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            m_host.PostMainCommand(IdSwitchPanes);
            return true;
        }
    }
    return QTreeView::event(event);
}

void CDBRepoTree::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
        const uint32_t folder = GetSelectedFolder();
        // This may run at each focus change, since StartFolderWatch leaves a running watch over
        // the same folder alone.
        StartFolderWatch(folder);
        m_host.ShowFolderInView(folder);
    }
    m_host.SetAccelTable(FolderAccelTable);
    RefreshItemStates(false);
}

void CDBRepoTree::focusOutEvent(QFocusEvent* event) {
    CancelFolderDrag();
    m_host.ClearAccelTable();
    const QWidget* to = QApplication::focusWidget();
    // When the focus moves into the tooltip's own window, the tooltip stays active.
    if (!to || to->window() != m_pToolTip->Window())
        m_pToolTip->Activate(false, false);
    QTreeView::focusOutEvent(event);
}

void CDBRepoTree::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // Unforced refreshes are skipped while the tree is hidden, so its states may be stale; the
    // zeroed time makes this one run at once.
    m_LastStateRefresh = 0;
    RefreshItemStates(false);
}
