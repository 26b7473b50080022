/*
 * Checks that the thumbnail view's option words and folder lines come back from the profile as
 * stored, with a default for what is missing or no number and a limit on the folder lines.
 */
#include "ShellTestEnvironment.h"
#include "ThumbLODProfile.h"
#include "thumbs/ThumbLODSettings.h"

#include <gtest/gtest.h>

namespace {

bool operator==(const SThumbLODSettings& a, const SThumbLODSettings& b) {
    return a.LOD1 == b.LOD1 && a.LOD2 == b.LOD2 && a.LOD3 == b.LOD3 && a.PathLines == b.PathLines;
}

class ThumbLODSettingsTest : public ::testing::Test {
protected:
    ShellTestEnvironment m_env;
};

} // namespace

TEST_F(ThumbLODSettingsTest, AnEmptyProfileGivesTheThreeDefaultWordsAndTwoFolderLines) {
    const SThumbLODSettings read = LoadThumbLODSettings();
    EXPECT_EQ(read.LOD1, 4099u);
    EXPECT_EQ(read.LOD2, 4107u);
    EXPECT_EQ(read.LOD3, 4123u);
    EXPECT_EQ(read.PathLines, 2);
}

TEST_F(ThumbLODSettingsTest, StoredWordsAreReadAsTheyAreAndFolderLinesKeptToOneToFive) {
    struct SCase {
        SThumbLODSettings stored;
        SThumbLODSettings read;
    };
    // The word 0x80001003 is written as a negative int and must come back as the same unsigned
    // value. Folder lines are clamped and not replaced by the default: 0 and -4 read as 1, 6 and
    // 1000 as 5.
    const SCase cases[] = {
        {{1, 11, 27, 3}, {1, 11, 27, 3}},
        // Every bit of a word survives, the top one included.
        {{0x80001003u, 0xFFFFFFFFu, 0, 1}, {0x80001003u, 0xFFFFFFFFu, 0, 1}},
        {{4099, 4107, 4123, 0}, {4099, 4107, 4123, 1}},
        {{4099, 4107, 4123, -4}, {4099, 4107, 4123, 1}},
        {{4099, 4107, 4123, 5}, {4099, 4107, 4123, 5}},
        {{4099, 4107, 4123, 6}, {4099, 4107, 4123, 5}},
        {{4099, 4107, 4123, 1000}, {4099, 4107, 4123, 5}},
    };
    for (const SCase& c : cases) {
        WriteThumbLODSettings(c.stored);
        EXPECT_TRUE(LoadThumbLODSettings() == c.read) << c.stored.LOD1 << " " << c.stored.PathLines;
    }
}

TEST_F(ThumbLODSettingsTest, AValueThatIsNoNumberGivesItsDefault) {
    WriteThumbLODSettings({1, 2, 3, 4});
    CTQProfile::WriteString(u"Settings"_qs, u"TVLOD2"_qs, u"thumb and name"_qs);
    CTQProfile::WriteString(u"Settings"_qs, u"TVLODPATHLINES"_qs, u"many"_qs);
    // Each value falls back by itself: the two broken ones become 4107 and 2, while 1 and 3 stay
    // as stored.
    EXPECT_TRUE(LoadThumbLODSettings() == (SThumbLODSettings{1, 4107, 3, 2}));
}
