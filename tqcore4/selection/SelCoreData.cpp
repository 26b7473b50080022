/*
 * Holds the common block that the selections put before their own data, and the version and tag
 * header that opens the own part. The common block carries its own version, so it can grow
 * independently of the selections.
 */
#include "SelCoreData.h"

#include "TQFile.h"

#include <QString>

namespace {

void ReadReserved(CTQFile& stream, std::array<unsigned char, 128>& reserved) {
    stream.Read(reserved.data(), uint32_t(reserved.size()));
}

} // namespace

void SSelCoreData::Reset() {
    Active = false;
    NeedsOriginals = false;
    InterActive = false;
    Reserved.fill(0);
}

void SSelCoreData::Load(CTQFile* stream, bool) {
    *stream >> Version;
    QString tag;
    *stream >> tag >> Active >> NeedsOriginals;
    // Stored only from version 3 on, so older data ends up with 0.
    Option = 0;
    if (Version >= 3) {
        *stream >> InterActive >> Option;
        ReadReserved(*stream, Reserved);
    } else if (Version == 2) {
        *stream >> InterActive;
        ReadReserved(*stream, Reserved);
    } else {
        // Data below version 2 ends after NeedsOriginals; reading further would eat into the next
        // block.
        InterActive = false;
        Reserved.fill(0);
    }
}

void SSelCoreData::Store(CTQFile* stream, bool) {
    *stream << CurrentVersion << u"SCD" << Active << NeedsOriginals << InterActive << Option;
    stream->Write(Reserved.data(), uint32_t(Reserved.size()));
}

void SSelCoreData::StoreOwnHeader(CTQFile& stream, uint16_t version, const char16_t* tag) {
    stream << version << tag;
}

// Hands back the stored version so that a caller can tell which later fields are present.
uint16_t SSelCoreData::LoadOwnHeader(CTQFile& stream) {
    uint16_t version = 0;
    QString tag;
    stream >> version >> tag;
    return version;
}
