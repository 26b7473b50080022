#pragma once

#include "LBase.h"

#include <QByteArray>
#include <cstdint>

// A block of bytes handed to or received from the kit's memory-file calls.
class LBuffer : public LBase {
public:
    LBuffer() = default;
    // Copies `size` bytes (none when data is null).
    LBuffer(const void* data, uint32_t size);
    explicit LBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray& Bytes() const { return m_bytes; }
    void SetBytes(QByteArray bytes) { m_bytes = std::move(bytes); }
    const unsigned char* GetData() const {
        return reinterpret_cast<const unsigned char*>(m_bytes.constData());
    }
    uint32_t GetSize() const { return uint32_t(m_bytes.size()); }

private:
    QByteArray m_bytes;
};
