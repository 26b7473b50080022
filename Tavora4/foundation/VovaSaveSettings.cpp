#include "foundation/VovaSaveSettings.h"
#include "foundation/VovaSaveFormat.h"

#include "Archive.h"
#include "TQFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRecordSize = sizeof(SVovaSaveSettings);

// Reads a record of the stored size and keeps it when it is whole. Every stored byte
// is consumed, so the fields after the record are read from their own place whatever
// size an older or newer writer gave it.
template <class Stream> void ReadRecord(Stream& stream, SVovaSaveSettings& settings) {
    uint16_t version = 0;
    uint32_t size = 0;
    stream >> version >> size;
    stream.CheckLength(size);
    std::array<char, kRecordSize> record{};
    const uint32_t kept = std::min(size, kRecordSize);
    stream.Read(record.data(), kept);
    for (uint32_t left = size - kept; left > 0;) {
        std::array<char, 4096> skipped;
        const uint32_t n = std::min<uint32_t>(left, uint32_t(skipped.size()));
        stream.Read(skipped.data(), n);
        left -= n;
    }
    if (size >= kRecordSize)
        std::memcpy(&settings, record.data(), kRecordSize);
}

template <class Stream> void WriteRecord(Stream& stream, const SVovaSaveSettings& settings) {
    stream << SVovaSaveSettings::kVersion << kRecordSize;
    stream.Write(&settings, kRecordSize);
}

} // namespace

SVovaSaveSettings::SVovaSaveSettings() { SetupVovaSaveFormat(*this); }

CTQFile& operator<<(CTQFile& file, const SVovaSaveSettings& settings) {
    WriteRecord(file, settings);
    return file;
}

CTQFile& operator>>(CTQFile& file, SVovaSaveSettings& settings) {
    ReadRecord(file, settings);
    return file;
}

CArchive& operator<<(CArchive& archive, const SVovaSaveSettings& settings) {
    WriteRecord(archive, settings);
    return archive;
}

CArchive& operator>>(CArchive& archive, SVovaSaveSettings& settings) {
    ReadRecord(archive, settings);
    return archive;
}
