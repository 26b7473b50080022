/*
 * Resets, reads and writes a category selection. Load must take the fields in the order Store
 * writes them, and both calls need the same withCommon value.
 */
#include "SelCategories.h"

#include "TQFile.h"

void SSelCategories::Reset() {
    SSelCoreData::Reset();
    Mode = 0;
    Categories.clear();
    Operator = 0;
}

void SSelCategories::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    *stream >> Mode >> Categories >> Operator;
}

void SSelCategories::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SCT");
    *stream << Mode << Categories << Operator;
}
