/*
 * Keeps an image's pixels in one of six layouts and derives depth and greyness from the layout in
 * use. SetPixels brings every incoming image into these layouts, which the switches in the other
 * methods rely on. A separate 8-bit alpha plane is held only while its size equals that of the
 * pixels, so the pixels must be set before the plane.
 */
#include "ImgImage.h"

namespace {

QImage::Format NearestLayout(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR888:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX64:
        return image.format();
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QImage::Format_Indexed8;
    default:
        break;
    }
    // Alpha is tested before depth, so a 64-bit image with an alpha channel becomes ARGB32 with 8
    // bits per channel.
    if (image.hasAlphaChannel())
        return QImage::Format_ARGB32;
    return image.depth() > 32 ? QImage::Format_RGBX64 : QImage::Format_BGR888;
}

} // namespace

CImgImage::CImgImage(QImage pixels) { SetPixels(std::move(pixels)); }

void CImgImage::SetPixels(QImage pixels) {
    const QImage::Format layout = NearestLayout(pixels);
    m_pixels = pixels.format() == layout ? std::move(pixels) : pixels.convertToFormat(layout);
    // Every index of a pixel names a colour, also in files whose palette is short.
    if (layout == QImage::Format_Indexed8 && m_pixels.colorCount() < 256) {
        QList<QRgb> colors = m_pixels.colorTable();
        // A palette of 16 colours gets 240 black entries.
        colors.resize(256, qRgb(0, 0, 0));
        m_pixels.setColorTable(colors);
    }
    // A plane of another size cannot belong to the new pixels.
    if (!m_alpha.isNull() && m_alpha.size() != m_pixels.size())
        m_alpha = QImage();
}

void CImgImage::SetAlphaPlane(QImage plane) {
    if (!plane.isNull() && plane.format() != QImage::Format_Grayscale8)
        plane = plane.convertToFormat(QImage::Format_Grayscale8);
    // A null plane or one of the wrong size also clears the plane held before.
    m_alpha = plane.size() == m_pixels.size() ? std::move(plane) : QImage();
}

int CImgImage::BitsPerPixel() const {
    switch (m_pixels.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        return 8;
    case QImage::Format_Grayscale16:
        return 16;
    case QImage::Format_BGR888:
        return 24;
    case QImage::Format_ARGB32:
        return 32;
    case QImage::Format_RGBX64:
        // Counts the three colour samples only; in memory a pixel takes 64 bits, so row sizes must
        // not be derived from this value.
        return 48;
    default:
        return 0;
    }
}

bool CImgImage::IsGrey() const {
    switch (m_pixels.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return true;
    case QImage::Format_Indexed8:
        // The whole palette counts, so one coloured entry makes the image not grey even when no
        // pixel uses it.
        for (QRgb c : m_pixels.colorTable())
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                return false;
        return true;
    default:
        return false;
    }
}

QImage::Format CImgImage::LayoutForDepth(int bitsPerPixel, bool grey) {
    switch (bitsPerPixel) {
    case 8:
        return grey ? QImage::Format_Grayscale8 : QImage::Format_Indexed8;
    case 16:
        return QImage::Format_Grayscale16;
    case 24:
        return QImage::Format_BGR888;
    case 32:
        return QImage::Format_ARGB32;
    case 48:
        return QImage::Format_RGBX64;
    default:
        return QImage::Format_Invalid;
    }
}
