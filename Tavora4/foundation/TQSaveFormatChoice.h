#pragma once

#include <cstdint>

class CArchive;
class CTQFile;

// A chosen save format as presets and settings keep it: the format's code of the
// save-format table with the options the save dialogs offer for it.
struct SSaveFormatChoice {
    enum EPageAction : int32_t { ActionOverwrite = 0, ActionAppend = 1, ActionReplace = 2, ActionInsert = 3 };
    // Version of both stored forms.
    static constexpr uint16_t kVersion = 2;

    int32_t Action = ActionOverwrite;
    int32_t Format = 103;
    // 0 the kit's default, else 1 to 10.
    int32_t Passes = 0;
    int32_t Quality = 60;
    // Added to the engine's save flags.
    uint32_t ExtraFlags = 0;
    // The page the action refers to; 1 is the first.
    int32_t Page = 0;

    // Every field back to its default, as a new choice has it.
    void Reset() { *this = SSaveFormatChoice(); }

    bool operator==(const SSaveFormatChoice& other) const = default;
};

// Version 2, format, passes, quality, extra flags, action, page. Version 1 holds no
// action and page (both read as 0); a stored action of 0 always reads page 0.
CTQFile& operator<<(CTQFile& file, const SSaveFormatChoice& choice);
CTQFile& operator>>(CTQFile& file, SSaveFormatChoice& choice);
// The settings record's form: version 2, format, passes, quality, extra flags. Action
// and page are not part of it; a read leaves them as they were.
CArchive& operator<<(CArchive& archive, const SSaveFormatChoice& choice);
CArchive& operator>>(CArchive& archive, SSaveFormatChoice& choice);
