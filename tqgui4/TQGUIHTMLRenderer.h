#pragma once

#include "TQBase.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QString>
#include <memory>

class CTQHTMLDocument;
class QPainter;

// Paints HTML texts and files onto a painter and measures the height a text needs at a
// given width, with its own margins, background, text colour and transparent mode; and
// the static HTML services of the system (encoding plain text, colours, removing tags).
class CTQGUIHTMLRenderer : public CTQBase {
public:
    CTQGUIHTMLRenderer();
    ~CTQGUIHTMLRenderer() override;
    CTQGUIHTMLRenderer(const CTQGUIHTMLRenderer&) = delete;
    CTQGUIHTMLRenderer& operator=(const CTQGUIHTMLRenderer&) = delete;

    // Starts HTML display; harmless when repeated. Qt's text layout needs no start-up
    // beyond the application object, so this only records that a caller asked.
    static void InitQHTML();
    static bool IsQHTMLStarted();
    // Lets HTML windows show a link's title as a tip; harmless when repeated.
    static void EnableHTMLTooltips();
    static bool HTMLTooltipsEnabled();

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

    // The height of one line of the normal font as HTML lays it out; 0 on failure.
    unsigned GetLineHeight(QPainter* painter);
    // The height the text needs at the width, on the painter's device (null: the screen).
    // A text without "<body" gets the renderer's body tag.
    bool CalculateTextHeight(QPainter* painter, const QString& text, int width,
                             unsigned& height);
    // Paints the text into the rectangle. In transparent mode what lies under the text
    // stays and the page's own background is not painted; height (when given) is the
    // text's height. Otherwise the rectangle is filled with the background colour first
    // and height is the rectangle's. False, with nothing drawn and height 0, for an empty
    // rectangle or a null painter.
    bool RenderText(QPainter* painter, const QString& text, const CRect* rect, unsigned* height);
    // As RenderText for an HTML file, used as it is: in both modes the painted and given
    // height is the page's. False, with nothing drawn, when the file cannot be read.
    bool RenderFile(QPainter* painter, const QString& fileName, const CRect* rect,
                    unsigned* height);

    // The body tag that wraps texts without one of their own.
    const QString& BodyTag() const { return m_bodyTag; }

private:
    void BuildBodyTag();
    QString Wrap(const QString& text) const;
    bool Render(QPainter* painter, const QString& source, const CRect* rect, unsigned* height,
                bool file);

    COLORREF m_bgColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    CRect m_margins;
    bool m_transparent = true;
    QString m_bodyTag;
    std::unique_ptr<CTQHTMLDocument> m_document;
};
