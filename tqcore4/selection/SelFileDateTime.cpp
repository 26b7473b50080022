/*
 * Resets, reads and writes a file date selection that keeps its range twice: as 32-bit C times and
 * as OLE dates. Store writes both pairs, and Load derives the OLE pair when the data has only the
 * first.
 */
#include "SelFileDateTime.h"

#include "OleDateTime.h"
#include "TQFile.h"

#include <ctime>

namespace {

// The C library's local-time conversion of a broken-down time, normalising fields out of
// range as it does (month index 12 of year 136 is January 2037).
int32_t LocalTime(int year, int monthIndex, int day) {
    std::tm fields{};
    fields.tm_year = year;
    fields.tm_mon = monthIndex;
    fields.tm_mday = day;
    // A negative value lets mktime work out itself whether daylight saving time applies.
    fields.tm_isdst = -1;
    return int32_t(std::mktime(&fields));
}

double OleDate(int year, int month, int day) {
    double date = 0.0;
    COleDateTime::OleDateFromFields(year, month, day, 0, 0, 0, date);
    return date;
}

} // namespace

void SSelFileDateTime::Reset() {
    SSelCoreData::Reset();
    Relation = 0;
    Mode = 0;
    Amount = 0;
    Unit = 0;
    Direction = 0;
    // Month indexes count from 0, so this is 1 February 1970; the end below normalises to 31
    // January 2037, which still fits in 32 bits.
    LegacyStart = LocalTime(70, 1, 1);
    LegacyEnd = LocalTime(136, 12, 31);
    Start = OleDate(1980, 1, 1);
    End = OleDate(2136, 12, 31);
}

void SSelFileDateTime::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> Relation >> Mode >> Amount >> Unit >> Direction >> LegacyStart >> LegacyEnd;
    if (version >= 2) {
        *stream >> Start >> End;
        return;
    }
    // Data below version 2 stops after the 32-bit pair, so the OLE dates are computed from it.
    Start = COleDateTime::FromTimeT(LegacyStart).m_dt;
    End = COleDateTime::FromTimeT(LegacyEnd).m_dt;
}

void SSelFileDateTime::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDT");
    *stream << Relation << Mode << Amount << Unit << Direction << LegacyStart << LegacyEnd
            << Start << End;
}
