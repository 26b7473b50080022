/*
 * Runs three ranges of date or time pickers over optional OLE dates, where an empty optional
 * stands for an empty picker and a null property. Values pass from picker to m_values in
 * DoDataExchange and from there to the record in ControlsToRecord; loading takes the same steps
 * backwards. The layout given by the derived page chooses ids and picker kind, and its IndexOf and
 * OperatorOf translate the radio buttons.
 */
#include "pages/PPSelPropsPickers.h"

#include "DataExchange.h"
#include "OleDateTime.h"
#include "TQCmdUI.h"
#include "TQWnd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Gives no value both for an empty picker and for fields that cannot be converted, so either way
// the bound stays open.
std::optional<double> FromPicker(CDatePicker& picker) {
    double ole = 0;
    if (picker.Kind() == CDatePicker::EKind::Date) {
        // Midnight of the day, hence a whole number: 1 January 1900 is 2.0.
        const QDate date = picker.Date();
        if (!date.isValid() || !COleDateTime::OleDateFromFields(date.year(), date.month(), date.day(), 0, 0, 0, ole))
            return std::nullopt;
        return ole;
    }
    const QTime time = picker.Time();
    // 30 December 1899 is day zero of OLE dates, so just the fraction of the day remains: 06:00:00
    // gives 0.25.
    if (!time.isValid() || !COleDateTime::OleDateFromFields(1899, 12, 30, time.hour(), time.minute(), time.second(), ole))
        return std::nullopt;
    return ole;
}

void ToPicker(CDatePicker& picker, std::optional<double> ole) {
    TQSystemTime st;
    // The order matters: ole is dereferenced only when it holds a value, and st is read below only
    // when the conversion succeeded.
    const bool has = ole && COleDateTime::FieldsFromOleDate(*ole, st);
    if (picker.Kind() == CDatePicker::EKind::Date)
        picker.SetDate(has ? QDate(st.wYear, st.wMonth, st.wDay) : QDate());
    else
        picker.SetTime(has ? QTime(st.wHour, st.wMinute, st.wSecond) : QTime());
}

} // namespace

// The layout is copied, because OnCmdMsg needs the picker ids and SetValue the kind long after
// construction.
CPPSelPropsPickers::CPPSelPropsPickers(const SLayout& layout, QWidget* parent)
    : CPPSelPropsBase(layout.templateId, layout.interactiveId, parent), m_layout(layout),
      m_pickers{CDatePicker(layout.kind, true, this), CDatePicker(layout.kind, true, this),
                CDatePicker(layout.kind, true, this), CDatePicker(layout.kind, true, this),
                CDatePicker(layout.kind, true, this), CDatePicker(layout.kind, true, this)},
      m_condition2(this, layout.condition2Ids, false), m_condition3(this, layout.condition3Ids, false) {
    for (size_t i = 0; i < m_pickers.size(); ++i)
        CTQWnd::SetDlgCtrlID(&m_pickers[i], layout.pickerIds[i]);
    KeepHiddenDisabled(m_condition2);
    KeepHiddenDisabled(m_condition3);

    auto* grid = new QGridLayout(this);
    grid->addWidget(&m_interactiveBox, 0, 0, 1, 4);
    int row = 1;
    // Puts the ranges in rows 1, 3 and 5 and the operators in rows 2 and 4; row ends at 6, which
    // takes the spare height.
    for (size_t condition = 0; condition < 3; ++condition, ++row) {
        if (condition > 0) {
            auto* operators = new QHBoxLayout;
            Operators(condition + 1).AddTo(*operators);
            grid->addLayout(operators, row++, 0, 1, 4);
        }
        grid->addWidget(new QLabel(QStringLiteral("between: "), this), row, 0);
        grid->addWidget(&m_pickers[condition * 2], row, 1);
        grid->addWidget(new QLabel(QStringLiteral(" and "), this), row, 2);
        grid->addWidget(&m_pickers[condition * 2 + 1], row, 3);
    }
    grid->setRowStretch(row, 1);
}

CPPSelPropsPickers::~CPPSelPropsPickers() = default;

// Null has to be told apart from zero, which is itself a valid value: midnight on a time page.
std::optional<double> CPPSelPropsPickers::ValueOf(const CTQProperty& value) const {
    if (value.IsNull())
        return std::nullopt;
    return value.Double();
}

// The inverse of ValueOf. Without a bias the day or time picked is stored unshifted by any time
// zone.
void CPPSelPropsPickers::SetValue(CTQProperty& value, std::optional<double> oleDate) const {
    if (!oleDate)
        value.SetNull();
    else if (m_layout.kind == CDatePicker::EKind::Date)
        value.SetDate(*oleDate, CTQProperty::NoBias);
    else
        value.SetTime(*oleDate, CTQProperty::NoBias);
}

void CPPSelPropsPickers::RecordToControls() {
    for (size_t condition = 0; condition < 3; ++condition) {
        m_values[condition * 2] = ValueOf(m_record.Clauses[condition].Low);
        m_values[condition * 2 + 1] = ValueOf(m_record.Clauses[condition].High);
    }
    // The first clause has no radio group, so its operator is not read here, and ControlsToRecord
    // writes 1 for it.
    m_operators = {IndexOf(m_record.Clauses[1].Operator), IndexOf(m_record.Clauses[2].Operator)};
}

void CPPSelPropsPickers::ControlsToRecord() {
    for (size_t condition = 0; condition < 3; ++condition) {
        SSelProps::SClause& clause = m_record.Clauses[condition];
        clause.Operator = condition == 0 ? 1 : OperatorOf(m_operators[condition - 1]);
        SetValue(clause.Low, m_values[condition * 2]);
        SetValue(clause.High, m_values[condition * 2 + 1]);
    }
}

void CPPSelPropsPickers::DoDataExchange(CDataExchange& dx) {
    CPPSelPropsBase::DoDataExchange(dx);
    for (size_t i = 0; i < m_pickers.size(); ++i) {
        dx.PrepareCtrl(&m_pickers[i]);
        // On saving the picker is the source, otherwise m_values is. An emptied picker therefore
        // clears the bound that was loaded before.
        if (dx.m_bSaveAndValidate)
            m_values[i] = FromPicker(m_pickers[i]);
        else
            ToPicker(m_pickers[i], m_values[i]);
    }
    DDX_Radio(dx, m_condition2.Group(), m_operators[0]);
    DDX_Radio(dx, m_condition3.Group(), m_operators[1]);
}

bool CPPSelPropsPickers::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelPropsBase::OnCmdMsg(id, code, ui);
    // Condition 2 covers pickers 2 and 3, condition 3 pickers 4 and 5; their state follows the
    // page and the operator group.
    for (size_t condition = 2; condition <= 3; ++condition)
        if (id == m_layout.pickerIds[(condition - 1) * 2] || id == m_layout.pickerIds[(condition - 1) * 2 + 1]) {
            // Returning true ends the routing, so the base class does not get to decide these
            // pickers' state.
            ui->Enable(IsActive() && !Operators(condition).IsOff());
            return true;
        }
    return CPPSelPropsBase::OnCmdMsg(id, code, ui);
}
