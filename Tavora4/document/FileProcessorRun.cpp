// A run over the processor's pairs: the questions, the conflict dialog, the progress
// window and the batches of record changes.
#include "document/FileProcessor.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/FileConflictDialog.h"
#include "document/OffLineFileHandler.h"
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace {

// Success is 10001, not zero, so a step that returns 0 counts as failed.
constexpr uint32_t Success = 10001;
constexpr uint32_t FirstStatusId = 61;

// An empty slot means the steady clock is used. The three slots are shared by all processors, and
// what is set stays in force for later runs until an empty function replaces it.
CFileProcessor::Clock& ClockSlot() {
    static CFileProcessor::Clock clock;
    return clock;
}
CFileProcessor::RecordFault& FaultSlot() {
    static CFileProcessor::RecordFault fault;
    return fault;
}
CFileProcessor::PairHook& HookSlot() {
    static CFileProcessor::PairHook hook;
    return hook;
}
std::chrono::steady_clock::time_point Now() {
    return ClockSlot() ? ClockSlot()() : std::chrono::steady_clock::now();
}

} // namespace

std::chrono::steady_clock::time_point CFileProcessor::ClockNow() { return Now(); }
void CFileProcessor::SetClock(Clock clock) { ClockSlot() = std::move(clock); }
void CFileProcessor::SetRecordFault(RecordFault fault) { FaultSlot() = std::move(fault); }
void CFileProcessor::SetPairHook(PairHook hook) { HookSlot() = std::move(hook); }

// The fault sees the step's name first. A code other than 10001 is returned in place of the call,
// which then never runs, so the record stays as it was; 10001 lets the real call go ahead.
uint32_t CFileProcessor::RecordStep(QStringView step, const std::function<uint32_t()>& call) {
    if (FaultSlot())
        if (const uint32_t injected = FaultSlot()(step); injected != Success)
            return injected;
    return call();
}

// True means that at least one pair was done, not that all were. Exceptions from the pairs are
// caught here so that the steps after them still run: the progress window closes, the open batch
// is finished and the end is announced.
bool CFileProcessor::Run() {
    CWaitCursor wait;
    m_RemovedFiles.clear();
    m_bCancelled = false;
    m_bAddFolderAsked = false;
    m_folders.clear();
    m_lastFolder = nullptr;
    SRunChoices choices;
    choices.Keep = (m_nFlags & FP_KEEPDATA) != 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // Held in an optional so that reset() can release it at a chosen point, after FPN_END and the
    // second broadcast, instead of at the end of the scope.
    std::optional<CIdleLock> idle(std::in_place);
    Broadcast(0);
    Notify(FPN_BEGIN, nullptr);
    try {
        RunPairs(choices);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, u"FileProcessor::Run");
        TQMessageBox::ShowException(e);
    }
    m_progress.reset();
    // This is reached after a cancel or an exception too, so the pairs finished before it are
    // committed. It has to come before the states are read, because forcing the last copies to
    // disk can still turn a done pair into a failed one.
    EndBatch(true);
    bool result = choices.DidSomething;
    for (SFPFilePair& pair : m_Pairs) {
        // Pairs the run never reached are still pending. When the window's cancel is seen at the
        // third of five pairs, the third, fourth and fifth end up as skipped.
        if (pair.State == SFPFilePair::FPS_PENDING)
            pair.State = SFPFilePair::FPS_SKIPPED;
        result = result || pair.State == SFPFilePair::FPS_DONE;
    }
    // One done pair is enough to clear the error fields, even when another pair failed after it.
    // The states of the pairs still tell which ones failed.
    if (result) {
        m_nResult = Success;
        m_dwSysError = 0;
    }
    m_sourcePaths.clear();
    m_baseListings.clear();
    m_prefixListings.clear();
    Notify(FPN_END, nullptr);
    Broadcast(1);
    idle.reset();
    return result;
}

// False means the run stopped early. Run does not use the value; it reads the outcome from the
// choices and the pair states.
bool CFileProcessor::RunPairs(SRunChoices& choices) {
    choices.NoPrompt = choices.AllReadOnly = (m_nFlags & FP_NOPROMPT) != 0;
    // With a single pair there is nothing further for an answer to cover, so the question about
    // all read-only files counts as already asked.
    choices.ReadOnlyAsked = m_Pairs.size() <= 1;
    // Sorting comes before any index is handed out: the indexes given to HandlePair, the conflict
    // dialog and the pair hook all refer to the sorted order. Pairs that compare equal keep the
    // order they came in.
    std::stable_sort(m_Pairs.begin(), m_Pairs.end());
    m_sourcePaths.clear();
    for (SFPFilePair& pair : m_Pairs) {
        // A pair whose source is its own target is skipped before the disk is touched. Its path
        // still enters m_sourcePaths, so HasOtherMasters counts the file as part of the run.
        pair.State = pair.Source == pair.Target ? SFPFilePair::FPS_SKIPPED : SFPFilePair::FPS_PENDING;
        m_sourcePaths.insert(pair.Source.URI.WindowsPath());
    }
    const int32_t count = int32_t(m_Pairs.size());
    m_progress = CreateWaitDialog(QString(), 0, count, m_pWnd, true);
    // Copy wins when both flags are set, and anything that is neither copy nor move is 2. The
    // status text follows from it: 61 for a copy, 62 for a move, 63 for the rest.
    const uint32_t operation = (m_nFlags & FP_COPY) ? 0 : (m_nFlags & FP_MOVE) ? 1 : 2;
    const QString status = LoadTavora4String(FirstStatusId + operation);
    BeginBatch();
    m_progressShown = {};
    for (size_t i = 0; i < m_Pairs.size(); ++i) {
        const auto now = Now();
        // The window is refreshed at the first pair and then once per interval. Cancel is read on
        // those refreshes only, so a press takes effect at the next one. m_progressShown moves on
        // only when a pending pair sets the text.
        const bool show = i == 0 || now - m_progressShown >= ProgressInterval;
        if (m_progress && show) {
            m_progress->SetProgress(int32_t(i + 1));
            if (m_progress->IsCancelled())
                m_bCancelled = true;
        }
        // The flag may also come from the pair before: after a failure, ReportFailure sets it
        // while HandlePair still returns true, and the run stops here.
        if (m_bCancelled)
            return false;
        SFPFilePair& pair = m_Pairs[i];
        if (pair.State != SFPFilePair::FPS_PENDING)
            continue;
        if (m_progress && show) {
            m_progressShown = now;
            m_progress->SetStatusText(operation == 2 ? TQFormat(status, Display(pair.Source.URI))
                                                     : TQFormat(status, Display(pair.Source.URI),
                                                                Display(pair.Target.URI)));
        }
        if (!HandlePair(i, choices))
            return false;
        if (HookSlot())
            HookSlot()(i);
        // Whichever limit is reached first ends the batch: the number of pairs, the time, or a
        // full list of waiting copies. Pairs that HandlePair skipped count as well; pairs that
        // were not pending when the loop reached them do not.
        if (++m_batchPairs >= BatchPairs || Now() - m_batchStart >= BatchTime ||
            m_unsyncedCopies.IsFull())
            EndBatch(false);
    }
    // Buddies wait until all pairs have their final state, so that one which was a pair itself is
    // not handled twice. The cancel flag is tested for each pair because a question in
    // DeleteBuddyFiles can set it. The record removals go into the batch that is still open, which
    // Run commits.
    if (operation == 2 && BuddiesOn()) {
        const BuddyStates buddyStates = CollectBuddyStates();
        for (const SFPFilePair& pair : m_Pairs)
            if (pair.State == SFPFilePair::FPS_DONE && !m_bCancelled)
                DeleteBuddyFiles(pair, buddyStates);
    }
    return true;
}

// The deferred folder lists refer to the transaction, so they are made after it and EndBatch drops
// them before it.
void CFileProcessor::BeginBatch() {
    m_transaction = std::make_unique<CSQLiteTransaction>(m_pEngine->DB(), true);
    m_transaction->BeginTrans();
    m_deferredFolders = std::make_unique<CTQCatalog::CDeferredFolders>(m_pEngine->Catalog(), *m_transaction);
    m_batchPairs = 0;
    m_batchStart = Now();
}

// Without a transaction there is nothing to do, which covers a run that threw before its first
// batch began. A failed commit is logged and the run goes on with a new batch.
void CFileProcessor::EndBatch(bool last) {
    if (!m_transaction)
        return;
    if (m_transaction->IsActive() && !CommitBatch())
        LogError(QStringLiteral("The file records of the last batch could not be committed"), __LINE__);
    m_deferredFolders.reset();
    m_transaction.reset();
    if (!last)
        BeginBatch();
}

// The batch's folder lists go in with its file records, or nothing of the batch does.
bool CFileProcessor::CommitBatch() {
    // The copies are synced first, while the transaction is still open: the record of a copy that
    // could not be forced to disk is then removed within the same batch that added it.
    SyncCopies();
    if (m_pEngine->Catalog().StoreDeferredFolders() != TQErr::Ok) {
        m_transaction->Rollback();
        return false;
    }
    return m_transaction->Commit();
}

// Besides the end of a batch, HandlePair and AskConflict call this in the middle of one, when a
// waiting copy has to be found under its own name. Copies that fail lose their record, and their
// done pairs become failed.
void CFileProcessor::SyncCopies() {
    // The step itself always succeeds, so a copy is refused here only when a record fault is set
    // for SyncCopy.
    const auto refused = [this](const QString&) {
        return RecordStep(u"SyncCopy", [] { return Success; }) != Success;
    };
    const std::vector<QString> failed = m_unsyncedCopies.SyncAll(refused);
    if (failed.empty())
        return;
    QSet<QString> lost;
    for (const QString& path : failed) {
        DropUnsyncedCopy(path);
        lost.insert(path);
    }
    // One pass over the run's pairs however many copies were lost: a failing disk loses
    // every copy of every batch, over runs of a million pairs.
    for (SFPFilePair& pair : m_Pairs)
        if (pair.State == SFPFilePair::FPS_DONE && lost.contains(pair.Target.URI.WindowsPath()))
            pair.State = SFPFilePair::FPS_FAILED;
}

// The copy never got its name (the list removed it): its record may not stay. A file
// under the name is another's and stays.
void CFileProcessor::DropUnsyncedCopy(const QString& path) {
    LogError(QStringLiteral("The copy %1 could not be forced to disk").arg(path), __LINE__);
    const CTQURI copy(path, false);
    // An id of 0 from either lookup means there is no record, as with a copy into a folder that
    // was not added to the database.
    if (const uint32_t folder = FolderOid(copy); folder != 0)
        if (const uint32_t oid = m_pEngine->LookupFile(copy.FileName(), folder); oid != 0)
            if (const uint32_t code = m_pEngine->RemoveFile(oid); code != Success)
                LogError(code, __LINE__);
}

// False stops the whole run and is kept for a cancel. A pair that is skipped or fails says so in
// its state and returns true, so the next pair gets its turn.
bool CFileProcessor::HandlePair(size_t index, SRunChoices& choices) {
    // The batch's copies wait under temporary names: a pair that reads or replaces one
    // finds it under its own name.
    const SFPFilePair& next = m_Pairs[index];
    if (m_unsyncedCopies.Holds(next.Source.URI.WindowsPath()) ||
        m_unsyncedCopies.Holds(next.Target.URI.WindowsPath()))
        SyncCopies();
    const bool deleting = (m_nFlags & (FP_COPY | FP_MOVE)) == 0;
    // A file that may be changed is there: for a delete one look at a fixed drive tells
    // both whether it is on line and whether it is read-only.
    const bool mutableSource = deleting && (m_nFlags & FP_DELETE) != 0 && IsMutableOnFixedDrive(next.Source.URI);
    if (!mutableSource)
        CheckOnline(index);
    if (m_Pairs[index].State != SFPFilePair::FPS_PENDING)
        return true;
    // With none of the three operation flags set, the pair is left pending and Run later marks it
    // as skipped.
    if (deleting)
        return (m_nFlags & FP_DELETE) == 0 || HandleDelete(m_Pairs[index], mutableSource, choices);
    return HandleCopyOrMove(index, choices);
}

bool CFileProcessor::IsMutableOnFixedDrive(const CTQURI& file) {
    return file.Type() == CTQURI::eLocal && DriveType(file) == TQDriveType::Fixed && FileSys().IsFileMutable(file);
}

// The answer is kept with the folder, so the first file asks the file system for all files of that
// folder. Unknown stands for not asked yet; a folder whose drive type comes back as unknown is
// asked about again.
uint32_t CFileProcessor::DriveType(const CTQURI& file) {
    SFolderInfo& folder = FolderOfFile(file);
    if (folder.DriveType == TQDriveType::Unknown)
        folder.DriveType = FileSys().GetDriveTypeW(file);
    return folder.DriveType;
}

// On a fixed drive a file is on line when it exists.
bool CFileProcessor::IsOnline(const CTQURI& file) {
    if (file.Type() == CTQURI::eLocal && DriveType(file) == TQDriveType::Fixed)
        return FileSys().FileExists(file);
    return FileSys().IsFileOnline(file) == Success;
}

// A source that is not on line is skipped if it has no OID or no handler can be made. Otherwise
// the handler decides through the callback: flags of 2 have bit 0 clear and skip the pair, flags
// of 3 leave it pending.
void CFileProcessor::CheckOnline(size_t index) {
    SFPFilePair& pair = m_Pairs[index];
    if (IsOnline(pair.Source.URI))
        return;
    std::unique_ptr<IOffLineFileHandler> handler;
    if (pair.Source.OID != 0)
        handler = IOffLineFileHandler::Creator::Create(m_pEngine, 0);
    if (!handler) {
        LogStep(u"FP Skipping %s: the file is not on line", pair.Source.URI.AsString());
        pair.State = SFPFilePair::FPS_SKIPPED;
        return;
    }
    handler->AddOIDs({pair.Source.OID});
    handler->Process(IOffLineFileHandler::SOptions(), [this, index](const IOffLineFileHandler::SFileState& state) {
        if ((state.Flags & 1) == 0)
            m_Pairs[index].State = SFPFilePair::FPS_SKIPPED;
        return Success;
    });
}

bool CFileProcessor::HandleDelete(SFPFilePair& pair, bool knownMutable, SRunChoices& choices) {
    CTQFileSystemAccessor& files = FileSys();
    if (!knownMutable && files.FileExists(pair.Source.URI) && !files.IsFileMutable(pair.Source.URI) &&
        !ClearReadOnly(pair, pair.Source.URI, false, choices))
        return false;
    if (pair.State != SFPFilePair::FPS_PENDING)
        return true;
    // A sidecar that still belongs to a master outside the run stays on disk. This is a skip, not
    // a failure, so no message is shown.
    if (pair.Source.IsBuddy && HasOtherMasters(pair)) {
        pair.State = SFPFilePair::FPS_SKIPPED;
        return true;
    }
    if (DeleteOne(pair) == Success) {
        pair.State = SFPFilePair::FPS_DONE;
        choices.DidSomething = true;
    } else {
        TQMessageBox::Show(GetErrorText(), MB_OK | MB_ICONERROR, 0);
        pair.State = SFPFilePair::FPS_FAILED;
    }
    return true;
}

// False comes back only when the user cancels. No gives a skipped pair and a file that cannot be
// made writable gives a failed one, both with true, so callers must test the pair's state before
// they go on.
bool CFileProcessor::ClearReadOnly(SFPFilePair& pair, const CTQURI& file, bool target,
                                   SRunChoices& choices) {
    if (!choices.AllReadOnly) {
        const uint32_t question = target ? 64 : 66;
        const int answer = Ask(question, Display(file), MB_YESNOCANCEL | MB_ICONQUESTION, question);
        if (answer == IDNO) {
            pair.State = SFPFilePair::FPS_SKIPPED;
            return true;
        }
        if (answer != IDYES) {
            pair.State = SFPFilePair::FPS_SKIPPED;
            m_bCancelled = true;
            return false;
        }
        // The second question follows the first Yes and is put once per run. Its answer covers
        // sources and targets alike, since both share one flag. After a No, each further read-only
        // file is asked about singly.
        if (!choices.ReadOnlyAsked) {
            const uint32_t all = target ? 59 : 69;
            choices.AllReadOnly = Ask(all, QString(), MB_YESNO | MB_ICONQUESTION, all) == IDYES;
            choices.ReadOnlyAsked = true;
        }
    }
    if (!FileSys().SetFileReadOnly(file, false)) {
        Ask(65, QString(), MB_OK | MB_ICONWARNING, 65);
        pair.State = SFPFilePair::FPS_FAILED;
    }
    return true;
}

bool CFileProcessor::HandleCopyOrMove(size_t index, SRunChoices& choices) {
    CTQFileSystemAccessor& files = FileSys();
    // Without a conflict the target is not asked for again: nothing has changed it.
    const bool asked = !choices.NoPrompt;
    // Replacing without a question, a move first goes to the free name: the file system
    // tells in the same step whether anything is there, and only a taken name is looked at.
    bool announced = false;
    if (!asked && choices.AllReadOnly && MovesPair(m_Pairs[index])) {
        const SFPFile target = m_Pairs[index].Target;
        const uint32_t result = MoveOne(m_Pairs[index], target, choices.Keep, EDiskWay::MoveToFreeName);
        // A taken name is the one result that leads on to the checks below; any other failure goes
        // straight to a copy. As the first attempt has already logged and announced the move, the
        // later one runs as MoveAnnounced and does neither again.
        if (result != CTQFileSystemAccessor::TargetExists) {
            Finish(index, result == Success ? result : CopyOne(m_Pairs[index], target, choices.Keep), choices);
            return true;
        }
        announced = true;
    }
    const bool existed = asked && files.FileExists(m_Pairs[index].Target.URI);
    if (existed) {
        SFPFilePair& pair = m_Pairs[index];
        // A sidecar whose target already has the same content needs neither a question nor a copy.
        if (pair.Source.URI.ExtPart().toUpper() == u".XMP" && IsBinaryIdentical(pair)) {
            pair.State = SFPFilePair::FPS_SKIPPED;
            return true;
        }
        if (!AskConflict(index, choices))
            return false;
    }
    SFPFilePair& pair = m_Pairs[index];
    // The target is looked up again after the conflict dialog because the user may have given it
    // another name. Where questions are on and nothing was there, the look is saved.
    if (pair.State == SFPFilePair::FPS_PENDING && (existed || !asked) &&
        files.FileExists(pair.Target.URI) && !files.IsFileMutable(pair.Target.URI) &&
        !ClearReadOnly(pair, pair.Target.URI, true, choices))
        return false;
    if (pair.State != SFPFilePair::FPS_PENDING)
        return true;
    const SFPFile target = pair.Target;
    uint32_t result = Success;
    // A move that fails is tried again as a copy, and the copy's result then decides the pair.
    if (!announced && !MovesPair(pair))
        result = CopyOne(pair, target, choices.Keep);
    else if ((result = MoveOne(pair, target, choices.Keep, announced ? EDiskWay::MoveAnnounced : EDiskWay::Move)) !=
             Success)
        result = CopyOne(pair, target, choices.Keep);
    Finish(index, result, choices);
    return true;
}

// A sidecar that other masters still need is copied instead of moved, so those masters keep
// theirs.
bool CFileProcessor::MovesPair(const SFPFilePair& pair) {
    return (m_nFlags & FP_COPY) == 0 && !(pair.Source.IsBuddy && HasOtherMasters(pair));
}

void CFileProcessor::Finish(size_t index, uint32_t result, SRunChoices& choices) {
    SFPFilePair& pair = m_Pairs[index];
    if (result == Success) {
        pair.State = SFPFilePair::FPS_DONE;
        choices.DidSomething = true;
    } else {
        pair.State = SFPFilePair::FPS_FAILED;
        ReportFailure(index);
    }
}

// Only a pair with others after it offers a choice, and No ends the run. With three pairs, indexes
// 0 and 1 ask whether to go on, while index 2 just reports.
void CFileProcessor::ReportFailure(size_t index) {
    if (index + 1 < m_Pairs.size()) {
        if (Ask(58, GetErrorText(), MB_YESNO | MB_ICONERROR, 58) == IDNO)
            m_bCancelled = true;
    } else {
        Ask(57, GetErrorText(), MB_OK | MB_ICONERROR, 58);
    }
}

bool CFileProcessor::AskConflict(size_t index, SRunChoices& choices) {
    // The dialog shows and renames the target's buddies, which may be copies of the batch.
    SyncCopies();
    SFPFilePair& pair = m_Pairs[index];
    SFileConflictRequest request;
    request.Pairs = &m_Pairs;
    request.Current = index;
    request.Engine = m_pEngine;
    request.Copy = (m_nFlags & FP_COPY) != 0;
    request.Parent = m_pWnd;
    request.KeepData = (m_nFlags & FP_KEEPDATA) != 0;
    request.RenameEnabled = pair.Source.URI.ExtPart().toUpper() != u".XMP";
    std::unique_ptr<IFileConflictDialog> dialog = IFileConflictDialog::Creator::Create(request);
    if (!dialog) {
        // Without the dialog nobody may allow the existing file to be replaced.
        LogError(QStringLiteral("No conflict dialog for %1").arg(pair.Target.URI.AsString()), __LINE__);
        pair.State = SFPFilePair::FPS_SKIPPED;
        return true;
    }
    Notify(FPN_DIALOGOPEN, nullptr);
    if (QWidget* main = m_pWnd ? m_pWnd->window() : nullptr)
        main->raise();
    const IFileConflictDialog::EAnswer answer = dialog->DoModal();
    Notify(FPN_DIALOGCLOSED, nullptr);
    if (answer == IFileConflictDialog::Cancel) {
        m_bCancelled = true;
        return false;
    }
    // From the next pair on, NoPrompt keeps HandleCopyOrMove from opening this dialog. The keep
    // choice read below stays in force for those pairs too.
    if (answer == IFileConflictDialog::ProceedAll)
        choices.NoPrompt = true;
    choices.Keep = dialog->GetKeepData();
    if (answer == IFileConflictDialog::Skip) {
        pair.State = SFPFilePair::FPS_SKIPPED;
        return true;
    }
    if (answer == IFileConflictDialog::SourceDeleted) {
        pair.State = SFPFilePair::FPS_SOURCEDELETED;
        Notify(FPN_DELETE, pair, true);
        choices.DidSomething = true;
        return true;
    }
    // The dialog's pair replaces the whole entry, perhaps with a new target name, and is set to
    // pending so that HandleCopyOrMove carries on with it.
    pair = dialog->GetPair();
    pair.State = SFPFilePair::FPS_PENDING;
    if (pair.NameChanged)
        RenameBuddyTargets(pair);
    return true;
}

// Keeps a master and its sidecars under one base name. If IMG1.CR2 is to become IMG2.CR2, the
// target of its buddy IMG1.XMP becomes IMG2.XMP, with folder and extension kept. A buddy with
// another base name, such as IMG1_a.XMP, is left alone.
void CFileProcessor::RenameBuddyTargets(const SFPFilePair& pair) {
    const QString sourceName = pair.Source.URI.NamePart();
    const QString newName = pair.Target.URI.NamePart();
    for (SFPFilePair& other : m_Pairs) {
        if (&other == &pair || !other.Source.IsBuddy || other.Source.MasterOID != pair.Source.OID ||
            other.Source.URI.NamePart() != sourceName)
            continue;
        other.Target.URI = CTQURI(other.Target.URI.Path() + newName + other.Target.URI.ExtPart(), false);
    }
}
