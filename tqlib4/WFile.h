#pragma once

#include "TQWinDefs.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A thin owner of an open file (a POSIX file descriptor, -1 when closed) with the
// Windows-style open arguments and share modes that the system's file classes speak.
// Every bool result is true on success; a failure leaves the reason in the thread's last
// system error (TQSystemError::Last()).
//
// Share modes: a handle that denies reading or writing to others makes a later conflicting
// Open fail with SharingViolation (32), and a handle cannot deny what an open handle
// already does; this holds between processes and inside one process alike. Files are
// opened for reading and writing where write access is asked, so the share bookkeeping
// works also for write-only handles.
class CWFile {
public:
    CWFile() = default;
    virtual ~CWFile();
    CWFile(const CWFile&) = delete;
    CWFile& operator=(const CWFile&) = delete;

    // Opens or creates name. access: GENERIC_READ and/or GENERIC_WRITE; share:
    // FILE_SHARE_* allowed to other handles; creation: CREATE_NEW ... TRUNCATE_EXISTING;
    // flags: FILE_ATTRIBUTE_* and FILE_FLAG_* (see TQWinDefs.h). A file held open by this
    // object is closed first. Truncation happens only after the share check passed.
    bool Open(const QString& name, uint32_t access, uint32_t share, uint32_t creation,
              uint32_t flags = FILE_ATTRIBUTE_NORMAL);
    // Closes the file. A file opened with write access gets its modification time set
    // to now, also when nothing was written. True when nothing was open.
    bool Close();

    int GetHandle() const { return m_fd; }
    bool IsOpen() const { return m_fd != -1; }
    // The name of the last successful Open.
    const QString& GetFileName() const { return m_name; }

    // Reads count bytes or up to the end of the file; done receives the count read.
    bool Read(void* buffer, uint32_t count, uint32_t* done);
    // Writes count bytes; done receives the count written (fewer on failure).
    bool Write(const void* buffer, uint32_t count, uint32_t* done);
    // Read and Write at an offset, in one system call where the system allows; the
    // position stays where it was.
    bool ReadAt(void* buffer, uint32_t count, uint64_t offset, uint32_t* done);
    bool WriteAt(const void* buffer, uint32_t count, uint64_t offset, uint32_t* done);
    // Makes the current position the end of the file.
    bool SetEndOfFile();
    // Writes the system's buffers of the file to the disk.
    bool Flush();

    // Moves the position (method FILE_BEGIN, FILE_CURRENT or FILE_END) and returns the new
    // one. The thread's last system error is cleared first: a failure returns -1 (a low
    // part of INVALID_SET_FILE_POINTER) and leaves a non-zero last system error.
    int64_t Seek(int64_t offset, uint32_t method);
    int64_t GetPosition() { return Seek(0, FILE_CURRENT); }
    // The size of the file; failure is told as for Seek.
    int64_t GetFileSize();

    // Exclusive byte-range locks that never wait: a range locked by another handle
    // fails with LockViolation (33); Unlock takes exactly a range that Lock took. Both
    // need read or write access on a handle that has it (read-only handles take shared
    // locks, which keep writers out but not other readers).
    bool Lock(uint64_t offset, uint64_t bytes);
    bool Unlock(uint64_t offset, uint64_t bytes);

    // File-system compression cannot be switched per file on Linux: always false, with
    // NotSupported (50) when open.
    bool SetCompression(bool on);

    // A mapping of the file: protect PAGE_READONLY, PAGE_READWRITE or PAGE_WRITECOPY;
    // maxSize 0 means the current file size. A read-write mapping larger than the file
    // extends it. Views stay valid after the mapping and the file are closed.
    bool CreateMapping(uint32_t protect, uint64_t maxSize);
    bool CloseMapping();
    bool HasMapping() const { return m_mapProtect != 0; }
    // Maps bytes of the mapping from offset (a multiple of the page size; bytes 0 means up
    // to the mapping's end) with access FILE_MAP_READ, FILE_MAP_WRITE or FILE_MAP_COPY;
    // baseAddress, when given, is where the view must lie. Null on failure.
    void* MapView(uint32_t access, uint64_t offset, size_t bytes, void* baseAddress = nullptr);
    // Unmaps a view made by MapView; true for a null address.
    static bool UnmapView(const void* address);

    // Closes the file and deletes it by name; false when it was not open, and with access
    // denied for a read-only file, which stays.
    bool Delete();

private:
    struct LockRange {
        uint64_t offset;
        uint64_t bytes;
    };

    // 0 when the freshly opened fd may be kept, else the system code that refuses it.
    int OpenHeld(const QByteArray& path, uint32_t share, uint32_t creation, uint32_t flags,
                 bool truncate, bool& created) const;
    uint32_t CheckOpened(int fd, uint32_t share, bool created, bool truncate) const;
    static std::pair<int64_t, int64_t> LockExtent(uint64_t offset, uint64_t bytes);
    // offset < 0: at the current position, which then moves on.
    bool ReadFrom(void* buffer, uint32_t count, int64_t offset, uint32_t* done);
    bool WriteTo(const void* buffer, uint32_t count, int64_t offset, uint32_t* done);

    int m_fd = -1;
    uint32_t m_mapProtect = 0; // 0: no mapping
    uint64_t m_mapSize = 0;
    QString m_name;
    bool m_writeAccess = false;
    bool m_readAccess = false;
    std::vector<LockRange> m_locks;
};
