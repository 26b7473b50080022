#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class CTQFile;

// The framework archive: the little-endian stream in which serialisable objects (folder
// listings, workspaces, option records) store themselves. Strings are written as the bytes
// FF FE FF, then the length in UTF-16 units (one byte below 255, else FF and 16 bits below
// 65534, else FF FF FF and 32 bits), then the units; reading also takes 8-bit strings in
// the ANSI code page. Reading never trusts a stored length: one that announces more bytes
// than are left throws CTQException 10203 before anything is allocated.
class CArchive {
public:
    enum EMode { Store, Load };

    CArchive(CTQFile& file, EMode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == Store; }
    bool IsLoading() const { return m_mode == Load; }

    void Write(const void* data, uint32_t n);
    // Reads exactly n bytes or throws 10203.
    void Read(void* buffer, uint32_t n);

    CArchive& operator<<(uint8_t v) { return Put(v); }
    CArchive& operator<<(uint16_t v) { return Put(v); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const QString& text);
    // A 32-bit count, then the strings.
    CArchive& operator<<(const QStringList& texts);
    CArchive& operator>>(uint8_t& v) { return Get(v); }
    CArchive& operator>>(uint16_t& v) { return Get(v); }
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(QString& text);
    // The stored count is checked against the bytes left, a string taking one at least.
    CArchive& operator>>(QStringList& texts);

    // A stored count of items of at least itemSize bytes each; 10203 when the bytes left
    // cannot hold them.
    uint32_t ReadCount(uint32_t itemSize);
    // Throws 10203 when fewer than n bytes are left.
    void CheckLength(uint64_t n);
    // The bytes between the position and the end of the stream's data.
    uint64_t BytesLeft();

private:
    template <class T> CArchive& Put(T v) {
        Write(&v, sizeof v);
        return *this;
    }
    template <class T> CArchive& Get(T& v) {
        Read(&v, sizeof v);
        return *this;
    }
    void WriteLength(uint64_t n);

    CTQFile& m_file;
    EMode m_mode;
};
