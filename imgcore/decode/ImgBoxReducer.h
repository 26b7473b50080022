#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// A reduced decode for decoders that cannot scale themselves: rows stream in top first
// and each block of factor x factor pixels comes out as its average, so the decode holds
// one full-width row and the reduced image, never the full page. Blocks at the right and
// bottom edges average the pixels they have.
class CImgBoxReducer {
public:
    // Layouts whose samples average alike (no alpha, no palette).
    static bool CanReduce(QImage::Format format);
    // The largest factor whose reduced image still covers width x height fitted into
    // minWidth x minHeight (0 = no limit on that side); 1 without a limit.
    static int FactorFor(int width, int height, int minWidth, int minHeight);
    static int Reduced(int size, int factor) { return int((int64_t(size) + factor - 1) / factor); }

    // `target` is Reduced(width) x Reduced(height) in the layout of the source rows.
    CImgBoxReducer(int width, int height, int factor, QImage& target);

    // The row to fill with the next source row, then Push.
    uchar* Input() { return m_row.data(); }
    void Push();

private:
    template <typename T>
    void Accumulate();
    template <typename T>
    void Emit();

    int m_width, m_height, m_factor;
    QImage& m_target;
    int m_samples;   // per pixel
    bool m_deep;     // 16-bit samples
    std::vector<uchar> m_row;
    std::vector<uint64_t> m_sums;
    int m_sourceY = 0;
    int m_rowsInBlock = 0;
};
