/*
 * Checks the table of save formats and the three ways it is used: looking up an entry by code,
 * turning a user's choice into the engine's save record, and finding a code from a kit format and
 * bit depth. The code in the choice selects the entry; the entry then decides which of the
 * choice's other values count. Codes that are not in the table are refused in each direction.
 */
#include "foundation/TQSaveFormats.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveFormats, LookUpsAnswerOnlyForCodesOfTheTable) {
    const CTQSaveFormats formats;
    STQSaveFormat format;
    EXPECT_FALSE(formats.GetFormat(-1, format));
    EXPECT_FALSE(formats.GetFormat(999, format));
    EXPECT_EQ(formats.GetFormatName(999), QString());
    ASSERT_TRUE(formats.GetFormat(502, format));
    EXPECT_EQ(format.Name, u"TGA 24-Bit RLE"_qs);
    EXPECT_EQ(format.KitFormat, 262);
    EXPECT_EQ(format.BitsPerPixel, 24);
    EXPECT_EQ(format.Extension, u".tga"_qs);
    EXPECT_EQ(formats.GetFormatName(600), u"BMP 24-Bit Windows Bitmap"_qs);
    // Size, first, tenth and last entry fix the order of the table; adding a format means changing
    // these numbers.
    ASSERT_EQ(formats.GetFormats().size(), 29u);
    EXPECT_EQ(formats.GetFormats().front().Code, 1);
    EXPECT_EQ(formats.GetFormats()[9].Code, 100);
    EXPECT_EQ(formats.GetFormats().back().Code, 600);

    SSaveFormatChoice choice;
    // The values are set off their defaults first, as a failed GetFormatInfo has to reset the
    // whole choice and not leave the old one in place.
    choice.Action = 2, choice.Page = 4, choice.Quality = 10, choice.Passes = 3, choice.ExtraFlags = 8;
    EXPECT_FALSE(formats.GetFormatInfo(999, choice));
    EXPECT_EQ(choice, SSaveFormatChoice());
    EXPECT_EQ(choice.Format, 103);
    EXPECT_EQ(choice.Quality, 60);
    EXPECT_TRUE(formats.GetFormatInfo(2, choice));
    EXPECT_EQ(choice.Format, 2);
}

// What the engine's save record gets from a choice.
TEST(SaveFormats, SaveOptionsFollowTheEntryAndThePageAction) {
    struct SCase {
        const char* what;
        SSaveFormatChoice choice;  // action, format, passes, quality, extra, page
        int32_t quality;
        int32_t passes;
        uint32_t saveFlags;
        uint32_t kitFlags;
        int32_t page;
    };
    // The low part of the save flags is the action plus one: overwrite 0x13001, append 0x13002,
    // replace 0x13003, insert 0x13004. An unknown action, or replace without a page, leaves
    // 0x13000. Extra flags lose their low bits before they are merged: 0x40007 gives 0x40000, and
    // with append 0x53002. A progressive format turns 0 passes into -1, while the standard one
    // ignores any passes given.
    const SCase cases[] = {
        {"lossless JPEG takes no factor", {0, 3, 0, 80, 0, 0}, 0, 0, 0x13001, 0, 0},
        {"standard JPEG keeps its factor", {0, 1, 0, 80, 0, 0}, 80, 0, 0x13001, 0, 0},
        {"no passes without the passes flag", {0, 1, 5, 60, 0, 0}, 60, 0, 0x13001, 0, 0},
        {"PNG gets the fixed factor", {0, 301, 0, 80, 0, 0}, 2, 0, 0x13001, 0, 0},
        {"progressive default passes", {0, 2, 0, 60, 0, 0}, 60, -1, 0x13001, 0, 0},
        {"progressive passes given", {0, 2, 7, 60, 0, 0}, 60, 7, 0x13001, 0, 0},
        {"interlaced GIF", {0, 200, 0, 60, 0, 0}, 2, 0, 0x13001, 0x10, 0},
        {"plain GIF", {0, 201, 0, 60, 0, 0}, 2, 0, 0x13001, 0, 0},
        {"overwrite drops a page", {0, 103, 0, 60, 0, 5}, 2, 0, 0x13001, 0, 0},
        {"append", {1, 103, 0, 60, 0, 2}, 2, 0, 0x13002, 0, 2},
        {"replace", {2, 103, 0, 60, 0, 3}, 2, 0, 0x13003, 0x400, 3},
        {"replace without a page", {2, 103, 0, 60, 0, 0}, 2, 0, 0x13000, 0, 0},
        {"insert", {3, 103, 0, 60, 0, 1}, 2, 0, 0x13004, 0x800, 1},
        {"unknown action", {7, 103, 0, 60, 0, 2}, 2, 0, 0x13000, 0, 0},
        {"extra flags are kept, their low bits are not", {1, 103, 0, 60, 0x40007, 2}, 2, 0, 0x53002, 0, 2},
    };
    const CTQSaveFormats formats;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTQImgEngine::SSaveFileInfo info;
        // Page and flags start dirty: 0xC10 is the replace, insert and interlace bits (0x400,
        // 0x800, 0x10) together, so bits left from an earlier save have to be cleared and not
        // merely added to.
        info.Page = 9;
        info.SaveOptions.Flags = 0xC10;
        ASSERT_TRUE(formats.GetSaveOptions(c.choice, info));
        STQSaveFormat format;
        ASSERT_TRUE(formats.GetFormat(c.choice.Format, format));
        EXPECT_EQ(info.FileFormat, format.KitFormat);
        EXPECT_EQ(info.BitsPerPixel, format.BitsPerPixel);
        EXPECT_EQ(info.Extension, format.Extension);
        EXPECT_EQ(info.QualityFactor, c.quality);
        EXPECT_EQ(info.SaveOptions.Passes, c.passes);
        EXPECT_EQ(info.SaveFlags, c.saveFlags);
        EXPECT_EQ(info.SaveOptions.Flags, c.kitFlags);
        EXPECT_EQ(info.SaveOptions.uStructSize, 1905u);
        EXPECT_EQ(info.Page, c.page);
        // The page number in the options is checked only when the action uses a page; otherwise
        // its value is left open here.
        if (c.page > 0) {
            EXPECT_EQ(info.SaveOptions.PageNumber, c.page);
        }
    }
    CTQImgEngine::SSaveFileInfo untouched;
    EXPECT_FALSE(formats.GetSaveOptions({0, 999, 0, 60, 0, 0}, untouched));
}

TEST(SaveFormats, FindFormatMapsKitFormatsBack) {
    struct SCase {
        int32_t kitFormat;
        int32_t bits;
        bool found;
        int32_t code;
    };
    // A depth of 0 means no preference: kit format 3 then gives 103, the same as 24 bits, although
    // 8 bits would give the lower code 100. A depth the format does not offer, such as 64, finds
    // nothing. Several kit formats can lead to one code: 21 and 101 both give 1.
    const SCase cases[] = {
        {3, 24, true, 103}, {3, 16, true, 109}, {3, 0, true, 103}, {3, 8, true, 100},
        {3, 64, false, 0},  {21, 24, true, 1},  {101, 1, true, 1},  {999, 24, false, 0},
        {86, 32, true, 114}, {2, 0, true, 200}, {75, 4, true, 300},
    };
    const CTQSaveFormats formats;
    for (const SCase& c : cases) {
        // Starts at 0 and has to be 0 after a failed search as well.
        int32_t code = 0;
        EXPECT_EQ(formats.FindFormat(code, c.kitFormat, c.bits), c.found) << c.kitFormat << "/" << c.bits;
        EXPECT_EQ(code, c.code) << c.kitFormat << "/" << c.bits;
    }
}

} // namespace
