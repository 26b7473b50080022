#include "TQImgEngine.h"
#include "TQImgFileInfo.h"

#include <gtest/gtest.h>

namespace {

// Callers fill only what they change, so a new load record must ask for the engine's
// usual 400 x 400 display load.
TEST(TQImgRecords, NewLoadRecordAsksForTheDefaultLoad) {
    const CTQImgEngine::SLoadFileInfo load;
    EXPECT_EQ(load.DisplaySizeFlag, 0);
    EXPECT_EQ(load.RequestedWidth, 400);
    EXPECT_EQ(load.RequestedHeight, 400);
    EXPECT_EQ(load.Reserved1, 0);
    EXPECT_EQ(load.LoadMode, 2);
    EXPECT_EQ(load.Reserved2, 0);
    EXPECT_TRUE(load.Path.isEmpty());
    EXPECT_EQ(load.Reserved3, 0);
    EXPECT_EQ(load.Reserved4, 0);
    EXPECT_EQ(load.Reserved5, 0);
    EXPECT_EQ(load.ColorSpaceFlags, 0u);
}

TEST(TQImgRecords, NewFileInfoIsZeroInFull) {
    const STQImgFileInfo info;
    EXPECT_EQ(info.Width, 0);
    EXPECT_EQ(info.Height, 0);
    EXPECT_EQ(info.BitsPerPixel, 0);
    EXPECT_EQ(info.Flags, 0u);
    EXPECT_EQ(info.ThumbMarker, 0u);
    EXPECT_EQ(info.PageCount, 0);
}

} // namespace
