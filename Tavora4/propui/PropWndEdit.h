#pragma once

#include "propui/PropWndNotifier.h"

#include <QPlainTextEdit>
#include <cstdint>

class CCmdUI;

// The in-place text editor of the property record editor: one line, or several where its
// style has ES_MULTILINE and ES_WANTRETURN. Escape ends editing without storing, Enter
// (one line only) and the loss of focus end it with the edit's modify flag, Tab and
// Shift+Tab ask for the next or the previous row; each through "TQPropWndEdit_Message" to
// the parent, at most once. While it has the focus the keys are its own: no shortcut of
// the windows around it fires.
class CPropWndEdit : public QPlainTextEdit {
public:
    static constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
    static constexpr uint32_t ES_MULTILINE = 0x0004;
    static constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
    static constexpr uint32_t ES_WANTRETURN = 0x1000;
    static constexpr uint32_t WS_VSCROLL = 0x00200000;

    // The edit commands it serves while it has the focus.
    static constexpr uint32_t IdEditCopy = 57634;
    static constexpr uint32_t IdEditCut = 57635;
    static constexpr uint32_t IdEditPaste = 57637;
    static constexpr uint32_t IdEditUndo = 57643;

    CPropWndEdit(uint32_t style, QWidget* parent);

    static uint32_t Message();

    uint32_t Style() const { return m_style; }
    bool IsFinished() const { return m_notifier.IsFinished(); }
    // The text with a clean modify flag and no undo step, as a new edit window has it.
    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    bool IsModified() const { return document()->isModified(); }

    // Copy, Cut, Paste and Undo with their enable rules; false for other commands.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    bool IsCommandEnabled(uint32_t id) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // One line takes pasted text up to its first line break.
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool IsMultiLine() const { return (m_style & ES_WANTRETURN) != 0; }

    uint32_t m_style;
    CPropWndNotifier m_notifier;
};
