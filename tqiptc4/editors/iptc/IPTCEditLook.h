#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tqeditors {

// The look and the length limit of an IPTC text field, one line or several: without the
// focus the field paints its background in the window colour taken when the helper was
// made, so read-only and disabled fields still look like text fields; with the focus it
// paints in the colours it inherits. A multi-line field cuts what goes beyond its limit.
class CIPTCEditLook : public QObject {
public:
    explicit CIPTCEditLook(QLineEdit* field);
    explicit CIPTCEditLook(QPlainTextEdit* field);

    // Characters the field takes; 0 or less: the field's own default.
    void SetMaxLength(int length);
    QColor Background() const { return m_background; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* field);
    void Paint(bool focused);
    void CutToLength();

    QPointer<QWidget> m_field;
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_text;
    QColor m_background;
    int m_maxLength = 0;
    bool m_cutting = false;
};

} // namespace tqeditors
