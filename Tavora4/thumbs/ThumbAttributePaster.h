#pragma once

#include <cstdint>
#include <vector>

class TQDatabaseDocument;

// Pasting the attributes copied from another file onto the selection as a thumbnail window
// runs it: the dialog that chooses which attributes, then the clipboard's paste.
class CThumbAttributePaster {
public:
    // The attributes written into the image files themselves rather than the database.
    static constexpr uint32_t IntoFilesMask = 0x08 | 0x10;

    virtual ~CThumbAttributePaster() = default;
    // The clipboard holds the program's item format.
    virtual bool CanPaste() = 0;
    // The user's choice of attributes; false when the dialog was cancelled.
    virtual bool ChooseMask(uint32_t& mask) = 0;
    // False when any of the files did not take the attributes.
    virtual bool Paste(const std::vector<uint32_t>& files, uint32_t mask, TQDatabaseDocument* document) = 0;
};
