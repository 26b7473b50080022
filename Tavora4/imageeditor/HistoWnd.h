#pragma once

#include "LBitmap.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"

#include <QString>
#include <cstdint>

// The histogram of a bitmap beside a preview: the counts of all colour samples as a filled
// area and, with ModeColours, the red, green and blue counts as lines, over an axis, with
// an optional marker at the brightness of one colour. Without a bitmap it says so.
class CHistoWnd : public CTQWnd {
public:
    // Mode flags: an empty strip at the bottom, the filled master area, the colour lines.
    enum : uint32_t { ModeStrip = 1, ModeMaster = 2, ModeColours = 4 };
    static constexpr int Inset = 4;
    static constexpr int StripHeight = 16;
    static constexpr COLORREF DefaultMasterColor = RGB(192, 192, 192);

    CHistoWnd();
    ~CHistoWnd() override;

    static QString NoHistogramText();

    // Counts the bitmap (the bounding rectangle of its region when it has one) and
    // redraws at once; while the window is hidden the counts wait for the next paint.
    // Null shows the text of a missing histogram.
    void Update(const LBitmap* bitmap);
    void SetMode(uint32_t mode);
    uint32_t GetMode() const { return m_mode; }
    // Take effect at the next paint.
    void SetAxisColor(COLORREF colour) { m_axisColour = colour; }
    void SetMasterColor(COLORREF colour) { m_colours[0] = colour; }
    COLORREF GetMasterColor() const { return m_colours[0]; }
    void SetBackColor(COLORREF colour);
    // Moves the marker to the brightness of the colour: the old and the new column are
    // painted again at once and that paint draws the marker; any other paint drops it.
    // Nothing while no histogram is shown or the window is hidden.
    void ShowValue(COLORREF colour);

    const LBitmap::Histograms& GetCounts() const { return m_counts; }
    double GetMaximum() const { return m_maximum; }
    bool HasHistogram() const { return m_hasHistogram; }
    // The x of the marker on the window, -1 when none is drawn.
    int GetMarkerPosition() const { return m_markerPos; }
    // The client rectangle inset on every side, less the strip with ModeStrip.
    CRect GetDrawingArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawHistogram(QPainter& painter, const CRect& area) const;
    // The x of level j (0..255) of the axis, and the x of a colour's brightness.
    static int LevelX(const CRect& area, double level);
    int MarkerX(COLORREF colour) const;

    LBitmap::Histograms m_counts{};
    double m_maximum = 0;
    uint32_t m_mode = ModeMaster;
    COLORREF m_axisColour = RGB(0, 0, 0);
    std::array<COLORREF, 4> m_colours{DefaultMasterColor, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    COLORREF m_backColour = RGB(255, 255, 255);
    bool m_hasHistogram = false;
    int m_markerPos = -1;
    // The marker the paint that ShowValue causes draws; -1 for every other paint.
    int m_pendingMarker = -1;
    COLORREF m_markerColour = RGB(0, 0, 0);
};
