/*
 * Implements a binary file stream over CWFile that can XOR its bytes with a key and keep a running
 * CRC of the data passing through. Create, CreateTempFile and Open go through OpenFile, which
 * closes the previous file, and then set the mode flags and scratch buffer. Transfers meet in
 * WriteBytes and ReadBytes, where an offset of -1 means the current position. The CRC covers plain
 * bytes in both directions: it is taken before encoding on a write and after decoding on a read.
 */
#include "TQFile.h"

#include "CCITT32.h"
#include "TQException.h"
#include "TQFileSystem.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "WFile.h"

#include <cstring>
#include <functional>
#include <ctime>
#include <exception>

CTQFile::CTQFile() = default;

// The copy takes the settings and checksum state but neither m_file nor m_scratch, so it starts
// closed.
CTQFile::CTQFile(const CTQFile& other)
    : CTQBase(other), m_name(other.m_name), m_readOnly(other.m_readOnly),
      m_scramble(other.m_scramble), m_deleteOnClose(other.m_deleteOnClose),
      m_checkSum(other.m_checkSum), m_checkSumActive(other.m_checkSumActive),
      m_lastWrite(other.m_lastWrite), m_scratchSize(other.m_scratchSize) {}

CTQFile& CTQFile::operator=(const CTQFile& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_readOnly = other.m_readOnly;
        m_scramble = other.m_scramble;
        m_deleteOnClose = other.m_deleteOnClose;
        m_checkSum = other.m_checkSum;
        m_checkSumActive = other.m_checkSumActive;
        m_lastWrite = other.m_lastWrite;
        m_scratchSize = other.m_scratchSize;
    }
    return *this;
}

CTQFile::~CTQFile() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report: the file is closed and released all the same.
    }
}

void CTQFile::OpenFile(const QString& name, uint32_t access, uint32_t share, uint32_t creation,
                       uint32_t flags, uint32_t failCode) {
    // Must come before m_name changes, because Close erases a delete-on-close file by that name.
    Close();
    m_name = name;
    m_file = std::make_unique<CWFile>();
    if (m_file->Open(name, access, share, creation, flags))
        return;
    // A sharing violation gets its own code only when the caller passed FileOpen; failed creations
    // keep theirs.
    const uint32_t err = TQSystemError::Last();
    TQ_THROW(failCode == TQErr::FileOpen && err == TQSystemError::SharingViolation
                 ? TQErr::FileSharing
                 : failCode,
             err);
}

// m_scratchSize outlives a close, so the new buffer starts at the size earlier writes grew it to.
void CTQFile::PrepareScratch() {
    m_scratch.reset();
    if (m_scramble)
        m_scratch = std::make_unique_for_overwrite<unsigned char[]>(m_scratchSize);
}

void CTQFile::Create(const QString& name, bool scramble, uint32_t shareMode) {
    OpenFile(name, GENERIC_READ | GENERIC_WRITE, shareMode, CREATE_ALWAYS,
             FILE_FLAG_SEQUENTIAL_SCAN, TQErr::FileCreate);
    // The flags change only after OpenFile, whose Close still needs the previous file's m_readOnly
    // and m_deleteOnClose.
    m_readOnly = false;
    m_deleteOnClose = false;
    m_scramble = scramble;
    PrepareScratch();
    StampLastWrite();
}

void CTQFile::CreateTempFile(bool deleteOnClose) {
    Close();
    const QString name = CTQFileSystem::GetTempFileNameW(QStringLiteral("TQT"));
    if (name.isEmpty())
        TQ_THROW(TQErr::FileTempName, 0);
    OpenFile(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS,
             FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_TEMPORARY, TQErr::FileCreate);
    m_readOnly = false;
    m_scramble = false;
    m_deleteOnClose = deleteOnClose;
    PrepareScratch();
}

void CTQFile::Open(const QString& name, bool readOnly, bool scramble) {
    // A read-only open lets others read alongside; a writable one shares nothing.
    OpenFile(name, readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
             readOnly ? FILE_SHARE_READ : 0, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
             TQErr::FileOpen);
    m_readOnly = readOnly;
    m_deleteOnClose = false;
    m_scramble = scramble;
    PrepareScratch();
    StampLastWrite();
}

void CTQFile::Flush() {
    StampLastWrite();
    if (IsOpen() && !m_readOnly && !m_file->Flush())
        TQ_THROW(TQErr::FileFlush, 0);
}

void CTQFile::Close() {
    if (!m_file)
        return;
    // A failed OpenFile leaves an m_file that never opened: it is dropped without flushing or
    // erasing.
    if (!m_file->IsOpen()) {
        m_file.reset();
        return;
    }
    // A flush error is held back until the file is closed and erased, and then takes precedence
    // over a close error.
    std::exception_ptr flushError;
    try {
        Flush();
    } catch (...) {
        flushError = std::current_exception();
    }
    m_scratch.reset();
    // Moving the file out first makes the object count as closed even if a later step throws.
    const auto file = std::move(m_file);
    const bool closed = file->Close();
    // Read before EraseFile, which may change the system error.
    const uint32_t closeError = closed ? 0 : TQSystemError::Last();
    if (m_deleteOnClose)
        CTQFileSystem::EraseFile(m_name);
    if (flushError)
        std::rethrow_exception(flushError);
    if (!closed)
        TQ_THROW(TQErr::FileClose, closeError);
}

// Unlike Close, this neither flushes, reports a failed close nor erases a delete-on-close file.
void CTQFile::Abort() {
    if (IsOpen()) {
        m_scratch.reset();
        m_file->Close();
        m_file.reset();
    }
    StampLastWrite();
}

bool CTQFile::IsOpen() const {
    return m_file && m_file->IsOpen();
}

void CTQFile::Seek(int64_t offset, ESeekDir dir) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    // A direction outside the enum's range is ignored without an error.
    if (dir < SeekBegin || dir > SeekEnd)
        return;
    // A result of -1 is a failure only if a system error is set as well; GetFilePosition and
    // GetFileSize follow the same rule.
    if (m_file->Seek(offset, static_cast<uint32_t>(dir)) == -1 && TQSystemError::Last() != 0)
        TQ_THROW(TQErr::FileSeek, 0);
}

void CTQFile::SetEndOfFile() {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    if (!m_file->SetEndOfFile())
        TQ_THROW(TQErr::FileSeek, 0);
    StampLastWrite();
}

void CTQFile::GetFilePosition(int64_t& pos) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    const int64_t p = m_file->GetPosition();
    if (p == -1 && TQSystemError::Last() != 0)
        TQ_THROW(TQErr::FileSeek, 0);
    pos = p;
}

int64_t CTQFile::GetFileSize() const {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    const int64_t size = m_file->GetFileSize();
    if (size == -1 && TQSystemError::Last() != 0)
        TQ_THROW(TQErr::FileRead, 0);
    return size;
}

uint32_t CTQFile::Write(const void* data, uint32_t n) {
    return WriteBytes(data, n, -1);
}

uint32_t CTQFile::WriteAt(int64_t offset, const void* data, uint32_t n) {
    // A negative offset must not reach WriteBytes, where it would mean the current position;
    // AtOffset refuses it with an exception.
    if (m_file && offset >= 0)
        return WriteBytes(data, n, offset);
    return AtOffset(offset, [&] { return Write(data, n); });
}

// A stream without a file of its own transfers through its position, and puts it back.
uint32_t CTQFile::AtOffset(int64_t offset, const std::function<uint32_t()>& transfer) {
    if (offset < 0)
        TQ_THROW(TQErr::FileSeek, TQSystemError::InvalidParameter);
    int64_t position = 0;
    GetFilePosition(position);
    Seek(offset, SeekBegin);
    const uint32_t done = transfer();
    Seek(position, SeekBegin);
    return done;
}

uint32_t CTQFile::WriteBytes(const void* data, uint32_t n, int64_t offset) {
    StampLastWrite();
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    if (m_readOnly)
        TQ_THROW(TQErr::FileReadOnly, TQSystemError::AccessDenied);
    if (n == 0)
        return 0;
    // Summed before the write, so the CRC already includes these bytes if WriteToFile throws.
    AddToCheckSum(data, n);
    if (m_scramble) {
        // The caller's data is const, so encoding works on a copy. The buffer grows when a larger
        // write comes and is then reused; its size is updated only once the allocation has
        // succeeded.
        if (m_scratchSize < n) {
            m_scratch = std::make_unique_for_overwrite<unsigned char[]>(n);
            m_scratchSize = n;
        }
        std::memcpy(m_scratch.get(), data, n);
        Encode(m_scratch.get(), n);
        WriteToFile(m_scratch.get(), n, offset);
    } else {
        WriteToFile(data, n, offset);
    }
    StampLastWrite();
    return n;
}

void CTQFile::WriteToFile(const void* data, uint32_t n, int64_t offset) {
    uint32_t done = 0;
    const bool ok = offset < 0 ? m_file->Write(data, n, &done)
                               : m_file->WriteAt(data, n, uint64_t(offset), &done);
    if (ok && done == n)
        return;
    const uint32_t err = TQSystemError::Last();
    // A short write without a system error is reported as a full disk. If all bytes were taken but
    // the call still failed, the error counts as a flush failure, unless the system says the disk
    // is full.
    if (done < n)
        TQ_THROW(TQErr::FileWrite, err ? err : TQSystemError::DiskFull);
    TQ_THROW(err == TQSystemError::HandleDiskFull ? TQErr::FileWrite : TQErr::FileFlush, err);
}

uint32_t CTQFile::Read(void* buffer, uint32_t n) {
    return ReadBytes(buffer, n, -1);
}

uint32_t CTQFile::ReadAt(int64_t offset, void* buffer, uint32_t n) {
    if (m_file && offset >= 0)
        return ReadBytes(buffer, n, offset);
    return AtOffset(offset, [&] { return Read(buffer, n); });
}

uint32_t CTQFile::ReadBytes(void* buffer, uint32_t n, int64_t offset) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    if (n == 0)
        return 0;
    uint32_t done = 0;
    const bool ok = offset < 0 ? m_file->Read(buffer, n, &done)
                               : m_file->ReadAt(buffer, n, uint64_t(offset), &done);
    if (!ok)
        TQ_THROW(TQErr::FileRead, 0);
    // Reads are all or nothing: asking for 10 bytes with 6 left throws HandleEof, so a normal
    // return always means n bytes.
    if (done < n)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    if (m_scramble)
        Decode(buffer, n);
    AddToCheckSum(buffer, n);
    return n;
}

void CTQFile::BeginCheckSum() {
    m_checkSum = 0;
    m_checkSumActive = true;
}

uint32_t CTQFile::EndCheckSum() {
    m_checkSumActive = false;
    return m_checkSum;
}

uint32_t CTQFile::WriteCheckSum() {
    // Summing stops before the CRC is written, so the stored value is not part of its own sum.
    const uint32_t crc = EndCheckSum();
    *this << crc;
    return crc;
}

// The running value is passed back in as the start, so successive blocks continue one CRC.
void CTQFile::ContinueCheckSum(const void* p, uint32_t n) {
    m_checkSum = CCCITT32::CalcBlockCRC(static_cast<const unsigned char*>(p), m_checkSum, n);
}

// The key does not depend on a byte's position, so splitting a block differently gives the same
// bytes.
void CTQFile::Encode(void* p, uint32_t n) {
    auto* bytes = static_cast<unsigned char*>(p);
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] ^= kScrambleKey;
}

void CTQFile::StampLastWrite() {
    m_lastWrite = static_cast<int64_t>(std::time(nullptr));
}

uint64_t CTQFile::Remaining() {
    int64_t pos = 0;
    GetFilePosition(pos);
    const int64_t size = GetFileSize();
    // With size 100, position 40 gives 60 and position 120 gives 0; casting the negative
    // difference would give a huge count.
    return size > pos ? static_cast<uint64_t>(size - pos) : 0;
}
