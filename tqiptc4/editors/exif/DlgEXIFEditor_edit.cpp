// The viewer's edits: the orientation and the three dates through their dialogs, any
// other writable field in the grid's own editor.
#include "editors/exif/DlgEXIFEditor.h"

#include "TQEXIF.h"
#include "TQMessageBox.h"
#include "editors/common/EditorBeep.h"
#include "editors/exif/DlgEXIFEditorDateTime.h"
#include "editors/exif/DlgEXIFOrientation.h"
#include "editors/exif/EXIFDateText.h"

#include <exception>

namespace tqeditors {

namespace {

CTQProperty TextValue(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

} // namespace

// An exception from the field access or a nested dialog ends here as a rejected edit, without the
// message that OnEndEdit shows.
int CDlgEXIFEditor::OnBeginEdit(int row, int column) {
    try {
        return AnswerBeginEdit(row, column);
    } catch (const std::exception&) {
        return CGridCtrl::RejectEdit;
    }
}

// The grid's own editor opens only for a writable field that has no dialog of its own;
// every refusal of a value cell beeps.
int CDlgEXIFEditor::AnswerBeginEdit(int row, int column) {
    // The name column and negative rows are turned away silently, before the row is looked up.
    if (column == 0 || row < 0)
        return CGridCtrl::RejectEdit;
    const qsizetype index = FieldOfRow(row);
    // The index must be tested before it is used: the maker-note header row has -1.
    if (m_bReadOnly || index < 0 || !m_pEXIF->Fields()[index].editable) {
        CEditorBeep::Beep();
        return CGridCtrl::RejectEdit;
    }
    const uint32_t tag = m_pEXIF->Fields()[index].tag;
    // The dialog has done the whole edit by the time it returns, so the grid's own editor is
    // refused after OK and Cancel alike.
    if (tag == TagOrientation) {
        EditOrientation(row, index);
        return CGridCtrl::RejectEdit;
    }
    if (DateEditSlot(tag) >= 0) {
        EditDate(row, index);
        return CGridCtrl::RejectEdit;
    }
    return CGridCtrl::KeepEdit;
}

// Works on a copy of the field, which takes effect only through SetField.
void CDlgEXIFEditor::EditOrientation(int row, qsizetype index) {
    CTQEXIF::SField field = m_pEXIF->Fields()[index];
    CDlgEXIFOrientation dialog(this);
    dialog.m_nIndex = int32_t(field.GetValue().Double());
    // Item 0, "Unchanged", leaves the field alone. So does a value without an item: 12 selects
    // nothing, comes back as 12 and stops here. Confirming the present value, say 6, still counts
    // as a change.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.m_nIndex <= 0 || dialog.m_nIndex > 8)
        return;
    m_changedTags.insert(TagOrientation);
    m_bEdited = true;
    CTQProperty value;
    value.SetInt(uint32_t(dialog.m_nIndex));
    field.SetValue(value);
    m_pEXIF->SetField(TagOrientation, field);
    ShowField(row, index);
    m_grid.viewport()->update();
}

void CDlgEXIFEditor::EditDate(int row, qsizetype index) {
    CTQEXIF::SField field = m_pEXIF->Fields()[index];
    COleDateTime date(0.0);
    COleDateTime time(0.0);
    const CTQProperty current = field.GetValue();
    CEXIFDateText::Fields parts;
    // Unless all six parts are read, both values stay at OLE day zero and midnight. Parts of 2024,
    // 5, 3, 8, 15, 0 open the dialog at 2024-05-03 08:15:00.
    if (current.GetType() == CTQProperty::eString && CEXIFDateText::Scan(current.String(), parts) == 6) {
        if (parts[0] > 0 && parts[1] > 0 && parts[2] > 0)
            date.SetDate(parts[0], parts[1], parts[2]);
        // Zero is allowed here, unlike in the date, because midnight is a valid time.
        if (parts[3] >= 0 && parts[4] >= 0 && parts[5] >= 0)
            time.SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    }
    CDlgEXIFEditorDateTime editor(date, time, this);
    if (RunDialog(editor) != QDialog::Accepted)
        return;
    m_bEdited = true;
    m_changedTags.insert(field.tag);
    // The slot is valid because AnswerBeginEdit comes here only for tags that have one.
    SDateEdit* edit = &m_dateEdits[size_t(DateEditSlot(field.tag))];
    QString text;
    if (editor.m_nMode == CDlgEXIFEditorDateTime::ModeRelative) {
        edit->relative = true;
        edit->span = editor.m_span;
        // Date and time are joined before the span is added, so that it can carry over midnight:
        // 2024-05-03 23:30 plus one hour gives 2024-05-04 00:30.
        const COleDateTime moment(editor.m_date.GetYear(), editor.m_date.GetMonth(), editor.m_date.GetDay(),
                                  editor.m_time.GetHour(), editor.m_time.GetMinute(), editor.m_time.GetSecond());
        text = CEXIFDateText::Format(moment + editor.m_span);
    } else {
        // The span of an earlier relative edit stays in the record, so it counts only while
        // relative is true.
        edit->relative = false;
        text = CEXIFDateText::Format(editor.m_date, editor.m_time);
    }
    field.SetValue(TextValue(text));
    m_pEXIF->SetField(field.tag, field);
    m_grid.SetItemText(row, 1, text);
    m_grid.viewport()->update();
}

int CDlgEXIFEditor::OnEndEdit(int row, int column, const QString* text) {
    try {
        const qsizetype index = FieldOfRow(row);
        if (column == 0 || index < 0)
            return CGridCtrl::RejectEdit;
        CTQEXIF::SField field = m_pEXIF->Fields()[index];
        if (!field.editable || !text) {
            CEditorBeep::Beep();
            return CGridCtrl::RejectEdit;
        }
        field.SetValue(TextValue(*text));
        m_pEXIF->SetField(field.tag, field);
        // Recorded after SetField, so a field that threw is not listed as changed.
        m_changedTags.insert(field.tag);
        return CGridCtrl::KeepEdit;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        return CGridCtrl::RejectEdit;
    }
}

} // namespace tqeditors
