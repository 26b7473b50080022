/*
 * Edits three number ranges as text and converts them to the column's type on storing.
 * RecordToControls fills the text and radio variables from the record, and ControlsToRecord parses
 * them back and replaces each text by that of the value stored, which the base's Store then shows.
 * Command updates grey the edits of the second and third range while their operator group is off.
 */
#include "pages/PPSelPropsNum.h"

#include "DataExchange.h"
#include "Locale.h"
#include "TQCmdUI.h"
#include "TQWnd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cmath>
#include <limits>

namespace {

[[maybe_unused]] const bool g_registered =
    CPPSelPropsBase::Register({CTQProperty::eInt, CTQProperty::eUInt, CTQProperty::eInt64, CTQProperty::eUInt64,
                               CTQProperty::eDouble, CTQProperty::eCurrency},
                              &CPPSelPropsNum::Make);

// Toward zero, limited to the signed 64-bit range first: a text beyond it (or one read as
// infinite) stores the nearest limit, one that reads as no number stores 0.
int64_t Truncate(double number) {
    // Exactly representable as a double, unlike the largest int64_t, 2^63 - 1, which would round
    // up to this value.
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Tested first, because every comparison below is false for a NaN and it would reach the cast.
    if (std::isnan(number))
        return 0;
    // Includes the limit itself, as 2^63 is already one too many. The test below excludes it, as
    // -2^63 still fits.
    if (number >= limit)
        return std::numeric_limits<int64_t>::max();
    if (number < -limit)
        return std::numeric_limits<int64_t>::min();
    // The cast drops the fraction, 2.9 giving 2 and -2.9 giving -2. It is defined only for values
    // in range, hence the tests above.
    return int64_t(number);
}

// The type has to be the column's, as it decides which setter runs and so what the value holds
// afterwards.
void SetNumber(CTQProperty& value, double number, int32_t type) {
    const int64_t truncated = Truncate(number);
    switch (type) {
    // Limited again to 32 bits: 3000000000 is stored as 2147483647.
    case CTQProperty::eInt:
        value.SetInt(int32_t(std::clamp<int64_t>(truncated, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max())));
        break;
    case CTQProperty::eUInt:
        value.SetInt(uint32_t(uint64_t(truncated) & 0xFFFFFFFFu));
        break;
    case CTQProperty::eInt64:
        value.SetInt64(truncated);
        break;
    case CTQProperty::eUInt64:
        value.SetInt64(uint64_t(truncated));
        break;
    // Doubles and currency take the number as parsed, with its fraction and without the integer
    // limits.
    case CTQProperty::eDouble:
        value.SetDouble(number);
        break;
    case CTQProperty::eCurrency:
        value.SetCurrency(number, QString());
        break;
    default:
        value.SetInt(int32_t(0));
        break;
    }
}

} // namespace

CPPSelPropsNum::CPPSelPropsNum(QWidget* parent)
    : CPPSelPropsBase(TemplateId, InteractiveId, parent), m_edits{QLineEdit(this), QLineEdit(this), QLineEdit(this),
                                                                    QLineEdit(this), QLineEdit(this), QLineEdit(this)},
      m_condition2(this, Condition2Ids, false), m_condition3(this, Condition3Ids, false),
      m_treatEmpty(QStringLiteral("&Treat empty ( NULL) values as 0"), this) {
    for (size_t i = 0; i < m_edits.size(); ++i)
        CTQWnd::SetDlgCtrlID(&m_edits[i], EditIds[i]);
    CTQWnd::SetDlgCtrlID(&m_treatEmpty, TreatEmptyId);
    AddToolTip(&m_treatEmpty, QStringLiteral("If you check this, properties without a value will be calculated as 0 (Zero)"));
    ExplainInteractiveBox();
    KeepHiddenDisabled(m_condition2);
    KeepHiddenDisabled(m_condition3);

    auto* layout = new QGridLayout(this);
    layout->addWidget(&m_interactiveBox, 0, 0, 1, 4);
    int row = 1;
    // The ranges land in rows 1, 3 and 5, with the operators in rows 2 and 4 between them. The
    // loop leaves row at 6 for the check box, and row 7 takes the spare height.
    for (size_t condition = 0; condition < 3; ++condition, ++row) {
        if (condition > 0) {
            auto* operators = new QHBoxLayout;
            // Operators counts conditions from 1 and the loop from 0; the first range has no
            // group.
            Operators(condition + 1).AddTo(*operators);
            layout->addLayout(operators, row++, 0, 1, 4);
        }
        layout->addWidget(new QLabel(QStringLiteral("between: "), this), row, 0);
        layout->addWidget(&m_edits[condition * 2], row, 1);
        layout->addWidget(new QLabel(QStringLiteral(" and "), this), row, 2);
        layout->addWidget(&m_edits[condition * 2 + 1], row, 3);
    }
    layout->addWidget(&m_treatEmpty, row, 0, 1, 4);
    layout->setRowStretch(row + 1, 1);
}

CPPSelPropsNum::~CPPSelPropsNum() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsNum::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsNum>(parent);
}

void CPPSelPropsNum::RecordToControls() {
    for (size_t condition = 0; condition < 3; ++condition) {
        m_texts[condition * 2] = m_record.Clauses[condition].Low.String();
        m_texts[condition * 2 + 1] = m_record.Clauses[condition].High.String();
    }
    // The radio index is the stored operator itself here, without the mapping that the picker
    // pages use.
    m_operators = {m_record.Clauses[1].Operator, m_record.Clauses[2].Operator};
    m_emptyIsZero = m_record.EmptyIsZero == 1 ? 1 : 0;
}

void CPPSelPropsNum::ControlsToRecord() {
    const CLocale locale;
    for (size_t condition = 0; condition < 3; ++condition) {
        SSelProps::SClause& clause = m_record.Clauses[condition];
        QString& from = m_texts[condition * 2];
        QString& to = m_texts[condition * 2 + 1];
        // An empty edit means 0, not an open bound, and the zero is shown after storing.
        for (QString* text : {&from, &to})
            if (text->isEmpty())
                *text = QStringLiteral("0");
        // The first range has no radio buttons; its operator is fixed at 1.
        clause.Operator = condition == 0 ? 1 : m_operators[condition - 1];
        SetNumber(clause.Low, locale.ParseNumber(from), m_record.ColumnType);
        SetNumber(clause.High, locale.ParseNumber(to), m_record.ColumnType);
        // Reads back the converted value: a text parsed as 2.9 in an int column stores 2, and the
        // edit then shows 2 as well.
        from = clause.Low.String();
        to = clause.High.String();
    }
    m_record.EmptyIsZero = m_emptyIsZero == 1 ? 1 : 0;
}

void CPPSelPropsNum::DoDataExchange(CDataExchange& dx) {
    CPPSelPropsBase::DoDataExchange(dx);
    for (size_t i = 0; i < m_edits.size(); ++i)
        DDX_Text(dx, m_edits[i], m_texts[i]);
    DDX_Radio(dx, m_condition2.Group(), m_operators[0]);
    DDX_Radio(dx, m_condition3.Group(), m_operators[1]);
    DDX_Check(dx, m_treatEmpty, m_emptyIsZero);
}

bool CPPSelPropsNum::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelPropsBase::OnCmdMsg(id, code, ui);
    // Condition 2 owns edits 2 and 3, condition 3 edits 4 and 5. The first range matches neither
    // and goes to the base class.
    for (size_t condition = 2; condition <= 3; ++condition)
        if (id == EditIds[(condition - 1) * 2] || id == EditIds[(condition - 1) * 2 + 1]) {
            ui->Enable(IsActive() && !Operators(condition).IsOff());
            return true;
        }
    return CPPSelPropsBase::OnCmdMsg(id, code, ui);
}
