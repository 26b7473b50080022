#pragma once

#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QPainter;
class QWidget;

// The one process-wide drawing service of the GUI: the three shared fonts with their
// metrics, text measuring and drawing in them, colour arithmetic on COLORREF values, the
// two-colour gradient and window animation. It holds no colours: callers pass them. GUI
// thread only; the instance is freed when the application object goes, and made again if
// asked for after that.
class CTQPaintManager {
public:
    enum EFontType : int { FontNormal = 0, FontBold = 1, FontLargeBold = 2 };

    static CTQPaintManager& Instance();
    virtual ~CTQPaintManager();
    CTQPaintManager(const CTQPaintManager&) = delete;
    CTQPaintManager& operator=(const CTQPaintManager&) = delete;

    // Builds the fonts and metrics again (after a system font change); earlier pointers
    // from GetFont and GetFontMetrics become invalid.
    void RefreshMetrics();
    // The font of a kind, or null when the kind is not in the table.
    QFont* GetFont(EFontType kind);
    const QFont* GetFont(EFontType kind) const;
    QFontMetrics* GetFontMetrics(EFontType kind);
    const QFontMetrics* GetFontMetrics(EFontType kind) const;

    // The size of the text laid out with the DrawText format from an empty rectangle at
    // (0, 0), on the painter's device (null: the screen), in the kind's font (the painter's
    // own when the kind is missing).
    CSize GetTextWidth(const QString& text, EFontType kind, uint32_t format,
                       QPainter* painter) const;
    // Draws the text transparently into the rectangle; the painter's font, pen and
    // background mode are as before afterwards.
    void DrawText(QPainter* painter, EFontType kind, const CRect& rect, const QString& text,
                  COLORREF colour, uint32_t format) const;
    // A linear fill from the first colour to the second, left to right when horizontal,
    // top to bottom otherwise; equal colours fill solidly. A null painter draws nothing.
    void GradientFill(QPainter* painter, const CRect& rect, COLORREF first, COLORREF second,
                      bool horizontal) const;
    // From LightenColor(colour, factor) to DarkenColor(colour, factor).
    void GradientFill(QPainter* painter, const CRect& rect, COLORREF colour, int32_t factor,
                      bool horizontal) const;

    static COLORREF DarkenColor(COLORREF colour, int32_t factor);
    static COLORREF LightenColor(COLORREF colour, int32_t factor);
    // The sum of the channels' absolute differences, 0 to 765.
    static int ColorDifference(COLORREF a, COLORREF b);
    // The brightness of b minus that of a, signed, brightness being (299 R + 587 G + 114 B)
    // / 1000.
    static int BrightnessDifference(COLORREF a, COLORREF b);

    // Shows (or with AW_HIDE hides) the window with the AnimateWindow flags: AW_BLEND
    // fades a top-level window, AW_CENTER grows from (or shrinks to) the centre, the
    // direction flags roll or slide it in. Returns after the time, user input held back;
    // false for no window.
    bool AnimateWindow(QWidget* window, uint32_t time, uint32_t flags);

protected:
    CTQPaintManager();
    virtual void DestroyFonts();
    virtual bool CreateFonts();
    // True when an installed font family has that name, case ignored.
    bool FontExists(const QString& face) const;

private:
    struct FontRecord {
        QFont font;
        QFontMetrics metrics;
    };

    const FontRecord* Record(EFontType kind) const;

    std::map<EFontType, std::unique_ptr<FontRecord>> m_fonts;
};
