// The grid's cell editor as its owner drives it: the drop-down list, opening by code, the
// editor's text and selection, and which rows are selected.
#include "VSFlexGrid.h"

#include "VSFlexGridDelegate.h"
#include "VSFlexGridModel.h"
#include "VSFlexGridSelection.h"
#include "VSFlexGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

void CVSFlexGrid::SetComboList(const QString& list) {
    m_comboList = list;
    m_comboEntries.clear();
    // A leading bar makes the list editable and gives split an empty first part, which the loop
    // skips.
    m_comboEditable = list.startsWith(u'|');
    if (list.isEmpty())
        return;
    const QStringList parts = list.split(u'|');
    m_comboEntries.reserve(size_t(parts.size()));
    for (qsizetype i = m_comboEditable ? 1 : 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const qsizetype semicolon = part.indexOf(u';');
        bool number = false;
        // With |#10;Ten|Other the entries are Ten with data 10, and Other with none. The text
        // between # and ; must parse as a number, otherwise the whole part is the entry's text.
        if (part.startsWith(u'#') && semicolon > 1)
            part.mid(1, semicolon - 1).toLongLong(&number);
        if (number)
            m_comboEntries.push_back({part.mid(semicolon + 1), part.mid(1, semicolon - 1)});
        else
            m_comboEntries.push_back({part, QString()});
    }
}

QString CVSFlexGrid::ComboItem(int32_t index) const {
    return index >= 0 && index < ComboCount() ? m_comboEntries[size_t(index)].text : QString();
}

QString CVSFlexGrid::ComboData(int32_t index) const {
    return index >= 0 && index < ComboCount() ? m_comboEntries[size_t(index)].data : QString();
}

void CVSFlexGrid::EditCell() {
    if (m_row < FixedRows() || m_col < FixedCols() || IsEditing())
        return;
    const QModelIndex index = m_model->index(m_row - FixedRows(), m_col - FixedCols());
    m_view->setCurrentIndex(index);
    // The view's own edit override hides the one-argument overload, hence the cast. Qt routes this
    // call back to that override, so OnBeforeEdit is still asked.
    static_cast<QAbstractItemView*>(m_view.get())->edit(index);
}

bool CVSFlexGrid::IsEditing() const {
    return m_delegate->Editor() != nullptr;
}

QLineEdit* CVSFlexGrid::EditLine() const {
    QWidget* editor = m_delegate->Editor();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    // A combo box that is not editable has no line edit, so null means either no editor or a fixed
    // list.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return nullptr;
}

QString CVSFlexGrid::EditText() const {
    if (QLineEdit* line = EditLine())
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(m_delegate->Editor()))
        return combo->currentText();
    return m_committedText;
}

void CVSFlexGrid::SetEditText(const QString& text) {
    if (QLineEdit* line = EditLine()) {
        line->setText(text);
        return;
    }
    // A fixed list takes only one of its entries.
    if (auto* combo = qobject_cast<QComboBox*>(m_delegate->Editor()))
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

int32_t CVSFlexGrid::EditSelStart() const {
    const QLineEdit* line = EditLine();
    if (!line)
        return 0;
    // After a selection made left to right the cursor stands at its end, so the start has to come
    // from the selection.
    return line->hasSelectedText() ? int32_t(line->selectionStart()) : int32_t(line->cursorPosition());
}

void CVSFlexGrid::SetEditSelStart(int32_t start) {
    QLineEdit* line = EditLine();
    if (!line) {
        // The start waits here for ApplyPendingSelection, called once an editor opens; a negative
        // one becomes 0 because -1 means that none waits.
        m_pendingSelStart = std::max(start, 0);
        return;
    }
    // Moving the cursor drops the selection, so callers set the start first and the length after
    // it.
    line->setCursorPosition(int(std::clamp<qsizetype>(start, 0, line->text().size())));
}

int32_t CVSFlexGrid::EditSelLength() const {
    const QLineEdit* line = EditLine();
    return line ? int32_t(line->selectedText().size()) : 0;
}

void CVSFlexGrid::SetEditSelLength(int32_t length) {
    QLineEdit* line = EditLine();
    if (!line)
        return;
    const int start = EditSelStart();
    // With 5 characters and start 3, a length of 10 is cut to 2.
    const auto rest = int(line->text().size()) - start;
    line->setSelection(start, std::clamp(int(length), 0, rest));
}

void CVSFlexGrid::ApplyPendingSelection() {
    const int32_t start = m_pendingSelStart;
    m_pendingSelStart = -1;
    if (start >= 0)
        SetEditSelStart(start);
}

void CVSFlexGrid::EditCopy() const {
    if (QLineEdit* line = EditLine(); line && line->hasSelectedText())
        line->copy();
}

bool CVSFlexGrid::IsSelected(int32_t row) const {
    if (row < FixedRows() || row >= Rows())
        return false;
    // One selected cell is enough for the row to count; view rows start after the fixed ones.
    return m_selection->rowIntersectsSelection(row - FixedRows(), QModelIndex());
}
