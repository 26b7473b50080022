#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// The image at a half, a quarter, an eighth ... of its size, each pixel the average of
// the 2 x 2 pixels of the size before (a last odd row or column is averaged with itself),
// made when first asked for and kept until the image changes. A reduced view then
// averages far fewer pixels, and still every pixel of the image reaches it.
class KSPIPWndHalfSizes {
public:
    // Forgets every level unless serial is the one they were made for.
    void Follow(uint64_t serial);
    // Level k (1 = half size) of image, made from level k - 1 when missing; level 0 is
    // image itself. Null when a level cannot be made.
    const QImage& Level(const QImage& image, int k);

    // The deepest level whose scale 2^-k is not below zoom: reducing it never enlarges.
    static int LevelFor(double zoom);

private:
    static QImage Halved(const QImage& image);

    std::vector<QImage> m_levels;  // m_levels[k - 1] is level k, BGR888
    uint64_t m_serial = 0;
};
