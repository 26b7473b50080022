// The folder scan: walk the tree on disk, add the folders the catalog does not know, drop
// files and folders that vanished, and hand every listed file to AddFile, committing as it
// goes so that a cancelled or failed scan keeps what it reported.
#include "TQWinEngine.h"

#include "SQLiteTransaction.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQPathFunctions.h"
#include "TQScanFeed.h"
#include "TQScanPipeline.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQURI.h"

#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

// The result of a scan stopped by the answer to a message. ScanTree does not count it as a
// failure, but still returns it.
constexpr uint32_t ScanCancelled = 10010;
// Returned by IterateFolder when a folder's files cannot be listed. Like every result other than
// Ok it also ends the loops over the remaining folders.
constexpr uint32_t FolderUnlisted = 12001;
// Files handled after which the open transaction is committed.
constexpr uint32_t FilesPerCommit = 50;
constexpr std::chrono::milliseconds UnchangedReportInterval{3000};
constexpr uint32_t FolderFlagStale = 0x1;
// Listed files the writer may lag behind the reading, per worker: enough that one large
// file does not leave the other workers idle, few enough that the thumbnails waiting
// stay small. Measured over mixed folders on 16 idle cores: 8 kept the workers about 60 %
// busy (1.67 s for 958 files, 460 MB peak), 48 keeps them about 75 % busy (1.37 s, 540 MB);
// a window of the whole scan gains little more. The window stops growing beyond what 16
// workers get, so the results waiting behind a large file stay bounded on any machine.
constexpr size_t FilesAheadPerWorker = 48;
// 16 * 48 = 768 files: 4 workers get a window of 192, and 32 workers get 768 instead of 1536.
constexpr size_t MostFilesAhead = 16 * FilesAheadPerWorker;

using Clock = std::chrono::steady_clock;
using FileList = std::vector<CTQFileSystemAccessor::FSAFileInfo>;

// The text from the last '.' to the end, or the whole name without one.
QStringView Extension(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot);
}

uint64_t WriteTime(const STQFindData& data) {
    // The high half is widened before the shift; shifting a 32-bit value by 32 is undefined.
    return (uint64_t(data.Write.High) << 32) | data.Write.Low;
}

// By extension without regard to case, then earlier files first; ties keep the listing's
// order.
void SortForScan(FileList& files) {
    std::stable_sort(files.begin(), files.end(), [](const STQFindData& a, const STQFindData& b) {
        // ".cr2" comes before ".jpg", and "b.JPG" and "a.jpg" tie here, so their write times
        // decide. A name without a dot takes part with its whole text.
        const int order = Extension(a.FileName()).compare(Extension(b.FileName()), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : WriteTime(a) < WriteTime(b);
    });
}

// Commits with the file lists of the folders the files went into; false when the commit
// did not take: a list could not be stored (then nothing is committed), the commit was
// refused, or a nested step had the transaction rolled back.
bool CommitScan(CTQCatalog& catalog, CTQSQLite* db, CSQLiteTransaction& transaction) {
    // Read before the lists are stored, so that a rollback caused by storing them or by the commit
    // shows up as a difference.
    const uint64_t rollbacks = db->GetRollbackCount();
    if (catalog.StoreDeferredFolders() != TQErr::Ok) {
        transaction.Rollback();
        return false;
    }
    return transaction.Commit() && db->GetRollbackCount() == rollbacks;
}

// Commits and begins again; false when the commit did not take.
bool Recommit(CTQCatalog& catalog, CTQSQLite* db, CSQLiteTransaction& transaction) {
    const bool committed = CommitScan(catalog, db, transaction);
    // Begun even when the commit failed, so that callers have a transaction open again whatever
    // the answer.
    transaction.BeginTrans();
    return committed;
}

// Unchanged files reach the progress window as one count, at most every few seconds.
class CUnchangedReport {
public:
    // The interval runs from here, not from the first unchanged file. ScanFiles makes one report
    // for each folder, so a folder done in under three seconds sends its count only with another
    // file's message or at its end.
    CUnchangedReport(const CTQWinEngine& engine, QObject* progress, uint32_t id)
        : m_engine(engine), m_progress(progress), m_id(id), m_last(Clock::now()) {}

    // One more unchanged file; the answer of a report, 1 when none was due.
    int Add() {
        ++m_count;
        return Clock::now() - m_last > UnchangedReportInterval ? Flush() : 1;
    }
    int Flush() {
        if (m_count == 0)
            return 1;
        m_last = Clock::now();
        // The count is passed by address, so it may be reset only after the call has returned.
        const int answer = m_engine.NotifyFunc(m_progress, m_id, CTQWinEngine::CBScanFile,
                                               CTQWinEngine::FileCurrent, 0, {}, &m_count);
        m_count = 0;
        return answer;
    }

private:
    const CTQWinEngine& m_engine;
    // Turns null when the window is destroyed during the scan.
    QPointer<QObject> m_progress;
    uint32_t m_id;
    uint32_t m_count = 0;
    Clock::time_point m_last;
};

QString FolderText(const CTQURI& uri) {
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

// One handled file to the progress window; the answer of the last message sent, 1 when
// none was.
int ReportFile(const CTQWinEngine& engine, const QPointer<QObject>& window, uint32_t id,
               CTQWinEngine::EFileAddAction action, uint32_t file, const QString& path,
               CUnchangedReport& unchanged) {
    if (action == CTQWinEngine::FileCurrent)
        return unchanged.Add();
    // The waiting count goes out first, so that the window hears of the files in the order they
    // were handled. Its answer is dropped in favour of the one to the message below.
    unchanged.Flush();
    CTQURI uri(path, false);
    if (action == CTQWinEngine::FileNotAdded)
        return engine.NotifyFunc(window, id, CTQWinEngine::CBScanFileNotAdded, 0, 0, path, &uri);
    return engine.NotifyFunc(window, id, CTQWinEngine::CBScanFile, action, file, path, &uri);
}

} // namespace

// Runs the scan inside one transaction object, which ScanFiles commits and begins again as it
// goes. The final commit here covers what is still open, such as new folders without files or the
// last file before a cancel.
uint32_t CTQWinEngine::ScanFolder(const QString& path, const std::vector<QString>& masks,
                                  const std::vector<uint32_t>& categories, uint32_t flags,
                                  QObject* progress, uint32_t id) {
    if (!CheckDiskSpace(DiskSpaceNeed, true))
        return TQCoreErr::DiskSpace;
    m_scanBytes = 0;
    Notify(CBScanStart);
    CSQLiteTransaction transaction(m_engine.DB(), false);
    // Declared after the transaction it is given, so it is destroyed before it. The folders' file
    // lists held back meanwhile are written by StoreDeferredFolders in CommitScan.
    const CTQCatalog::CDeferredFolders deferred(m_engine.Catalog(), transaction);
    uint32_t result = TQErr::Ok;
    try {
        result = m_engine.ReleaseCaches();
        if (result != TQErr::Ok) {
            Error(result, u"ReleaseCaches", __LINE__);
            return result;
        }
        result = ScanTree(path, masks, categories, flags, progress, id, transaction);
    } catch (...) {
        result = Caught(__LINE__);
    }
    // The commit is tried after a cancel, a failure or an exception too, which keeps the work done
    // so far. A failed commit becomes the result only when there is no earlier one to report. The
    // transaction is inactive if ScanTree stopped before it began one, for instance during
    // counting.
    if (transaction.IsActive() && !CommitScan(m_engine.Catalog(), m_engine.DB(), transaction) &&
        result == TQErr::Ok) {
        Error(TQCoreErr::Sql, u"Aborting scan due to error in update phase", __LINE__);
        result = TQCoreErr::Sql;
    }
    Flush();
    return result;
}

// Works in three passes: the tree of folders is read from disk, its files are counted for the
// progress window, and IterateFolder then handles folder after folder. The count is needed again
// at the end to tell how many files were never reached.
uint32_t CTQWinEngine::ScanTree(const QString& path, const std::vector<QString>& masks,
                                const std::vector<uint32_t>& categories, uint32_t flags,
                                QObject* progress, uint32_t id, CSQLiteTransaction& transaction) {
    const QPointer<QObject> window(progress);
    m_fileSys.ClearCache();
    CTQFileSystemAccessor::FSAFolder tree;
    SScanCounters counters;
    uint32_t result = TQErr::Ok;
    uint32_t files = 0;
    if (m_fileSys.ScanFolder(CTQURI(path, true), tree, flags & ScanSubFolders, progress)) {
        uint32_t folders = 0;
        result = CountTree(tree, masks, window, id, files, folders);
        if (result == TQErr::Ok && progress &&
            NotifyFunc(window, id, CBScanCounted, files, folders) == 0)
            result = ScanCancelled;
        if (result == TQErr::Ok) {
            // Declared before the feed, which refers to it, so that the feed is destroyed first.
            std::unique_ptr<CTQScanPipeline> pipeline;
            std::unique_ptr<CTQScanFeed> feed;
            // With one worker or no image engine there is no feed, and ScanFiles passes
            // AddFileWith nothing read ahead.
            if (m_scanWorkers > 1 && m_imageEngine) {
                pipeline = std::make_unique<CTQScanPipeline>(m_imageEngine, m_scanWorkers);
                const size_t window = std::min(size_t(m_scanWorkers) * FilesAheadPerWorker, MostFilesAhead);
                feed = std::make_unique<CTQScanFeed>(
                    *pipeline, window, ScanOrder(tree, flags),
                    [this, &masks](const CTQFileSystemAccessor::FSAFolder& folder, FileList& listed,
                                   uint32_t& folderId) {
                        // The folder may not be in the catalog yet, since EnterFolder adds it only
                        // when the scan gets there; its number is then 0.
                        CTQFolder record;
                        GetFolderProperties(CTQURI::StripTrailer(folder.URI.WindowsPath()), record);
                        folderId = LookupFolder(record.URI(), record.MediaID(), record.MediaSerial());
                        return ListForScan(folder, masks, listed);
                    },
                    [this, flags](const CTQFileSystemAccessor::FSAFolder& folder, uint32_t folderId,
                                  const STQFindData& file) -> std::optional<STQScanJob> {
                        // A file the listing shows current gets no job, so no worker spends time
                        // on it.
                        if (ListedCurrent(folderId, file, flags))
                            return std::nullopt;
                        QString folderPath = folder.URI.NoProtocol();
                        AddTrailingSlash(folderPath);
                        return AheadJob(folderPath + file.FileName().toString(), folderId, flags);
                    });
            }
            // IterateFolder and ScanFiles reach the feed through this member. The guard is
            // declared after the feed and so clears the member before the feed is destroyed, also
            // when an exception passes.
            m_scanFeed = feed.get();
            const auto detach = qScopeGuard([this] { m_scanFeed = nullptr; });
            transaction.BeginTrans();
            bool goOn = true;
            result = IterateFolder(0, tree, masks, categories, flags, counters, goOn, progress,
                                   id, &transaction);
        }
    }
    // A scan that went on past failing files is no success: its result is the first
    // failure, and the end message says how many files were left out, the files a stop
    // kept it from among them.
    const uint32_t failure = counters.FirstFailure != TQErr::Ok ? counters.FirstFailure
                             : result != ScanCancelled         ? result
                                                               : TQErr::Ok;
    QString summary;
    if (failure != TQErr::Ok) {
        // With 100 files counted, 60 reached and 2 of those refused, 2 + 40 = 42 were left out.
        // The folders are listed again after the count and may hold more files by then: with 103
        // reached, the min keeps 100 - 100 = 0 instead of an unsigned wrap.
        const uint32_t leftOut = counters.NotAdded + (files - std::min(files, counters.Reached));
        summary = TQFormat(u"%lu files not added; the first failure: %s (%lu)", leftOut,
                           GetErrorMessage(failure), failure);
        Error(failure, summary, __LINE__);
        // A cancelled scan keeps its own code, although an earlier failure is still reported in
        // the summary.
        if (result != ScanCancelled)
            result = failure;
    }
    // The answer to the end message counts as well: 0 turns even a finished scan into a cancelled
    // one.
    if (progress &&
        NotifyFunc(window, id, CBScanEnd, counters.Added, counters.NotAdded, summary) == 0)
        result = ScanCancelled;
    return result;
}

// Walks the tree with its own stack instead of recursion and sends the running totals after each
// folder, so that a long count can be stopped. A folder that cannot be listed does not end the
// count.
uint32_t CTQWinEngine::CountTree(const CTQFileSystemAccessor::FSAFolder& tree,
                                 const std::vector<QString>& masks,
                                 const QPointer<QObject>& window, uint32_t id, uint32_t& files,
                                 uint32_t& folders) {
    std::vector<const CTQFileSystemAccessor::FSAFolder*> pending{&tree};
    while (!pending.empty()) {
        const CTQFileSystemAccessor::FSAFolder* folder = pending.back();
        pending.pop_back();
        FileList listed;
        m_fileSys.GetFolderFiles(folder->URI, masks, listed, false);
        ++folders;
        files += uint32_t(listed.size());
        if (window && NotifyFunc(window, id, CBScanCounting, files, folders) == 0)
            return ScanCancelled;
        // Pushed in reverse, so that the first subfolder is popped first: for A with B and C the
        // order is A, B, all below B, then C.
        for (auto child = folder->SubFolders.rbegin(); child != folder->SubFolders.rend(); ++child)
            pending.push_back(child->get());
    }
    return TQErr::Ok;
}

// Handles one folder and then, by recursion, its subfolders: list the files, bring the folder's
// record up to date, tell the window, add the files. A result other than Ok or a cleared goOn ends
// the loop over subfolders at every level above, so each way of stopping has to set at least one
// of them.
uint32_t CTQWinEngine::IterateFolder(uint32_t parent, const CTQFileSystemAccessor::FSAFolder& folder,
                                     const std::vector<QString>& masks,
                                     const std::vector<uint32_t>& categories, uint32_t flags,
                                     SScanCounters& counters, bool& goOn, QObject* progress,
                                     uint32_t id, CSQLiteTransaction* transaction) {
    Q_UNUSED(parent);
    try {
        if (!CheckDiskSpace(DiskSpaceNeed, true))
            return TQCoreErr::DiskSpace;
        // A hidden folder is left out with everything below it, and Ok lets its siblings go on.
        // ScanOrder makes the same test and must stay in step.
        if ((flags & ScanSkipHidden) && m_fileSys.IsFolderHiddenOrSystem(folder.URI)) {
            goOn = true;
            return TQErr::Ok;
        }
        m_fileSys.RemoveCopyLeftovers(folder.URI);
        FileList files;
        // With a feed the list has to come from it, because ScanFiles later asks the feed for each
        // file by its index in this list.
        if (!(m_scanFeed ? m_scanFeed->Files(folder, files) : ListForScan(folder, masks, files)))
            return FolderUnlisted;
        SScanFolder state{folder, files, flags};
        uint32_t result = EnterFolder(state, progress, id);
        const bool empty = files.empty() && folder.SubFolders.empty();
        // EnterFolder has added no record for such a folder, though it has updated one the catalog
        // already knew. The window gets no message about it.
        if ((flags & ScanNoEmptyFolders) && empty) {
            goOn = true;
            return TQErr::Ok;
        }
        const QPointer<QObject> window(progress);
        if (progress) {
            // Here only the answer 1 goes on, while the counting messages stop only on 0.
            goOn = NotifyFunc(window, id, CBScanFolder, 0, state.Id, FolderText(folder.URI)) == 1;
            if (!goOn) {
                Info(u"Scan process aborted by user");
                return ScanCancelled;
            }
        }
        if (result != TQErr::Ok) {
            Error(result, u"Aborting scan due to error in update phase", __LINE__);
            return result;
        }
        // Compared again after the subfolders, to see whether anything below this folder was kept.
        const uint32_t keptBefore = counters.Added + counters.Current;
        result = ScanFiles(state, categories, counters, goOn, progress, id, transaction);
        for (const auto& child : folder.SubFolders) {
            if (result != TQErr::Ok || !goOn)
                break;
            result = IterateFolder(state.Id, *child, masks, categories, flags, counters, goOn,
                                   progress, id, transaction);
        }
        // Only a folder this scan added can be removed here. If Added + Current was 15 before its
        // files and subfolders and is still 15 now, nothing in it was kept. Subfolders get here
        // before their parent, so a chain of such folders goes from the bottom up. A failed
        // removal is logged and leaves the result alone.
        if ((flags & ScanNoEmptyFolders) && state.AddedHere && state.FileCount == 0 &&
            counters.Added + counters.Current == keptBefore) {
            if (const uint32_t removed = RemoveFolder(state.Id); removed != TQErr::Ok)
                Error(removed, u"Removing empty folder during scan", __LINE__);
        }
        return result;
    } catch (...) {
        // Cleared so that the folders above stop as well, whatever code Caught returns.
        goOn = false;
        return Caught(__LINE__);
    }
}

// Lists and sorts a folder's files, both for the feed and for a scan without one, so the order of
// files is the same either way. On false the list is not sorted and must not be used.
bool CTQWinEngine::ListForScan(const CTQFileSystemAccessor::FSAFolder& folder,
                               const std::vector<QString>& masks, FileList& files) const {
    if (!m_fileSys.GetFolderFiles(folder.URI, masks, files, false))
        return false;
    SortForScan(files);
    return true;
}

// Puts the folders in the order in which IterateFolder visits them: a folder before its
// subfolders, and those in listed order. The feed reads ahead in this order, so a change to the
// walk or to the hidden test in one place needs the same change in the other.
std::vector<const CTQFileSystemAccessor::FSAFolder*>
CTQWinEngine::ScanOrder(const CTQFileSystemAccessor::FSAFolder& tree, uint32_t flags) const {
    std::vector<const CTQFileSystemAccessor::FSAFolder*> order;
    std::vector<const CTQFileSystemAccessor::FSAFolder*> pending{&tree};
    while (!pending.empty()) {
        const CTQFileSystemAccessor::FSAFolder* folder = pending.back();
        pending.pop_back();
        // The subfolders are not pushed either, so the whole branch is left out.
        if ((flags & ScanSkipHidden) && m_fileSys.IsFolderHiddenOrSystem(folder->URI))
            continue;
        order.push_back(folder);
        for (auto child = folder->SubFolders.rbegin(); child != folder->SubFolders.rend(); ++child)
            pending.push_back(child->get());
    }
    return order;
}

// Finds or adds the catalog's record of the folder and fills in state.Id, AddedHere and FileCount
// for the steps that follow. For a known folder it also refreshes the record and drops the files
// that vanished from disk, before ScanFiles handles the listed ones.
uint32_t CTQWinEngine::EnterFolder(SScanFolder& state, QObject* progress, uint32_t id) {
    const QString path = CTQURI::StripTrailer(state.Folder.URI.WindowsPath());
    CTQFolder record;
    GetFolderProperties(path, record);
    state.Id = LookupFolder(record.URI(), record.MediaID(), record.MediaSerial());
    if (state.Id == 0) {
        // Left with Id 0 and AddedHere false; IterateFolder makes the same test on the folder and
        // goes no further with it.
        if ((state.Flags & ScanNoEmptyFolders) && state.Files.empty() &&
            state.Folder.SubFolders.empty())
            return TQErr::Ok;
        uint32_t result = AddFolder(record);
        state.Id = record.Oid();
        if (result == TQErr::Ok)
            result = m_engine.GetFolder(state.Id, record);
        // Marks the folder as one that IterateFolder may remove again if it stays empty.
        state.AddedHere = result == TQErr::Ok;
        return result;
    }
    uint32_t result = m_engine.GetFolder(state.Id, record);
    if (result != TQErr::Ok) {
        Error(result, u"GetFolder", __LINE__);
        return result;
    }
    state.FileCount = uint32_t(record.Files().size());
    record.Touch();
    FolderProps(path, record);
    // Clears the lowest bit and keeps the others: 0x5 becomes 0x4.
    record.Flags() &= ~FolderFlagStale;
    if ((result = m_engine.SetFolder(record)) != TQErr::Ok)
        return result;
    Notify(CBObjectChanged, CBFolderChanged, state.Id);
    // Read once more after the store and the notification. A folder that is gone by now is no
    // error, and the scan goes on.
    if ((result = m_engine.GetFolder(state.Id, record)) != TQErr::Ok)
        return result == TQErr::NotFound ? TQErr::Ok : result;
    FolderProps(path, record);
    if (progress)
        NotifyFunc(QPointer<QObject>(progress), id, CBScanRemoveDeleted);
    // A failure here is logged but does not stop the scan; the listed files are still handled.
    if (RemoveDeletedFiles(record, state.Files) != TQErr::Ok)
        Error(TQErr::Error, u"Remove deleted files", __LINE__);
    // The removal may have shortened the stored list, so the files are counted again.
    if (m_engine.GetFolder(state.Id, record) == TQErr::Ok)
        state.FileCount = uint32_t(record.Files().size());
    return TQErr::Ok;
}

// Handles the files of one folder in listed order: take what was read ahead, add or keep the file,
// count it, report it, and commit from time to time. On a cancel or a failed commit it also stops
// the feed.
uint32_t CTQWinEngine::ScanFiles(SScanFolder& state, const std::vector<uint32_t>& categories,
                                 SScanCounters& counters, bool& goOn, QObject* progress,
                                 uint32_t id, CSQLiteTransaction* transaction) {
    QString folderPath = state.Folder.URI.NoProtocol();
    AddTrailingSlash(folderPath);
    const QPointer<QObject> window(progress);
    CUnchangedReport unchanged(*this, progress, id);
    const auto pathOf = [&](size_t i) { return folderPath + state.Files[i].FileName().toString(); };
    CTQScanFeed* feed = m_scanFeed;
    // The files read ahead of a scan that stops here are never written.
    const auto stopReading = [feed] {
        if (feed)
            feed->Stop();
    };
    uint32_t sinceCommit = 0;
    uint32_t result = TQErr::Ok;
    for (size_t i = 0; i < state.Files.size() && goOn; ++i) {
        const QString path = pathOf(i);
        // A file the listing shows current needs neither a worker nor AddFile's own look
        // at the disk; the test is made again here, since the read ahead may have been
        // handed out before this folder's record was brought up to date.
        const std::unique_ptr<STQScanAhead> ahead = feed ? feed->Take(state.Folder, i) : nullptr;
        const bool current = ListedCurrent(state.Id, state.Files[i], state.Flags);
        EFileAddAction action = FileAdded;
        uint32_t file = 0;
        uint32_t warning = TQErr::Ok;
        // KeepCurrent is the short way for an unchanged file; with too little disk space even such
        // a file goes through AddFileWith.
        const uint32_t added = current && CheckDiskSpace(DiskSpaceNeed, true)
                                   ? KeepCurrent(path, state.Id, action)
                                   : AddFileWith(path, state.Id, state.Flags, action, file, ahead.get(), warning);
        // Has to come before the report, since it turns the action into FileNotAdded when the file
        // failed.
        CountAdded(added, warning, action, file, categories, state.Flags, counters);
        if (progress)
            goOn = ReportFile(*this, window, id, action, file, path, unchanged) == 1;
        if (!goOn)
            break;
        // The count is raised after this test, so the first commit in a folder comes after its
        // 52nd file, when 51 > 50. That file is in the commit, but is counted again below, so the
        // next commit comes 51 files later.
        if (transaction && sinceCommit > FilesPerCommit) {
            if (!Recommit(m_engine.Catalog(), m_engine.DB(), *transaction)) {
                stopReading();
                return CommitFailed(goOn);
            }
            sinceCommit = 0;
        }
        ++sinceCommit;
    }
    if (!goOn) {
        stopReading();
        Info(u"Scan process aborted by user");
        result = ScanCancelled;
    }
    // Sends the unchanged files not yet reported, after a cancel as well; the answer no longer
    // matters.
    if (progress)
        unchanged.Flush();
    // Commits what the folder still has open before its subfolders begin. A cancel does not
    // prevent this, but a commit that fails replaces the cancel as the result.
    if (transaction && sinceCommit > 0 && !Recommit(m_engine.Catalog(), m_engine.DB(), *transaction))
        return CommitFailed(goOn);
    return result;
}

uint32_t CTQWinEngine::CommitFailed(bool& goOn) {
    // Tells every IterateFolder above to stop.
    goOn = false;
    Error(TQCoreErr::Sql, u"Aborting scan due to error in update phase", __LINE__);
    return TQCoreErr::Sql;
}

// Books the outcome of one file in the counters and gives new or updated files their bookmark and
// categories. The action is changed for a failed file, so the caller reports what really happened.
void CTQWinEngine::CountAdded(uint32_t result, uint32_t warning, EFileAddAction& action, uint32_t file,
                              const std::vector<uint32_t>& categories, uint32_t flags,
                              SScanCounters& counters) {
    ++counters.Reached;
    // Only the first problem is kept. A warning counts too, so a file can set this and still be
    // counted as added.
    if (counters.FirstFailure == TQErr::Ok)
        counters.FirstFailure = result != TQErr::Ok ? result : warning;
    if (result != TQErr::Ok) {
        Error(result, u"AddFile", __LINE__);
        action = FileNotAdded;
    }
    switch (action) {
    case FileAdded:
        ++counters.Added;
        if (flags & ScanBookmarkNew)
            m_bookmarks.Set(file);
        PutIntoCategories(file, categories);
        break;
    case FileUpdated:
        if (flags & ScanBookmarkUpdated)
            m_bookmarks.Set(file);
        // Updated files join the categories as well unless the flag limits that to new ones;
        // current files never do.
        if (!(flags & ScanNewOnlyToCategories))
            PutIntoCategories(file, categories);
        break;
    case FileCurrent:
        ++counters.Current;
        break;
    case FileNotAdded:
        ++counters.NotAdded;
        break;
    }
}

void CTQWinEngine::PutIntoCategories(uint32_t file, const std::vector<uint32_t>& categories) {
    for (uint32_t category : categories) {
        CTQGroup group;
        // A category that cannot be read or does not take the file is passed over, and the others
        // are still tried.
        if (m_engine.GetGroup(category, group) == TQErr::Ok &&
            group.AddImage(&m_engine.Catalog(), file) == TQErr::Ok)
            SetGroup(group);
    }
}

// Drops the catalog's files that are gone from disk and reads the folder again into the caller's
// record. What is gone is decided by asking the disk for each file, as the listing holds only
// names that fit the masks: a scan for one extension would otherwise drop all the others.
uint32_t CTQWinEngine::RemoveDeletedFiles(CTQFolder& folder, const FileList& found) {
    Q_UNUSED(found);
    uint32_t result = TQErr::Ok;
    try {
        Info(TQFormat(u"Removing deleted files for folder %s (%lu)", folder.URI().AsString(),
                      folder.Oid()));
        // Without this test a drive that is not connected would make all its files look deleted.
        if (m_fileSys.IsFolderOnline(folder.Oid()) == TQErr::Ok)
            RemoveVanishedFiles(folder);
        result = m_engine.GetFolder(folder.Oid(), folder);
    } catch (...) {
        result = CaughtAsUnknown(__LINE__);
    }
    if (result != TQErr::Ok)
        Error(result, {}, __LINE__);
    Info(u"- RemoveDeletedFiles");
    SetUpdated();
    return result;
}

// Works in two passes, first collecting and then removing. If one record or URI cannot be read, it
// returns before the second pass, so nothing is removed, not even files already found missing.
void CTQWinEngine::RemoveVanishedFiles(const CTQFolder& folder) {
    std::vector<uint32_t> vanished;
    for (uint32_t file : folder.Files()) {
        CTQCatFile record;
        CTQURI uri;
        uint32_t code = m_engine.GetFile(file, record);
        if (code == TQErr::Ok)
            code = m_engine.GetFileURI(file, uri);
        if (code != TQErr::Ok) {
            Error(code, {}, __LINE__);
            return;
        }
        if (!m_fileSys.FileExists(file)) {
            vanished.push_back(file);
            Info(TQFormat(u"File to be removed: %s", record.Properties().Name));
        }
    }
    if (vanished.empty())
        return;
    // During a scan this runs while the scan's own transaction is open.
    CSQLiteTransaction transaction(m_engine.DB(), true);
    transaction.BeginTrans();
    for (uint32_t file : vanished)
        if (const uint32_t code = RemoveFile(file); code != TQErr::Ok)
            Error(code, u"RemoveFile", __LINE__);
    // A file that could not be removed is logged above and does not keep the other removals from
    // being committed.
    transaction.Commit();
}

// Goes through the subfolders before the folder itself, which is removed too when it is missing on
// disk: with A, B in A and C in B all gone, the order is C, B, A.
uint32_t CTQWinEngine::RemoveDeletedSubFolders(uint32_t folder) {
    uint32_t result = TQErr::Ok;
    try {
        Info(TQFormat(u"Removing deleted sub-folders for folder %lu", folder));
        CTQFolder record;
        result = m_engine.GetFolder(folder, record);
        // A copy of the list, so that removing a child's record cannot disturb the loop.
        const std::vector<uint32_t> children = result == TQErr::Ok ? record.Children()
                                                                   : std::vector<uint32_t>{};
        for (uint32_t child : children) {
            // A failure below ends the loop and also keeps this folder, since the test after it
            // needs Ok.
            if ((result = RemoveDeletedSubFolders(child)) != TQErr::Ok) {
                Error(result, {}, __LINE__);
                break;
            }
        }
        if (result == TQErr::Ok && !m_fileSys.FolderExists(record.URI()))
            if ((result = RemoveFolder(folder)) != TQErr::Ok)
                Error(result, u"RemoveFolder", __LINE__);
    } catch (...) {
        result = CaughtAsUnknown(__LINE__);
    }
    Info(u"- RemoveDeletedSubFolders");
    SetUpdated();
    return result;
}
