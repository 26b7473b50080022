/*
 * Defines and fills the variables of the user-defined property sets, following reference columns
 * into the sets they point to. DefineProperties and FillProperties walk the sets in the same way:
 * they push the set on the chain, go through its columns, enter a referenced set that is not on
 * the chain, and pop again. Filling lays values over each other, first null, then the column's
 * default, then the record's cell, so the order of those steps decides what a caption shows.
 */
#include "variables/TQImgVarTable.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <QtEndian>
#include <algorithm>

namespace {

// The variable of a column: Image.Properties.<column>, or, for a set reached through the
// reference column R, Image.Properties.<R>.<column>.
QString ColumnVarName(const QString& prefix, const QString& column) {
    // The prefix is only the last reference column, not the whole way down: a column C reached
    // through A and then B is "Image.Properties.B.C".
    if (prefix.isEmpty())
        return TQFormat(u"%s.%s", u"Image.Properties", column);
    return TQFormat(u"%s.%s.%s", u"Image.Properties", prefix, column);
}

// Rests on the order of the enumerators: a type has variables when it lies from eString to eURL,
// both included.
bool HasVariables(CTQProperty::EType type) {
    return type >= CTQProperty::eString && type <= CTQProperty::eURL;
}

bool IsFollowedReference(const CTQTable::STQColumn& column) {
    return column.valueType == CTQProperty::eReference && column.referencedSet != 0 &&
           column.referencedColumn != 0;
}

// A reference is stored as four bytes, lowest first: 05 01 00 00 is record 261. The value must
// hold at least these four bytes, as its length is not looked at.
uint32_t ReferencedRecord(const CTQProperty& value) {
    return qFromLittleEndian<uint32_t>(value.Data().value.data());
}

// Sets already entered on the way down are not entered again: a set that refers back to
// itself, directly or through others, would otherwise be walked without end.
bool InChain(const std::vector<uint32_t>& chain, uint32_t set) {
    return std::find(chain.begin(), chain.end(), set) != chain.end();
}

} // namespace

uint32_t CTQImgVarTable::DefinePropertyVariables(const CTQTable& set, const QString& prefix) {
    SetChain chain;
    return DefineProperties(set, prefix, chain);
}

// The answer is Ok in each case; a lookup that fails below shows only in the log or in values left
// null or at their defaults.
uint32_t CTQImgVarTable::SetPropertyValues(const CTQTable& set, uint32_t record,
                                           const QString& prefix) {
    SetChain chain;
    FillProperties(set, record, prefix, chain);
    return TQErr::Ok;
}

uint32_t CTQImgVarTable::DefineProperties(const CTQTable& set, const QString& prefix,
                                          SetChain& chain) {
    CTQPropDB* props = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
    if (!props)
        return TQErr::Error;
    // The chain holds the way down, not the sets seen so far. Two columns that refer to set 7
    // therefore both enter it, because it is popped after the first.
    chain.push_back(set.Properties().oid);
    uint32_t result = TQErr::Ok;
    for (const CTQTable::STQColumn& column : set.Columns()) {
        // Leaves by break and not by return, so that the chain is popped and the code logged
        // below.
        if (result != TQErr::Ok)
            break;
        const bool reference = IsFollowedReference(column);
        if (!HasVariables(column.valueType) && !reference)
            continue;
        const QString name = ColumnVarName(prefix, column.name);
        // A reference column gets its own pair of variables as well, for the value it shows from
        // the referenced record.
        SetVar(std::make_unique<CTQVar>(name, CTQProperty(), column.description));
        SetVar(std::make_unique<CTQVar>(name + u"#Default"_qs, CTQProperty(), column.description));
        // A reference back into the chain keeps the pair just made, but the set behind it is not
        // walked again.
        if (!reference || InChain(chain, column.referencedSet))
            continue;
        CTQTable referenced(column.referencedSet);
        result = props->GetTable(referenced);
        if (result == TQErr::Ok)
            result = DefineProperties(referenced, column.name, chain);
        else if (CQDLLogfile* log = EngineLog())
            log->AddError(result, __LINE__, u"TQImgVarTable");
    }
    chain.pop_back();
    // Each level the code passes on its way up adds its own entry to the log.
    if (result != TQErr::Ok)
        if (CQDLLogfile* log = EngineLog())
            log->AddError(result, __LINE__, u"TQImgVarTable");
    return result;
}

void CTQImgVarTable::FillProperties(const CTQTable& set, uint32_t record, const QString& prefix,
                                    SetChain& chain) {
    CTQPropDB* props = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
    // A set without columns has nothing to fill: its record is not read.
    if (!props || set.Columns().empty())
        return;
    chain.push_back(set.Properties().oid);
    CTQTable::Cells cells;
    // The property database answers a missing record with empty cells: such a record
    // must not hide the columns' defaults.
    const uint32_t oid = set.Properties().oid;
    const bool found =
        props->HasRecord(oid, record) && props->GetRecord(oid, record, cells) == TQErr::Ok;
    for (const CTQTable::STQColumn& column : set.Columns()) {
        const QString name = ColumnVarName(prefix, column.name);
        const QString defaultName = name + u"#Default"_qs;
        // Cleared first, so that a value of the previous image cannot remain when this record has
        // no cell for the column.
        SetVarValue(name, CTQProperty());
        SetVarValue(defaultName, CTQProperty());
        FillDefault(column, name, chain);
        CTQTable::Cells::const_iterator cell;
        // Without a record or a cell the column keeps the default that FillDefault has just set.
        if (!found || !CTQTable::GetColumnData(column.columnOid, cells, cell))
            continue;
        if (column.valueType == CTQProperty::eReference) {
            FillReference(column, ReferencedRecord(cell->value), name, chain);
            continue;
        }
        if (cell->value.IsNull())
            SetVarValue(defaultName, column.defaultValue);
        // A cell that exists wins over the default even when it is null: the variable is then
        // null, and the default can be read only under "#Default".
        SetVarValue(name, cell->value);
    }
    chain.pop_back();
}

// Uses the engine and the property database without a test; FillProperties, its caller, has
// checked both.
void CTQImgVarTable::FillDefault(const CTQTable::STQColumn& column, const QString& name,
                                 SetChain& chain) {
    const CTQProperty& value = column.defaultValue;
    if (value.GetType() != CTQProperty::eReference) {
        SetVarValue(name, value);
        SetVarValue(name + u"#Default"_qs, value);
        return;
    }
    const uint32_t reference = ReferencedRecord(value);
    // A default that refers to no record, or a column without a target, leaves both variables
    // null.
    if (column.referencedSet == 0 || column.referencedColumn == 0 || reference == 0)
        return;
    CTQPropDB* props = m_engine->GetPropertyDatabase();
    STQPropColumnData shown;
    const uint32_t code =
        props->GetColumn(column.referencedSet, reference, column.referencedColumn, shown);
    if (code != TQErr::Ok) {
        if (CQDLLogfile* log = EngineLog())
            log->AddError(code, __LINE__, u"TQImgVarTable");
        return;
    }
    // The user sees the referenced record's chosen column, not the record number.
    SetVarValue(name, shown.value);
    SetVarValue(name + u"#Default"_qs, shown.value);
    CTQTable referenced(column.referencedSet);
    // Fills the referenced set from the default record. If the column's cell names a record of its
    // own, FillReference runs afterwards and fills the same variables anew.
    if (!InChain(chain, column.referencedSet) && props->GetTable(referenced) == TQErr::Ok)
        FillProperties(referenced, reference, column.name, chain);
}

void CTQImgVarTable::FillReference(const CTQTable::STQColumn& column, uint32_t reference,
                                   const QString& name, SetChain& chain) {
    // Record 0 means no reference, and the values from the default stay.
    if (!IsFollowedReference(column) || reference == 0)
        return;
    CTQPropDB* props = m_engine->GetPropertyDatabase();
    CTQTable referenced(column.referencedSet);
    const uint32_t code = props->GetTable(referenced);
    if (code != TQErr::Ok) {
        if (CQDLLogfile* log = EngineLog())
            log->AddError(code, __LINE__, u"TQImgVarTable");
        return;
    }
    STQPropColumnData shown;
    if (props->GetColumn(column.referencedSet, reference, column.referencedColumn, shown) ==
        TQErr::Ok) {
        SetVarValue(name, shown.value);
        SetVarValue(name + u"#Default"_qs, shown.value);
    }
    // Reached also when the shown column could not be read: the other columns of the referenced
    // record are still filled.
    if (!InChain(chain, column.referencedSet))
        FillProperties(referenced, reference, column.name, chain);
}
