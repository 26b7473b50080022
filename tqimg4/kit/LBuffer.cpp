/*
 * Deep-copies the caller's bytes; null data or size 0 copies nothing.
 */
#include "LBuffer.h"

LBuffer::LBuffer(const void* data, uint32_t size) {
    if (data && size > 0)
        m_bytes = QByteArray(static_cast<const char*>(data), qsizetype(size));
}
