/*
 * Holds the table of writable formats and translates between the program's format codes, the kit's
 * format numbers and the engine's save record. The constructor copies the constant table into
 * m_formats in the same order, and lookups walk that copy from the front. GetSaveOptions goes from
 * a choice to the record, FindFormat back from a kit format and depth to a code.
 */
#include "foundation/TQSaveFormats.h"

#include "LBaseFile.h"

#include <algorithm>
#include <iterator>

namespace {

struct SEntry {
    int32_t code;
    const char* name;
    int32_t kitFormat;
    int32_t bits;
    const char* extension;
    uint32_t flags;
};

constexpr uint32_t P = STQSaveFormat::FlagPasses;
constexpr uint32_t Q = STQSaveFormat::FlagQuality;
constexpr uint32_t I = STQSaveFormat::FlagInterlaced;
constexpr uint32_t M = STQSaveFormat::FlagPages;

// The order is the order of the dialogs' lists.
constexpr SEntry kTable[] = {
    {1, "JPEG Standard", 10, 24, ".jpg", Q},
    {2, "JPEG Progressive", 10, 24, ".jpg", P | Q},
    {3, "JPEG Lossless", 10, 24, ".jpg", 0},
    {103, "TIFF 24-Bit RGB", 3, 24, ".tif", M},
    {104, "TIFF 24-Bit CMYK", 85, 24, ".tif", M},
    {105, "TIFF 24-Bit RGB RLE", 87, 24, ".tif", M},
    {106, "TIFF 24-Bit CMYK RLE", 88, 24, ".tif", M},
    {107, "TIFF 24-Bit RGB LZW", 17, 24, ".tif", M},
    {108, "TIFF 24-Bit CMYK LZW", 86, 24, ".tif", M},
    {100, "TIFF 8-Bit RGB", 3, 8, ".tif", M},
    {101, "TIFF 8-Bit RGB RLE", 87, 8, ".tif", M},
    {102, "TIFF 8-Bit RGB LZW", 17, 8, ".tif", M},
    {109, "TIFF 32-Bit RGB", 3, 32, ".tif", M},
    {110, "TIFF 32-Bit CMYK", 85, 32, ".tif", M},
    {111, "TIFF 32-Bit RGB RLE", 87, 32, ".tif", M},
    {112, "TIFF 32-Bit CMYK RLE", 88, 32, ".tif", M},
    {113, "TIFF 32-Bit RGB LZW", 17, 32, ".tif", M},
    {114, "TIFF 32-Bit CMYK LZW", 86, 32, ".tif", M},
    {200, "GIF 89A interlaced", 2, 8, ".gif", I},
    {201, "GIF 89A non-interlaced", 2, 8, ".gif", 0},
    {301, "PNG 24-Bit", 75, 24, ".png", 0},
    {300, "PNG 8-Bit", 75, 8, ".png", 0},
    {401, "Photoshop 24-Bit", 76, 24, ".psd", 0},
    {400, "Photoshop 8-Bit", 76, 8, ".psd", 0},
    {502, "TGA 24-Bit RLE", 262, 24, ".tga", 0},
    {503, "TGA 24-Bit", 4, 24, ".tga", 0},
    {500, "TGA 8-Bit RLE", 262, 8, ".tga", 0},
    {501, "TGA 8-Bit", 4, 8, ".tga", 0},
    {600, "BMP 24-Bit Windows Bitmap", 6, 24, ".bmp", 0},
};

// The code a choice falls back to when its own is not in the table.
constexpr int32_t kDefaultCode = 103;
// JPEG Lossless: no quality factor is asked of the kit.
constexpr int32_t kLosslessCode = 3;
// The quality factor of formats that take none.
constexpr int32_t kNoQualityFactor = 2;
// Always part of the engine's save flags.
constexpr uint32_t kBaseSaveFlags = 0x13000;
// Kit formats of older presets that stand for the standard JPEG.
constexpr int32_t kOldJpegFormats[] = {21, 101};

} // namespace

CTQSaveFormats::CTQSaveFormats() {
    m_formats.reserve(std::size(kTable));
    for (const SEntry& e : kTable)
        m_formats.push_back({e.code, STQSaveFormat::kKindImage, e.kitFormat, e.bits,
                             QString::fromLatin1(e.name), QString::fromLatin1(e.extension), e.flags});
}

// The pointer leads into m_formats, which does not change after the constructor, so it holds as
// long as this object does.
const STQSaveFormat* CTQSaveFormats::Find(int32_t code) const {
    for (const STQSaveFormat& format : m_formats)
        if (format.Code == code)
            return &format;
    return nullptr;
}

bool CTQSaveFormats::GetFormat(int32_t code, STQSaveFormat& format) const {
    const STQSaveFormat* found = Find(code);
    if (found)
        format = *found;
    // For an unknown code the caller's format is left as it was.
    return found != nullptr;
}

QString CTQSaveFormats::GetFormatName(int32_t code) const {
    const STQSaveFormat* found = Find(code);
    return found ? found->Name : QString();
}

bool CTQSaveFormats::GetFormatInfo(int32_t code, SSaveFormatChoice& choice) const {
    // Reset first, so that passes, quality or a page action chosen for an earlier format do not
    // carry over.
    choice = SSaveFormatChoice();
    const bool known = Find(code) != nullptr;
    // Code 301 is kept and gives true; 999 becomes 103 with false, so the choice can be used
    // either way.
    choice.Format = known ? code : kDefaultCode;
    return known;
}

bool CTQSaveFormats::GetSaveOptions(const SSaveFormatChoice& choice,
                                    CTQImgEngine::SSaveFileInfo& info) const {
    const STQSaveFormat* format = Find(choice.Format);
    // Checked before anything is written, so a false leaves the record untouched.
    if (!format)
        return false;
    info.FileFormat = format->KitFormat;
    info.BitsPerPixel = format->BitsPerPixel;
    info.Extension = format->Extension;
    info.SaveFlags = choice.ExtraFlags | kBaseSaveFlags;
    const bool lossless = choice.Format == kLosslessCode;
    // With a chosen quality of 60, code 1 gets 60, code 3 gets 0 and PNG code 301 gets 2.
    info.QualityFactor = lossless ? 0 : (format->Flags & STQSaveFormat::FlagQuality) ? choice.Quality
                                                                                      : kNoQualityFactor;
    SAVEFILEOPTION& options = info.SaveOptions;
    // The kit's defaults must come first: the lines below change single fields of them, and a
    // later call would wipe those changes.
    LBaseFile::GetDefaultSaveFileOption(&options, SAVEFILEOPTION::kStructSize);
    // For code 2, 0 passes become -1 and 5 stay 5; a format without passes gets 0 whatever the
    // choice holds.
    options.Passes = (format->Flags & STQSaveFormat::FlagPasses) ? (choice.Passes == 0 ? -1 : choice.Passes) : 0;
    // Set or cleared in both cases, so the table decides and not the kit's default.
    if (format->Flags & STQSaveFormat::FlagInterlaced)
        options.Flags |= SAVEFILEOPTION::FlagInterlaced;
    else
        options.Flags &= ~uint32_t(SAVEFILEOPTION::FlagInterlaced);
    // Bits from ExtraFlags may fall in the action's range; they are cleared here so that the
    // action comes from choice.Action alone.
    info.SaveFlags &= ~uint32_t(CTQImgEngine::SaveActionMask);
    options.Flags &= ~uint32_t(SAVEFILEOPTION::FlagReplacePage | SAVEFILEOPTION::FlagInsertPage);
    info.Page = 0;
    if (choice.Action == SSaveFormatChoice::ActionOverwrite) {
        info.SaveFlags |= CTQImgEngine::SaveOverwrite;
        return true;
    }
    // Without a page of 1 or more the call still succeeds, but no action bit is set and Page stays
    // 0.
    if (choice.Page <= 0)
        return true;
    switch (choice.Action) {
    case SSaveFormatChoice::ActionAppend:
        info.SaveFlags |= CTQImgEngine::SaveAppend;
        break;
    case SSaveFormatChoice::ActionReplace:
        info.SaveFlags |= CTQImgEngine::SaveReplacePage;
        // Replacing and inserting are told twice, to the engine in SaveFlags and to the kit in the
        // options; appending sets just the engine's flag.
        options.Flags |= SAVEFILEOPTION::FlagReplacePage;
        break;
    case SSaveFormatChoice::ActionInsert:
        info.SaveFlags |= CTQImgEngine::SaveInsertPage;
        options.Flags |= SAVEFILEOPTION::FlagInsertPage;
        break;
    default:
        return true;
    }
    // Reached by the three page actions alone. Engine and kit each have their own page field, and
    // both get the same number.
    info.Page = choice.Page;
    options.PageNumber = choice.Page;
    return true;
}

bool CTQSaveFormats::FindFormat(int32_t& code, int32_t kitFormat, int32_t bitsPerPixel) const {
    if (std::find(std::begin(kOldJpegFormats), std::end(kOldJpegFormats), kitFormat) !=
        std::end(kOldJpegFormats)) {
        // The depth is not looked at for these: 21 at 8 bits gives code 1 too.
        code = 1;
        return true;
    }
    const STQSaveFormat* deeper = nullptr;
    for (const STQSaveFormat& format : m_formats) {
        if (format.Kind != STQSaveFormat::kKindImage || format.KitFormat != kitFormat)
            continue;
        // The first match in table order wins: kit format 3 gives code 103 for a depth of 0 and
        // 100 for 8. Kit format 10 at 24 bits gives code 1, the first of its three entries.
        if (bitsPerPixel < 1 || bitsPerPixel == format.BitsPerPixel) {
            code = format.Code;
            return true;
        }
        // Later entries replace earlier ones. Kit format 3 at 16 bits passes 103 (24 bits), skips
        // 100 (8 bits) and ends at 109 (32 bits).
        if (bitsPerPixel < format.BitsPerPixel)
            deeper = &format;
    }
    // When no entry is as deep as asked, such as kit format 2 at 24 bits, code keeps its value and
    // the result is false.
    if (deeper)
        code = deeper->Code;
    return deeper != nullptr;
}
