/*
 * Runs a per-row pixel operation over the operation rectangle of an image. ProcessPixels calls
 * BeginIter, then WalkRows, which hands each row to the virtual-style hook ProcessRow as 24-bit
 * pixels, and last EndIter with the outcome. CRowAsTriples hides the real depth of 24, 32 or 48
 * bits from the hook. Rows are changed in place, so those done before a failure stay changed.
 */
#include "KSPIPPixelIterator.h"

#include "KSPIP.h"
#include "PolyImagePro.h"

#include <algorithm>
#include <exception>
#include <vector>

void KSPIPPixelIterator::Attach(KSPIP* image) {
    m_image = image;
    m_failed = false;
    m_progress = 0;
}

bool KSPIPPixelIterator::ProcessRow(int, int, int, RGBTRIPLE*) {
    return true;
}

bool KSPIPPixelIterator::ProcessPixels() {
    m_failed = false;
    if (!m_image || !m_image->HasImage())
        return false;
    // EndIter is paired with a successful BeginIter; when BeginIter returns false, EndIter is not
    // called.
    if (!BeginIter()) {
        m_failed = true;
        return false;
    }
    try {
        if (!WalkRows())
            m_failed = true;
    } catch (...) {
        m_failed = true;
    }
    EndIter(m_failed);
    return !m_failed;
}

namespace {

// One row in the core's own layout, seen as 24-bit pixels and written back.
class CRowAsTriples {
public:
    CRowAsTriples(uint8_t* row, int bitsPerPixel, int width) : m_row(row), m_bpp(bitsPerPixel) {
        if (m_bpp == 24)
            return;
        // Other depths need a converted copy of the whole row, so the hook can index it by image
        // column as it does a 24-bit row.
        m_triples.resize(size_t(width));
        for (int x = 0; x < width; ++x) {
            RGBTRIPLE& t = m_triples[size_t(x)];
            if (m_bpp == 32) {
                t = {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
            } else {
                const auto* px = reinterpret_cast<const uint16_t*>(row) + 4 * x; // R, G, B, X
                t = {To8(px[2]), To8(px[1]), To8(px[0])};
            }
        }
    }

    RGBTRIPLE* Pixels() {
        return m_bpp == 24 ? reinterpret_cast<RGBTRIPLE*>(m_row) : m_triples.data();
    }

    // Writes pixels x..x + count - 1 back: B, G, R of 32-bit pixels (alpha kept); of
    // 48-bit pixels only the channels whose 8-bit value changed.
    void Store(int x, int count) {
        for (int i = x; i < x + count && m_bpp != 24; ++i) {
            const RGBTRIPLE& t = m_triples[size_t(i)];
            if (m_bpp == 32) {
                m_row[4 * i] = t.rgbtBlue;
                m_row[4 * i + 1] = t.rgbtGreen;
                m_row[4 * i + 2] = t.rgbtRed;
                continue;
            }
            auto* px = reinterpret_cast<uint16_t*>(m_row) + 4 * i;
            const uint8_t values[3] = {t.rgbtRed, t.rgbtGreen, t.rgbtBlue};
            // An untouched channel keeps its 16-bit precision: 1000 is seen as 4 and stays 1000 if
            // the hook leaves 4, but a new value of 10 is stored as 2570.
            for (int c = 0; c < 3; ++c)
                if (To8(px[c]) != values[c])
                    px[c] = uint16_t(values[c] * 257);
        }
    }

private:
    // Rounds to the nearest of 256 steps, the inverse of multiplying by 257; 65535 gives 255.
    static uint8_t To8(uint16_t v) { return uint8_t((v + 128) / 257); }

    uint8_t* m_row;
    int m_bpp;
    std::vector<RGBTRIPLE> m_triples;
};

} // namespace

bool KSPIPPixelIterator::WalkRows() {
    if (m_image->BPP() < 24)
        m_image->IncreaseBPP(24);
    const int bpp = m_image->BPP();
    // A depth the row view cannot show is skipped and counts as success, with no pixel changed.
    if (bpp != 24 && bpp != 32 && bpp != 48)
        return true;
    CRect rect;
    int16_t mode = 0;
    m_image->GetOpRect(rect, mode);
    const int rows = rect.bottom - rect.top;
    for (int i = 0; i < rows; ++i) {
        uint8_t* row = nullptr;
        if (cGetWritableRow(m_image->Session(), rect.top + i, &row) != 1)
            return false;
        CRowAsTriples triples(row, bpp, m_image->Width());
        m_progress = std::min(100, i * 100 / rows);
        // Stopping here skips Store, so a 32- or 48-bit row keeps its old pixels.
        if (!ProcessRow(i, rect.left, rect.right - rect.left, triples.Pixels()))
            return false;
        triples.Store(rect.left, rect.right - rect.left);
    }
    return true;
}
