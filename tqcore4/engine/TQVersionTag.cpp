/*
 * Writes and reads one version tag in a field order that both operators must share.
 */
#include "TQVersionTag.h"

#include "TQFile.h"

namespace {
constexpr uint16_t kVersion = 16;
}

CTQFile& operator<<(CTQFile& file, const CTQVersionTag& tag) {
    const CTQVersionTag::SData& data = tag.Properties();
    return file << kVersion << data.Id << data.Reserved1 << data.Name << data.Description
                << data.Color << data.Reserved2;
}

CTQFile& operator>>(CTQFile& file, CTQVersionTag& tag) {
    CTQVersionTag::SData& data = tag.Properties();
    uint16_t version = 0;
    // The texts check their own lengths; the fixed fields around them are checked here.
    file.CheckLength(CTQVersionTag::SmallestStreamSize);
    file >> version >> data.Id >> data.Reserved1 >> data.Name >> data.Description;
    // Checked separately because the two texts before these fields vary in length and may have
    // used up the bytes counted at the start.
    file.CheckLength(4 + 4);
    return file >> data.Color >> data.Reserved2;
}
