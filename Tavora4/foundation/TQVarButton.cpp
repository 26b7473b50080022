/*
 * A button that lets the user pick a variable and puts its name in braces into an edit. A click
 * runs PickVariable, then InsertReference, and last tells the parent window; in alternate mode it
 * just tells the parent. A line edit's selection is remembered by the event filter when the edit
 * loses the focus, and InsertReference restores it before inserting.
 */
#include "foundation/TQVarButton.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQWnd.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "variables/DlgVarList.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace {

// One hook shared by all the buttons; while it is empty, the dialog is used.
CTQVarButton::PickHook& CurrentPickHook() {
    static CTQVarButton::PickHook hook;
    return hook;
}

// The text cursor stands in for the caret: inserting at it replaces its selection, and
// the edit records the insertion as one step to undo.
template <typename Edit>
void InsertAtCursor(Edit* edit, const QString& text) {
    QTextCursor cursor = edit->textCursor();
    cursor.insertText(text);
    // The cursor is a copy, so it has to be set back for the edit's caret to move behind the new
    // text.
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
}

} // namespace

CTQVarButton::CTQVarButton(QWidget* parent) : QPushButton(parent) {
    // Comes before the icon lookup, which gives a null icon for an id not yet registered.
    RegisterTavora4Pictures();
    setIconSize(QSize(10, 9));
    setIcon(CTQResources::Icon(IdVarButtonPicture));
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

CTQVarButton::~CTQVarButton() = default;

uint32_t CTQVarButton::NotifyMessage() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("Tavora_TQVarButton_Notify"));
    return message;
}

CTQVarButton::PickHook CTQVarButton::SetPickHook(PickHook hook) {
    // The caller gets the hook that was in place and can set it again later.
    return std::exchange(CurrentPickHook(), std::move(hook));
}

void CTQVarButton::SetEditTarget(QWidget* edit) {
    if (m_pEdit)
        m_pEdit->removeEventFilter(this);
    m_pEdit = edit;
    // Positions remembered from the former edit mean nothing in the new one.
    m_lineSelection.reset();
    // Only line edits are watched; the other two kinds insert at their own text cursor. The cast
    // of a null edit gives null, so null simply ends the link.
    if (qobject_cast<QLineEdit*>(edit))
        edit->installEventFilter(this);
}

bool CTQVarButton::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (line && watched == m_pEdit && event->type() == QEvent::FocusOut) {
        const bool selected = line->hasSelectedText();
        // Kept as start and length: "cd" selected in "abcdef" gives 2 and 2, a bare caret at the
        // end 6 and 0.
        m_lineSelection.emplace(selected ? line->selectionStart() : line->cursorPosition(),
                                selected ? int(line->selectedText().size()) : 0);
    }
    return QPushButton::eventFilter(watched, event);
}

// A table is added only when absent, so a single show undoes any number of hides.
void CTQVarButton::ShowVariable(const QString& table, bool show) {
    const auto found = std::find(m_excludedTables.begin(), m_excludedTables.end(), table);
    if (show && found != m_excludedTables.end())
        m_excludedTables.erase(found);
    else if (!show && found == m_excludedTables.end())
        m_excludedTables.push_back(table);
}

void CTQVarButton::SetAlternateMode(bool alternate) {
    m_bAlternateMode = alternate;
    setIcon(CTQResources::Icon(alternate ? IdVarButtonAlternatePicture : IdVarButtonPicture));
}

intptr_t CTQVarButton::OnClicked() {
    if (!m_bAlternateMode) {
        // The focus the click left, before the list takes it.
        QPointer<QWidget> focus = QApplication::focusWidget();
        const std::optional<QString> name = PickVariable();
        // A cancelled pick changes no text and sends the parent no message.
        if (!name)
            return 0;
        InsertReference(QStringLiteral("{%1}").arg(*name));
        // The pointer turns null if the widget was destroyed while the list was open.
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    return KSWindowMessageEvent::Send(parentWidget(), NotifyMessage(), CTQWnd::GetDlgCtrlID(this), 1)
        .value_or(0);
}

std::optional<QString> CTQVarButton::PickVariable() {
    // The hook stands in for the modal dialog and gets the same mode and excluded tables.
    if (const PickHook& hook = CurrentPickHook())
        return hook(m_bCopyMode, m_excludedTables);
    CDlgVarList dialog(m_bCopyMode, &m_excludedTables, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetSelectedVar().GetName();
}

void CTQVarButton::InsertReference(const QString& reference) {
    if (!m_pEdit)
        return;
    // Asked before setFocus, after which the answer would no longer tell whether the remembered
    // selection is needed.
    const bool hadFocus = m_pEdit->hasFocus();
    m_pEdit->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(m_pEdit.data())) {
        if (!hadFocus && m_lineSelection) {
            const int size = int(line->text().size());
            // The text may have become shorter since the focus left. A remembered start 4 and
            // length 5 in a text now 6 long become 4 and 2.
            const int start = std::min(m_lineSelection->first, size);
            const int length = std::min(m_lineSelection->second, size - start);
            if (length > 0)
                line->setSelection(start, length);
            else
                line->setCursorPosition(start);
        }
        // Replaces the selection if there is one, otherwise inserts at the caret.
        line->insert(reference);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pEdit.data()))
        InsertAtCursor(plain, reference);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_pEdit.data()))
        InsertAtCursor(rich, reference);
}
