#include "propui/PropRecordText.h"

#include "propui/TQPropEditor.h"

#include <utility>

QString CPropRecordText::CellText(CTQPropDB& db, const CTQPropDB::Record& cells,
                                  const CTQTable::STQColumn& column) {
    CTQTable::Cells::const_iterator cell;
    if (!CTQTable::GetColumnData(column.columnOid, cells, cell))
        return QString();
    if (column.valueType == CTQProperty::eReference)
        return ReferenceText(db, column, cell->value);
    const QString text = cell->value.String();
    return text.isEmpty() ? column.defaultValue.String() : text;
}

QString CPropRecordText::ReferenceText(CTQPropDB& db, const CTQTable::STQColumn& column, const CTQProperty& value) {
    uint32_t target = CTQPropEditor::ReferencedRecord(value);
    if (target == 0)
        target = CTQPropEditor::ReferencedRecord(column.defaultValue);
    if (target == 0 || column.referencedSet == 0 || column.referencedColumn == 0)
        return QString();
    STQPropColumnData link;
    if (db.GetColumn(column.referencedSet, target, column.referencedColumn, link) != 10001u)
        return QString();
    return link.value.String();
}
