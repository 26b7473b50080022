/*
 * Decides when the page's three commands are available and carries them out. RunCommand passes a
 * command to its handler and turns exceptions into message boxes. Inserting and removing change
 * the database first and, once that has succeeded, bring m_records, the grid's row count and the
 * count label into line.
 */
#include "propui/PPDBPropsDataInput.h"

#include "TQException.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "propui/PropUIStrings.h"

#include <algorithm>

namespace {

constexpr uint32_t RemoveQuestion = 113;
constexpr uint32_t FitQuestion = 20442;

} // namespace

bool CPPDBPropsDataInput::IsEnabled(uint32_t command) const {
    switch (command) {
    case CmdInsert:
        // The image set takes no new records from this page.
        return IsMutable() && CurrentSet() != 0 && CurrentSet() != CTQPropDB::ImageSet;
    case CmdRemove:
        return IsMutable() && m_grid.currentIndex().isValid();
    case CmdFitColumns:
        // The header counts as a row, so more than one row means at least one record.
        return m_grid.GetRowCount() > 1;
    default:
        return false;
    }
}

void CPPDBPropsDataInput::RunCommand(uint32_t command) {
    try {
        if (command == CmdInsert)
            OnInsert();
        else if (command == CmdRemove)
            OnRemove();
        else if (command == CmdFitColumns)
            OnFitColumns();
    } catch (const CTQException& e) {
        TQMessageBox::Show(e.GetErrorMessage(), MB_OK | MB_ICONERROR);
    } catch (...) {
        ShowError(10002);
    }
}

void CPPDBPropsDataInput::OnInsert() {
    CTQPropDB::Record cells;
    // The new record starts with one empty cell per property, each tagged with its column's
    // number.
    for (const CTQTable::STQColumn& column : m_set.Columns()) {
        cells.emplace_back();
        cells.back().coid = column.columnOid;
    }
    uint32_t record = 0;
    const uint32_t code = m_pDB ? m_pDB->AddRecord(CurrentSet(), record, cells, false) : CTQPropDB::ErrNotOpen;
    if (code != 10001u)
        return ShowError(code);
    m_records.push_back(record);
    m_grid.SetRowCount(int(m_records.size()) + 1);
    // Model rows leave out the header, so the last of 5 records is model row 4 but grid row 5.
    const int last = int(m_records.size()) - 1;
    if (m_grid.GetColumnCount() > 1)
        m_grid.setCurrentIndex(m_grid.model()->index(last, 0));
    else
        m_grid.selectRow(last);
    UpdateRecordCount();
}

void CPPDBPropsDataInput::OnRemove() {
    // Adding 1 turns the model row into a grid row. With no current cell the row is -1, which
    // becomes 0, and RecordOid then returns 0.
    const int row = m_grid.currentIndex().row() + 1;
    const uint32_t record = RecordOid(row);
    if (!record)
        return;
    if (TQMessageBox::Show(PropUIString(RemoveQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const uint32_t code = m_pDB ? m_pDB->RemoveRecord(CurrentSet(), record) : CTQPropDB::ErrNotOpen;
    if (code != 10001u)
        return ShowError(code);
    m_records.erase(std::find(m_records.begin(), m_records.end(), record));
    m_grid.SetRowCount(int(m_records.size()) + 1);
    Repaint();
    UpdateRecordCount();
}

void CPPDBPropsDataInput::OnFitColumns() {
    // The row count includes the header, so the question first appears at 2000 records, which make
    // 2001 rows.
    if (m_grid.GetRowCount() > LargeRowCount &&
        TQMessageBox::Show(PropUIString(FitQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CWaitCursor wait;
    m_grid.AutoSizeColumns();
    Repaint();
}
