#pragma once

#include "TQExiv2.h"

#include <vector>

// What one load of a file read: Exiv2's fields, kept for their interpreted texts and
// the colour-space test, and for each entry of the field list the Exiv2 field it was
// filled from (null for a field the file lacks). ExifData is a list, so the pointers
// stay valid as long as the record.
struct STQExifParsed {
    Exiv2::ExifData data;
    std::vector<const Exiv2::Exifdatum*> sources;
};
