/*
 * Keeps a chain of copies of an image, each half the size of the one before, built only as far as
 * asked. A caller first passes the image's serial to Follow, which drops the copies of another
 * image, then chooses a step with LevelFor and fetches it with Level.
 */
#include "KSPIPWndHalfSizes.h"

#include <algorithm>
#include <thread>

namespace {

// Rows [first, last) of the halved image, averaged from the BGR888 source; the target's
// rows are reached through their own pointer, so the threads never touch the image object.
void HalveRows(const QImage& source, uchar* target, qsizetype stride, int width, int first,
               int last) {
    const int w = source.width(), h = source.height();
    for (int y = first; y < last; ++y) {
        const uchar* top = source.constScanLine(2 * y);
        // In an odd height the last row is paired with itself, as is the last column below.
        const uchar* bottom = source.constScanLine(std::min(2 * y + 1, h - 1));
        uchar* row = target + y * stride;
        for (int x = 0; x < width; ++x) {
            const int left = 6 * x, right = 3 * std::min(2 * x + 1, w - 1);
            // The added 2 rounds to nearest: 10, 10, 11 and 11 give 11.
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uchar((top[left + c] + top[right + c] + bottom[left + c] +
                                        bottom[right + c] + 2) / 4);
        }
    }
}

} // namespace

void KSPIPWndHalfSizes::Follow(uint64_t serial) {
    if (serial != m_serial)
        m_levels.clear();
    m_serial = serial;
}

// Picks the smallest copy that still need not be enlarged: 0.3 gives 1, 0.25 gives 2. The limit of
// 30 ends the loop for a zoom of zero.
int KSPIPWndHalfSizes::LevelFor(double zoom) {
    int k = 0;
    while (k < 30 && zoom <= 1.0 / double(int64_t(2) << k))
        ++k;
    return k;
}

const QImage& KSPIPWndHalfSizes::Level(const QImage& image, int k) {
    static const QImage none;
    if (k <= 0)
        return image;
    while (int(m_levels.size()) < k) {
        const QImage& from = m_levels.empty() ? image : m_levels.back();
        // A failed halving or a single pixel ends the chain with a null image.
        if (from.isNull() || (from.width() < 2 && from.height() < 2))
            return none;
        m_levels.push_back(Halved(from));
    }
    // The reference holds only until the chain grows or is cleared.
    return m_levels[size_t(k - 1)];
}

QImage KSPIPWndHalfSizes::Halved(const QImage& image) {
    const QImage source = image.format() == QImage::Format_BGR888
                              ? image
                              : image.convertToFormat(QImage::Format_BGR888);
    QImage out((source.width() + 1) / 2, (source.height() + 1) / 2, QImage::Format_BGR888);
    if (out.isNull() || source.isNull())
        return {};
    // Rows in bands over a few threads: the first half size reads the whole image.
    uchar* target = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // hardware_concurrency() may return 0, hence the minimum of 1.
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    // Rounded up so that no row is left over: 10 rows in 4 bands give 3, 3, 3 and 1.
    const int step = (out.height() + bands - 1) / bands;
    {
        // jthread joins on destruction, so the bands are finished when this block ends.
        std::vector<std::jthread> workers;
        for (int first = step; first < out.height(); first += step)
            workers.emplace_back(HalveRows, std::cref(source), target, stride, out.width(), first,
                                 std::min(out.height(), first + step));
        HalveRows(source, target, stride, out.width(), 0, std::min(out.height(), step));
    }
    return out;
}
