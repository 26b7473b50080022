#pragma once

#include "TQWinDefs.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <ctime>

// Files and folders. Every function reports failure through its result and leaves the
// thread's last system error (TQSystemError::Last) as the failing call set it; none
// throws. "Read-only" is the missing owner write bit. Because the owner of a file (and
// root) may write it all the same, the functions here refuse to write, replace or delete
// a read-only file themselves, as the system's users expect from read-only files.

// A file time as stored records keep it: 100-nanosecond intervals since 1601-01-01 UTC.
struct STQFileTime {
    uint64_t ticks = 0;

    static STQFileTime FromTimespec(const timespec& ts);
    timespec ToTimespec() const;
    bool operator==(const STQFileTime&) const = default;
};

// Open flags of CanOpenFile, with the values the system's callers pass.
namespace TQOpenFlags {
constexpr uint32_t Read = 0x0000;
constexpr uint32_t Write = 0x0001;
constexpr uint32_t ReadWrite = 0x0002;
constexpr uint32_t ShareExclusive = 0x0010;
constexpr uint32_t ShareDenyWrite = 0x0020;
constexpr uint32_t ShareDenyRead = 0x0030;
constexpr uint32_t ShareDenyNone = 0x0040;
constexpr uint32_t Create = 0x1000;
constexpr uint32_t NoTruncate = 0x2000;
} // namespace TQOpenFlags

// Progress protocol of CopyFileWithProgress.
namespace TQCopy {
constexpr uint32_t FailIfExists = 0x1; // flag: leave an existing target alone and fail
// A copy's temporary beside its target is named by this prefix and the target's name.
constexpr char16_t TempPrefix[] = u".tqcopy-";

constexpr uint32_t ChunkFinished = 0; // reasons a progress routine is called for
constexpr uint32_t StreamSwitch = 1;

constexpr uint32_t Continue = 0; // results of a progress routine
constexpr uint32_t Cancel = 1;
constexpr uint32_t Stop = 2;
constexpr uint32_t Quiet = 3; // go on without further calls

using ProgressRoutine = uint32_t (*)(int64_t totalSize, int64_t transferred, int64_t streamSize,
                                     int64_t streamTransferred, uint32_t streamNumber,
                                     uint32_t reason, void* sourceHandle, void* targetHandle,
                                     void* data);
} // namespace TQCopy

// The bytes of a path as the file system takes them.
QByteArray LocalPath(const QString& path);

// A file (not a folder) exists at the path.
bool FileExists(const QString& path);
// A folder exists at the path.
bool FolderExists(const QString& path);
// True for a missing path, a folder or a file without its owner write bit.
bool IsFileReadOnly(const QString& path);
// Opens the path with the given open flags (access, share mode and creation, as
// CWFile opens files) and closes it again; with deleteAfter the file is then removed (a
// failure to remove is ignored).
bool CanOpenFile(const QString& path, uint32_t openFlags, bool deleteAfter);

bool GetFileSize64(const QString& path, uint64_t& size);
// The bytes the file occupies on disk.
bool GetCompressedFileSize64(const QString& path, uint64_t& size);
// compressed = the file occupies fewer bytes on disk than its size (compressed or sparse).
bool IsFileCompressed(const QString& path, bool& compressed);
// The first file was last modified before the second; a file that cannot be read counts
// as time 0.
bool IsFileOlder(const QString& first, const QString& second);

// created is the birth time where the file system records one, else the modification time.
bool GetFileTimes(const QString& path, STQFileTime& created, STQFileTime& accessed,
                  STQFileTime& written);
// Sets the access and modification times given (null leaves a time alone). A creation
// time cannot be set on Linux and is ignored. A read-only file fails with access denied
// unless clearReadOnly is set.
bool SetFileTimes(const QString& path, const STQFileTime* created, const STQFileTime* accessed,
                  const STQFileTime* written, bool clearReadOnly);

// Creates one folder.
bool CreateFolder(const QString& path);
// Creates or opens the file with CWFile's access, share, creation (CREATE_NEW ...) and
// flag arguments plus the random-access hint, asks the file system to compress it when
// compress is set (false when refused, as Linux always does) and sets its length to
// size bytes.
bool CreateSizedFile(const QString& path, uint64_t size, bool compress, uint32_t access,
                     uint32_t share, uint32_t creation, uint32_t flags);

// Copies source to target through a new temporary file beside the target (TempPrefix and
// the target's name) that replaces the target only when the copy is complete, so the target is never left half-written.
// The copy keeps the source's mode and times. The progress routine (may be null) is
// called once before copying (StreamSwitch) and after every block (ChunkFinished); a
// result of Cancel or Stop, or *cancel becoming true, abandons the copy: false with
// system error 1235. An existing target fails with 80 under FailIfExists; a read-only
// target fails with 5; a source that cannot be opened with 2; a read failure gives 30,
// a failure to write the copy 29; a copy to the same target still running gives 32.
bool CopyFileWithProgress(const QString& source, const QString& target,
                          TQCopy::ProgressRoutine progress, void* data,
                          const std::atomic<bool>* cancel, uint32_t flags);

// Removes the temporaries of copies into the folder that were killed or lost power
// before they finished; those of copies still running stay. Gives how many went.
int RemoveCopyLeftovers(const QString& folder);

// Removes a file; a read-only file fails with access denied.
bool RemoveFile(const QString& path);
// Moves a file or folder. Without replace an existing target fails with 183 (checked
// atomically by the file system); with replace an existing target is replaced in one
// step unless it is read-only (5). Between file systems a file is copied, then removed.
bool MovePath(const QString& path, const QString& newPath, bool replace);

// Creates a new empty file in the folder named from the first three characters of the
// prefix, six generated characters and ".tmp"; name receives its path.
bool MakeTempFileName(const QString& folder, const QString& prefix, QString& name);
// The process's private temporary folder (mode 0700, owned by the user), ending in '/';
// empty when none can be made.
QString GetTempFolder();
bool GetCurrentFolder(QString& folder);
bool SetCurrentFolder(const QString& folder);
// The full file name of the program or library that holds the address; empty for null.
QString GetModulePath(const void* addressInModule);
