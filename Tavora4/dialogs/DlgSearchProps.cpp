/*
 * Searches one text in the string columns of the image property set, adding one SSelProps feature
 * to the selector for each column that takes part. OnInitDialog() reads the set to fill the check
 * list and ends the dialog when the set cannot be read or has no columns. BuildSelector() reads
 * the set again and lets Takes() choose the columns, by type in mode 0 and by the checked entries
 * otherwise. The entries and the columns of the second reading are matched by column id.
 */
#include "dialogs/DlgSearchProps.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "SelProps.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WidgetCmdUI.h"
#include "res/Tavora4Strings.h"

#include <QLineEdit>
#include <algorithm>

namespace {

const QString IndexSection = u"Settings\\MRU\\DlgSearchProp"_qs;
const QString InvertSection = u"Settings\\DlgSearchProp"_qs;

} // namespace

CDlgSearchProps::CDlgSearchProps(CTQWinEngine* engine, QWidget* parent)
    : CDlgQuickSearch(TemplateId, u"DlgSearchProps", parent), m_engine(engine) {
    using DialogLayout::PlaceControl;
    setWindowTitle(u"Search Image Property Set"_qs);
    DialogLayout::SizeDialog(this, 300, 190);
    PlaceControl(this, &m_text, IdText, QRect(7, 7, 230, 14));
    m_text.setEditable(true);
    SetUpMRU(m_text, u"DlgSearchPrp"_qs);
    m_useRegExp.setText(u"Use &regular expressions "_qs);
    PlaceControl(this, &m_useRegExp, IdUseRegExp, QRect(7, 25, 110, 10));
    m_invert.setText(u"In&vert Result (NOT)"_qs);
    PlaceControl(this, &m_invert, IdInvert, QRect(120, 25, 110, 10));
    m_modeFirst.setText(u"Search in &all suitable image properties"_qs);
    PlaceControl(this, &m_modeFirst, IdAll, QRect(7, 42, 230, 10));
    m_modeSecond.setText(u"Search only in &selected properties:"_qs);
    PlaceControl(this, &m_modeSecond, IdSelected, QRect(7, 55, 230, 10));
    PlaceControl(this, &m_properties, IdProperties, QRect(17, 68, 220, 96));
    PlaceControl(this, &m_regExpHelp, IdRegExpHelp, QRect(140, 169, 97, 14));
    PlaceButtons(243, 7);
    // One handler serves all three signals, because the state of OK depends on the mode, the check
    // marks and the text together.
    const auto changed = [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); };
    connect(&m_modes, &QButtonGroup::idClicked, this, changed);
    connect(&m_properties, &QListWidget::itemChanged, this, changed);
    connect(&m_text, &QComboBox::editTextChanged, this, changed);
}

CDlgSearchProps::~CDlgSearchProps() = default;

// Without an engine or a property database the result is TQErr::Unknown, which callers treat like
// a failed read. On that path set keeps what it had.
uint32_t CDlgSearchProps::ReadImageSet(CTQTable& set) {
    CTQPropDB* database = m_engine ? m_engine->GetPropertyDatabase() : nullptr;
    if (!database)
        return TQErr::Unknown;
    set = CTQTable(ImageSet);
    return database->GetTable(set);
}

void CDlgSearchProps::OnInitDialog() {
    CDlgQuickSearch::OnInitDialog();
    m_text.LoadHistory();
    const int last = CTQProfile::GetInt(IndexSection, u"LUE"_qs, 0);
    // A stored -1 (the text was typed) or an index beyond the present history selects nothing, so
    // the combo box stays as LoadHistory() left it. The history must be loaded first for count()
    // to mean anything.
    if (last >= 0 && last < m_text.count())
        m_text.setCurrentIndex(last);
    m_nInvert = CTQProfile::GetInt(InvertSection, u"INV"_qs, 0);
    CTQTable set;
    if (const uint32_t code = ReadImageSet(set); code != TQErr::Ok) {
        LogError(code, __LINE__);
        ShowError(code);
        return EndWithCancel();
    }
    if (set.Columns().empty()) {
        RegisterTavora4Strings();
        TQMessageBox::Show(LoadTavora4String(NoPropertiesString), MB_OK | MB_ICONINFORMATION, NoPropertiesString);
        return EndWithCancel();
    }
    AddProperties(set);
    UpdateData(false);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgSearchProps::AddProperties(const CTQTable& set) {
    for (const STQTableColumn& column : set.Columns()) {
        // Columns that are not strings are left out, matching the type test Takes() applies when
        // all properties are searched.
        if (column.valueType != CTQProperty::eString)
            continue;
        // The list owns its entries.
        auto* item = new QListWidgetItem(column.name, &m_properties);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The id ties the entry to its column whatever its place in the list, which sortItems()
        // changes below.
        item->setData(Qt::UserRole, column.columnOid);
    }
    m_properties.sortItems();
}

bool CDlgSearchProps::AnyChecked() const {
    for (int i = 0; i < m_properties.count(); ++i)
        if (m_properties.item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

bool CDlgSearchProps::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CDlgQuickSearch::OnCmdMsg(id, code, ui);
    switch (id) {
    case IdProperties:
        ui->Enable(m_modeSecond.isChecked());
        return true;
    case IdOk:
        // OK needs a text and something to search in: with the second mode chosen and no entry
        // checked it stays disabled, even when a text is there.
        ui->Enable(!m_text.currentText().isEmpty() && (m_modeFirst.isChecked() || AnyChecked()));
        return true;
    default:
        return CDlgQuickSearch::OnCmdMsg(id, code, ui);
    }
}

// Decides for a column of the newly read set. A checked property whose column has since gone from
// the set matches nothing and simply adds no feature.
bool CDlgSearchProps::Takes(const STQTableColumn& column) const {
    if (m_nMode == 0)
        return column.valueType == CTQProperty::eString;
    for (int i = 0; i < m_properties.count(); ++i) {
        const QListWidgetItem* item = m_properties.item(i);
        if (item->checkState() == Qt::Checked && item->data(Qt::UserRole).toUInt() == column.columnOid)
            return true;
    }
    return false;
}

bool CDlgSearchProps::BuildSelector() {
    // Text that differs from the current entry counts as typed. This is worked out before
    // AddEntry() gets the text, while the index still refers to the list the user saw.
    const bool typed = m_text.currentIndex() < 0 || m_text.currentText() != m_text.itemText(m_text.currentIndex());
    CTQProfile::WriteInt(IndexSection, u"LUE"_qs, typed ? -1 : m_text.currentIndex());
    // Both settings are stored before the set is read, so they are kept even when the search
    // cannot run.
    CTQProfile::WriteInt(InvertSection, u"INV"_qs, m_nInvert);
    CTQTable set;
    if (const uint32_t code = ReadImageSet(set); code != TQErr::Ok) {
        // The user pressed OK: a search that cannot run says why.
        ShowError(code);
        // Returning false only says that there is no selector; the dialog is ended here as well,
        // since the set it works on cannot be read.
        done(IDCANCEL);
        return false;
    }
    ResetSelector(75, true);
    const QString text = m_text.currentText();
    m_text.AddEntry(text);
    SSelProps record;
    // The condition is filled once and shared by all columns; the loop below changes only the
    // column's type and name in the record.
    SSelProps::SClause& condition = record.Clauses[0];
    condition.TextMode = m_useRegExp.isChecked() ? PatternMode : ContainsMode;
    // utf16() points into text's own buffer, so text has to be a named variable that outlives the
    // call.
    condition.Value.SetString(reinterpret_cast<const char16_t*>(text.utf16()));
    record.SetName = set.Properties().name;
    record.Negate = m_nInvert;
    for (const STQTableColumn& column : set.Columns()) {
        if (!Takes(column))
            continue;
        record.ColumnType = column.valueType;
        record.ColumnName = column.name;
        AddFeature(SSelProps::GenerateID(record.SetName, record.ColumnName), record);
    }
    return true;
}

void CDlgSearchProps::LogError(uint32_t code, int line) const {
    // Without an engine or a log file the entry is dropped silently; the message to the user does
    // not depend on it.
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, line, m_sourceName);
}
