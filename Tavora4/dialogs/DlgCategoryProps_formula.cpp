// The category properties dialog's formula tool bar: operators, pickers and the help.
#include "dialogs/DlgCategoryProps.h"

#include "DlgPrompt.h"
#include "KSBlob.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dialogs/DlgGroupSel.h"
#include "dialogs/DlgPersSelSel.h"
#include "res/Tavora4Html.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

// Runs the formula tool bar's commands. Operators go straight into the formula edit, while
// category, folder and persistent selection terms start from a picker's id, which the engine
// resolves to the text to insert. All insertions end in InsertFragment, which owns the spacing and
// the caret. A cancelled picker or a failed lookup returns before the formula is touched.
constexpr uint32_t FormulaHelpHtml = 35424;

// QTextDocument::characterAt reports the end of a paragraph as ParagraphSeparator, not as a
// newline. Without the two Unicode separators a fragment at the start of a second line would get a
// needless leading blank.
bool IsBlank(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

QString FormulaHelp() {
    RegisterTavora4Html();
    KSBlob blob;
    if (!blob.LoadFromResource(Tavora4Html::Module, FormulaHelpHtml, Tavora4Html::Type))
        return QString();
    // The size is in bytes, so it is halved to count UTF-16 units. With an explicit length
    // fromUtf16 keeps embedded nulls, which is why the text is cut at the first one afterwards.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(blob.Buffer()), blob.Size() / 2);
    if (const qsizetype end = text.indexOf(QChar(u'\0')); end >= 0)
        text.truncate(end);
    return text;
}

} // namespace

void CDlgCategoryProps::OnCommand(uint32_t id) {
    switch (id) {
    case CmdOr:
        return InsertFragment(u"OR"_qs);
    case CmdAnd:
        return InsertFragment(u"AND"_qs);
    case CmdNot:
        return InsertFragment(u"NOT"_qs);
    case CmdParentheses:
        return InsertFragment(u"()"_qs);
    case CmdCategory:
        return InsertCategory();
    case CmdFolder:
        return InsertFolder();
    case CmdPersSel:
        return InsertPersSel();
    case CmdFormulaHelp:
        ShowCoachMessagePlain(FormulaHelp(), this);
        return;
    default:
        return;
    }
}

// The fragment goes in at the start of the selection, which stays; a blank separates it
// from a character before it, and the caret ends after it (between the parentheses for
// "()").
void CDlgCategoryProps::InsertFragment(const QString& fragment) {
    QTextCursor cursor = m_formula.textCursor();
    int caret = 0;
    if (m_formula.document()->isEmpty()) {
        m_formula.setPlainText(fragment);
        caret = int(fragment.size());
    } else {
        const int start = cursor.selectionStart();
        QString text = fragment;
        // With the text "A" and the caret at 1, "OR" becomes " OR" and the caret ends at 1 + 3 =
        // 4. No blank is added after the fragment.
        if (start > 0 && !IsBlank(m_formula.document()->characterAt(start - 1)))
            text.prepend(u' ');
        // A separate cursor without a selection does the insertion, because insertText on the
        // edit's own cursor would replace the selected text.
        QTextCursor insert(m_formula.document());
        insert.setPosition(start);
        insert.insertText(text);
        caret = start + int(text.size());
    }
    // In an empty formula "()" gives caret 2, stepped back to 1.
    if (fragment == u"()")
        --caret;
    cursor = m_formula.textCursor();
    cursor.setPosition(caret);
    m_formula.setTextCursor(cursor);
    m_formula.ensureCursorVisible();
}

QRect CDlgCategoryProps::PickerRect() const {
    // QRect::right() is the last pixel inside, hence the + 1. A frame with left 100 and width 500
    // has right() 599, so the picker starts at 400 and ends flush with the dialog's right edge,
    // just below it.
    const QRect frame = frameGeometry();
    return QRect(frame.right() + 1 - PickerSide, frame.bottom() + 1, PickerSide, PickerSide);
}

void CDlgCategoryProps::InsertCategory() {
    uint32_t group = 0;
    if (!PickGroup(PickerRect(), group))
        return;
    QString name;
    if (const uint32_t code = m_engine->GetFullGroupName(group, name); code != TQErr::Ok) {
        ShowEngineError(code, EngineMessageHelp);
        return;
    }
    m_formula.setFocus();
    InsertFragment(u'"' + name + u'"');
}

void CDlgCategoryProps::InsertFolder() {
    uint32_t id = 0;
    bool subFolders = false;
    if (!PickFolder(PickerRect(), id, subFolders))
        return;
    CTQFolder folder;
    if (const uint32_t code = m_engine->GetFolder(id, folder); code != TQErr::Ok) {
        ShowStringOfCode(code);
        return;
    }
    m_formula.setFocus();
    const QString term = (subFolders ? u"RFolder@%1<%2.%3>"_qs : u"Folder@%1<%2.%3>"_qs)
                             .arg(folder.URI().AsString(), folder.MediaID(), folder.MediaSerial());
    InsertFragment(u'"' + term + u'"');
}

void CDlgCategoryProps::InsertPersSel() {
    uint32_t id = 0;
    if (!PickPersSel(PickerRect(), id))
        return;
    CTQPersistantSelection selection(id);
    if (const uint32_t code = m_engine->GetPersSel(selection); code != TQErr::Ok) {
        ShowStringOfCode(code);
        return;
    }
    m_formula.setFocus();
    InsertFragment(u"\"PersSel@"_qs + selection.Properties().Name + u'"');
}

// A code without a string of its own shows the engine's message for it.
void CDlgCategoryProps::ShowStringOfCode(uint32_t code) {
    const QString text = TQStringTable::Lookup(code).value_or(CTQWinEngine::GetErrorMessage(code));
    TQMessageBox::Show(text, MB_OK | MB_ICONERROR, code);
}

bool CDlgCategoryProps::PickGroup(const QRect& rect, uint32_t& group) {
    CDlgGroupSel picker(rect, m_engine, 0, this, true);
    if (picker.exec() != IDOK)
        return false;
    // An id of 0 stands for no selection, so OK without one counts as a cancel.
    group = picker.GetSelectedGroup();
    return group != 0;
}

bool CDlgCategoryProps::PickFolder(const QRect&, uint32_t&, bool&) {
    return false;
}

bool CDlgCategoryProps::PickPersSel(const QRect& rect, uint32_t& selection) {
    // CRect's right and bottom lie one past the last pixel: a QRect covering 400 to 599 becomes
    // 400 to 600, still 200 wide.
    const CRect anchor{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    CDlgPersSelSel picker(anchor, *m_engine, this);
    if (picker.exec() != IDOK)
        return false;
    selection = picker.GetSelection();
    return selection != 0;
}
