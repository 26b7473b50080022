/*
 * Registers column pages with the page table and moves one condition record between a memory file
 * and a page's control variables. Loading runs reset, common part, record, fit to the column,
 * RecordToControls and at last UpdateData(false). Storing goes the other way and writes the common
 * part before the record, the order in which Load reads them. Derived pages supply the step
 * between record and variables, and DoDataExchange the step between variables and widgets.
 * InitFromColumn has to come first, as it sets the column and the record that a reset returns to.
 */
#include "pages/PPSelPropsBase.h"

#include "DataExchange.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWnd.h"
#include "pages/SelOperatorGroup.h"

#include <algorithm>

namespace {

// The visitor gets references into the record, so what it changes is changed in place.
template <class Visit> void ForEachValue(SSelProps& record, Visit&& visit) {
    for (SSelProps::SClause& clause : record.Clauses)
        for (CTQProperty* value : {&clause.Low, &clause.High, &clause.Value})
            visit(*value);
}

} // namespace

CPPSelPropsBase::CPPSelPropsBase(uint32_t templateId, uint32_t interactiveId, QWidget* parent)
    : CPPSelBase(templateId, parent), m_interactiveBox(QStringLiteral("&Interactive Mode "), this) {
    CTQWnd::SetDlgCtrlID(&m_interactiveBox, interactiveId);
    m_record.Reset();
    m_initialRecord = m_record;
}

CPPSelPropsBase::~CPPSelPropsBase() = default;

// The constant true lets a page's source file register itself by initialising a namespace-scope
// constant.
bool CPPSelPropsBase::Register(std::initializer_list<CTQProperty::EType> types, CSelPageTable::Maker make) {
    const auto init = [](CPPSelBase& page, const CTQTable& set, const STQTableColumn& column, CTQWinEngine* engine) {
        auto* props = dynamic_cast<CPPSelPropsBase*>(&page);
        return props && props->InitFromColumn(set, column, engine);
    };
    // Has to build the same key as InitFromColumn does for m_key, from the set's name and the
    // column's name.
    const auto key = [](const CTQTable& set, const STQTableColumn& column) {
        return SSelProps::GenerateID(set.Properties().name, column.name);
    };
    for (const CTQProperty::EType type : types)
        CSelPageTable::SetPropertyMaker(type, {make, init, key, &CPPSelPropsBase::StoresUnchanged});
    return true;
}

QString CPPSelPropsBase::GetTitle() const {
    return m_column.name;
}

QString CPPSelPropsBase::GetKey() const {
    return m_key;
}

bool CPPSelPropsBase::InitFromColumn(const CTQTable& set, const CTQTable::STQColumn& column, CTQWinEngine*) {
    m_set = set;
    m_column = column;
    m_record.ColumnType = column.valueType;
    m_record.SetName = set.Properties().name;
    m_record.ColumnName = column.name;
    if (column.valueType == CTQProperty::eCurrency)
        ForEachValue(m_record, [&](CTQProperty& value) { value.SetCurrencySymbol(column.currencySymbol); });
    m_key = SSelProps::GenerateID(m_record.SetName, m_record.ColumnName);
    // Copied last, so that a reset keeps the column type, names and currency symbol set above.
    m_initialRecord = m_record;
    return true;
}

uint32_t CPPSelPropsBase::Reset() {
    m_record = m_initialRecord;
    const uint32_t code = CPPSelBase::Reset();
    // RecordToControls is not called here: a page's condition variables change only if it
    // overrides ResetControls.
    ResetControls();
    m_interactive = IsInterActive() ? 1 : 0;
    UpdateData(false);
    return code;
}

void CPPSelPropsBase::Load(CTQMemFile& file) {
    if (const uint32_t code = ResetQuietly(); code != TQErr::Ok) {
        WriteDeferredControls();
        TQ_THROW(code, 0);
    }
    // Stands outside the try, so a failure in the common part leaves the method, while one in the
    // record is absorbed.
    CPPSelBase::Load(file);
    try {
        m_record.Load(&file, false);
    } catch (...) {
        // A damaged record keeps what could be read; the checks below make it usable.
    }
    FitToColumn(m_record, m_column);
    RecordToControls();
    m_interactive = IsInterActive() ? 1 : 0;
    UpdateData(false);
}

void CPPSelPropsBase::FitToColumn(SSelProps& record, const CTQTable::STQColumn& column) {
    // An int condition loaded for a column that is now double loses its three values per clause
    // but keeps its operators. The symbol is set after this, on the values as reset.
    if (record.ColumnType != column.valueType) {
        record.ColumnType = column.valueType;
        ForEachValue(record, [&](CTQProperty& value) { value.ResetToType(column.valueType); });
    }
    ForEachValue(record, [&](CTQProperty& value) { value.SetCurrencySymbol(column.currencySymbol); });
}

// Replays a load and a store in memory and compares the bytes. The caller gets the common part as
// read, since the originals flag is cleared on a copy.
bool CPPSelPropsBase::StoresUnchanged(const CTQTable::STQColumn& column, CTQMemFile& feature, SSelCoreData& common) {
    feature.Rewind();
    common.Load(&feature, false);
    SSelProps record;
    record.Reset();
    record.Load(&feature, false);
    FitToColumn(record, column);
    // The page's store never asks for originals.
    SSelCoreData stored = common;
    stored.NeedsOriginals = false;
    CTQMemFile out(false, 4096, 4096);
    stored.Store(&out, false);
    record.Store(&out, false);
    return SameData(feature, out);
}

void CPPSelPropsBase::Store(CTQMemFile& file) {
    // Has to precede the base's Store: the exchange sets the interactive and originals flags of
    // the common part.
    UpdateData(true);
    CPPSelBase::Store(file);
    ControlsToRecord();
    m_record.Store(&file, false);
    // The user sees what was stored.
    UpdateData(false);
}

// The groups come second, because the base call may have enabled their hidden buttons again.
void CPPSelPropsBase::EnableControls(bool enable) {
    CPPSelBase::EnableControls(enable);
    for (CSelOperatorGroup* group : m_groups)
        group->KeepHiddenDisabled();
}

void CPPSelPropsBase::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_interactiveBox, m_interactive);
    if (dx.m_bSaveAndValidate) {
        SetInterActive(m_interactive == 1);
        SetNeedsOriginals(false);
    }
}

void CPPSelPropsBase::KeepHiddenDisabled(CSelOperatorGroup& group) {
    m_groups.push_back(&group);
}

void CPPSelPropsBase::ExplainInteractiveBox() {
    AddToolTip(&m_interactiveBox, QStringLiteral("Check this if you want to edit this selector interactively"));
}
