#pragma once

#include "TQException.h"
#include "TQMemFile.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>

// The bytes written so far into a memory stream (its data, not its spare capacity).
inline QByteArray StoredBytes(const CTQMemFile& mem) {
    return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()),
                      static_cast<qsizetype>(mem.GetFileSize()));
}

// A memory stream holding exactly the given bytes, positioned at the start.
inline void LoadBytes(CTQMemFile& mem, const QByteArray& bytes) {
    mem.SetSize(static_cast<uint32_t>(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(mem.GetBuffer(), bytes.constData(), static_cast<size_t>(bytes.size()));
    mem.Rewind();
}

// The result code of the CTQException that f throws, 0 when it throws none.
inline uint32_t ThrownCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const CTQException& e) {
        return e.GetCode();
    }
    return 0;
}
