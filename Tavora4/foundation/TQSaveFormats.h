#pragma once

#include "TQImgEngine.h"
#include "foundation/TQSaveFormat.h"
#include "foundation/TQSaveFormatChoice.h"

#include <QString>
#include <vector>

// The fixed list of image formats the system writes, in the order the dialogs show
// them, and the turning of a chosen format into the image engine's save record. Read
// only once made; every dialog makes its own.
class CTQSaveFormats {
public:
    CTQSaveFormats();
    virtual ~CTQSaveFormats() = default;

    const std::vector<STQSaveFormat>& GetFormats() const { return m_formats; }
    // False when no entry has the code.
    bool GetFormat(int32_t code, STQSaveFormat& format) const;
    // The display name; empty for a code not in the table.
    QString GetFormatName(int32_t code) const;
    // Resets the choice to the code's defaults (quality 60); a code not in the table
    // gives code 103 and false.
    bool GetFormatInfo(int32_t code, SSaveFormatChoice& choice) const;
    // The engine's save record of a choice; false when its code is not in the table.
    bool GetSaveOptions(const SSaveFormatChoice& choice, CTQImgEngine::SSaveFileInfo& info) const;
    // The code of a kit format at a depth, for presets that stored kit formats: the
    // first entry of that depth (any depth when bits < 1), else the last one deeper.
    bool FindFormat(int32_t& code, int32_t kitFormat, int32_t bitsPerPixel) const;

private:
    const STQSaveFormat* Find(int32_t code) const;

    std::vector<STQSaveFormat> m_formats;
};
