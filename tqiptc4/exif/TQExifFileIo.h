#pragma once

#include "TQExiv2.h"

#include <functional>
#include <string>

// An Exiv2 input over one file read with pread: nothing is mapped (a "map" is a heap copy
// of the file), a read never goes past the bytes the file has left, so a length field
// that lies cannot make the reader allocate more than the file holds, and files above
// the size limit are refused at open. The path is only ever opened as a local file.
// Reading only: every write fails.
class CTQExifFileIo : public Exiv2::BasicIo {
public:
    static constexpr int64_t MaxFileBytes = int64_t(1) << 30;

    enum EOpen { eOpened, eMissing, eEmpty, eTooLarge };

    explicit CTQExifFileIo(const std::string& localPath);
    ~CTQExifFileIo() override;

    // Opens the file for reading; the size is taken once here.
    EOpen OpenFile();
    // Whether a read failed or found the file shorter than it was at open.
    bool ReadFailed() const { return m_failed; }

    // Called before every read from the file; a test shortens the file between reads.
    static void SetReadHook(std::function<void()> hook);

    int open() override;
    int close() override;
    long write(const Exiv2::byte* data, long count) override;
    long write(Exiv2::BasicIo& source) override;
    int putb(Exiv2::byte data) override;
    Exiv2::DataBuf read(long count) override;
    long read(Exiv2::byte* buffer, long count) override;
    int getb() override;
    void transfer(Exiv2::BasicIo& source) override;
    int seek(long offset, Position from) override;
    Exiv2::byte* mmap(bool writeable = false) override;
    int munmap() override;
    long tell() const override;
    size_t size() const override;
    bool isopen() const override;
    int error() const override;
    bool eof() const override;
    std::string path() const override;

private:
    void CloseFile();
    long Remaining() const;

    std::string m_path;
    int m_fd = -1;
    int64_t m_size = 0;
    int64_t m_position = 0;
    bool m_eof = false;
    bool m_failed = false;
    Exiv2::DataBuf m_copy;
};
