#pragma once

#include "TQBase.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QString>

// Paints HTML texts and files onto a painter and measures the height a text needs at a
// given width, with its own margins, background, text colour and transparent mode; and
// the static HTML services of the system (encoding plain text, colours, removing tags).
class CTQGUIHTMLRenderer : public CTQBase {
public:
    CTQGUIHTMLRenderer();

    // Plain text as HTML: the markup characters, U+0099 and the accented letters and
    // signs with a named entity; every other character unchanged.
    static QString HTMLEncode(const QString& text);
    // "#rrggbb" in lower-case hex.
    static QString HTMLColor(COLORREF colour);
    // The text outside every "<...>"; nested "<" need as many ">" before text counts again.
    static QString RemoveHTMLTags(const QString& text);

    void SetTransparentMode(bool transparent);
    bool GetTransparentMode() const { return m_transparent; }
    void SetBgColor(COLORREF colour);
    void GetBgColor(COLORREF& colour) const { colour = m_bgColor; }
    void SetMargins(const CRect& margins);
    CRect GetMargins() const { return m_margins; }
    // The text colour is not part of the body tag: it is applied when painting.
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    void GetTextColor(COLORREF& colour) const { colour = m_textColor; }

    // The body tag that wraps texts without one of their own.
    const QString& BodyTag() const { return m_bodyTag; }

private:
    void BuildBodyTag();

    COLORREF m_bgColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    CRect m_margins;
    bool m_transparent = true;
    QString m_bodyTag;
};
