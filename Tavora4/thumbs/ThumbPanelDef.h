#pragma once

#include <QString>
#include <cstdint>

class TQDatabaseDocument;

// One display mode's custom thumbnail panel as the customisation dialog edits it: the
// template and its size, with the database and file its preview shows (null and 0: the
// first open database and its focused file).
struct SThumbPanelDef {
    TQDatabaseDocument* document = nullptr;
    uint32_t sampleFile = 0;
    QString text;
    int32_t width = 0;
    int32_t height = 0;
};
