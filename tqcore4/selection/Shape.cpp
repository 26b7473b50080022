#include "Shape.h"

#include "TQBitmap.h"
#include "TQColorConversions.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kCells = STQMatchInfo::CellCount;

// What the first pass gathers for one cell.
struct SCellSums {
    uint64_t Red = 0;
    uint64_t Green = 0;
    uint64_t Blue = 0;
    uint64_t Pixels = 0;
    uint64_t Bright = 0;
};

// Integer luminance 0-255 of one pixel.
inline unsigned char Luminance(const unsigned char* pixel) {
    return static_cast<unsigned char>((30000u * pixel[0] + 59000u * pixel[1] + 11000u * pixel[2]) /
                                      100000u);
}

// The cell layout of a bitmap: pixel (x, y) lies in cell row y / RowsPerCell and cell
// column x / ColsPerCell. Bands run out early when the size is not a multiple of 20.
struct SCellLayout {
    uint32_t Width;
    uint32_t Height;
    uint32_t RowsPerCell;
    uint32_t ColsPerCell;

    SCellLayout(uint32_t width, uint32_t height)
        : Width(width), Height(height), RowsPerCell(uint32_t((uint64_t(height) + 19) / 20)),
          ColsPerCell(uint32_t((uint64_t(width) + 19) / 20)) {}

    // Calls f(cell, first, end) for every column band of one pixel row, where first and end
    // are pixel offsets within the row.
    template <class F> void ForEachBand(uint32_t y, F&& f) const {
        const int cellRow = int(y / RowsPerCell);
        int column = 0;
        for (uint32_t x = 0; x < Width; x += ColsPerCell, ++column)
            f(STQMatchInfo::CellIndex(cellRow, column), x, std::min(Width, x + ColsPerCell));
    }
};

// Pass 1: per-pixel luminance into the work buffer and the histogram, colour sums per cell.
void SumColors(const SCellLayout& layout, const unsigned char* pixels, unsigned char* luminance,
               std::array<uint64_t, 256>& histogram, std::array<SCellSums, kCells>& cells) {
    for (uint32_t y = 0; y < layout.Height; ++y) {
        layout.ForEachBand(y, [&](int cell, uint32_t first, uint32_t end) {
            uint64_t red = 0;
            uint64_t green = 0;
            uint64_t blue = 0;
            for (uint32_t x = first; x < end; ++x, pixels += 4) {
                const unsigned char l = Luminance(pixels);
                ++histogram[l];
                *luminance++ = l;
                red += pixels[0];
                green += pixels[1];
                blue += pixels[2];
            }
            SCellSums& sums = cells[size_t(cell)];
            sums.Red += red;
            sums.Green += green;
            sums.Blue += blue;
            sums.Pixels += end - first;
        });
    }
}

// Pass 2: a pixel is bright when its luminance rank cum[L] x 255 / pixels lies above the
// threshold; the rank depends on L alone, so it is decided once per luminance value.
void CountBright(const SCellLayout& layout, const unsigned char* luminance,
                 const std::array<uint64_t, 256>& histogram, unsigned char threshold,
                 std::array<SCellSums, kCells>& cells) {
    const uint64_t total = uint64_t(layout.Width) * layout.Height;
    std::array<unsigned char, 256> bright{};
    uint64_t cumulative = 0;
    for (size_t l = 0; l < 256; ++l) {
        cumulative += histogram[l];
        bright[l] = cumulative * 255 / total > threshold ? 1 : 0;
    }
    for (uint32_t y = 0; y < layout.Height; ++y) {
        layout.ForEachBand(y, [&](int cell, uint32_t first, uint32_t end) {
            uint64_t count = 0;
            for (uint32_t x = first; x < end; ++x)
                count += bright[*luminance++];
            cells[size_t(cell)].Bright += count;
        });
    }
}

// The cell's average colour and bright share; a cell without pixels averages black.
void FillCell(const SCellLayout& layout, const SCellSums& sums, ShapeColorInfo& cell) {
    const uint64_t pixels = std::max<uint64_t>(sums.Pixels, 1);
    CShape::RGB2C(static_cast<unsigned char>(sums.Red / pixels),
                  static_cast<unsigned char>(sums.Green / pixels),
                  static_cast<unsigned char>(sums.Blue / pixels), cell);
    // The share of the nominal cell area, so a narrow last band never reaches 100.
    const double nominal = double(uint64_t(layout.RowsPerCell) * layout.ColsPerCell) / 100.0;
    cell.B = static_cast<unsigned char>(static_cast<uint64_t>(double(sums.Bright) / nominal));
}

} // namespace

CShape::CShape() = default;

CShape::CShape(const CShape& other) : CTQBase(other), m_original(other.m_original) {
    std::memcpy(m_colorInfo, other.m_colorInfo, sizeof m_colorInfo);
}

CShape& CShape::operator=(const CShape& other) {
    m_original = other.m_original;
    std::memcpy(m_colorInfo, other.m_colorInfo, sizeof m_colorInfo);
    return *this;
}

CShape::~CShape() = default;

void CShape::RGB2C(unsigned char red, unsigned char green, unsigned char blue,
                   ShapeColorInfo& cell) {
    RGB2C3(red, green, blue, cell.C1, cell.C2, cell.C3);
}

void CShape::SetColorInfo(const ColorGrid& grid) {
    std::memcpy(m_colorInfo, grid, sizeof m_colorInfo);
    for (auto& row : m_colorInfo)
        for (SColPercMatchInfo& cell : row)
            RGB2C3(cell.R, cell.G, cell.B, cell.C1, cell.C2, cell.C3);
}

unsigned char* CShape::WorkBuffer(size_t n) {
    if (!m_buffer || m_bufferSize < n) {
        m_buffer.reset();
        m_bufferSize = 0;
        m_buffer = std::make_unique_for_overwrite<unsigned char[]>(n);
        m_bufferSize = n;
    }
    return m_buffer.get();
}

bool CShape::CalcShapeInfo(const CTQBitmap& bitmap, STQMatchInfo& info, unsigned char threshold) {
    try {
        const SCellLayout layout(bitmap.GetWidth(), bitmap.GetHeight());
        const uint64_t pixels = uint64_t(layout.Width) * layout.Height;
        if (pixels == 0) {
            // Nothing to average and a cell size of 0: every cell is the empty cell.
            for (ShapeColorInfo& cell : info.Cells) {
                RGB2C(0, 0, 0, cell);
                cell.B = 0;
            }
            return true;
        }
        // A bitmap may keep its size without pixel data: never read what is not there.
        if (bitmap.GetDataSize() < pixels * 4)
            return false;
        std::array<uint64_t, 256> histogram{};
        std::array<SCellSums, kCells> cells{};
        unsigned char* luminance = WorkBuffer(size_t(pixels));
        SumColors(layout, bitmap.GetData(), luminance, histogram, cells);
        CountBright(layout, luminance, histogram, threshold, cells);
        for (int cell = 0; cell < kCells; ++cell)
            FillCell(layout, cells[size_t(cell)], info.Cells[cell]);
        return true;
    } catch (...) {
        return false;
    }
}
