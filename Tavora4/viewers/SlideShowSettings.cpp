/*
 * Stores the slide-show options in a versioned binary record and reads it back, older versions
 * included. Load reads the fields common to all versions, sets the later ones to fallback values,
 * then overwrites those that the record's version holds. A new field therefore needs a higher
 * version, a write in Store, a fallback in SetAbsentValues and a version test at the matching
 * place in Load.
 */
#include "viewers/SlideShowSettings.h"

#include "Archive.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

namespace {

constexpr uint32_t InfoTemplateId = 371;
constexpr uint32_t TooltipTemplateId = 372;

// Booleans take four bytes in the stream; ReadBool accepts any nonzero value as true.
uint32_t Bool32(bool value) {
    return value ? 1u : 0u;
}

bool ReadBool(CArchive& archive) {
    uint32_t value = 0;
    archive >> value;
    return value != 0;
}

int32_t ReadInt(CArchive& archive) {
    int32_t value = 0;
    archive >> value;
    return value;
}

QString Text(uint32_t id) {
    // The strings are registered before the lookup that needs them; an id that is not found gives
    // an empty text.
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

} // namespace

void SSlideShowSettings::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void SSlideShowSettings::Store(CArchive& archive) const {
    archive << kVersion << backgroundColor << delay << sequence << zoomMode << Bool32(wrapAround)
            << sortDefinition << Bool32(showInfo) << textColor << infoBackgroundColor
            << Bool32(useOfflineCache) << infoTemplate << Bool32(lowResolution) << histogramPosition
            << reserved1 << reserved2 << Bool32(showOfflineIcon) << uint32_t(0);
    // Written as the raw bytes of the double, which Load reads back the same way.
    archive.Write(&stripThumbSize, sizeof stripThumbSize);
    archive << Bool32(grayscale) << reserved3 << tooltipTemplate << Bool32(enlargeSmallImages)
            << Bool32(stripTooltip) << stripPosition << toolbarMode << sharpenMode << autoContrast;
}

// These are not the member defaults: a new record starts with toolbarMode 2 and stripPosition 1,
// while a stored record without those fields gets 1 and 0.
void SSlideShowSettings::SetAbsentValues() {
    useOfflineCache = false;
    infoTemplate = Text(InfoTemplateId);
    lowResolution = true;
    histogramPosition = -1;
    reserved1 = 0;
    reserved2.clear();
    showOfflineIcon = true;
    stripPosition = 0;
    stripThumbSize = -100.0;
    grayscale = false;
    reserved3 = 0;
    tooltipTemplate = Text(TooltipTemplateId);
    enlargeSmallImages = true;
    stripTooltip = true;
    toolbarMode = 1;
    sharpenMode = 1;
    autoContrast = 0;
}

void SSlideShowSettings::Load(CArchive& archive) {
    uint16_t version = 0;
    archive >> version >> backgroundColor >> delay >> sequence >> zoomMode;
    wrapAround = ReadBool(archive);
    archive >> sortDefinition;
    showInfo = ReadBool(archive);
    archive >> textColor >> infoBackgroundColor;
    // Must come before the version tests, or it would wipe out what they read. A version 18
    // record, for example, reads its own stripPosition but keeps toolbarMode 1 from here.
    SetAbsentValues();
    if (version > 1)
        useOfflineCache = ReadBool(archive);
    if (version > 2)
        archive >> infoTemplate;
    if (version > 3)
        lowResolution = ReadBool(archive);
    if (version > 4)
        archive >> histogramPosition >> reserved1 >> reserved2;
    if (version > 5)
        showOfflineIcon = ReadBool(archive);
    if (version > 6)
        ReadInt(archive);
    // The tests follow the stream order, not the version order: the thumbnail size came with
    // version 9 but lies before the grayscale fields of version 8.
    if (version > 8)
        archive.Read(&stripThumbSize, sizeof stripThumbSize);
    if (version > 7) {
        grayscale = ReadBool(archive);
        archive >> reserved3;
    }
    if (version > 9)
        archive >> tooltipTemplate;
    if (version > 15)
        enlargeSmallImages = ReadBool(archive);
    if (version > 16)
        stripTooltip = ReadBool(archive);
    if (version > 17)
        archive >> stripPosition;
    if (version > 18)
        archive >> toolbarMode;
    if (version > 19)
        archive >> sharpenMode;
    if (version > 20)
        archive >> autoContrast;
}
