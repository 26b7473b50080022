#pragma once

#include "TQWinDefs.h"

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class CTQHTMLDialect;
class CTQHTMLTextDocument;
class QPainter;

// The one layout of HTML that measuring and painting share: a page laid out at a width
// in the GUI's normal font, without a document margin, on the painter's device (the
// screen without one). The last page is kept, so measuring a page and then painting it
// lays it out once. GUI thread only.
class CTQHTMLDocument {
public:
    // What the source string is: HTML text, the name of an HTML file, or HTML text drawn
    // without its page background.
    enum ESourceKind : int { KindText = 1, KindFile = 3, KindTextNoBackground = 5 };

    CTQHTMLDocument();
    ~CTQHTMLDocument();
    CTQHTMLDocument(const CTQHTMLDocument&) = delete;
    CTQHTMLDocument& operator=(const CTQHTMLDocument&) = delete;

    // Lays the page out at the width and gives its height in whole pixels, rounded up.
    // False when a file cannot be read.
    bool Measure(QPainter* painter, const QString& source, int kind, int width, unsigned& height);
    // Paints the page last measured at the painter's origin, inside clip, with the text
    // colour for text that sets none (the page's body colour wins).
    void Paint(QPainter& painter, const QRect& clip, int kind, COLORREF textColour);

    // How many pages have been parsed in this process (to see that layouts are reused).
    static uint64_t Parses();

private:
    struct Key {
        QString page;
        QString baseFolder;
        int width = -1;
        int dpiX = 0;
        int dpiY = 0;
        QFont font;

        bool operator==(const Key&) const = default;
    };

    void Parse(const Key& key);

    Key m_key;
    std::unique_ptr<CTQHTMLDialect> m_dialect;
    std::unique_ptr<CTQHTMLTextDocument> m_document;
    QBrush m_pageBackground;
};
