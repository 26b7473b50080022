#include "propui/PropWndEdit.h"

#include "KSWindowMessage.h"
#include "TQCmdUI.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

CPropWndEdit::CPropWndEdit(uint32_t style, QWidget* parent)
    : QPlainTextEdit(parent), m_style(style), m_notifier(Message()) {
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false);
    if (!IsMultiLine()) {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if ((style & WS_VSCROLL) == 0) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    document()->setDocumentMargin(0);
    // A new edit window holds no change and nothing to undo.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

uint32_t CPropWndEdit::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TQPropWndEdit_Message"));
    return message;
}

void CPropWndEdit::SetText(const QString& text) {
    setPlainText(IsMultiLine() ? text : text.section(u'\n', 0, 0));
    document()->setModified(false);
}

bool CPropWndEdit::IsCommandEnabled(uint32_t id) const {
    switch (id) {
    case IdEditCopy:
    case IdEditCut:
        return !toPlainText().isEmpty();
    case IdEditPaste: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasText();
    }
    case IdEditUndo:
        return document()->isUndoAvailable();
    default:
        return false;
    }
}

bool CPropWndEdit::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdEditCopy && id != IdEditCut && id != IdEditPaste && id != IdEditUndo)
        return false;
    if (code == CN_UPDATE_COMMAND_UI) {
        if (ui)
            ui->Enable(IsCommandEnabled(id));
        return true;
    }
    if (code != CN_COMMAND || ui)
        return code == CN_COMMAND;
    switch (id) {
    case IdEditCopy: copy(); break;
    case IdEditCut: cut(); break;
    case IdEditPaste: paste(); break;
    default: undo(); break;
    }
    return true;
}

bool CPropWndEdit::event(QEvent* event) {
    // Every key is the edit's own while it has the focus: Ctrl+Z undoes the typing, not the
    // last command of the window around it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CPropWndEdit::keyPressEvent(QKeyEvent* event) {
    if (m_notifier.IsFinished()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        m_notifier.Finish(this, 0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsMultiLine())
            break;
        event->accept();
        m_notifier.Finish(this, IsModified() ? 1 : 0);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->accept();
        m_notifier.Tab(this, event->key() == Qt::Key_Backtab ||
                                 (event->modifiers() & Qt::ShiftModifier));
        return;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CPropWndEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    selectAll();
}

void CPropWndEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A context menu of the edit takes the focus for a moment; editing goes on.
    if (event->reason() == Qt::PopupFocusReason || m_notifier.IsFinished())
        return;
    m_notifier.Finish(this, IsModified() ? 1 : 0);
}

void CPropWndEdit::insertFromMimeData(const QMimeData* source) {
    if (IsMultiLine() || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    textCursor().insertText(source->text().section(u'\n', 0, 0));
}
