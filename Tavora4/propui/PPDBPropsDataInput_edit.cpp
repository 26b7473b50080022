/*
 * Edits a cell of the grid in one of two ways, depending on the property's type. Dates, times,
 * Yes/No values and references open a picker from OnBeginEdit; other types get the grid's own
 * editor, which OnEditorCreated fills and OnEndEdit reads. Both ways read the whole record, change
 * one cell in that local copy and write the record back through StoreRecord. The grid is then
 * repainted to fetch the new text from the database.
 */
#include "propui/PPDBPropsDataInput.h"

#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "propui/DlgPropDBBoolPicker.h"
#include "propui/DlgPropDBDateTimePicker.h"
#include "propui/DlgPropDBReferencePicker.h"
#include "propui/TQPropEditor.h"

#include <QLineEdit>
#include <QMetaObject>
#include <cstring>

namespace {

constexpr uint32_t EmptyRecord = 10020;
constexpr uint32_t UnknownFailure = 10002;
const QString LogSource = u"PPDBPropsDataInput"_qs;

// A currency amount in the form the value parser reads back unchanged: no symbol, no
// grouping, a point before the cents and no trailing zeros.
QString AmountText(const CTQProperty& value) {
    int64_t scaled = 0;
    // The amount is held as a 64-bit integer counting ten-thousandths; copying the bytes avoids
    // relying on their alignment.
    std::memcpy(&scaled, value.Data().value.data(), sizeof scaled);
    const bool negative = scaled < 0;
    // Negating as unsigned also works for the lowest 64-bit value, which has no positive
    // counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    QString text = QString::number(magnitude / 10000);
    if (const uint64_t cents = magnitude % 10000) {
        // The padding keeps leading zeros: 10500 splits into 1 and 500, which becomes "0500" and
        // then "05", giving 1.05. Likewise -12500 gives -1.25, and 20000 gives plain 2.
        QString fraction = QString::number(cents).rightJustified(4, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    return negative ? u'-' + text : text;
}

void SetEditText(QWidget* editor, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        line->selectAll();
    }
}

} // namespace

// An empty record counts as read, with one blank cell per property, so its first value can be
// entered like any other. Other codes than success return false, and the caller gives up the edit.
bool CPPDBPropsDataInput::ReadCells(uint32_t record, CTQPropDB::Record& cells) const {
    const uint32_t read = m_pDB ? m_pDB->GetRecord(CurrentSet(), record, cells) : CTQPropDB::ErrNotOpen;
    if (read == EmptyRecord) {
        cells.clear();
        for (const CTQTable::STQColumn& column : m_set.Columns()) {
            cells.emplace_back();
            cells.back().coid = column.columnOid;
        }
        return true;
    }
    return read == 10001u;
}

// A record written before its set gained a property holds no cell for it; the cell is
// added so that the new value is stored rather than dropped.
STQPropColumnData& CPPDBPropsDataInput::CellOf(CTQPropDB::Record& cells, uint32_t columnOid) const {
    // The returned reference points into the caller's cells, so a value set through it is part of
    // what StoreRecord later writes.
    CTQTable::Cells::iterator cell;
    if (CTQTable::GetColumnData(columnOid, cells, cell))
        return *cell;
    cells.emplace_back();
    cells.back().coid = columnOid;
    return cells.back();
}

// Called inside a catch block: the exception being handled goes to the log.
void CPPDBPropsDataInput::LogCurrentException(int line) const {
    CQDLLogfile* log = m_pEngine ? m_pEngine->LogFile() : nullptr;
    try {
        // Throwing again without an operand recovers the exception being handled so that it can be
        // sorted by type; outside a catch block this would end the program. Without a log the
        // exception is swallowed.
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, LogSource);
    } catch (...) {
        if (log)
            log->AddError(UnknownFailure, line, LogSource);
    }
}

// A failure is logged and shown here, so callers need not report it again.
bool CPPDBPropsDataInput::StoreRecord(uint32_t record, const CTQPropDB::Record& cells) {
    const uint32_t code = m_pDB ? m_pDB->SetRecord(CurrentSet(), record, cells) : CTQPropDB::ErrNotOpen;
    if (code == 10001u)
        return true;
    if (m_pEngine)
        if (CQDLLogfile* log = m_pEngine->LogFile())
            log->AddError(code, __LINE__, LogSource);
    ShowError(code);
    return false;
}

// Returns true only for types that are typed into the grid's editor. For picker types the whole
// edit happens in this call, and false keeps the grid from opening an editor as well.
bool CPPDBPropsDataInput::OnBeginEdit(int row, int column) {
    const uint32_t record = RecordOid(row);
    const CTQTable::STQColumn* property = Column(column);
    if (!record || !property || !IsMutable())
        return false;
    try {
        // A copy, because the picker runs its own event loop and the pointer into m_set would
        // dangle if the set were replaced meanwhile.
        const CTQTable::STQColumn definition = *property;
        switch (definition.valueType) {
        case CTQProperty::eDate:
        case CTQProperty::eTime:
        case CTQProperty::eBool:
        case CTQProperty::eReference:
            break;
        default:
            return true;
        }
        CTQPropDB::Record cells;
        if (!ReadCells(record, cells))
            return false;
        if (definition.valueType == CTQProperty::eBool)
            PickBool(record, cells, definition);
        else if (definition.valueType == CTQProperty::eReference)
            PickReference(record, cells, definition);
        else
            PickDateTime(record, cells, definition);
    } catch (...) {
        LogCurrentException(__LINE__);
    }
    return false;
}

void CPPDBPropsDataInput::PickDateTime(uint32_t record, CTQPropDB::Record& cells, const CTQTable::STQColumn& column) {
    const bool dateMode = column.valueType == CTQProperty::eDate;
    CDlgPropDBDateTimePicker picker(dateMode, this);
    CTQTable::Cells::iterator held;
    if (CTQTable::GetColumnData(column.columnOid, cells, held)) {
        // Both fields start from the same stored number; the mode decides which of them is read
        // back.
        picker.m_dtDateValue = held->value.Double();
        picker.m_dtTimeValue = held->value.Double();
    }
    if (picker.exec() == IDOK) {
        CTQProperty& value = CellOf(cells, column.columnOid).value;
        // Confirming the picker without a value clears the cell.
        if (!picker.m_bHasValue)
            value.SetNull();
        else if (dateMode)
            value.SetDate(picker.m_dtDateValue, CTQProperty::NoBias);
        else
            value.SetTime(picker.m_dtTimeValue, CTQProperty::NoBias);
        StoreRecord(record, cells);
    }
    // Queued, so the grid is refreshed after OnBeginEdit has returned to it and not in the middle
    // of its call. This also runs when the picker was cancelled.
    QMetaObject::invokeMethod(this, [this] { Repaint(); }, Qt::QueuedConnection);
}

void CPPDBPropsDataInput::PickBool(uint32_t record, CTQPropDB::Record& cells, const CTQTable::STQColumn& column) {
    CDlgPropDBBoolPicker picker(this);
    CTQTable::Cells::iterator held;
    // A missing cell, a value of another type and a stored No all open the picker on No. The
    // lookup has to come first, as held is set only when a cell is found.
    const bool isTrue = CTQTable::GetColumnData(column.columnOid, cells, held) &&
                        held->value.GetType() == CTQProperty::eBool && held->value.Data().value[0] != 0;
    // Choice 0 is Yes and 1 is No, here and when the answer is read back.
    picker.m_nChoice = isTrue ? 0 : 1;
    if (picker.exec() == IDOK) {
        CellOf(cells, column.columnOid).value.SetBool(picker.m_nChoice == 0);
        StoreRecord(record, cells);
    }
    QMetaObject::invokeMethod(this, [this] { Repaint(); }, Qt::QueuedConnection);
}

void CPPDBPropsDataInput::PickReference(uint32_t record, CTQPropDB::Record& cells,
                                        const CTQTable::STQColumn& column) {
    CDlgPropDBReferencePicker picker(m_pEngine, column.referencedSet, 0, true, u"DBPropsRefPickerPos"_qs, this);
    if (picker.exec() != IDOK)
        return;
    CTQProperty& value = CellOf(cells, column.columnOid).value;
    const uint32_t picked = picker.m_nPickedRecord;
    // Picking the record that is already referenced writes nothing. A pick of 0 passes this test
    // and clears the reference below.
    if (picked != 0 && picked == CTQPropEditor::ReferencedRecord(value) && !value.IsNull())
        return;
    if (picked == 0)
        value.SetNull();
    else
        value.SetReference(picked);
    StoreRecord(record, cells);
    if (picked == 0)
        Repaint();
    else
        QMetaObject::invokeMethod(this, [this] { Repaint(); }, Qt::QueuedConnection);
}

// Currency starts with the whole amount and text with its full value: the grid may show
// either rounded or wrapped.
void CPPDBPropsDataInput::OnEditorCreated(QWidget* editor, int row, int column) {
    const uint32_t record = RecordOid(row);
    const CTQTable::STQColumn* property = Column(column);
    CTQPropDB::Record cells;
    if (!record || !property || !editor || !ReadCells(record, cells))
        return;
    CTQTable::Cells::const_iterator cell;
    if (!CTQTable::GetColumnData(property->columnOid, std::as_const(cells), cell))
        return;
    // The cell's own type is tested too, because AmountText reads its raw bytes as a currency
    // amount.
    if (property->valueType == CTQProperty::eCurrency && cell->value.GetType() == CTQProperty::eCurrency)
        QMetaObject::invokeMethod(editor, [editor, text = AmountText(cell->value)] { SetEditText(editor, text); },
                                  Qt::QueuedConnection);
    else if (property->valueType == CTQProperty::eString)
        QMetaObject::invokeMethod(editor, [editor, text = cell->value.String()] { SetEditText(editor, text); },
                                  Qt::QueuedConnection);
}

// The grid never keeps the typed text: a stored value reaches it through the cell texts.
bool CPPDBPropsDataInput::OnEndEdit(int row, int column, const QString& text) {
    const uint32_t record = RecordOid(row);
    const CTQTable::STQColumn* property = Column(column);
    if (!record || !property || !IsMutable())
        return false;
    try {
        // These types take their values from pickers, so typed text is never stored for them.
        switch (property->valueType) {
        case CTQProperty::eDate:
        case CTQProperty::eTime:
        case CTQProperty::eBool:
        case CTQProperty::eReference:
            return false;
        default:
            break;
        }
        CTQPropDB::Record cells;
        if (!ReadCells(record, cells))
            return false;
        const CTQProperty::EType type = property->valueType;
        CTQProperty& value = CellOf(cells, property->columnOid).value;
        // The old value must be copied before SetValue, since value refers to the very cell being
        // changed.
        const CTQProperty old = value;
        // Text that does not parse, or that gives the value already held, ends here. Only the
        // local copy has changed, so the database keeps its record.
        if (!value.SetValue(text, type) || value == old)
            return false;
        if (StoreRecord(record, cells))
            QMetaObject::invokeMethod(this, [this] { Repaint(); }, Qt::QueuedConnection);
    } catch (...) {
        LogCurrentException(__LINE__);
    }
    return false;
}
