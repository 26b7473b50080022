#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>

// The source editor of the HTML window: plain text without wrapping, one tab stop of four
// average characters, and a word to its window when it gains (code 2) or loses (code 3)
// the focus.
class CHTMLEdit : public QPlainTextEdit {
public:
    static constexpr uint32_t kId = 996;

    explicit CHTMLEdit(QWidget* parent);

    void SetFocusHandler(std::function<void(int code)> handler) { m_focus = std::move(handler); }
    // The source as the user wrote it: every line ends in "\r\n", the line end of the
    // templates and files it edits (the document keeps lines, not their ends).
    QString Text() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetTabStop();

    std::function<void(int)> m_focus;
};
