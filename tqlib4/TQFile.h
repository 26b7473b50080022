#pragma once

#include "TQBase.h"
#include "TQGeometry.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBitVector;
class CTQMemFile;
class CWFile;

// The file stream of the system: every stored record is written and read through it.
class CTQFile : public CTQBase {
public:
    // Whole-file functions on paths. None of them throws; failures leave the thread's
    // last system error as the failing call set it.
    static bool FileExists(const QString& path);
    static bool IsFileReadOnly(const QString& path);
    static bool SetReadOnly(const QString& path, bool readOnly);
    static bool DeleteFileW(const QString& path, bool keepReadOnly);
    static bool RenameFile(const QString& path, const QString& newPath, bool keepTarget);
    static bool CopyFileW(const QString& path, const QString& newPath, bool failIfExists);
    static bool GetFileCRC(const QString& path, uint32_t& crc);

    // Throws 10203 when a stored length announces more than the stream still holds.
    // Readers of stored records call it before they allocate or loop for a stored count:
    // a memory stream reads zeros past its data instead of failing.
    void CheckLength(uint64_t n);

    // Text files: the encodings the system recognises by their byte-order marks.
    enum EFileEncoding {
        eEncodingAnsi = 0,    // 8-bit text in the ANSI code page, no mark
        eEncodingUTF8 = 1,    // EF BB BF
        eEncodingUTF16LE = 2, // FF FE
        eEncodingUTF16BE = 3, // FE FF
        eEncodingUTF32LE = 4, // FF FE 00 00
        eEncodingUTF32BE = 5, // 00 00 FE FF
    };

    // The encoding that the first bytes of a file announce and the length of its mark.
    // The 4-byte marks are only looked for in 4 bytes or more; a 2-byte mark found
    // afterwards wins, so FF FE 00 00 reads as UTF-16LE with a 2-byte mark.
    static EFileEncoding EncodingOfHead(QByteArrayView head, int& markLength);
    // The byte-order mark of an encoding; empty for 0 and for unknown values.
    static QByteArrayView EncodingMark(EFileEncoding enc);

    // Reads a whole text file in the encoding its mark announces; the text ends at its
    // first zero character. False (and an empty text) when the file cannot be read.
    static bool ReadTextFile(const QString& path, QString& text);
    // Replaces the file by the text in the encoding, with its mark. The old file stays
    // whole until the new one is complete on disk. False on any failure.
    static bool WriteTextFile(const QString& path, const QString& text, EFileEncoding enc);

    // The encoding the stream's first bytes announce; the position is kept. False (with
    // enc 0 and markLength 0) when the stream is not open.
    bool GetEncoding(EFileEncoding& enc, int& markLength);
    // Writes the mark of enc at the start of the stream, over what lay there; false when
    // the stream is not open or read-only.
    bool WriteEncodingBOM(EFileEncoding enc);
    // Raw text writers: no length, no terminator. Wide text goes out as UTF-16LE units.
    CTQFile& WriteString(const std::string& text);
    CTQFile& WriteString(QStringView text);
    // The two UTF-16 units CR LF.
    CTQFile& WriteCRLF();

    // Byte stream over a file (or, in CTQMemFile, over memory). Nothing is buffered:
    // every Read and Write is one system call. Failures throw CTQException.
    enum ESeekDir { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

    // Stored scrambled streams XOR every byte with this value. It is part of the
    // stored format and must never change.
    static constexpr unsigned char kScrambleKey = 0xA5;

    CTQFile();
    // A copy takes over the name, flags, checksum state and scratch size, never the
    // open file.
    CTQFile(const CTQFile& other);
    CTQFile& operator=(const CTQFile& other);
    ~CTQFile() override;

    virtual void Create(const QString& name, bool scramble, uint32_t shareMode);
    virtual void CreateTempFile(bool deleteOnClose);
    virtual void Open(const QString& name, bool readOnly, bool scramble);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    virtual void Seek(int64_t offset, ESeekDir dir);
    virtual void SetEndOfFile();
    virtual void GetFilePosition(int64_t& pos);
    virtual int64_t GetFileSize() const;
    virtual bool IsOpen() const;
    virtual uint32_t Write(const void* data, uint32_t n);
    virtual uint32_t Read(void* buffer, uint32_t n);
    // Write and Read at an offset, leaving the position where it was: one system call
    // for a file on disk instead of a seek and a transfer.
    virtual uint32_t WriteAt(int64_t offset, const void* data, uint32_t n);
    virtual uint32_t ReadAt(int64_t offset, void* buffer, uint32_t n);

    bool IsReadOnly() const { return m_readOnly; }
    const QString& Name() const { return m_name; }
    int64_t LastWrite() const { return m_lastWrite; }

    // Stored records guarded by a CRC-32 of their plain bytes, written after them.
    void BeginCheckSum();
    uint32_t GetCheckSum() const { return m_checkSum; }
    uint32_t EndCheckSum();
    uint32_t WriteCheckSum();

    // The binary encoding of stored values: little-endian, no tags, no padding.
    // 32-bit Windows "long" values are int32_t/uint32_t here; int64_t and long long
    // are both 8 bytes.
    CTQFile& operator<<(bool v) { return Put(v ? uint8_t(1) : uint8_t(0)); }
    CTQFile& operator<<(signed char v) { return Put(v); }
    CTQFile& operator<<(unsigned char v) { return Put(v); }
    CTQFile& operator<<(short v) { return Put(v); }
    CTQFile& operator<<(unsigned short v) { return Put(v); }
    CTQFile& operator<<(int v) { return Put(v); }
    CTQFile& operator<<(unsigned int v) { return Put(v); }
    CTQFile& operator<<(long v) { return Put(int64_t(v)); }
    CTQFile& operator<<(unsigned long v) { return Put(uint64_t(v)); }
    CTQFile& operator<<(long long v) { return Put(int64_t(v)); }
    CTQFile& operator<<(unsigned long long v) { return Put(uint64_t(v)); }
    CTQFile& operator<<(double v) { return Put(v); }
    CTQFile& operator<<(const CSize& v);
    CTQFile& operator<<(const CRect& v);
    CTQFile& operator<<(const QString& v);
    CTQFile& operator<<(const char16_t* v);
    CTQFile& operator<<(const std::string& v);
    CTQFile& operator<<(const std::vector<uint32_t>& v);
    CTQFile& operator<<(const std::vector<QString>& v);
    CTQFile& operator<<(const QStringList& v);
    CTQFile& operator<<(const CBitVector& v);
    // Text must go through a string type; a char would otherwise widen to int and a
    // char pointer decay to bool.
    CTQFile& operator<<(char) = delete;
    CTQFile& operator<<(const char*) = delete;
    CTQFile& operator<<(const wchar_t*) = delete;

    CTQFile& operator>>(bool& v);
    CTQFile& operator>>(signed char& v) { return Get(v); }
    CTQFile& operator>>(unsigned char& v) { return Get(v); }
    CTQFile& operator>>(short& v) { return Get(v); }
    CTQFile& operator>>(unsigned short& v) { return Get(v); }
    CTQFile& operator>>(int& v) { return Get(v); }
    CTQFile& operator>>(unsigned int& v) { return Get(v); }
    CTQFile& operator>>(long& v) { return Get(v); }
    CTQFile& operator>>(unsigned long& v) { return Get(v); }
    CTQFile& operator>>(long long& v) { return Get(v); }
    CTQFile& operator>>(unsigned long long& v) { return Get(v); }
    CTQFile& operator>>(double& v) { return Get(v); }
    CTQFile& operator>>(CSize& v);
    CTQFile& operator>>(CRect& v);
    // Framework-string reader: the text ends at the first zero unit.
    CTQFile& operator>>(QString& v);
    // Wide standard string reader: zero units are kept.
    CTQFile& ReadWString(QString& v);
    CTQFile& operator>>(std::string& v);
    CTQFile& operator>>(std::vector<uint32_t>& v);
    CTQFile& operator>>(std::vector<QString>& v);
    CTQFile& operator>>(QStringList& v);
    CTQFile& operator>>(CBitVector& v);

    friend CTQFile& operator<<(CTQFile& file, const CTQMemFile& mem);
    friend CTQFile& operator>>(CTQFile& file, CTQMemFile& mem);

protected:
    static void Encode(void* p, uint32_t n);
    static void Decode(void* p, uint32_t n) { Encode(p, n); }

    // Continues the running checksum over plain bytes when it is active.
    void AddToCheckSum(const void* p, uint32_t n) {
        if (m_checkSumActive)
            ContinueCheckSum(p, n);
    }
    void StampLastWrite();
    // Bytes between the position and the end of the data: the most a stored length
    // may announce.
    virtual uint64_t Remaining();

    QString m_name;
    bool m_readOnly = false;
    bool m_scramble = false;
    bool m_deleteOnClose = false;
    uint32_t m_checkSum = 0;
    bool m_checkSumActive = false;
    int64_t m_lastWrite = 0;

private:
    template <class T> CTQFile& Put(T v) {
        Write(&v, sizeof v);
        return *this;
    }
    template <class T> CTQFile& Get(T& v) {
        T t{};
        Read(&t, sizeof t);
        v = t;
        return *this;
    }
    enum class EWideRead { CutAtZero, KeepZeros };
    CTQFile& ReadText(QString& v, EWideRead mode);
    void ReadChecked(void* buffer, uint64_t n);
    // Writes n bytes in as many Write calls as a 32-bit count needs.
    void WriteAll(const void* data, uint64_t n);
    void WriteWide(const char16_t* units, uint64_t n);
    template <class List> CTQFile& WriteStrings(const List& v);
    template <class List> CTQFile& ReadStrings(List& v);

    void OpenFile(const QString& name, uint32_t access, uint32_t share, uint32_t creation,
                  uint32_t flags, uint32_t failCode);
    void ContinueCheckSum(const void* p, uint32_t n);
    void PrepareScratch();
    // offset < 0: at the position, which moves on.
    uint32_t WriteBytes(const void* data, uint32_t n, int64_t offset);
    uint32_t ReadBytes(void* buffer, uint32_t n, int64_t offset);
    uint32_t AtOffset(int64_t offset, const std::function<uint32_t()>& transfer);
    void WriteToFile(const void* data, uint32_t n, int64_t offset);

    std::unique_ptr<CWFile> m_file;
    std::unique_ptr<unsigned char[]> m_scratch;
    uint32_t m_scratchSize = 8192;
};

static_assert(sizeof(long) == 8 && sizeof(int) == 4, "LP64 platform expected");
