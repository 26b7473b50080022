/*
 * Checks that slide show settings load from records of different versions and survive a round
 * trip. Older records are written field by field into a memory file, and the fields they lack must
 * come out with fixed values or texts from the string table. The field order in the helper and in
 * each test has to match what Serialize reads.
 */
#include "viewers/SlideShowSettings.h"
#include "Archive.h"
#include "TQMemFile.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The strings are registered before the lookup. An unknown id gives an empty string rather than a
// failure.
QString Text(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

// The record's first fields as every version stores them, then what the test adds.
CTQMemFile Stored(uint16_t version, const std::function<void(CArchive&)>& rest) {
    // Truth values are stored as four-byte integers. The file is rewound so that the caller can
    // load from the first byte.
    CTQMemFile file(false, 0, 0);
    CArchive archive(file, CArchive::Store);
    archive << version << uint32_t(0x112233) << uint32_t(7) << int32_t(1) << int32_t(1)
            << uint32_t(0) << u"by date"_qs << uint32_t(1) << uint32_t(0xABCDEF) << uint32_t(0x10);
    rest(archive);
    file.Rewind();
    return file;
}

SSlideShowSettings Read(CTQMemFile& file) {
    SSlideShowSettings settings;
    // A value that no test expects, so a load that left the field untouched would show up.
    settings.stripPosition = 99;
    CArchive archive(file, CArchive::Load);
    settings.Serialize(archive);
    return settings;
}

TEST(SlideShowSettings, VersionOneGetsTheValuesOfItsTime) {
    // Adds nothing, so the record ends after the common fields.
    CTQMemFile file = Stored(1, [](CArchive&) {});
    const SSlideShowSettings read = Read(file);
    EXPECT_EQ(read.backgroundColor, 0x112233u);
    EXPECT_EQ(read.delay, 7u);
    EXPECT_FALSE(read.wrapAround);
    EXPECT_EQ(read.sortDefinition, u"by date"_qs);
    EXPECT_EQ(read.infoBackgroundColor, 0x10u);
    EXPECT_FALSE(read.useOfflineCache);
    EXPECT_EQ(read.infoTemplate, Text(371));
    // Comparing with Text(371) alone would also pass if both were empty; this makes sure that a
    // real template was found.
    EXPECT_TRUE(read.infoTemplate.contains(u"<b>{Image.FullPath}</b>"_qs));
    EXPECT_TRUE(read.lowResolution);
    EXPECT_EQ(read.histogramPosition, -1);
    EXPECT_EQ(read.stripPosition, 0);
    EXPECT_EQ(read.toolbarMode, 1);
    EXPECT_EQ(read.tooltipTemplate, Text(372));
    EXPECT_TRUE(read.tooltipTemplate.contains(u"{Image.Name}"_qs));
    EXPECT_TRUE(read.enlargeSmallImages);
    EXPECT_EQ(read.stripThumbSize, -100.0);
}

TEST(SlideShowSettings, VersionEightHoldsNoSizeBeforeGrayscale) {
    CTQMemFile file = Stored(8, [](CArchive& archive) {
        // No size is written before grayscale. A loader that expected one would take its bytes
        // from the fields that follow, and grayscale and reserved3 would come out wrong.
        archive << uint32_t(1) << u"info"_qs << uint32_t(0) << int32_t(2) << int32_t(3) << u"r2"_qs
                << uint32_t(0) << uint32_t(0) << uint32_t(1) << int32_t(44);
    });
    const SSlideShowSettings read = Read(file);
    EXPECT_TRUE(read.useOfflineCache);
    EXPECT_EQ(read.infoTemplate, u"info"_qs);
    EXPECT_FALSE(read.lowResolution);
    EXPECT_EQ(read.histogramPosition, 2);
    EXPECT_EQ(read.reserved1, 3);
    EXPECT_EQ(read.reserved2, u"r2"_qs);
    EXPECT_FALSE(read.showOfflineIcon);
    // The record has no thumbnail size, so the field gets -100, the same value as for version 1.
    EXPECT_EQ(read.stripThumbSize, -100.0);
    EXPECT_TRUE(read.grayscale);
    EXPECT_EQ(read.reserved3, 44);
    EXPECT_EQ(read.tooltipTemplate, Text(372));
    int64_t at = 0;
    file.GetFilePosition(at);
    // The load must stop exactly at the record's end, with no field left unread.
    EXPECT_EQ(at, file.GetFileSize());
}

TEST(SlideShowSettings, WrittenRecordsReadBackWhole) {
    SSlideShowSettings fresh;
    EXPECT_EQ(fresh.delay, 5000u);
    SSlideShowSettings changed;
    changed.delay = 3;
    changed.sortDefinition = u"name"_qs;
    changed.stripThumbSize = 0.75;
    changed.tooltipTemplate = u"{Image.Name}"_qs;
    changed.enlargeSmallImages = true;
    changed.stripTooltip = false;
    changed.stripPosition = 2;
    changed.sharpenMode = 2;
    changed.autoContrast = 1;
    // Each record is a copy that is not const, since the same Serialize function both stores and
    // loads.
    for (SSlideShowSettings written : {fresh, changed}) {
        CTQMemFile file(false, 0, 0);
        {
            // The archive's block ends before the file is rewound, so storing is finished when the
            // reading starts.
            CArchive archive(file, CArchive::Store);
            written.Serialize(archive);
        }
        file.Rewind();
        // Compares the settings as a whole. As Read presets stripPosition to 99, the default has
        // to come from the record too.
        EXPECT_EQ(Read(file), written);
    }
}

} // namespace
