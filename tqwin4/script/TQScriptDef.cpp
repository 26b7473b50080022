#include "TQScriptDef.h"

#include "TQFile.h"

namespace {

// Both versions of the record are written as 16 and ignored when read.
constexpr uint16_t StoredVersion = 16;

} // namespace

CTQScriptDef& CTQScriptDef::operator=(const CTQScriptDef& other) {
    CTQDBObject::operator=(other);
    Magic = other.Magic;
    Name = other.Name;
    Author = other.Author;
    Copyright = other.Copyright;
    Description = other.Description;
    Script = other.Script;
    Extra = other.Extra;
    Version = other.Version;
    StoreCounter = other.StoreCounter;
    Flag = other.Flag;
    Area1 = other.Area1;
    Area2 = other.Area2;
    return *this;
}

CTQScriptDef::~CTQScriptDef() = default;

bool CTQScriptDef::operator<(const CTQScriptDef& other) const {
    return QStringView(Name).compare(other.Name, Qt::CaseSensitive) < 0;
}

void CTQScriptDef::Clear(bool keepOthers) {
    Script.clear();
    if (keepOthers)
        return;
    Name.clear();
    Author.clear();
    Copyright.clear();
    Description.clear();
    Extra.clear();
    Version = 1;
    StoreCounter = 0;
    Flag = false;
    Area1.fill(0);
    Area2.fill(0);
}

CTQFile& operator<<(CTQFile& file, const CTQScriptDef& def) {
    file << StoredVersion << def.Oid() << StoredVersion;
    file.Write(CTQScriptDef::StoredMagic.data(), uint32_t(CTQScriptDef::StoredMagic.size()));
    file << def.Name << def.Author << def.Copyright << def.Description << def.Script << def.Extra;
    file << def.Version << def.StoreCounter << def.Flag;
    file.Write(def.Area1.data(), uint32_t(def.Area1.size()));
    file.Write(def.Area2.data(), uint32_t(def.Area2.size()));
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQScriptDef& def) {
    uint16_t version = 0;
    file >> version >> def.Oid() >> version;
    file.Read(def.Magic.data(), uint32_t(def.Magic.size()));
    // Texts are taken whole, embedded zeros included, so that they come back verbatim.
    for (QString* text : {&def.Name, &def.Author, &def.Copyright, &def.Description, &def.Script, &def.Extra})
        file.ReadWString(*text);
    file >> def.Version >> def.StoreCounter >> def.Flag;
    file.Read(def.Area1.data(), uint32_t(def.Area1.size()));
    file.Read(def.Area2.data(), uint32_t(def.Area2.size()));
    return file;
}
