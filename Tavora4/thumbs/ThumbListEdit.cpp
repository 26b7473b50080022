/*
 * Runs an in-place label edit and turns keys, focus loss and framework commands into editing or
 * into reports to the parent. Keys and focus loss reach Finish or Send, which deliver a registered
 * message; command messages arrive in event and are answered by OnCmdMsg. The edit neither closes
 * nor deletes itself.
 */
#include "thumbs/ThumbListEdit.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

uint32_t CThumbListEdit::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"TQThumbListEdit_Message"_qs);
    return message;
}

// A multi-line edit without scroll bars: lines wrap and the text scrolls to the caret.
CThumbListEdit::CThumbListEdit() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Keeps Tab coming to keyPressEvent. If it moved the focus instead, focusOutEvent would end
    // the editing.
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
}

bool CThumbListEdit::Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id) {
    CTQWnd::Place(this, style, rect, parent, id);
    setFrameShape(style & WS_BORDER ? QFrame::Box : QFrame::NoFrame);
    m_wantReturn = style & ES_WANTRETURN;
    if (style & WS_VISIBLE)
        show();
    return true;
}

void CThumbListEdit::SetText(const QString& text) {
    setPlainText(text);
    // Finish reads this flag, so what counts as a change is measured from the text set here.
    document()->setModified(false);
}

bool CThumbListEdit::GetModify() const {
    return document()->isModified();
}

void CThumbListEdit::Send(uintptr_t wParam, intptr_t lParam) {
    if (QWidget* owner = parentWidget())
        KSWindowMessageEvent::Send(QPointer<QObject>(owner), Message(), wParam, lParam);
}

// The end is reported once, whatever ends it first.
void CThumbListEdit::Finish(bool keep) {
    if (m_finished)
        return;
    // Set before the report goes out: a parent that hides the edit or moves the focus while
    // handling it comes back in through focusOutEvent.
    m_finished = true;
    // Enter on a changed label sends 1 and on an unchanged one 0; Esc sends 0 even after typing.
    Send(0, keep && GetModify() ? 1 : 0);
}

bool CThumbListEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Delete, Ctrl+C and every other key belong to the edit, not to the main window.
        e->accept();
        // An accepted override makes Qt deliver the key as a normal key press instead of firing a
        // shortcut.
        return true;
    }
    if (e->type() == KSWindowMessageEvent::EventType()) {
        auto& m = static_cast<KSWindowMessageEvent&>(*e);
        if (m.Message() == CTQGUIMessages::Command()) {
            m.SetReply(OnCmdMsg(uint32_t(m.WParam()), nullptr));
        } else if (m.Message() == CTQGUIMessages::UpdateCmdUI()) {
            // A non-zero wParam asks whether the edit knows the command; zero has the item's state
            // updated.
            if (auto* ui = reinterpret_cast<CCmdUI*>(m.LParam()))
                m.SetReply(m.WParam() ? IsEditCommand(ui->m_nID) : OnCmdMsg(ui->m_nID, ui));
        }
        return true;
    }
    return QPlainTextEdit::event(e);
}

void CThumbListEdit::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        e->accept();
        Finish(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Leaving the switch hands the key to the base class, which breaks the line.
        if (m_wantReturn)
            break;
        e->accept();
        Finish(true);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        e->accept();
        Send(1, 9);
        return;
    default: break;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void CThumbListEdit::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    // With the whole label selected, the first character typed replaces it.
    selectAll();
    ensureCursorVisible();
}

void CThumbListEdit::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    Finish(true);
}

bool CThumbListEdit::IsEditCommand(uint32_t id) {
    return id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE || id == ID_EDIT_UNDO;
}

bool CThumbListEdit::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    if (!IsEditCommand(id))
        return false;
    bool enabled = false;
    switch (id) {
    case ID_EDIT_PASTE: enabled = !QApplication::clipboard()->text().isEmpty(); break;
    case ID_EDIT_UNDO: enabled = document()->isUndoAvailable(); break;
    default: enabled = !document()->isEmpty(); break;
    }
    if (ui) {
        ui->Enable(enabled);
        return true;
    }
    // A known command that cannot run now still returns true; false is kept for ids that are not
    // the edit's.
    if (!enabled)
        return true;
    switch (id) {
    case ID_EDIT_COPY: copy(); break;
    case ID_EDIT_CUT: cut(); break;
    case ID_EDIT_PASTE: paste(); break;
    default: undo(); break;
    }
    return true;
}
