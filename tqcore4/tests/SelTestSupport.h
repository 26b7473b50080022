#pragma once

#include "QStringPrinter.h"
#include "SelCoreData.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"

#include <QByteArray>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

inline QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The stored text form "FF FF FF FF, count, UTF-16LE units" of an ASCII text, in hex.
inline std::string HexText(const char* ascii) {
    const QString text = QString::fromLatin1(ascii);
    QByteArray bytes("\xff\xff\xff\xff", 4);
    const uint32_t n = uint32_t(text.size());
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
    return bytes.toHex().toStdString();
}

// The stored form of any record written by a stream operator or a Store call.
inline QByteArray Written(const std::function<void(CTQMemFile&)>& write) {
    CTQMemFile mem{false, 4096, 4096};
    write(mem);
    return StoredBytes(mem);
}

template <class Record> QByteArray StoredRecord(Record record) {
    return Written([&](CTQMemFile& mem) { record.Store(&mem, true); });
}

// Reads a feature record from bytes after Reset, as the selection checks do.
template <class Record> Record LoadRecord(const QByteArray& bytes) {
    Record record;
    record.Reset();
    CTQMemFile mem{false, 4096, 4096};
    LoadBytes(mem, bytes);
    record.Load(&mem, true);
    return record;
}

// Builds streams of older layouts by hand.
class CStreamWriter {
public:
    template <class T> CStreamWriter& operator<<(const T& v) {
        m_mem << v;
        return *this;
    }
    CStreamWriter& Raw(const void* bytes, uint32_t n) {
        m_mem.Write(bytes, n);
        return *this;
    }
    // A common part of the given version, as builds of that version wrote it.
    CStreamWriter& Common(uint16_t version, bool active, bool needsOriginals, bool interActive = false,
                          uint32_t option = 0, unsigned char reservedFill = 0) {
        *this << version << u"SCD"_qs << active << needsOriginals;
        if (version >= 2)
            *this << interActive;
        if (version >= 3)
            *this << option;
        if (version >= 2) {
            const std::string reserved(128, char(reservedFill));
            Raw(reserved.data(), 128);
        }
        return *this;
    }
    CStreamWriter& Own(uint16_t version, const char16_t* tag) {
        return *this << version << QString::fromUtf16(tag);
    }
    QByteArray Bytes() const { return StoredBytes(m_mem); }

private:
    CTQMemFile m_mem{false, 4096, 4096};
};

// Pins the time zone of the C library's local-time conversions for one test.
class CTimeZoneGuard {
public:
    explicit CTimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CTimeZoneGuard() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};
