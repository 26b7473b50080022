#pragma once

#include "TQStringTable.h"

#include <span>

// The system-wide error-message table: result code -> the text shown to the user. It is
// registered with the document engine's string table (module "tqwin4") when the library
// is loaded; every entry is listed once here so that the table can be reviewed whole.
class TQWinErrorTable {
public:
    static constexpr uint32_t ImagingError = 18000;   // the general imaging message
    static constexpr uint32_t ImagingLast = 19999;    // end of the imaging block
    static constexpr uint32_t NoMessage = 61111;      // the text for a code without one

    // Every entry, in ascending code order.
    static std::span<const TQStringTable::Entry> Entries();
};
