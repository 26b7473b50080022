#pragma once

#include <QIcon>
#include <QImage>
#include <cstdint>

// The images of a bitmap strip of the program, 16 pixels wide each, with the mask colour
// clear, as the lists and trees of the dialogs show them.
class CImageStrip {
public:
    static constexpr int ImageWidth = 16;

    explicit CImageStrip(uint32_t bitmapId);

    int Count() const;
    // The image at the index; a null icon outside the strip.
    QIcon Icon(int index) const;

private:
    QImage m_strip;
};
