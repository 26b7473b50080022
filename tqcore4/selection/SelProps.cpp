/*
 * Resets, reads and writes a selection on a property column, made of a fixed array of clauses. The
 * stream states how many clauses follow, so Load can take data with fewer or more clauses than
 * ClauseCount.
 */
#include "SelProps.h"

#include "TQFile.h"
#include "TQStoredCount.h"

namespace {

// The smallest stored clause: three 32-bit words and three property values of 26 bytes.
constexpr uint32_t MinClauseBytes = 3 * 4 + 3 * 26;

// The field order must match the clause loop in Store.
void ReadClause(CTQFile& stream, SSelProps::SClause& c) {
    stream >> c.Operator >> c.TextMode >> c.AcceptBits >> c.Low >> c.High >> c.Value;
}

} // namespace

void SSelProps::SClause::Reset() {
    Operator = 0;
    TextMode = 1;
    AcceptBits = 0;
    Low = CTQProperty();
    High = CTQProperty();
    Value = CTQProperty();
}

// Joins the parts with dots: set "A" and column "B" give Key followed by ".A.B".
QString SSelProps::GenerateID(const QString& setName, const QString& columnName) {
    return QString::fromUtf16(Key) + u'.' + setName + u'.' + columnName;
}

void SSelProps::Reset() {
    SSelCoreData::Reset();
    ColumnType = 0;
    SetName.clear();
    ColumnName.clear();
    EmptyIsZero = 0;
    for (SClause& c : Clauses)
        c.Reset();
    Negate = 0;
}

void SSelProps::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> ColumnType >> SetName >> ColumnName >> EmptyIsZero;
    const uint32_t count = ReadStoredCount(*stream, MinClauseBytes);
    // Takes the clauses beyond ClauseCount. They are read and dropped, because the stream must
    // stand behind the last one before Negate is read.
    SClause surplus;
    for (uint32_t i = 0; i < count; ++i)
        ReadClause(*stream, i < ClauseCount ? Clauses[i] : surplus);
    // Clauses the data did not contain are reset, so none keeps values from an earlier load.
    for (uint32_t i = count; i < ClauseCount; ++i)
        Clauses[i].Reset();
    Negate = 0;
    if (version >= 2)
        *stream >> Negate;
}

void SSelProps::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDPS");
    *stream << ColumnType << SetName << ColumnName << EmptyIsZero << ClauseCount;
    for (const SClause& c : Clauses)
        *stream << c.Operator << c.TextMode << c.AcceptBits << c.Low << c.High << c.Value;
    *stream << Negate;
}
