#include "foundation/FrameOptions.h"

#include "ByteMutations.h"
#include "StreamTestUtil.h"
#include "TQFile.h"
#include "TQMemFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

SFrameOptions Preset() {
    SFrameOptions options;
    options.MaskImagePath = u"{Application.Bitmaps}/oval mask.png"_qs;
    options.InvertMask = true;
    options.HorizontalSpace = 12;
    options.VerticalSpace = -3;
    options.CanvasColor = 0x00123456;
    options.FillKind = SFrameOptions::KindImage;
    options.FillColor = 0x00ABCDEF;
    options.FillImageMode = SFrameOptions::ModeCenter;
    options.FillImagePath = u"/tmp/fill.jpg"_qs;
    return options;
}

QByteArray Written(const SFrameOptions& options) {
    CTQMemFile mem(false, 0, 0);
    WriteFrameOptions(mem, options);
    return StoredBytes(mem);
}

} // namespace

TEST(FrameOptions, DefaultsAreTheDialogs) {
    const SFrameOptions options;
    EXPECT_EQ(options.CanvasColor, 0x00FFFFFFu);
    EXPECT_EQ(options.FillKind, SFrameOptions::KindNone);
    EXPECT_EQ(options.FillColor, 0x000000FFu);
    EXPECT_EQ(options.FillImageMode, SFrameOptions::ModeTile);
    EXPECT_FALSE(options.InvertMask);
    EXPECT_FALSE(options.MaskBitmap.IsAllocated());
}

TEST(FrameOptions, APresetRoundTripsAndEndsInZeros) {
    const QByteArray bytes = Written(Preset());
    EXPECT_EQ(bytes.left(2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(bytes.right(256), QByteArray(256, '\0'));
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, bytes);
    SFrameOptions read;
    ReadFrameOptions(mem, read);
    const SFrameOptions expected = Preset();
    EXPECT_EQ(read.MaskImagePath, expected.MaskImagePath);
    EXPECT_EQ(read.InvertMask, expected.InvertMask);
    EXPECT_EQ(read.HorizontalSpace, expected.HorizontalSpace);
    EXPECT_EQ(read.VerticalSpace, expected.VerticalSpace);
    EXPECT_EQ(read.CanvasColor, expected.CanvasColor);
    EXPECT_EQ(read.FillKind, expected.FillKind);
    EXPECT_EQ(read.FillColor, expected.FillColor);
    EXPECT_EQ(read.FillImageMode, expected.FillImageMode);
    EXPECT_EQ(read.FillImagePath, expected.FillImagePath);
    // Two strings, a bool, six 32-bit values, the version and the reserved bytes.
    const qsizetype strings = bytes.size() - 2 - 1 - 6 * 4 - 256;
    EXPECT_GT(strings, 2 * (expected.MaskImagePath.size() + expected.FillImagePath.size()));
}

TEST(FrameOptions, APresetCutShortThrowsInEveryStream) {
    const QByteArray bytes = Written(Preset());
    TempFolder folder;
    const QString path = folder.Path(u"cut.tqmb");
    for (const qsizetype keep : {qsizetype(1), qsizetype(20), bytes.size() - 1}) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, bytes.left(keep));
        SFrameOptions read;
        EXPECT_EQ(ThrownCode([&] { ReadFrameOptions(mem, read); }), 10203u) << keep;
        EXPECT_TRUE(read.MaskImagePath.isEmpty());
        WriteFile(path, bytes.left(keep));
        CTQFile file;
        file.Open(path, true, false);
        EXPECT_EQ(ThrownCode([&] { ReadFrameOptions(file, read); }), 10203u) << keep;
    }
}

// Damaged presets end in a read or a result code, never a crash or a huge allocation.
TEST(FrameOptions, DamagedPresetsGiveAResult) {
    int read = 0;
    for (const QByteArray& damaged : ByteMutations(Written(Preset()), {2, 3}, 63, 300)) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, damaged);
        SFrameOptions options;
        read += ThrownCode([&] { ReadFrameOptions(mem, options); }) == 0 ? 1 : 0;
    }
    EXPECT_GT(read, 0);
}
