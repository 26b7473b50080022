#pragma once

#include "SelCoreData.h"
#include "TQMPISettings.h"

// The criterion of one match plug-in: the common part, then the plug-in's settings. The
// feature key is "TQSELPlugIn" followed by the plug-in's unique id.
struct SSelPlugIn : SSelCoreData {
    static constexpr char16_t Key[] = u"TQSELPlugIn";

    CTQMPISettings Settings;

    // The common part only; the settings stay.
    void Reset() override;
    void Load(CTQFile* stream, bool withCommon) override;
    void Store(CTQFile* stream, bool withCommon) override;
};
