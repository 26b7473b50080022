/*
 * Cuts icons from a strip loaded once: index 2 takes columns 32 to 47, and a narrower rest at the
 * end is not counted.
 */
#include "dialogs/ImageStrip.h"

#include "res/Tavora4Bitmaps.h"

#include <QPixmap>

CImageStrip::CImageStrip(uint32_t bitmapId) : m_strip(LoadTavora4Bitmap(bitmapId)) {}

int CImageStrip::Count() const {
    return m_strip.width() / ImageWidth;
}

QIcon CImageStrip::Icon(int index) const {
    if (index < 0 || index >= Count())
        return QIcon();
    return QIcon(QPixmap::fromImage(m_strip.copy(index * ImageWidth, 0, ImageWidth, m_strip.height())));
}
