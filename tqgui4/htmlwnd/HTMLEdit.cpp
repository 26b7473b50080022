/*
 * Edits the page source as plain text in unwrapped lines. It sets the tab stops from the font
 * again when the font changes, and tells an optional handler of focus changes, with code 2 for
 * gaining and 3 for losing the focus.
 */
#include "HTMLEdit.h"

#include "TQPaintManager.h"

#include <QEvent>

namespace {

// 16 dialog units: a dialog unit is a quarter of the average character width.
constexpr int kTabStopCharacters = 4;

} // namespace

CHTMLEdit::CHTMLEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setProperty("TQCtrlId", kId);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(*CTQPaintManager::Instance().GetFont(CTQPaintManager::FontNormal));
    SetTabStop();
}

// The editor's line feeds go out as CR LF, so "a", a break and "b" give 4 characters.
QString CHTMLEdit::Text() const {
    return toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n"));
}

void CHTMLEdit::SetTabStop() {
    setTabStopDistance(fontMetrics().averageCharWidth() * kTabStopCharacters);
}

void CHTMLEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetTabStop();
}

void CHTMLEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (m_focus)
        m_focus(2);
}

void CHTMLEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (m_focus)
        m_focus(3);
}
