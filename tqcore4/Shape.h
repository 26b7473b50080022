#pragma once

#include "TQBase.h"
#include "TQDBRec_3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CTQBitmap;

// The similarity calculator: computes a file's signature from its signature bitmap and
// keeps a reference signature and a colour grid to compare against. One object computes
// one signature at a time: its luminance work buffer is reused from call to call.
class CShape : public CTQBase {
public:
    CShape();
    // A copy takes the reference signature and the colour grid, never the work buffer.
    CShape(const CShape& other);
    CShape& operator=(const CShape& other);
    ~CShape() override;

    // Computes the signature of the bitmap into info; a pixel is bright when its
    // luminance rank (0-255) lies above threshold. False when the bitmap holds no pixel
    // data for its size or memory runs out (info is then incomplete).
    bool CalcShapeInfo(const CTQBitmap& bitmap, STQMatchInfo& info, unsigned char threshold);

    // The opponent colour of (red, green, blue) into bytes 0-2 of the cell; byte 3 is
    // left as it was.
    static void RGB2C(unsigned char red, unsigned char green, unsigned char blue,
                      ShapeColorInfo& cell);

    using ColorGrid = SColPercMatchInfo[STQMatchInfo::GridSize][STQMatchInfo::GridSize];

    // The reference signature that comparisons measure candidates against.
    void SetOriginal(const STQMatchInfo& original) { m_original = original; }
    const STQMatchInfo& Original() const { return m_original; }
    // Takes a colour grid and fills the opponent colour of every cell from its R, G, B;
    // the percentage bytes are kept.
    void SetColorInfo(const ColorGrid& grid);
    const ColorGrid& ColorInfo() const { return m_colorInfo; }

private:
    // The work buffer with room for n luminance bytes.
    unsigned char* WorkBuffer(size_t n);

    STQMatchInfo m_original{};
    ColorGrid m_colorInfo{};
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_bufferSize = 0;
};
