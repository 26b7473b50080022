#pragma once

#include "TQException.h"

#include <QString>
#include <cstdint>


// Names and sizes shared by the sources of the blob database.
namespace BlobDB {
inline const QString& SourceName() {
    static const QString name = QStringLiteral("qdlblobdb");
    return name;
}
constexpr char kIndexTag[4] = {'I', 'N', 'D', 'X'};
constexpr char kPageTag[4] = {'I', 'P', 'A', 'G'};
constexpr uint32_t kDataStart = 102;
constexpr uint32_t kMinGrowth = 2097152;
constexpr uint32_t kEraseChunk = 262144;
constexpr uint32_t kNoMinFree = 999999999;
constexpr uint32_t kMinCompressBuffer = 65536;
constexpr uint32_t kMinCompressSize = 64;

// Deflate never expands beyond 1032:1; a compressed record announcing more is damaged,
// and is refused before its announced size is allocated.
inline bool SizeFitsStream(uint32_t size, uint32_t stored) {
    return stored >= size || uint64_t(size) <= 1032ull * stored + 64;
}
} // namespace BlobDB

// Every source file of the blob database reports itself as one module.
#define QDL_THROW(code) throw CTQException((code), 0, BlobDB::SourceName(), __LINE__, true)

#include "QDLLogfile.h"
#include "qdlblobdb.h"

template <class... A>
void CQDLBlobDB::LogFormat(QStringView format, int level, const A&... args) const {
    if (m_log)
        m_log->AddFormat(format, level, 0, BlobDB::SourceName(), args...);
}
