#pragma once

#include "TQBase.h"
#include "TQDBRec_3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CTQBitmap;
class CTavoraSettings;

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

    // The distance of a candidate from the reference signature (0 = identical) by the
    // settings' method: 1 duplicates, 2 quick shape and colour, 3 shape and colour; 0 for
    // other methods. 10000 once the running distance passes the settings' limit.
    double Compare(const STQMatchInfo& candidate, const CTavoraSettings& settings) const;
    // The distance 0-100 of a candidate from the colour grid: method 6 the layout, 7 the
    // list colours; 100 for other methods.
    double CompareColor(const STQMatchInfo& candidate, const CTavoraSettings& settings) const;

private:
    double MatchDuplicates(const STQMatchInfo& candidate, const CTavoraSettings& settings) const;
    double MatchShapeColorQuick(const STQMatchInfo& candidate, const CTavoraSettings& settings) const;
    double MatchShapeColor(const STQMatchInfo& candidate, const CTavoraSettings& settings) const;
    double CompareColorList(const STQMatchInfo& candidate, int tolerance) const;
    double CompareColorLayout(const STQMatchInfo& candidate, int tolerance) const;
    const SColPercMatchInfo& GridCell(int index) const { return (&m_colorInfo[0][0])[index]; }

    // The work buffer with room for n luminance bytes.
    unsigned char* WorkBuffer(size_t n);

    STQMatchInfo m_original{};
    ColorGrid m_colorInfo{};
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_bufferSize = 0;
};
