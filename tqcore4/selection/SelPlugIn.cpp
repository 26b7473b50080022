/*
 * Passes loading and storing on to the plug-in settings, after the optional common block and
 * without an own header.
 */
#include "SelPlugIn.h"

void SSelPlugIn::Reset() {
    SSelCoreData::Reset();
}

void SSelPlugIn::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    Settings.Load(*stream);
}

void SSelPlugIn::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    Settings.Store(*stream);
}
