// Hands each file the catalog accepted to the loaded match plug-ins, with a bitmap of
// the loaded image in the size and kind each plug-in asks for.
#include "TQWinEngine.h"

#include "TQBitmap.h"
#include "TQImageLoader.h"
#include "TQMPIRecords.h"
#include "TQMatchPlugIn.h"
#include "TQResultCodes.h"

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

} // namespace

// The bitmap the plug-in asks for, converted from the loaded image; 10901 (no bitmap can
// be made of the file) still calls the plug-in, without one.
uint32_t CTQWinEngine::PlugInBitmap(const CTQMatchPlugIn& plugIn, CTQBitmap& bitmap,
                                    tagTQMPIBitmap& record) {
    const tagTQMPIInfoHeader& info = plugIn.GetInfoHeader();
    const bool ownSize = info.Flags & tagTQMPIInfoHeader::FlagOwnBitmapSize;
    const bool colour = info.Flags & tagTQMPIInfoHeader::FlagBitmapOption;
    record.Option = colour ? 1 : 0;
    const uint32_t converted =
        m_imageLoader ? m_imageLoader->Convert(bitmap, ownSize ? int(info.BitmapWidth) : 0,
                                               ownSize ? int(info.BitmapHeight) : 0, !colour)
                      : kNoBitmap;
    SetBitmapFields(record, converted == TQErr::Ok ? &bitmap : nullptr);
    return converted == kNoBitmap ? TQErr::Ok : converted;
}

uint32_t CTQWinEngine::PlugInAddFile(bool update, CTQCatFile& file, uint32_t crc,
                                     const char16_t* path) {
    auto& plugIns = m_engine.GetMatchPlugIns();
    if (plugIns.empty())
        return TQErr::Ok;
    tagTQMPIBitmap record;
    FillFileFields(record, file, crc, path);
    CTQBitmap bitmap;
    for (const auto& plugIn : plugIns) {
        tagTQMPIBitmap* passed = nullptr;
        if (!(plugIn->InfoFlags() & tagTQMPIInfoHeader::FlagNoBitmap)) {
            if (const uint32_t made = PlugInBitmap(*plugIn, bitmap, record); made != TQErr::Ok) {
                Error(made, u"Bitmap conversion for Plug-In failed - Invalid image!", __LINE__);
                return made;
            }
            passed = &record;
        }
        const int32_t answer = update ? plugIn->UpdateImage(file.Oid(), passed)
                                      : plugIn->AddImage(file.Oid(), passed);
        if (answer != 1)
            return kNoBitmap;
    }
    return TQErr::Ok;
}
