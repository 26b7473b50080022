#pragma once

#include "TQFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The file stream over a growable memory buffer: records are composed here with the
// stream operators and stored whole. Never touches the disk; reading stops at the end
// of the buffer's capacity instead of throwing.
class CTQMemFile : public CTQFile {
public:
    // The growth steps a stream takes: a step read from storage is held within them.
    static constexpr uint32_t MinGrowthStep = 1024;
    static constexpr uint32_t MaxGrowthStep = 16u << 20;

    CTQMemFile();
    CTQMemFile(bool scramble, uint32_t initialSize, uint32_t growthStep);
    // Copies the data (the bytes up to the data end), the capacity, the offsets, flags and
    // checksum state; the copy's bytes past the data end are zero, and it allocates room
    // for them only when it writes there. A copy of a closed stream is open with capacity 0.
    CTQMemFile(const CTQMemFile& other);
    CTQMemFile& operator=(const CTQMemFile& other);
    ~CTQMemFile() override;

    // The disk forms of the base have no meaning in memory and do nothing.
    void Create(const QString& name, bool scramble, uint32_t shareMode) override;
    void CreateTempFile(bool deleteOnClose) override;
    void Open(const QString& name, bool readOnly, bool scramble) override;
    void Flush() override;
    void Abort() override;

    void Close() override;
    // Positions count from the start, the position or the capacity (SeekEnd); a target
    // at or past the capacity grows the buffer first and extends the data.
    void Seek(int64_t offset, ESeekDir dir) override;
    // The data now ends at the position.
    void SetEndOfFile() override;
    void GetFilePosition(int64_t& pos) override;
    // The data end: the bytes written so far.
    int64_t GetFileSize() const override;
    bool IsOpen() const override { return m_buffer != nullptr; }
    uint32_t Write(const void* data, uint32_t n) override;
    // Reads up to the capacity; the count read may be smaller than asked.
    uint32_t Read(void* buffer, uint32_t n) override;

    // The name is always "MEMFILE"; capacity at least 4096, growth step at least 1024.
    virtual void Create(const QString& name, bool scramble, uint32_t initialSize,
                        uint32_t growthStep);
    virtual void Rewind();

    // Capacity and data end exactly n, position 0; opens a closed stream. For loading:
    // SetSize(n), copy n bytes into GetBuffer(), Rewind().
    void SetSize(uint32_t n);
    unsigned char* GetBuffer() const { return m_buffer.get(); }
    // Grows the capacity to at least n (content kept); the data end stays.
    unsigned char* GetBuffer(uint32_t n);
    uint32_t GetBufferSize() const { return m_capacity; }
    const unsigned char* GetBufferCurPos() const { return m_buffer.get() + m_position; }
    unsigned char* GetBufferCurPos() { return m_buffer.get() + m_position; }
    uint32_t GetGrowthStep() const { return m_growthStep; }
    // Makes room for a capacity of n bytes in one allocation, so that growing the
    // stream up to n later moves nothing; the capacity and the data stay as they are.
    void Reserve(uint32_t n);

    friend CTQFile& operator<<(CTQFile& file, const CTQMemFile& mem);
    friend CTQFile& operator>>(CTQFile& file, CTQMemFile& mem);

protected:
    uint64_t Remaining() override { return m_dataEnd > m_position ? m_dataEnd - m_position : 0; }
    // Grows the capacity to n when n is at least the capacity; a smaller n does nothing.
    // Throws std::bad_alloc, leaving the stream unchanged, beyond 32 bits or memory.
    void Resize(uint64_t n);

private:
    struct FreeDeleter {
        void operator()(unsigned char* p) const;
    };
    using Buffer = std::unique_ptr<unsigned char[], FreeDeleter>;
    static Buffer Allocate(size_t n);
    // Moves the buffer into an allocation of n bytes (n above the current one), the new
    // bytes zero.
    void Reallocate(size_t n);
    // Makes the bytes up to n, within the capacity, addressable: a copy holds only its data.
    void Materialize(uint64_t n);
    void CopyFrom(const CTQMemFile& other);

    // Bytes of the allocation beyond the capacity are kept zero, so growing within the
    // allocation needs no work and spare capacity never shows stale heap bytes. A copy's
    // allocation may end before its capacity, never before its data end: the bytes between
    // read as zero.
    Buffer m_buffer;
    size_t m_allocated = 0;
    uint32_t m_position = 0;
    uint32_t m_capacity = 0;
    uint32_t m_dataEnd = 0;
    uint32_t m_growthStep = 4096;
};

// The embedded form: version 1 (16 bits), growth step, scramble flag (1 byte), data size,
// then the data bytes as held.
CTQFile& operator<<(CTQFile& file, const CTQMemFile& mem);
CTQFile& operator>>(CTQFile& file, CTQMemFile& mem);
