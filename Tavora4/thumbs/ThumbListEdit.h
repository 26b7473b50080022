#pragma once

#include "TQGeometry.h"

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>

class CCmdUI;

// The edit a list or grid places over one of its items so that the user can type a new
// label in place. It only reports to its parent, with "TQThumbListEdit_Message" sent at
// once: wParam 0 when editing ended (lParam the modified flag, 0 for Esc), once, by Enter,
// Esc or the loss of the focus; wParam 1 (lParam 9) for Tab, which goes on editing. The
// parent then reads the text and ends the edit, with deleteLater, since the report comes
// from inside the edit's own event. While it has the focus every key is the edit's: the
// main window's shortcuts do not fire.
class CThumbListEdit : public QPlainTextEdit {
public:
    // The styles of Create that change the edit: a border, and Enter as a line break
    // instead of the end of editing.
    static constexpr uint32_t WS_BORDER = 0x00800000u;
    static constexpr uint32_t ES_WANTRETURN = 0x1000u;
    // The framework's edit commands, carried out while the edit has the focus.
    static constexpr uint32_t ID_EDIT_COPY = 57634;
    static constexpr uint32_t ID_EDIT_CUT = 57635;
    static constexpr uint32_t ID_EDIT_PASTE = 57637;
    static constexpr uint32_t ID_EDIT_UNDO = 57643;

    // "TQThumbListEdit_Message".
    static uint32_t Message();

    CThumbListEdit();

    // Places the edit in parent at rect with the control id.
    bool Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id);
    // The text as the owner gives it; the modified flag starts again at false.
    void SetText(const QString& text);
    QString GetText() const { return toPlainText(); }
    bool GetModify() const;
    bool IsFinished() const { return m_finished; }

    // Carries out (no item) or updates (an item) an edit command; false for other commands.
    bool OnCmdMsg(uint32_t id, CCmdUI* ui);
    static bool IsEditCommand(uint32_t id);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool keep);
    void Send(uintptr_t wParam, intptr_t lParam);

    bool m_finished = false;
    bool m_wantReturn = false;
};
