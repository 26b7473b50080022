#pragma once

#include <QByteArray>

// The start of a JPEG file up to its frame header: SOI, a short APP0 and a baseline SOF.
inline QByteArray JpegHeader(int width, int height) {
    const char bytes[] = {'\xFF', '\xD8', '\xFF', '\xE0', 0, 4, 'J', 'F',
                          '\xFF', '\xC0', 0, 11, 8, char(height >> 8), char(height),
                          char(width >> 8), char(width), 1, 1, 0x11, 0};
    return QByteArray(bytes, sizeof bytes);
}
