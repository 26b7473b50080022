#pragma once

#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <vector>

class KSPIP;

// A drawing surface whose drawing ends up in a KSPIP: a painter on an ARGB32 working copy
// of the image. Nothing reaches the image until Update (or Flush(false)); Flush(true) and
// the destructor throw the drawing away. The text calls follow the Windows device-context
// calls of the same names: positions are the top-left of the text, colours COLORREF; text
// needs the fonts of a QGuiApplication. Used by one thread while attached.
class KSPIPDC {
public:
    // Text layout flags of DrawText.
    enum EDrawText : uint32_t {
        DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
        DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
        DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
    };
    // Options of ExtTextOut.
    enum EExtTextOut : uint32_t { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4 };

    KSPIPDC() = default;
    explicit KSPIPDC(KSPIP* image, bool keepAlpha = true);
    ~KSPIPDC();
    KSPIPDC(const KSPIPDC&) = delete;
    KSPIPDC& operator=(const KSPIPDC&) = delete;

    // Drops any earlier drawing, then starts on a working copy of the image; false for a
    // null image or one without pixels.
    bool Attach(KSPIP* image, bool keepAlpha);
    // Writes the drawing back at the image's depth; with keep-alpha the image's alpha mask
    // is the one it had before.
    void Update();
    // Update unless skipUpdate, then detaches.
    void Flush(bool skipUpdate);
    // Update when asked, then the image.
    KSPIP* PIP(bool update);

    // The painter of the working copy, for every other drawing; null while detached.
    QPainter* Painter() { return m_painter.get(); }
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    void SetBkColor(COLORREF colour) { m_backColour = colour; }

    // The device-context calls.
    bool PtVisible(int x, int y) const;
    bool RectVisible(const CRect& rect) const;
    bool TextOut(int x, int y, const QString& text);
    bool ExtTextOut(int x, int y, uint32_t options, const CRect* rect, const QString& text,
                    const int* widths = nullptr);
    // The extent of the text; tabs stop at the positions (from origin), every 8 average
    // character widths when none are given.
    CSize TabbedTextOut(int x, int y, const QString& text, const std::vector<int>& tabStops,
                        int tabOrigin);
    // The height of the text; DT_CALCRECT only measures, widening or heightening rect.
    int DrawText(const QString& text, CRect& rect, uint32_t format);
    int DrawTextEx(const QString& text, CRect& rect, uint32_t format, int tabLength);
    // The text in the system's grey, for disabled items.
    bool GrayString(int x, int y, const QString& text);
    // No device escapes exist here: always 0 ("not implemented").
    int Escape(int escape, const QByteArray& input);

private:
    void Release();
    QRect Visible() const;
    int DrawTextWith(const QString& text, CRect& rect, uint32_t format, int tabLength);

    KSPIP* m_image = nullptr;
    bool m_keepAlpha = true;
    QImage m_canvas;
    std::unique_ptr<QPainter> m_painter;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = 0x00FFFFFF;
};
