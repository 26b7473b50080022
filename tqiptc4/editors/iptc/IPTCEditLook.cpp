#include "IPTCEditLook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace tqeditors {

namespace {

// The line edit's own limit when the dataset gives none.
constexpr int DefaultLineLength = 32767;

} // namespace

CIPTCEditLook::CIPTCEditLook(QLineEdit* field)
    : m_line(field), m_background(QApplication::palette().color(QPalette::Active, QPalette::Base)) {
    Watch(field);
}

CIPTCEditLook::CIPTCEditLook(QPlainTextEdit* field)
    : m_text(field),
      m_background(QApplication::palette().color(QPalette::Active, QPalette::Base)) {
    Watch(field);
    connect(field, &QPlainTextEdit::textChanged, this, [this] { CutToLength(); });
}

void CIPTCEditLook::Watch(QWidget* field) {
    m_field = field;
    field->installEventFilter(this);
    Paint(field->hasFocus());
}

void CIPTCEditLook::SetMaxLength(int length) {
    m_maxLength = std::max(length, 0);
    if (m_line)
        m_line->setMaxLength(m_maxLength > 0 ? m_maxLength : DefaultLineLength);
    CutToLength();
}

bool CIPTCEditLook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Paint(event->type() == QEvent::FocusIn);
    return false;
}

// The background goes into every colour group, so that neither the read-only nor the
// disabled state nor an inactive window greys the field.
void CIPTCEditLook::Paint(bool focused) {
    if (!m_field)
        return;
    if (focused) {
        m_field->setPalette(QPalette());
    } else {
        QPalette palette = m_field->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, m_background);
        m_field->setPalette(palette);
    }
    m_field->update();
}

void CIPTCEditLook::CutToLength() {
    if (!m_text || m_maxLength <= 0 || m_cutting)
        return;
    const QString text = m_text->toPlainText();
    if (text.size() <= m_maxLength)
        return;
    m_cutting = true;
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(m_maxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_text->setTextCursor(cursor);
    m_cutting = false;
}

} // namespace tqeditors
