#pragma once

#include <QString>

// Where the application variables take their values: the settings' folders and the
// program file.
struct SGlobalVarSources {
    QString presetFolder;  // the personal folder of settings and presets
    QString bitmapsFolder; // bitmaps, backgrounds and textures
    QString scriptFolder;
    QString cacheFolder;   // the root of the off-line cache, as stored
    QString programFile;   // the program's own file: its version and folder
};
