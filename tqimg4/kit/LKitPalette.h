#pragma once

#include <QImage>
#include <QString>

// The palette (Indexed8, a table of exactly 2^bits colours) and 16-bit (RGB555) layouts
// of kit bitmaps. The operations that change pixel values work on true colour: they take
// such pixels to 24 bits first.
class LKitPalette {
public:
    // The text key that marks a palette image made by the kit's colour resolution, which
    // a bitmap keeps as it is; other palette images are taken as true colour.
    static inline const QString MadeKey = QStringLiteral("LKitPalette");

    static bool IsPaletteOrHighColor(const QImage& pixels) {
        return pixels.format() == QImage::Format_Indexed8 || pixels.format() == QImage::Format_RGB555;
    }
    // Palette and 16-bit pixels become 24-bit blue first; others stay. NoBitmap for none,
    // NoMemory when the copy fails.
    static int Expand(QImage& pixels);
};
