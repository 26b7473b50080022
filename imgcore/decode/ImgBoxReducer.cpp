/*
 * Shrinks an image by a whole factor while its rows arrive, averaging each block of source pixels
 * into one. Push takes the row held in m_row, adds it to the column sums and writes a target row
 * when a block is complete or the source ends. Memory stays at one source row and one row of sums,
 * but rows must be pushed from top to bottom.
 */
#include "ImgBoxReducer.h"

#include "ImgResampler.h"

namespace {

int SamplesOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR888: return 3;
    case QImage::Format_RGBX64: return 4;
    default: return 1;
    }
}

// The largest factor k with ceil(size / k) >= fitted.
int64_t LargestFactor(int size, int fitted) {
    // For size 100 and fitted 30 this is 99 / 29 = 3: a factor of 3 leaves 34 pixels, while 4
    // would leave only 25. A fitted size of 1 would divide by zero and allows the whole size.
    return fitted <= 1 ? size : (int64_t(size) - 1) / (fitted - 1);
}

} // namespace

bool CImgBoxReducer::CanReduce(QImage::Format format) {
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16 ||
           format == QImage::Format_BGR888 || format == QImage::Format_RGBX64;
}

int CImgBoxReducer::FactorFor(int width, int height, int minWidth, int minHeight) {
    if ((minWidth <= 0 && minHeight <= 0) || width < 1 || height < 1)
        return 1;
    const QSize fitted = CImgResampler::FitInto(width, height, minWidth, minHeight);
    // The smaller factor is taken so that neither side falls below the fitted size.
    const int64_t factor = std::min(LargestFactor(width, fitted.width()), LargestFactor(height, fitted.height()));
    return int(std::max<int64_t>(1, factor));
}

CImgBoxReducer::CImgBoxReducer(int width, int height, int factor, QImage& target)
    : m_width(width), m_height(height), m_factor(factor), m_target(target),
      m_samples(SamplesOf(target.format())),
      m_deep(target.format() == QImage::Format_Grayscale16 || target.format() == QImage::Format_RGBX64),
      m_row(size_t(width) * size_t(m_samples) * (m_deep ? 2 : 1)),
      m_sums(size_t(target.width()) * size_t(m_samples)) {}

void CImgBoxReducer::Push() {
    if (m_deep)
        Accumulate<uint16_t>();
    else
        Accumulate<uchar>();
    ++m_sourceY;
    // The last block may have fewer rows: height 10 with factor 4 gives blocks of 4, 4 and 2.
    if (++m_rowsInBlock < m_factor && m_sourceY < m_height)
        return;
    if (m_deep)
        Emit<uint16_t>();
    else
        Emit<uchar>();
    m_rowsInBlock = 0;
}

template <typename T>
void CImgBoxReducer::Accumulate() {
    const T* row = reinterpret_cast<const T*>(m_row.data());
    for (int x = 0; x < m_width; ++x) {
        uint64_t* sums = m_sums.data() + size_t(x / m_factor) * size_t(m_samples);
        for (int c = 0; c < m_samples; ++c)
            sums[c] += row[size_t(x) * size_t(m_samples) + size_t(c)];
    }
}

template <typename T>
void CImgBoxReducer::Emit() {
    // m_sourceY already points past the block, hence the - 1.
    T* out = reinterpret_cast<T*>(m_target.scanLine((m_sourceY - 1) / m_factor));
    for (int x = 0; x < m_target.width(); ++x) {
        // The rightmost block may be narrower: at width 10 and factor 4, x = 2 covers 2 columns.
        const int columns = std::min(m_factor, m_width - x * m_factor);
        const uint64_t count = uint64_t(columns) * uint64_t(m_rowsInBlock);
        for (int c = 0; c < m_samples; ++c) {
            uint64_t& sum = m_sums[size_t(x) * size_t(m_samples) + size_t(c)];
            // Adding half the count rounds to nearest; the sum is then cleared for the next block.
            out[size_t(x) * size_t(m_samples) + size_t(c)] = T((sum + count / 2) / count);
            sum = 0;
        }
    }
}
