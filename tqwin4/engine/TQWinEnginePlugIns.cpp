// Hands each file the catalog accepted to the loaded match plug-ins, with a bitmap of
// the file's image in the size and kind each plug-in asks for.
#include "TQWinEngine.h"

#include "TQBitmap.h"
#include "TQImageLoader.h"
#include "TQMPIRecords.h"
#include "TQMatchPlugIn.h"
#include "TQResultCodes.h"
#include "TQScanReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kNoBitmap = 10901; // also a plug-in's refusal
constexpr size_t kPathUnits = 513;

// The record's file fields; the bitmap fields stay zero until a bitmap is made.
void FillFileFields(tagTQMPIBitmap& record, const CTQCatFile& file, uint32_t crc,
                    const char16_t* path) {
    std::memset(&record, 0, sizeof record);
    const CTQCatFile::SData& data = file.Properties();
    record.Size = sizeof record;
    record.ImageWidth = uint32_t(data.Width);
    record.ImageHeight = uint32_t(data.Height);
    record.FileSize = data.FileSize;
    record.CRC = crc;
    record.Modified = uint32_t(data.Modified);
    record.BitsPerPixel = data.BitsPerPixel;
    if (path) {
        const size_t length = std::min(std::char_traits<char16_t>::length(path), kPathUnits);
        std::copy_n(path, length, record.Path);
    }
}

void SetBitmapFields(tagTQMPIBitmap& record, const CTQBitmap* bitmap) {
    record.Width = bitmap ? bitmap->GetWidth() : 0;
    record.Height = bitmap ? bitmap->GetHeight() : 0;
    record.BytesPerRow = bitmap ? bitmap->GetBytesPerRow() : 0;
    record.Bits = bitmap ? bitmap->GetData() : nullptr;
}

STQPlugInAsk AskOf(const CTQMatchPlugIn& plugIn) {
    const tagTQMPIInfoHeader& info = plugIn.GetInfoHeader();
    const bool ownSize = info.Flags & tagTQMPIInfoHeader::FlagOwnBitmapSize;
    STQPlugInAsk ask;
    ask.Wanted = !(plugIn.InfoFlags() & tagTQMPIInfoHeader::FlagNoBitmap);
    ask.Width = ownSize ? int(info.BitmapWidth) : 0;
    ask.Height = ownSize ? int(info.BitmapHeight) : 0;
    ask.Colour = info.Flags & tagTQMPIInfoHeader::FlagBitmapOption;
    return ask;
}

} // namespace

std::vector<STQPlugInAsk> CTQWinEngine::PlugInAsks() {
    std::vector<STQPlugInAsk> asks;
    for (const auto& plugIn : m_engine.GetMatchPlugIns())
        asks.push_back(AskOf(*plugIn));
    return asks;
}

// The bitmap the plug-in asks for: the one made while the image was loaded, else
// converted from the loaded image now. 10901 (no bitmap can be made of the file) still
// calls the plug-in, without one.
uint32_t CTQWinEngine::PlugInBitmap(const CTQMatchPlugIn& plugIn, const STQPlugInBitmap* ready,
                                    CTQBitmap& bitmap, tagTQMPIBitmap& record) {
    const STQPlugInAsk ask = AskOf(plugIn);
    record.Option = ask.Colour ? 1 : 0;
    uint32_t converted = kNoBitmap;
    const CTQBitmap* made = &bitmap;
    if (ready) {
        converted = ready->Code;
        made = &ready->Bitmap;
    } else if (m_imageLoader) {
        converted = m_imageLoader->Convert(bitmap, ask.Width, ask.Height, !ask.Colour);
    }
    SetBitmapFields(record, converted == TQErr::Ok ? made : nullptr);
    return converted == kNoBitmap ? TQErr::Ok : converted;
}

uint32_t CTQWinEngine::PlugInAddFile(bool update, CTQCatFile& file, uint32_t crc,
                                     const char16_t* path,
                                     const std::vector<STQPlugInBitmap>* ready) {
    auto& plugIns = m_engine.GetMatchPlugIns();
    if (plugIns.empty())
        return TQErr::Ok;
    tagTQMPIBitmap record;
    FillFileFields(record, file, crc, path);
    CTQBitmap bitmap;
    // Ready bitmaps without an entry for a plug-in: no image was read.
    STQPlugInBitmap none;
    none.Code = kNoBitmap;
    for (size_t i = 0; i < plugIns.size(); ++i) {
        CTQMatchPlugIn& plugIn = *plugIns[i];
        tagTQMPIBitmap* passed = nullptr;
        if (AskOf(plugIn).Wanted) {
            const STQPlugInBitmap* made =
                !ready ? nullptr : i < ready->size() ? &(*ready)[i] : &none;
            if (const uint32_t code = PlugInBitmap(plugIn, made, bitmap, record); code != TQErr::Ok) {
                Error(code, u"Bitmap conversion for Plug-In failed - Invalid image!", __LINE__);
                return code;
            }
            passed = &record;
        }
        const int32_t answer = update ? plugIn.UpdateImage(file.Oid(), passed)
                                      : plugIn.AddImage(file.Oid(), passed);
        if (answer != 1)
            return kNoBitmap;
    }
    return TQErr::Ok;
}
