#pragma once

#include "TQBase.h"
#include "TQCatalog.h"
#include "TQFileLinks.h"
#include "TQSyncList.h"
#include "TQURI.h"
#include "document/FPNameIndex.h"
#include "document/FPOidSet.h"
#include "document/FPUriSet.h"
#include "match/FPFilePair.h"

#include <QHash>
#include <QHashFunctions>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDlgWaitModal;
class CFolder;
class CSQLiteTransaction;
class CTQFileSystemAccessor;
class CTQWinEngine;
class CTavoraApp;
class CTavoraDoc;
class QWidget;

// What "TQFPMsg" carries: the pair's two files, empty where a step has none.
struct SNotifyInfo {
    CTQURI SourceURI;
    uint32_t SourceOID = 0;
    CTQURI TargetURI;
    uint32_t TargetOID = 0;
};

// Copies, moves and deletes catalog files with their buddy files, and renames single
// files with theirs. The disk changes first and the file's record after it; a record step
// that fails undoes the disk step. One processor serves one operation of one window,
// which receives "TQFPMsg" for every step. Runs on the GUI thread.
//
// A run's record changes are committed in batches (every 1,000 pairs and every 2
// seconds, and at its end), so that a process killed in the middle leaves at most one
// batch of files whose records lag behind the disk, which the folder check mends. The
// batch's new copies are forced to disk together just before its records are committed,
// so that no committed record names a copy that a crash could lose.
class CFileProcessor : public CTQBase {
public:
    enum EFlags : uint32_t {
        FP_COPY = 0x001,
        FP_MOVE = 0x002,
        FP_DELETE = 0x004,
        FP_KEEPDATA = 0x040,
        FP_NOPROMPT = 0x080,
        FP_NOADDFOLDER = 0x100,
    };
    enum ENotify : uintptr_t {
        FPN_BEGIN = 0,
        FPN_END = 1,
        FPN_COPY = 2,
        FPN_MOVE = 3,
        FPN_DELETE = 4,
        FPN_DIALOGOPEN = 5,
        FPN_DIALOGCLOSED = 6,
    };
    static constexpr size_t BatchPairs = 1000;
    static constexpr std::chrono::milliseconds BatchTime{2000};
    static constexpr std::chrono::milliseconds ProgressInterval{50};

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Consulted before every record step with the step's name ("CopyFile", "MoveFile",
    // "RemoveFile", "RenameFile"); an answer other than 10001 stands as the step's result.
    // Also consulted as "SyncCopy" for each copy forced to disk at a batch's end, where
    // another answer counts as a failed sync.
    using RecordFault = std::function<uint32_t(QStringView step)>;
    // Called after each pair of a run with its position.
    using PairHook = std::function<void(size_t position)>;

    CFileProcessor(uint32_t flags, CTQWinEngine* engine, QWidget* window, CTavoraDoc* document);
    ~CFileProcessor() override;
    CFileProcessor(const CFileProcessor&) = delete;
    CFileProcessor& operator=(const CFileProcessor&) = delete;

    // "TQFPMsg", registered once for the program.
    static uint32_t Message();

    bool AddFiles(const std::vector<uint32_t>& oids, const QString& targetFolder);
    bool AddFiles(const std::vector<uint32_t>& oids);
    bool AddItems(const std::vector<SFPFile>& items, const QString& targetFolder);
    bool AddItems(const std::vector<SFPFile>& items);
    std::vector<SFPFilePair>& GetPairs() { return m_Pairs; }
    bool AskAddFolder(const CTQURI& folder);
    bool Run();
    // Copies or moves the folder tree of the source folder into the target folder (by its
    // OID, or by its path when the OID is 0): the tree's folders are made and recorded
    // there, each folder's files go by a processor of their own, comments and friendly
    // names follow, and a move removes the source folders that it emptied. False when a
    // record cannot be read or removed, or when the target lies inside the source tree.
    bool CopyFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath);
    bool MoveFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath);
    uint32_t RenameFile(uint32_t oid, const QString& newName, bool overwrite);
    bool IsCancelled() const { return m_bCancelled; }
    bool MayAddFolders() const { return (m_nFlags & FP_NOADDFOLDER) == 0; }
    // The system's text of the last disk step's error.
    QString GetErrorText() const;
    uint32_t GetResult() const { return m_nResult; }
    uint32_t GetSysError() const { return m_dwSysError; }

    // A name that stays inside its folder: not empty, no separator or zero unit, not "."
    // or "..".
    static bool IsPlainName(const QString& name);

    static void SetClock(Clock clock);
    static void SetRecordFault(RecordFault fault);
    static void SetPairHook(PairHook hook);
    // A buddy rule's extension as the buddy of a master with that extension is spelled:
    // in lower case after a lower-case extension, else as the rule spells it.
    static QString BuddyExtension(const QString& masterExt, const QString& buddyExt);

    uint32_t m_nFlags;
    std::vector<uint32_t> m_RemovedFiles;

private:
    // A folder's medium texts and catalog OID, read once per folder and run, and, once
    // asked for, its drive's type and whether its record could be read.
    struct SFolderInfo {
        bool MediaRead = false;
        QString Label;
        QString Serial;
        uint32_t Oid = 0;
        uint32_t DriveType = 0;
        bool RecordRead = false;
    };
    // The work list of one AddItems call with its duplicate sets.
    struct SWorkList {
        std::vector<SFPFile> Items;
        CFPOidSet Oids;
        CFPUriSet Uris;
        // The buddies take their folder's medium.
        bool BuddyMedia = false;
        // What the buddy search of one master keeps for the next, which most often lies
        // in the same folder and has the same extension: the folder's text up to its last
        // "/" (POSIX masters only) with its listing, and the rules of the extension.
        QString BuddyFolder;
        const CFPNameIndex* BuddyListing = nullptr;
        QString RulesExtension;
        bool RulesRead = false;
        bool RulesFound = false;
        std::vector<CTQFileLinks::SBuddy> Rules;
        // The buddy name asked for and the names found, their room kept from one to the next.
        QString Key;
        std::vector<QStringView> Found;
        bool Coached = false;
    };
    // The answers a run keeps until it ends.
    struct SRunChoices {
        bool NoPrompt = false;
        bool AllReadOnly = false;
        bool ReadOnlyAsked = false;
        bool Keep = false;
        bool DidSomething = false;
    };
    // What the walks of a folder operation share.
    struct SFolderOpContext {
        CFileProcessor* pProcessor = nullptr;
        bool bMove = false;
        CTQWinEngine* pEngine = nullptr;
        CTavoraDoc* pDoc = nullptr;
        QString strTargetRoot;
        QString strSourceRoot;
        uint32_t nTargetFolder = 0;
        uint32_t nSourceFolder = 0;
        int32_t bOk = 0;
        QString strError;
        bool bAskExisting = true;
        bool bCancelled = false;
        CDlgWaitModal* pProgress = nullptr;
        QStringList Folders;
        // The folders' runs share record batches of the same size and age as one run's,
        // so that a tree of small folders does not commit once per folder.
        std::unique_ptr<CSQLiteTransaction> Batch;
        size_t BatchPairs = 0;
        std::chrono::steady_clock::time_point BatchStart{};
    };

    bool ResolveItem(SFPFile& item, bool refresh);
    std::vector<SFPFile> ResolveOids(const std::vector<uint32_t>& oids);
    // The completed items in order, then their buddies; false when an item cannot be
    // completed and failing items are not to be dropped.
    bool BuildWorkList(const std::vector<SFPFile>& items, bool resolved, bool dropFailing, SWorkList& work);
    // The items' pairs into the target folder, or for a delete; resolved items came from
    // the catalog a moment ago and are not completed again.
    bool AddToFolder(const std::vector<SFPFile>& items, bool resolved, const QString& targetFolder);
    bool AddToDelete(const std::vector<SFPFile>& items, bool resolved);
    void CollectBuddies(SFPFile item, SWorkList& work);
    static void AddBuddyItem(SFPFile item, SWorkList& work);
    // The buddy rules of the master's extension into the work list; false without rules.
    static bool BuddyRules(const CTQFileLinks& links, const CTQURI& master, SWorkList& work);
    // The files of the master's folder by upper-case name.
    const CFPNameIndex& BuddyListing(const CTQURI& master, SWorkList& work);
    // The files of the folder by upper-case name, listed once per call of AddItems.
    const CFPNameIndex& NameListing(const QString& folder);
    // The same by upper-case name without extension; entries may have gone since.
    QStringList FilesWithBase(const QString& folder, const QString& base);
    // The files of the folder under every upper-case beginning of their names that ends
    // before a full stop ("A.B.JPG" under "A" and "A.B"), listed once per run.
    QStringList FilesWithPrefix(const QString& folder, const QString& prefix);

    bool CopyMoveFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath, bool move);
    bool WalkFolders(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath, bool move);
    // The target's path without trailing separator and its OID; an unreadable record throws.
    void TargetRoot(uint32_t targetFolder, const QString& targetPath, QString& root, uint32_t& oid);
    // Removes the emptied source folders deepest first; false when a record cannot go.
    bool RemoveSourceFolders(SFolderOpContext& context);
    static int CreateTargetFolderProc(CFolder& folder, void* context);
    static int ProcessFolderFilesProc(CFolder& folder, void* context);
    static int CollectFolderProc(CFolder& folder, void* context);
    // The place of a folder of the source tree in the target; empty, with bOk cleared and
    // the error text set, when it has none.
    static QString MapTargetFolder(SFolderOpContext& context, const QString& folder);
    // The folder's OID by its medium texts; 0 when the database does not index it.
    uint32_t IndexedFolder(const QString& path) const;
    void ReportCode(uint32_t code, int line) const;
    // Opens the shared batch before a folder's run and ends it once full or old, or last.
    static void BeginFolderBatch(SFolderOpContext& context);
    static void EndFolderBatch(SFolderOpContext& context, size_t pairs, bool last);
    // The processor's clock (the installed one in tests).
    static std::chrono::steady_clock::time_point ClockNow();

    bool RunPairs(SRunChoices& choices);
    // Handles one pending pair; false ends the loop (a cancel).
    bool HandlePair(size_t index, SRunChoices& choices);
    // A source known to be there and not read-only is not looked at again.
    bool HandleDelete(SFPFilePair& pair, bool knownMutable, SRunChoices& choices);
    bool HandleCopyOrMove(size_t index, SRunChoices& choices);
    // The pair is moved, not copied: no other master keeps its sidecar.
    bool MovesPair(const SFPFilePair& pair);
    // The pair's state after its step's result, a failure reported.
    void Finish(size_t index, uint32_t result, SRunChoices& choices);
    // The conflict dialog's turn; false ends the loop.
    bool AskConflict(size_t index, SRunChoices& choices);
    void RenameBuddyTargets(const SFPFilePair& pair);
    // The read-only questions (64/59 for targets, 66/69 for sources); false ends the loop.
    bool ClearReadOnly(SFPFilePair& pair, const CTQURI& file, bool target, SRunChoices& choices);
    void ReportFailure(size_t index);
    void CheckOnline(size_t index);
    bool IsOnline(const CTQURI& file);
    bool IsMutableOnFixedDrive(const CTQURI& file);
    // The drive type of the file's folder, asked for once per folder: the drive of a
    // folder does not change during a run.
    uint32_t DriveType(const CTQURI& file);
    void BeginBatch();
    void EndBatch(bool last);
    bool CommitBatch();
    // Forces the batch's new copies to disk and gives them their names; a copy that
    // cannot be forced there loses its record and its file, and its pair fails.
    void SyncCopies();
    // Removes the record of a copy that never got its name.
    void DropUnsyncedCopy(const QString& path);
    // Removes a copy whose record step failed, whether or not it waits for the sync.
    void DeleteCopy(const CTQURI& copy);

    // A pair's disk step: a copy; a move that replaces what is there; a move to a name
    // nothing holds (the accessor's TargetExists, nothing changed, when one does); and the
    // replacing move after such a move, which was announced already.
    enum class EDiskWay { Copy, Move, MoveToFreeName, MoveAnnounced };
    // Logs and announces the step and changes the disk; 10001 when it did.
    uint32_t DiskStep(const SFPFilePair& pair, const SFPFile& target, EDiskWay way);
    // Copies to a free name leaving the sync to the batch's end; false where the copy is
    // the accessor's to make.
    bool CopyForLater(const CTQURI& source, const CTQURI& target);
    uint32_t CopyOne(SFPFilePair& pair, const SFPFile& target, bool keep);
    uint32_t MoveOne(SFPFilePair& pair, const SFPFile& target, bool keep, EDiskWay way = EDiskWay::Move);
    uint32_t DeleteOne(SFPFilePair& pair);
    bool HasOtherMasters(const SFPFilePair& pair);
    // The listed names of the sidecar's folder that may be masters left behind.
    QStringList OtherThanRunSources(const QString& sidecar, const QStringList& named) const;
    using BuddyStates = std::unordered_map<QString, int32_t>;
    // The run's buddy sources by address with their states, for those the run left alone.
    BuddyStates CollectBuddyStates() const;
    uint32_t DeleteBuddyFiles(const SFPFilePair& pair, const BuddyStates& buddyStates);
    bool IsBinaryIdentical(const SFPFilePair& pair) const;
    uint32_t RenameBuddies(const CTQURI& oldUri, const QString& newName, uint32_t oid, bool overwrite);

    // The target's folder OID, adding the folder where the run may; 0 when it has none.
    bool TargetFolder(const CTQURI& target, uint32_t& oid, bool logSteps);
    bool AdoptFolder(const CTQURI& folder, uint32_t& oid, bool logSteps);
    SFolderInfo& Folder(const CTQURI& folder);
    // The folder of the file; the last one asked for is kept, as the files of a folder
    // come one after another.
    SFolderInfo& FolderOfFile(const CTQURI& file);
    uint32_t FolderOid(const CTQURI& file);
    uint32_t RecordStep(QStringView step, const std::function<uint32_t()>& call);

    void Notify(uintptr_t code, const SNotifyInfo* info) const;
    void Notify(uintptr_t code, const SFPFilePair& pair, bool withTarget) const;
    void Broadcast(int32_t value) const;
    int Ask(uint32_t id, const QString& text, uint32_t style, uint32_t help) const;
    void Coach() const;
    void LogStep(QStringView format, const QString& a, const QString& b = QString()) const;
    void LogInfo(const QString& text) const;
    void LogError(uint32_t code, int line) const;
    void LogError(const QString& text, int line) const;
    void LogCaught(const std::exception& e, int line) const;
    bool BuddiesOn() const;
    bool Recycle() const;
    CTQFileSystemAccessor& FileSys() const;
    static QString Display(const CTQURI& uri) { return SFPFilePair::DisplayPath(uri); }

    QPointer<QWidget> m_pWnd;
    CTQWinEngine* m_pEngine;
    CTavoraDoc* m_pDoc;
    std::vector<SFPFilePair> m_Pairs;
    uint32_t m_dwSysError = 0;
    uint32_t m_nResult = 10001;
    CTavoraApp* m_pApp;
    bool m_bAddFolderAsked = false;
    bool m_bCancelled = false;

    std::unordered_map<QString, SFolderInfo> m_folders;
    QString m_lastFolderPath;
    SFolderInfo* m_lastFolder = nullptr;
    std::unordered_map<QString, CFPNameIndex> m_listings;
    std::unordered_map<QString, CFPNameIndex> m_baseListings;
    std::unordered_map<QString, CFPNameIndex> m_prefixListings;
    // The source paths of the run's pairs, for the sidecars' other masters.
    std::unordered_multiset<QString> m_sourcePaths;
    std::unique_ptr<CDlgWaitModal> m_progress;
    std::chrono::steady_clock::time_point m_progressShown{};
    std::unique_ptr<CSQLiteTransaction> m_transaction;
    // The folder lists the batch changed, written once at its commit.
    std::unique_ptr<CTQCatalog::CDeferredFolders> m_deferredFolders;
    size_t m_batchPairs = 0;
    // The batch's copies to free names, not yet forced to disk nor under their names.
    CTQSyncList m_unsyncedCopies;
    std::chrono::steady_clock::time_point m_batchStart{};
};
