/*
 * Shows HTML in a text browser that opens no link by itself. SetWindowText parses the text into a
 * dialect, builds a document on it and gives that to the browser; the document holds a reference
 * to the dialect, so the two are kept and replaced together. A left press notes the target under
 * it, and a release on the same target hands target and id to the link handler, which can sort and
 * number links with IsCommandLink and LinkNumber.
 */
#include "QhtmWnd.h"

#include "TQHTMLDialect.h"
#include "TQHTMLTextDocument.h"
#include "TQPaintManager.h"
#include "TQWnd.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <limits>
#include <utility>

CQhtmWnd::CQhtmWnd(QWidget* parent) : QTextBrowser(parent) {
    setProperty("TQCtrlId", kId);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Loads an empty page, so that a document and its dialect exist from the start.
    SetWindowText(QString());
}

CQhtmWnd::~CQhtmWnd() {
    // The browser must let go of the document before it is destroyed.
    setDocument(nullptr);
}

void CQhtmWnd::SetScrollBars(bool asNeeded) {
    const Qt::ScrollBarPolicy policy = asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
}

void CQhtmWnd::SetWrapWidth(int width) {
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(width);
}

void CQhtmWnd::SetTransparent(bool transparent) {
    m_transparent = transparent;
    setFrameShape(transparent ? QFrame::NoFrame : QFrame::StyledPanel);
    viewport()->setAutoFillBackground(!transparent);
    if (transparent) {
        QPalette palette = viewport()->palette();
        palette.setBrush(QPalette::Base, Qt::transparent);
        viewport()->setPalette(palette);
    }
}

void CQhtmWnd::SetWindowText(const QString& html) {
    m_text = html;
    auto dialect = std::make_unique<CTQHTMLDialect>(html);
    auto document = std::make_unique<CTQHTMLTextDocument>(*dialect, QString());
    const QFont font = *CTQPaintManager::Instance().GetFont(CTQPaintManager::FontNormal);
    const QBrush background = document->LoadPage(font, -1);
    setDocument(document.get());
    // The old document goes before the dialect it reads.
    m_document = std::move(document);
    m_dialect = std::move(dialect);
    // A transparent window keeps the clear base that SetTransparent gave it. Otherwise the brush
    // LoadPage took off the root frame is painted by the viewport, white when the page has none.
    if (!m_transparent) {
        QPalette palette = viewport()->palette();
        palette.setBrush(QPalette::Base,
                         background.style() == Qt::NoBrush ? QBrush(Qt::white) : background);
        viewport()->setPalette(palette);
    }
}

int CQhtmWnd::GetScrollPos() const {
    return verticalScrollBar()->value();
}

void CQhtmWnd::SetScrollPos(int position) {
    verticalScrollBar()->setValue(position);
}

// Rounded up, so that a page 100.2 wide asks for 101 and loses nothing at the edge.
QSize CQhtmWnd::IdealSize() const {
    return {qCeil(document()->idealWidth()), qCeil(document()->size().height())};
}

bool CQhtmWnd::IsCommandLink(const QString& target) {
    return target.contains(u"COMMAND:", Qt::CaseInsensitive);
}

// Skips leading white space, takes one sign and reads digits up to the first other character: "
// -12x" gives -12, and text without a number gives 0.
int32_t CQhtmWnd::LinkNumber(const QString& idText) {
    qsizetype i = 0;
    while (i < idText.size() && (idText[i] == u' ' || (idText[i] >= u'\t' && idText[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < idText.size() && (idText[i] == u'+' || idText[i] == u'-'))
        negative = idText[i++] == u'-';
    // One above the largest int32_t. Holding the value at 2147483648 in each step keeps the 64-bit
    // product from overflowing; negated it is just the smallest int32_t, and without a sign it is
    // cut to 2147483647 at the end.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < idText.size() && idText[i] >= u'0' && idText[i] <= u'9'; ++i)
        value = std::min(limit, value * 10 + (idText[i].unicode() - u'0'));
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// Qt gives a link's id (its anchor name) to the link's first character only, and marks only
// that character as an anchor; the rest of the link carries its target alone. So the link
// under the point is the run of characters with a target, and its id is the one its run
// started with.
std::pair<QString, QString> CQhtmWnd::LinkAt(const QPoint& point) const {
    // Mouse points count from the viewport's corner, the layout from the page's: y 30 with the
    // page scrolled by 200 is 230 on the page.
    const QPointF onPage(point.x() + horizontalScrollBar()->value(),
                         point.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(onPage, Qt::ExactHit);
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    QString id;
    // The walk begins at the start of the block even for a hit far into it, because the id stands
    // on an earlier fragment than the one hit. Text without a target clears the id, so it does not
    // pass to a later link.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.anchorHref().isEmpty())
            id.clear();
        else if (format.isAnchor() && !format.anchorNames().isEmpty())
            id = format.anchorNames().front();
        if (fragment.contains(position))
            return format.anchorHref().isEmpty() ? std::pair<QString, QString>()
                                                 : std::pair(format.anchorHref(), id);
    }
    return {};
}

void CQhtmWnd::mousePressEvent(QMouseEvent* event) {
    // Another button clears the target, so its release finds nothing to follow.
    m_pressedTarget = event->button() == Qt::LeftButton ? LinkAt(event->position().toPoint()).first
                                                        : QString();
    QTextBrowser::mousePressEvent(event);
}

void CQhtmWnd::mouseReleaseEvent(QMouseEvent* event) {
    QTextBrowser::mouseReleaseEvent(event);
    // Taken and cleared before the checks, so one press counts for one release at most.
    const QString pressed = std::exchange(m_pressedTarget, QString());
    if (event->button() != Qt::LeftButton || pressed.isEmpty())
        return;
    // A link counts when the button went down and up on it.
    const auto [target, id] = LinkAt(event->position().toPoint());
    // Called last and with copies of target and id, since the handler may load another page.
    if (target == pressed && m_linkHandler)
        m_linkHandler(target, id);
}
