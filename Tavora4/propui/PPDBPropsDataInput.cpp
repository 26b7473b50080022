/*
 * Builds the record browser page and supplies its grid with text on demand. OnSetActive fills the
 * list of property sets and loads the first one; LoadSet then reads that set's columns and record
 * numbers, and GetCellText fetches a record when the grid asks for a cell. Grid row 0 is the
 * header and grid column 0 the row number, so records and properties sit one place lower in their
 * vectors than in the grid. The grid's counts, m_set and m_records describe the same set and have
 * to change together. SetDatabase must come before activation, or the list of sets stays empty.
 */
#include "propui/PPDBPropsDataInput.h"

#include "DialogBase.h"
#include "KSCharConvert.h"
#include "Locale.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQPropertySheet.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "propui/PropRecordText.h"
#include "propui/PropUIStrings.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace {

// The places are in dialog units; MapDialogRect turns them into pixels for the page's font.
constexpr QRect PageSize(0, 0, 412, 217);
constexpr QRect SetLabelPlace(7, 9, 50, 8);
constexpr QRect SetListPlace(58, 7, 150, 120);
constexpr QRect RecordCountPlace(250, 9, 155, 8);
constexpr QRect GridPlace(7, 24, 398, 160);
constexpr QRect PlaceholderPlace(7, 187, 190, 24);
constexpr uint32_t HelpDatabaseError = 19;
constexpr uint32_t RecordCountText = 112;
const QString ColumnWidthSection = u"Settings\\PropDBBrowser\\ColWidths"_qs;
const QString NumberColumnName = u"###"_qs;

constexpr uint32_t CommandIds[] = {CPPDBPropsDataInput::CmdInsert, CPPDBPropsDataInput::CmdRemove,
                                   CPPDBPropsDataInput::CmdFitColumns};

} // namespace

CPPDBPropsDataInput::CPPDBPropsDataInput()
    : CPropertyPageBase(TemplateId), m_placeholder(this), m_setLabel(this), m_setList(this),
      m_recordCount(this), m_grid(this) {
    SetCaption(u"Property Browser"_qs);
    const QFont& f = font();
    setMinimumSize(CDialogBase::MapDialogRect(PageSize, f).size());
    const std::pair<QWidget*, std::pair<QRect, uint32_t>> places[] = {
        {&m_setLabel, {SetLabelPlace, 0}},
        {&m_setList, {SetListPlace, IdSetList}},
        {&m_recordCount, {RecordCountPlace, IdRecordCount}},
        {&m_grid, {GridPlace, IdGrid}},
        {&m_placeholder, {PlaceholderPlace, IdToolBarPlaceholder}},
    };
    // An id of 0 means the control gets none, as with the label.
    for (const auto& [control, place] : places) {
        control->setGeometry(CDialogBase::MapDialogRect(place.first, f));
        if (place.second)
            CTQWnd::SetDlgCtrlID(control, place.second);
    }
    // The place of the list is 120 units high, which would cover the grid starting at unit 24, so
    // the closed box takes its natural height instead.
    m_setList.setGeometry(m_setList.x(), m_setList.y(), m_setList.width(), m_setList.sizeHint().height());
    m_placeholder.hide();
    m_placeholder.setEnabled(false);
    m_setLabel.setText(u"Property &Set: "_qs);
    m_setLabel.setBuddy(&m_setList);
    m_recordCount.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid.SetWordWrap(true);
    // One row height for every record keeps a million rows cheap; wrapped text is clipped.
    m_grid.setDragDropMode(QAbstractItemView::NoDragDrop);
    // A row's position is its index in m_records, so a sorted view would show and edit the wrong
    // records.
    m_grid.setSortingEnabled(false);
    m_grid.SetCellText([this](int row, int column) { return GetCellText(row, column); });
    m_grid.SetEditBegin([this](int row, int column) { return OnBeginEdit(row, column); });
    m_grid.SetEditorCreated([this](QWidget* editor, int row, int column) { OnEditorCreated(editor, row, column); });
    m_grid.SetCellEdit([this](int row, int column, const QString& text) { return OnEndEdit(row, column, text); });
    m_grid.installEventFilter(this);
    m_setList.installEventFilter(this);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, which is why
    // OnSetActive calls LoadSet itself.
    connect(&m_setList, &QComboBox::activated, this, [this](int index) {
        LoadSet(m_setList.itemData(index).toUInt());
    });
    PropUIString(0);
}

CPPDBPropsDataInput::~CPPDBPropsDataInput() = default;

void CPPDBPropsDataInput::SetDatabase(CTQWinEngine* engine, CTQPropDB* db) {
    m_pEngine = engine;
    m_pDB = db;
}

bool CPPDBPropsDataInput::IsMutable() const {
    return m_pEngine && m_pEngine->IsMutable();
}

bool CPPDBPropsDataInput::OnInitDialog() {
    CPropertyPageBase::OnInitDialog();
    m_set = CTQTable();
    m_grid.SetRowCount(0);
    m_grid.SetColumnCount(0);
    m_grid.SetEditable(IsMutable());
    // Without its toolbar the page is of no use, so a failure here cancels the whole sheet.
    if (CMDEToolbar::CreatePageToolBar(*this, m_toolBar, CMDEToolbar::DataInputToolBar, IdRebar,
                                       IdToolBarPlaceholder) != 0) {
        if (auto* sheet = GetSheet())
            sheet->done(IDCANCEL);
    }
    return true;
}

bool CPPDBPropsDataInput::OnSetActive() {
    {
        const CWaitCursor wait;
        m_setList.clear();
        m_recordCount.clear();
        // With m_set emptied, Column() finds no property, so the SaveColumnWidths inside the
        // coming LoadSet cannot store old widths under wrong names. OnKillActive has already
        // stored them.
        m_set = CTQTable();
        m_grid.SetEditable(IsMutable());
        std::vector<std::pair<QString, uint32_t>> sets;
        std::vector<uint32_t> oids;
        if (m_pDB && m_pDB->GetTables(oids) == 10001u)
            for (uint32_t oid : oids) {
                // A set whose definition cannot be read is left out of the list, and the others
                // are still offered.
                CTQTable set(oid);
                if (m_pDB->GetTable(set) == 10001u)
                    sets.emplace_back(set.Properties().name, oid);
            }
        // A sorted list orders its names without regard to case.
        std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [name, oid] : sets)
            m_setList.addItem(name, oid);
        if (m_setList.count() > 0) {
            m_setList.setCurrentIndex(0);
            LoadSet(m_setList.itemData(0).toUInt());
        }
    }
    return CPropertyPageBase::OnSetActive();
}

bool CPPDBPropsDataInput::OnKillActive() {
    SaveColumnWidths();
    return CPropertyPageBase::OnKillActive();
}

void CPPDBPropsDataInput::LoadSet(uint32_t set) {
    const CWaitCursor wait;
    // The widths are stored under the names in m_set, so this must run before the grid is emptied
    // and m_set replaced.
    SaveColumnWidths();
    m_grid.SetRowCount(0);
    m_grid.SetColumnCount(0);
    m_recordCount.clear();
    m_records.clear();
    m_set = CTQTable(set);
    try {
        if (!m_pDB || m_pDB->GetTable(m_set) != 10001u)
            return;
        // One column more than the properties, for the row numbers, and one row more than the
        // records, for the header: 3 properties and 5 records make 4 columns and 6 rows. If the
        // record numbers cannot be read, the header row alone remains.
        m_grid.SetColumnCount(int(m_set.Columns().size()) + 1);
        m_grid.SetRowCount(1);
        std::vector<uint32_t> records;
        if (m_pDB->GetRecordOids(set, records, nullptr) == 10001u) {
            // The numbers are in place before the row count grows, so a cell asked for during the
            // resize already finds its record.
            m_records = std::move(records);
            UpdateRecordCount();
            m_grid.SetRowCount(int(m_records.size()) + 1);
        }
        ApplyColumnWidths();
    } catch (...) {
        // A failure halfway leaves an empty grid rather than rows without records behind them, and
        // no exception reaches the signal that called.
        m_records.clear();
        m_grid.SetRowCount(0);
        m_grid.SetColumnCount(0);
    }
}

// Widths are kept by property name and not by set, so properties of the same name in two sets
// share one width.
void CPPDBPropsDataInput::ApplyColumnWidths() {
    m_grid.SetColumnWidth(0, CTQProfile::GetInt(ColumnWidthSection, NumberColumnName, DefaultNumberColumnWidth));
    bool anyStored = false;
    const auto& columns = m_set.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int width = CTQProfile::GetInt(ColumnWidthSection, columns[i].name, 0);
        // Zero is the default asked for and means that no width is stored.
        if (width > 0) {
            m_grid.SetColumnWidth(int(i) + 1, width);
            anyStored = true;
        }
    }
    // A single stored width is enough to skip the automatic sizing, and so are 2000 records or
    // more, since measuring them means reading them.
    if (!anyStored && m_records.size() < size_t(LargeRowCount))
        m_grid.AutoSizeColumns();
}

void CPPDBPropsDataInput::SaveColumnWidths() {
    // Fewer than two columns means no property is shown, and then the number column's width is not
    // stored either.
    if (m_grid.GetColumnCount() < 2)
        return;
    CTQProfile::WriteInt(ColumnWidthSection, NumberColumnName, m_grid.GetColumnWidth(0));
    for (int c = 1; c < m_grid.GetColumnCount(); ++c)
        if (const CTQTable::STQColumn* column = Column(c))
            CTQProfile::WriteInt(ColumnWidthSection, column->name, m_grid.GetColumnWidth(c));
}

void CPPDBPropsDataInput::UpdateRecordCount() {
    const QString count = CLocale(KSCharConvert::UserLocale()).FormatNumber(uint64_t(m_records.size()));
    m_recordCount.setText(PropUIString(RecordCountText).replace(u"%s"_qs, count));
}

// Grid column 1 is the first property: with 3 properties, column 3 gives index 2, while columns 0
// and 4 give null. The pointer leads into m_set and is good only until m_set is replaced.
const CTQTable::STQColumn* CPPDBPropsDataInput::Column(int column) const {
    const auto& columns = m_set.Columns();
    return column >= 1 && size_t(column) <= columns.size() ? &columns[size_t(column) - 1] : nullptr;
}

// Returns 0 for the header row and for rows past the end, which callers take as "no record".
uint32_t CPPDBPropsDataInput::RecordOid(int row) const {
    return row >= 1 && size_t(row) <= m_records.size() ? m_records[size_t(row) - 1] : 0;
}

QString CPPDBPropsDataInput::GetCellText(int row, int column) const {
    try {
        const uint32_t record = RecordOid(row);
        const CTQTable::STQColumn* property = Column(column);
        // The number shown is the row's position, not the record's number in the database, so it
        // shifts when an earlier record is removed. The corner cell stays empty.
        if (column == 0)
            return record ? QString::number(uint32_t(row)) : QString();
        if (!property)
            return QString();
        if (row == 0)
            return property->name;
        CTQPropDB::Record cells;
        // The whole record is read for one cell, so a row with ten properties costs ten reads when
        // it is drawn.
        if (record == 0 || !m_pDB || m_pDB->GetRecord(CurrentSet(), record, cells) != 10001u)
            return QString();
        return CPropRecordText::CellText(*m_pDB, cells, *property);
    } catch (...) {
        return QString();
    }
}

void CPPDBPropsDataInput::ShowError(uint32_t code) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, HelpDatabaseError);
}

void CPPDBPropsDataInput::Repaint() {
    m_grid.Refresh();
    m_grid.viewport()->update();
}

std::span<const uint32_t> CPPDBPropsDataInput::OwnCommands() const {
    return CommandIds;
}

// The page's keys: Ctrl+Return inserts a record, Ctrl+Del removes the focused one.
bool CPPDBPropsDataInput::eventFilter(QObject* watched, QEvent* event) {
    // While a cell is being edited the keys belong to the editor, so Ctrl+Del there does not
    // remove the record.
    if ((watched == &m_grid || watched == &m_setList) && event->type() == QEvent::KeyPress &&
        !m_grid.IsEditing()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The comparison is exact: Ctrl+Shift+Del does not match and goes on to the base class.
        if (key->modifiers() == Qt::ControlModifier) {
            const bool insert = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (insert || key->key() == Qt::Key_Delete) {
                OnCmdMsg(insert ? CmdInsert : CmdRemove, CN_COMMAND, nullptr);
                return true;
            }
        }
    }
    return CPropertyPageBase::eventFilter(watched, event);
}
