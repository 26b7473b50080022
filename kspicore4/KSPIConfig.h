#pragma once

#include "KSPIConfigElement.h"
#include "KSPIConfigFormat.h"
#include "TQBase.h"

#include <QString>
#include <vector>

// Reads the plug-in configuration file: every element "format" under "formats" under
// the root "kspiconfig" becomes one SKSPIConfigFormat. The file is parsed without
// document type definitions, so it cannot pull in other files or expand entities.
class KSPIConfig : public CTQBase {
public:
    // True when every format was valid. Without merge the list is emptied first; with
    // it, a format replaces the entry of the same id (in its place) or is appended.
    // Reading stops at the first invalid format with an empty error text; the formats
    // before it stay in the list.
    virtual bool LoadConfig(const QString& path, std::vector<SKSPIConfigFormat>& formats,
                            QString& error, bool merge);
    // Fills the record from one format element; true when it is valid. The error
    // text is not written.
    virtual bool ReadFormat(const KSPIConfigElement& element, SKSPIConfigFormat& format,
                            QString& error);
};
