#pragma once

#include "TQHTMLDialect.h"

#include <QBrush>
#include <QSet>
#include <QTextDocument>

// A text document that loads only what a page of the system may show: named resources
// ("res:NAME"), local files ("file:" addresses, "/" paths taken literally, and relative
// names beside the page's own file) and never anything from a network. Pictures are
// checked for size before their pixels are decoded.
class CTQHTMLTextDocument : public QTextDocument {
public:
    // baseFolder: the folder of the page's file, empty for a page given as text.
    CTQHTMLTextDocument(const CTQHTMLDialect& dialect, const QString& baseFolder);

    // Reads the dialect's page in the font, without a document margin, laid out at width
    // (none when negative: a view sets its own), the body's margins on the root frame. The
    // page background is taken off the root frame and returned, for the caller to paint.
    QBrush LoadPage(const QFont& font, qreal width);

    // Pictures of more pixels than this are refused, as the imaging core refuses them.
    static constexpr int64_t kMaxPixels = int64_t(1) << 29;
    // A local picture is read only from a regular file of at most this many bytes: a
    // name from a caption or a file must not make the GUI thread read a device or a FIFO.
    static constexpr int64_t kMaxFileBytes = int64_t(256) << 20;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const CTQHTMLDialect& m_dialect;
    QString m_baseFolder;
    QSet<QString> m_failed;
};
