#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QUrl;

// The HTML of the system's pages as Qt's reader takes it. Pages speak an older dialect:
// body attributes for margins and colours, font sizes in points, numeric references to
// Windows-1252 characters. Every picture source is replaced by a numbered stand-in, so
// that loading sees the page's own text ("#" and "%" included) and nothing else.
class CTQHTMLDialect {
public:
    CTQHTMLDialect() = default;
    explicit CTQHTMLDialect(const QString& page);

    // The page for QTextDocument::setHtml.
    const QString& Html() const { return m_html; }
    // The body's MARGINLEFT, MARGINTOP, MARGINRIGHT and MARGINBOTTOM, where given.
    const std::array<std::optional<int>, 4>& Margins() const { return m_margins; }
    // The body's LINK and TEXT (or TEXTCOLOR) colours, where given.
    const std::optional<QColor>& LinkColor() const { return m_link; }
    const std::optional<QColor>& TextColor() const { return m_text; }
    // The page's own text of the source that a stand-in names; empty for anything else.
    QString Source(const QUrl& standIn) const;

private:
    struct Attribute;
    void TranslateTag(const QString& page, qsizetype start, qsizetype end);
    void ReadBody(const QString& page, const std::vector<Attribute>& attributes);

    QString m_html;
    QStringList m_sources;
    std::array<std::optional<int>, 4> m_margins;
    std::optional<QColor> m_link;
    std::optional<QColor> m_text;
    bool m_bodyRead = false;
    int m_tableDepth = 0;
};
