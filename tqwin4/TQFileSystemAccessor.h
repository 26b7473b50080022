#pragma once

#include "FileInfo.h"
#include "TQBase.h"
#include "TQURI.h"

#include <QIcon>
#include <QString>
#include <QStringView>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CFolder;
class CQDLLogfile;
class CTQWinEngine;
class QObject;

// The document engine's window on the disk: whether a file or folder exists, may be
// written, is hidden, its find data, date and volume, and above all whether a folder the
// catalog recorded is on line: reachable now, on the very volume it was recorded on.
//
// The windows ask for every thumbnail they draw, so a folder's answers are kept for 60
// seconds and a drive's type until the next device change. The GUI thread and the
// file-update worker share the caches: one mutex guards them, taken for each look-up and
// store and never held while the disk is asked. Two threads may then look at one folder
// at once; the later store wins, which is harmless.
class CTQFileSystemAccessor : public CTQBase {
public:
    // The answers of the on-line checks besides 10001 (on line).
    enum EOnlineCode : uint32_t {
        NotAFileAddress = 10008, // another protocol than the file system's
        Offline = 12000,         // the volume of the path cannot be read
        NotFound = 12001,        // not found or not accessible
        WrongMedia = 12002,      // another volume than the recorded one
        ReadOnly = 12004,        // not writeable (mutability tests only)
    };
    // The answers of the operations that change the disk besides 10001.
    enum EDiskCode : uint32_t {
        WrongKind = 16000,        // a folder address where a file is expected
        CopyFailed = 16001,
        MoveFailed = 16002,
        DeleteFailed = 16003,
        TargetExists = 16004,     // or a target that may not be replaced
        PathNotFound = 16005,     // or a file address where a folder is expected
        AttributeFailed = 16006,
        FolderNotRemoved = 16007,
        FolderNotCreated = 16009,
    };
    // Moves a file or folder to the user's trash; false, with errno set where the
    // system told why, when refused.
    using Trash = std::function<bool(const QString& path)>;

    // The find record of one directory entry.
    using FSAFileInfo = STQFindData;

    // One node of a scanned folder tree: the folder's address and its sub-folders, sorted
    // by name (case-folded, then exact). It carries no file list.
    struct FSAFolder {
        CTQURI URI;
        std::vector<std::unique_ptr<FSAFolder>> SubFolders;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How long a folder's answers stay fresh.
    static constexpr std::chrono::milliseconds FreshFor{60000};

    CTQFileSystemAccessor();
    CTQFileSystemAccessor(const CTQFileSystemAccessor&) = delete;
    CTQFileSystemAccessor& operator=(const CTQFileSystemAccessor&) = delete;
    ~CTQFileSystemAccessor() override;

    void Init(CTQWinEngine* engine);
    CTQWinEngine* Engine() const { return m_engine; }
    // The Windows code of the last failing system call of the last operation; 0 for none.
    uint32_t GetLastError() const { return m_lastError; }
    // The clock the caches age by; set before the accessor is shared between threads.
    void SetClock(Clock clock);

    // Existence and attribute tests. Each answers false for an address of another
    // protocol, of the wrong kind (a folder address for a file test and the other way
    // round) or a stored Windows path, which names nothing on this machine.
    bool FolderExists(const CTQURI& folder) const;
    bool FileExists(const CTQURI& file) const;
    bool FileExists(uint32_t oid) const;
    // The file exists and has its owner write bit.
    bool IsFileMutable(const CTQURI& file) const;
    bool IsFileMutable(uint32_t oid) const;
    // The folder lacks its owner write bit.
    bool IsFolderReadOnly(const CTQURI& folder) const;
    // Always false: Linux has no off-line attribute.
    bool IsFolderOffline(const CTQURI& folder) const;
    // The name begins with "."; on a FAT volume the hidden and system bits count too.
    bool IsFolderHiddenOrSystem(const CTQURI& folder) const;
    // The folder's modification time in seconds since 1970.
    bool GetFolderDateTime(const CTQURI& folder, int64_t& time) const;
    bool GetFileInformation(const CTQURI& file, FSAFileInfo& info) const;
    bool GetFileInformation(uint32_t oid, FSAFileInfo& info) const;
    // The volume label in upper case and the serial as decimal text; both unchanged on
    // false.
    bool GetFolderMediaInfo(const CTQURI& address, QString& label, QString& serial) const;
    // The drive type of the volume holding the path (the mount point is the drive).
    uint32_t GetDriveTypeW(const QString& path) const;
    uint32_t GetDriveTypeW(const CTQURI& address) const;

    // On-line checks of catalog folders and files.
    uint32_t IsFolderOnline(uint32_t folder) const;
    uint32_t IsFolderMutable(uint32_t folder) const;
    uint32_t IsFileOnline(uint32_t oid) const;
    // Checks the file against the catalog's folders of its path, without the cache.
    uint32_t IsFileOnline(const CTQURI& file) const;
    // One file: the list stays and the folder's code is returned. More: 10001, and the
    // files of unreachable (respectively unwritable) folders are dropped, in order.
    uint32_t CheckOnline(std::vector<uint32_t>& oids);
    uint32_t CheckMutable(std::vector<uint32_t>& oids);

    // Operations that change the disk. Each answers 10001 without touching anything for
    // an address of another protocol; a failure keeps its system error (GetLastError)
    // and is logged. The unnamed flags have no effect.
    uint32_t CopyFileW(const CTQURI& source, const CTQURI& target, bool failIfExists);
    // Replaces an existing target in one step (unless failIfExists): a failure at any
    // step leaves both files as they were.
    uint32_t MoveFileW(const CTQURI& source, const CTQURI& target, bool failIfExists);
    // Moves the file to a name nothing holds, the test and the move one step of the file
    // system: TargetExists, without a log entry, when anything is there (nothing has
    // changed then); other failures as MoveFileW's without replacing.
    uint32_t MoveFileToFreeName(const CTQURI& source, const CTQURI& target);
    // A refused trash gives 16003 and leaves the file: the caller decides whether to
    // delete it without the trash.
    uint32_t DeleteFileW(const CTQURI& file, bool, bool toRecycleBin);
    // Never replaces an existing folder, empty or not.
    uint32_t RenameFolder(const CTQURI& folder, const CTQURI& newFolder);
    // Symbolic links inside are removed as links; their targets stay.
    uint32_t DeleteFolder(const CTQURI& folder, bool, bool toRecycleBin);
    // Only the last element of the path is made.
    uint32_t CreateFolder(const CTQURI& folder);
    // Read-only clears every write bit; writeable sets the owner write bit.
    bool SetFileReadOnly(const CTQURI& file, bool readOnly) const;
    bool SetFileReadOnly(uint32_t oid, bool readOnly) const;
    // What a read-only change makes of a file; a toggle makes a file with its owner write
    // bit read-only and any other writable.
    enum class ReadOnlyChange { Writable, ReadOnly, Toggle };
    // The change decided from the file's mode as the one stat before it reads it, with the
    // state given in madeReadOnly: 10001; NotFound when nothing is at the address;
    // NotAFileAddress for another protocol and WrongKind for a folder address;
    // AttributeFailed when the mode cannot be set.
    uint32_t ChangeFileReadOnly(const CTQURI& file, ReadOnlyChange change, bool& madeReadOnly) const;
    // Replaces the trash (the desktop's, by default).
    void SetTrash(Trash trash);
    // Moves the file that a delete put in the desktop's trash back to its address (the
    // newest entry whose info file names it); never replaces a file there. 16005 when the
    // trash holds no such file, 16002 when it cannot be moved back.
    uint32_t RestoreFromTrash(const CTQURI& file);
    // The original path and deletion date of a trash info file's bytes; false when they
    // name no path.
    static bool ReadTrashInfo(const QByteArray& bytes, QString& path, QString& deleted);
    // Removes what killed copies into the folder left behind (their temporaries); the
    // temporaries of copies under way stay. Gives how many went.
    int RemoveCopyLeftovers(const CTQURI& folder) const;

    // Forgets folder states and drive types; icons stay.
    void ClearCache();
    // Forgets the state of one folder, whose record was written: it may name another
    // place or volume now.
    void ForgetFolder(uint32_t folder);
    // Called by the main program when a mount comes or goes.
    void OnDeviceChangeEvent();
    // The icon of the file name's type, cached by upper-case extension.
    bool GetIcon(const QString& fileName, QIcon& icon);

    // The sub-folder tree below the folder (one level unless recursive). The window is
    // the caller's progress window, which the listing does not report to.
    bool ScanFolder(const CTQURI& folder, FSAFolder& tree, bool recursive,
                    QObject* window) const;
    // The files matching one of the masks, of the folder and, when recursive, of the
    // folders below it; no mask lists no file.
    bool GetFolderFiles(const CTQURI& folder, const std::vector<QString>& masks,
                        std::vector<FSAFileInfo>& files, bool recursive) const;

private:
    struct SFolderState {
        uint32_t Online = 0;
        uint32_t Mutable = 0;
        std::chrono::steady_clock::time_point Stamp;
    };
    using FolderTest = uint32_t (CTQFileSystemAccessor::*)(uint32_t) const;

    QIcon GetAssociatedIcon(const QString& fileName) const;
    // Records the Windows code and logs its text at level 4.
    void SetLastError(uint32_t code) const;
    // Records the thread's last system error as the failure of a system call.
    void SystemCallFailed() const;
    CQDLLogfile* Log() const;
    void LogInfo(QStringView text, int level) const;
    // An error entry naming the operation and the address or the object.
    void LogError(uint32_t code, QStringView operation, QStringView what, int line) const;
    // Logs the exception being handled and gives its code.
    uint32_t Caught(int line) const;

    bool Exists(const CTQURI& address, bool folder) const;
    // The find record of the path; false (the failure recorded) when it cannot be read.
    bool ReadFindData(const QString& path, FSAFileInfo& data) const;
    // The same for an address of the file type, of the kind asked for, on this machine.
    bool FindDataOf(const CTQURI& address, bool folder, FSAFileInfo& data) const;
    bool FatHiddenOrSystem(const QString& path) const;
    bool VolumeIds(const QString& path, QString& label, QString& serial) const;
    bool FileURI(uint32_t oid, CTQURI& uri) const;

    // The disk operations' shared steps.
    uint32_t Failed(uint32_t code, QStringView operation, const CTQURI& what, int line) const;
    uint32_t SystemFailed(uint32_t code, QStringView operation, const CTQURI& what,
                          int line) const;
    bool Trashed(const QString& path) const;
    bool SameFile(const CTQURI& a, const CTQURI& b) const;
    uint32_t MoveFailure(const QString& target, bool failIfExists) const;
    uint32_t DeleteFileOnDisk(const CTQURI& file, const QString& path, bool toRecycleBin);
    uint32_t RemoveFolderOnDisk(const CTQURI& folder, bool toRecycleBin);

    // The folder-state cache.
    bool FreshState(uint32_t folder, SFolderState& state) const;
    void StoreState(uint32_t folder, uint32_t online, uint32_t mutableCode) const;
    uint32_t ComputeFolderOnline(uint32_t folder) const;
    uint32_t ComputeFolderMutable(uint32_t folder) const;
    uint32_t MutableCode(const QString& path, const FSAFileInfo& data) const;
    uint32_t CheckMedia(const CTQURI& file, const QString& path) const;
    uint32_t CheckFolders(std::vector<uint32_t>& oids, FolderTest test, QStringView operation);
    bool ListFolder(const CTQURI& folder, const std::vector<QString>* masks, bool recursive,
                    CFolder& listing) const;

    mutable std::atomic<uint32_t> m_lastError = 0;
    CTQWinEngine* m_engine = nullptr;
    Clock m_clock;
    Trash m_trash;
    mutable std::mutex m_cacheLock;
    mutable std::unordered_map<uint32_t, SFolderState> m_folderStates;
    mutable std::unordered_map<QString, uint32_t> m_driveTypes;
    std::unordered_map<QString, QIcon> m_icons;
};
