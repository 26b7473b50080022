#pragma once

#include "TQDBObject.h"

#include <QString>
#include <array>
#include <cstdint>

class CTQFile;

// The database script: a named text with its author, copyright and description, kept in
// a file of its own beside the database. The sixth text, the version field, the flag and
// the two byte areas mean nothing to the system; they are kept and copied verbatim.
class CTQScriptDef : public CTQDBObject {
public:
    // The four bytes every script file carries after its two versions.
    static constexpr std::array<char, 4> StoredMagic = {'T', 'Q', 'S', 'D'};

    CTQScriptDef() = default;
    CTQScriptDef(const CTQScriptDef& other) = default;
    CTQScriptDef& operator=(const CTQScriptDef& other);
    ~CTQScriptDef() override;

    // By name, code unit by code unit.
    bool operator<(const CTQScriptDef& other) const;
    // Empties the script text; unless keepOthers, also the other texts, the version field
    // (back to 1), the counter, the flag and both areas. The id and the magic stay.
    void Clear(bool keepOthers);

    // As read from a file; the writer always writes StoredMagic.
    std::array<char, 4> Magic = StoredMagic;
    QString Name;
    QString Author;
    QString Copyright;
    QString Description;
    QString Script;
    QString Extra;
    uint16_t Version = 1;
    uint32_t StoreCounter = 0;
    bool Flag = false;
    std::array<uint8_t, 64> Area1 = {};
    std::array<uint8_t, 128> Area2 = {};
};

// The script file's record: two versions written as 16 around the id, the magic, the
// six texts (wide form), then the fields in order; little-endian, no padding.
CTQFile& operator<<(CTQFile& file, const CTQScriptDef& def);
CTQFile& operator>>(CTQFile& file, CTQScriptDef& def);
