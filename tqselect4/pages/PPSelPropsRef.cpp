/*
 * Carries a reference criterion of three conditions between the stored clauses, a few plain
 * members and the controls. RecordToControls puts at most one entry into each list, FillList
 * replaces it with the whole referenced set when the list opens, and ControlsToRecord writes the
 * chosen record ids back. Condition numbers run from 1 to 3 while clauses and lists are indexed
 * from 0, hence the many "condition - 1". The engine pointer taken in InitFromColumn is the only
 * way to the property database, so without it the lists stay empty.
 */
#include "pages/PPSelPropsRef.h"

#include "DataExchange.h"
#include "TQCmdUI.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "builder/SelectLog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <cstring>

namespace {

constexpr QStringView kSource = u"PPSelPropsRef";

// Only the side effect of the initialiser counts: it enters Make as the page maker for reference
// columns during static initialisation.
[[maybe_unused]] const bool g_registered =
    CPPSelPropsBase::Register({CTQProperty::eReference}, &CPPSelPropsRef::Make);

// Stored operators of the first condition. RecordToControls shows everything but 1 as "not", and
// ControlsToRecord writes only 1 or 3, so a stored 0 would come back as 3.
enum EMainOperator { OperatorThis = 1, OperatorNotThis = 3 };
constexpr int32_t ModeSearchEmpty = 2;

std::optional<uint32_t> ReferenceOf(const CTQProperty& value) {
    // The type is tested first because the copy below takes four bytes without asking how many the
    // value holds.
    if (value.GetType() != CTQProperty::eReference)
        return std::nullopt;
    uint32_t oid = 0;
    std::memcpy(&oid, value.Data().value.data(), sizeof oid);
    return oid;
}

// Without an oid the value becomes null rather than reference 0, which keeps "nothing picked"
// apart from a record number.
void SetReference(CTQProperty& value, std::optional<uint32_t> oid) {
    if (oid)
        value.SetReference(*oid);
    else
        value.SetNull();
}

} // namespace

CPPSelPropsRef::CPPSelPropsRef(QWidget* parent)
    : CPPSelPropsBase(TemplateId, InteractiveId, parent), m_empty(QStringLiteral("Search for &empty properties"), this),
      m_thisValue(QStringLiteral("&This value  "), this), m_notThisValue(QStringLiteral("&Not this value"), this),
      m_lists{CDropDownList(this), CDropDownList(this), CDropDownList(this)},
      m_condition2(this, Condition2Ids, true), m_condition3(this, Condition3Ids, true) {
    CTQWnd::SetDlgCtrlID(&m_empty, EmptyId);
    CTQWnd::SetDlgCtrlID(&m_thisValue, ThisValueId);
    CTQWnd::SetDlgCtrlID(&m_notThisValue, NotThisValueId);
    // DDX_Radio exchanges this group with m_notIndex, where 0 is this value and 1 is not this
    // value; the buttons are added in that order.
    m_valueGroup.addButton(&m_thisValue);
    m_valueGroup.addButton(&m_notThisValue);
    for (size_t i = 0; i < m_lists.size(); ++i) {
        CTQWnd::SetDlgCtrlID(&m_lists[i], ListIds[i]);
        // The condition number is captured by value because the loop variable is gone by the time
        // the list opens.
        m_lists[i].SetBeforeDrop([this, condition = i + 1] { FillList(condition); });
    }
    ExplainInteractiveBox();
    KeepHiddenDisabled(m_condition2);
    KeepHiddenDisabled(m_condition3);

    auto* grid = new QGridLayout(this);
    grid->addWidget(&m_interactiveBox, 0, 0, 1, 2);
    grid->addWidget(&m_empty, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Select the value(s) from the reference table to compare with: "), this),
                    2, 0, 1, 2);
    auto* values = new QHBoxLayout;
    values->addWidget(&m_thisValue);
    values->addWidget(&m_notThisValue);
    grid->addLayout(values, 3, 0);
    grid->addWidget(&m_lists[0], 3, 1);
    // Conditions 2 and 3 land in grid rows 4 and 5, below condition 1 in row 3; the stretch on row
    // 6 keeps spare height underneath them.
    for (size_t condition = 2; condition <= 3; ++condition) {
        auto* operators = new QHBoxLayout;
        Operators(condition).AddTo(*operators);
        grid->addLayout(operators, int(condition) + 2, 0);
        grid->addWidget(&m_lists[condition - 1], int(condition) + 2, 1);
    }
    grid->setRowStretch(6, 1);
}

CPPSelPropsRef::~CPPSelPropsRef() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsRef::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsRef>(parent);
}

bool CPPSelPropsRef::InitFromColumn(const CTQTable& set, const CTQTable::STQColumn& column, CTQWinEngine* engine) {
    CPPSelPropsBase::InitFromColumn(set, column, engine);
    // The page does not own the engine. Everything that reaches for the database through this
    // pointer tests it for null first.
    m_engine = engine;
    return true;
}

// Sets code on every path that returns, and answers a text exactly when code is Ok; an empty cell
// is still an answer, not a failure.
std::optional<QString> CPPSelPropsRef::CellText(uint32_t record, uint32_t& code) const {
    CTQPropDB* db = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
    if (!db) {
        code = TQErr::Error;
        return std::nullopt;
    }
    STQPropColumnData cell;
    code = db->GetColumn(m_column.referencedSet, record, m_column.referencedColumn, cell);
    if (code != TQErr::Ok)
        return std::nullopt;
    return cell.value.String();
}

// The line is passed in so that the log points at the catch block and not at this helper.
uint32_t CPPSelPropsRef::LogCurrentException(int line) const {
    return SelectLog::CurrentException(m_engine, kSource, line);
}

void CPPSelPropsRef::RecordToControls() {
    const SSelProps::SClause& main = m_record.Clauses[0];
    m_notIndex = main.Operator != OperatorThis ? 1 : 0;
    m_operators = {m_record.Clauses[1].Operator, m_record.Clauses[2].Operator};
    m_searchEmpty = main.TextMode == ModeSearchEmpty ? 1 : 0;
    // The lists are emptied first, so a condition skipped below does not keep an entry of the
    // record shown before.
    for (CDropDownList& list : m_lists)
        list.Model().Clear();
    // An exception ends the loop for the remaining conditions too: if condition 2 throws, list 3
    // stays empty, while the operators and flags set above remain valid.
    try {
        for (size_t condition = 1; condition <= 3; ++condition) {
            const std::optional<uint32_t> oid = ReferenceOf(m_record.Clauses[condition - 1].Value);
            // The database reads a deleted record as one with empty cells.
            const CTQPropDB* db = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
            if (!oid || !db || !db->HasRecord(m_column.referencedSet, *oid))
                continue;
            uint32_t code = TQErr::Ok;
            if (const std::optional<QString> text = CellText(*oid, code)) {
                List(condition).Model().SetEntries({{*text, *oid}});
                List(condition).SelectOid(*oid);
            }
        }
    } catch (...) {
        LogCurrentException(__LINE__);
    }
}

void CPPSelPropsRef::FillList(size_t condition) {
    const CWaitCursor wait;
    CDropDownList& list = List(condition);
    // The entry shown before is selected again after the refill, so that looking at the
    // list does not drop the stored reference.
    std::optional<uint32_t> selected = list.SelectedOid();
    // A list can be without a selection although its clause holds a reference, for instance when
    // RecordToControls skipped a deleted record; the stored oid is then tried.
    if (!selected)
        selected = ReferenceOf(m_record.Clauses[condition - 1].Value);
    list.Model().Clear();
    // Starting from Error sends a missing engine or database down the same path as a failed read:
    // it is logged and the list ends up empty.
    uint32_t code = TQErr::Error;
    std::vector<CRecordListModel::SEntry> entries;
    try {
        CTQPropDB* db = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
        std::vector<uint32_t> records;
        if (db)
            code = db->GetRecordOids(m_column.referencedSet, records, nullptr);
        if (code == TQErr::Ok) {
            entries.reserve(records.size());
            for (const uint32_t record : records)
                if (std::optional<QString> text = CellText(record, code))
                    entries.push_back({std::move(*text), record});
        }
        if (code != TQErr::Ok)
            SelectLog::Error(m_engine, code, u"CPPSelPropsRef", kSource, __LINE__);
    } catch (...) {
        code = LogCurrentException(__LINE__);
    }
    // When an exception cuts the loop short, the entries gathered so far are dropped, so a
    // half-read set is not offered.
    if (code != TQErr::Ok)
        entries.clear();
    list.Model().SetEntries(std::move(entries));
    list.SelectOid(selected);
}

// Expects m_searchEmpty, m_notIndex and m_operators to hold the controls' state already; the lists
// take no part in DoDataExchange and are read here directly.
void CPPSelPropsRef::ControlsToRecord() {
    SSelProps::SClause& main = m_record.Clauses[0];
    main.TextMode = m_searchEmpty == 1 ? ModeSearchEmpty : 0;
    m_record.Clauses[1].Operator = m_operators[0];
    m_record.Clauses[2].Operator = m_operators[1];
    main.Operator = m_notIndex == 1 ? OperatorNotThis : OperatorThis;
    SetReference(main.Value, m_lists[0].SelectedOid());
    for (size_t condition = 2; condition <= 3; ++condition) {
        SSelProps::SClause& clause = m_record.Clauses[condition - 1];
        // A condition set to Off stores null even if its list still shows a record.
        SetReference(clause.Value, clause.Operator != CSelOperatorGroup::Off ? List(condition).SelectedOid() : std::nullopt);
    }
}

void CPPSelPropsRef::DoDataExchange(CDataExchange& dx) {
    CPPSelPropsBase::DoDataExchange(dx);
    DDX_Check(dx, m_empty, m_searchEmpty);
    DDX_Radio(dx, m_valueGroup, m_notIndex);
    DDX_Radio(dx, m_condition2.Group(), m_operators[0]);
    DDX_Radio(dx, m_condition3.Group(), m_operators[1]);
}

bool CPPSelPropsRef::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelPropsBase::OnCmdMsg(id, code, ui);
    // Each list needs an active page and an unticked empty box; lists 2 and 3 also need an
    // operator other than Off. With condition 3 Off, id 14048 is disabled while 14046 stays
    // enabled.
    const bool lists = IsActive() && !m_empty.isChecked();
    if (id == ListIds[0]) {
        ui->Enable(lists);
        return true;
    }
    for (size_t condition = 2; condition <= 3; ++condition)
        if (id == ListIds[condition - 1]) {
            ui->Enable(lists && !Operators(condition).IsOff());
            return true;
        }
    return CPPSelPropsBase::OnCmdMsg(id, code, ui);
}
