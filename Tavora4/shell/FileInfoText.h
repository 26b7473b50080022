#pragma once

#include <QString>
#include <cstdint>

class CTQWinEngine;

// The program's standard text about one catalogued file: its path, dimensions, size and
// dates, on one line (status bar) or in the long form of tool tips, optionally with a
// match value. False, with text unchanged, when the file, its address or its folder
// cannot be read.
bool FormatFileInfoText(const CTQWinEngine& engine, QString& text, uint32_t fileOid, bool showMatch,
                        const QString& matchValue, bool oneLine);
