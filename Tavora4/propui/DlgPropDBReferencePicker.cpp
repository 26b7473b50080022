#include "propui/DlgPropDBReferencePicker.h"

#include "DialogBase.h"
#include "Locale.h"
#include "KSCharConvert.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WindowPlacement.h"
#include "WaitCursor.h"
#include "propui/PropRecordText.h"
#include "propui/PropUIStrings.h"

#include <QMetaObject>
#include <algorithm>

namespace {

constexpr QRect DialogSize(0, 0, 308, 175);
constexpr QRect ClearPlace(251, 156, 50, 14);
constexpr QRect NotePlace(7, 154, 238, 18);
constexpr int GridMargin = 4;
const QString ColumnWidthSection = u"Settings\\PropDBBrowser\\ColWidths"_qs;
const QString NumberColumnName = u"###"_qs;

} // namespace

CDlgPropDBReferencePicker::CDlgPropDBReferencePicker(CTQWinEngine* engine, uint32_t set, uint32_t,
                                                     bool allowClear, const QString& placementSection,
                                                     QWidget* parent)
    : CResizableDialog(parent), m_engine(engine), m_set(set), m_allowClear(allowClear),
      m_placementSection(placementSection.isEmpty() ? u"PropDBRefPickerPos"_qs : placementSection),
      m_grid(this), m_clear(this), m_note(this) {
    resize(CDialogBase::MapDialogRect(DialogSize, font()).size());
    m_clear.setText(u"Clear"_qs);
    m_clear.setAutoDefault(false);
    m_clear.setGeometry(CDialogBase::MapDialogRect(ClearPlace, font()));
    m_note.setText(u"Choose an entry from the list and click on it to return. Use 'Clear' to reset "
                   u"the associated property back to 'no value' (NULL)"_qs);
    m_note.setWordWrap(true);
    m_note.setGeometry(CDialogBase::MapDialogRect(NotePlace, font()));
    CTQWnd::SetDlgCtrlID(&m_grid, IdGrid);
    CTQWnd::SetDlgCtrlID(&m_clear, IdClear);
    CTQWnd::SetDlgCtrlID(&m_note, IdNote);
    connect(&m_clear, &QPushButton::clicked, this, [this] {
        m_nPickedRecord = 0;
        done(IDOK);
    });
    m_grid.SetRowChosen([this](int row) { Pick(row); });
}

CDlgPropDBReferencePicker::~CDlgPropDBReferencePicker() = default;

CTQPropDB* CDlgPropDBReferencePicker::Database() const {
    return m_engine ? m_engine->GetPropertyDatabase() : nullptr;
}

void CDlgPropDBReferencePicker::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    m_windowExists = true;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The grid is placed at the template's size first, so that its anchor keeps the same
    // margins at any size the stored placement gives.
    const int d = CDialogBase::MapDialogRect(QRect(0, 0, GridMargin, GridMargin), font()).width();
    m_grid.setGeometry(d, d, width() - 2 * d, height() - 6 * d);
    AddAnchor(&m_grid, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_clear, ANCHOR_BOTTOM_RIGHT);
    AddAnchor(&m_note, ANCHOR_BOTTOM_LEFT);
    m_placementRestored = CWindowPlacement().Restore(m_placementSection, this, SW_HIDE);
    m_grid.SetWordWrap(true);
    m_grid.SetCellText([this](int row, int column) { return GetCellText(row, column); });
    if (!FillGrid()) {
        // The dialog is still being shown: it ends as soon as it can.
        QMetaObject::invokeMethod(this, [this] { done(IDCANCEL); }, Qt::QueuedConnection);
        return;
    }
    if (!m_allowClear) {
        m_clear.setEnabled(false);
        m_clear.hide();
    }
    setWindowTitle(m_set.Properties().name);
}

bool CDlgPropDBReferencePicker::FillGrid() {
    const CWaitCursor wait;
    try {
        m_grid.SetRowCount(0);
        m_grid.SetColumnCount(0);
        m_records.clear();
        m_columns.clear();
        CTQPropDB* database = Database();
        const uint32_t read = database ? database->GetTable(m_set) : 10002u;
        if (read != 10001u) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(read), MB_OK | MB_ICONERROR, ErrorHelpId);
            return false;
        }
        m_columns = m_set.Columns();
        std::stable_sort(m_columns.begin(), m_columns.end(), [](const auto& a, const auto& b) {
            return a.displayOrder < b.displayOrder;
        });
        std::vector<uint32_t> records;
        int rows = 1;
        if (database->GetRecordOids(m_set.Properties().oid, records, nullptr) == 10001u) {
            if (records.size() > LargeRecordCount) {
                const QString count = CLocale(KSCharConvert::UserLocale()).FormatNumber(uint64_t(records.size()));
                const QString question = PropUIString(LargeSetQuestion).replace(u"%s"_qs, count);
                if (TQMessageBox::Show(question, MB_YESNO | MB_ICONQUESTION, LargeSetQuestion) != IDYES)
                    return false;
            }
            m_records = std::move(records);
            rows = int(m_records.size()) + 1;
        }
        m_grid.SetColumnCount(int(m_columns.size()) + 1);
        m_grid.SetRowCount(rows);
        ApplyColumnWidths();
        return true;
    } catch (...) {
        m_grid.SetRowCount(0);
        m_grid.SetColumnCount(0);
        return false;
    }
}

void CDlgPropDBReferencePicker::ApplyColumnWidths() {
    m_grid.SetColumnWidth(0, CTQProfile::GetInt(ColumnWidthSection, NumberColumnName, DefaultNumberColumnWidth));
    bool anyStored = false;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int width = CTQProfile::GetInt(ColumnWidthSection, m_columns[i].name, 0);
        if (width > 0) {
            m_grid.SetColumnWidth(int(i) + 1, width);
            anyStored = true;
        }
    }
    if (!anyStored && m_records.size() < LargeRecordCount)
        m_grid.AutoSizeColumns();
}

QString CDlgPropDBReferencePicker::GetCellText(int row, int column) const {
    if (!m_windowExists)
        return QString();
    try {
        const bool hasRecord = row >= 1 && size_t(row) <= m_records.size();
        const bool hasColumn = column >= 1 && size_t(column) <= m_columns.size();
        if (row == 0 && hasColumn)
            return m_columns[size_t(column) - 1].name;
        if (column == 0 && hasRecord)
            return QString::number(uint32_t(row));
        if (hasRecord && hasColumn)
            return DataCellText(m_records[size_t(row) - 1], m_columns[size_t(column) - 1]);
    } catch (...) {
    }
    return QString();
}

QString CDlgPropDBReferencePicker::DataCellText(uint32_t record, const CTQTable::STQColumn& column) const {
    CTQPropDB* database = Database();
    CTQPropDB::Record cells;
    if (!database || database->GetRecord(m_set.Properties().oid, record, cells) != 10001u)
        return QString();
    return CPropRecordText::CellText(*database, cells, column);
}

void CDlgPropDBReferencePicker::Pick(int row) {
    if (row < 1 || size_t(row) > m_records.size())
        return;
    m_nPickedRecord = m_records[size_t(row) - 1];
    done(IDOK);
}

void CDlgPropDBReferencePicker::done(int result) {
    if (m_windowExists)
        CWindowPlacement().Save(m_placementSection, this);
    m_windowExists = false;
    CResizableDialog::done(result);
}

void CDlgPropDBReferencePicker::reject() {
    done(IDCANCEL);
}
