/*
 * Lets the user pick a schema file, see its property sets and choose which to import.
 * LoadSchemaFile has an exchangeable reader fill m_schema, and FillSets turns that into checkable
 * list entries that hold indexes into it. Descriptions, button states and the final choice are all
 * looked up through those entries, so the list and the schema have to be replaced together. On OK
 * the choices go into the public members and then, if the caller gave one, into the options
 * object.
 */
#include "propui/DlgImpExpXMLPropDBImport.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "propui/XMLImportOptions.h"
#include "propui/XMLSchemaFileChooser.h"
#include "shell/TavoraApp.h"

#include <exception>
#include <memory>
#include <utility>

namespace {

constexpr char16_t SourceName[] = u"DlgImpExpXMLPropDBImport";
constexpr uint32_t SchemaFilter = 116;
constexpr uint32_t ErrorHelpId = 19;
constexpr int SetIndexRole = Qt::UserRole;

// One reader is shared by all dialogs. As a local static it is built on first use, whatever the
// order in which other statics start, and it is empty until SetSchemaReader installs one.
CDlgImpExpXMLPropDBImport::SchemaReader& CurrentReader() {
    static CDlgImpExpXMLPropDBImport::SchemaReader reader;
    return reader;
}

// The reader's own text goes first; an empty one falls back to the general message for the code.
QString ErrorText(uint32_t code, const QString& error) {
    return error.isEmpty() ? CTQWinEngine::GetErrorMessage(code) : error;
}

} // namespace

// Handing back the old reader lets a caller install its own for a while and restore the former one
// afterwards.
CDlgImpExpXMLPropDBImport::SchemaReader CDlgImpExpXMLPropDBImport::SetSchemaReader(SchemaReader reader) {
    return std::exchange(CurrentReader(), std::move(reader));
}

CDlgImpExpXMLPropDBImport::CDlgImpExpXMLPropDBImport(IXMLImportOptions* options, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_pOptions(options) {
    m_bUpdateControls = true;
    setWindowTitle(u"Import Property Database Schema from XML"_qs);
    DialogLayout::SizeDialog(this, 280, 281);
    PlaceControls();
    // Two groups keep the choices apart. Radio buttons under one parent otherwise exclude each
    // other as a single set, and choosing a mapping would clear the import mode.
    m_mode.addButton(&m_schemaOnly, ImportSchemaOnly);
    m_mode.addButton(&m_contents, ImportContents);
    m_mapping.addButton(&m_byCRC, MapByCRC);
    m_mapping.addButton(&m_byURI, MapByURI);
    connect(&m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // This also runs when no row is current; SetOf then gives null and the description is emptied.
    connect(&m_sets, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgImpExpXMLPropDBImport::~CDlgImpExpXMLPropDBImport() = default;

void CDlgImpExpXMLPropDBImport::PlaceControls() {
    m_fileLabel.setText(u"Schema &Filename:"_qs);
    m_fileLabel.setBuddy(&m_fileName);
    DialogLayout::PlaceControl(this, &m_fileLabel, -1, QRect(7, 7, 100, 8));
    // The path cannot be typed, so it changes only through the preset or LoadSchemaFile.
    m_fileName.setReadOnly(true);
    DialogLayout::PlaceControl(this, &m_fileName, IdFileName, QRect(7, 18, 244, 14));
    m_browse.setText(u"..."_qs);
    DialogLayout::PlaceControl(this, &m_browse, IdBrowse, QRect(255, 18, 18, 14));
    m_formatLabel.setText(u"Schema &Format:"_qs);
    m_formatLabel.setBuddy(&m_format);
    DialogLayout::PlaceControl(this, &m_formatLabel, -1, QRect(7, 38, 100, 8));
    m_format.addItem(u"Property Schema Standard Format"_qs);
    DialogLayout::PlaceControl(this, &m_format, IdFormat, QRect(7, 49, 266, 14));
    PlaceOptions();
    m_setsLabel.setText(u"Available &Property Sets: "_qs);
    m_setsLabel.setBuddy(&m_sets);
    DialogLayout::PlaceControl(this, &m_setsLabel, -1, QRect(7, 139, 150, 8));
    m_sets.setSelectionMode(QAbstractItemView::SingleSelection);
    DialogLayout::PlaceControl(this, &m_sets, IdSets, QRect(7, 150, 160, 80));
    m_description.setWordWrap(true);
    m_description.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DialogLayout::PlaceControl(this, &m_description, IdDescription, QRect(172, 150, 101, 80));
    m_note.setWordWrap(true);
    m_note.setText(u"Please note: This module will only import property sets that do not already exist in your "
                   u"database. If a property set exits, it will only be overwritten if it is empty. You may want "
                   u"to check your property database in advance for these constraints."_qs);
    DialogLayout::PlaceControl(this, &m_note, -1, QRect(7, 233, 266, 26));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(113, 262, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(167, 262, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(221, 262, 50, 14));
}

void CDlgImpExpXMLPropDBImport::PlaceOptions() {
    // The group box first, so that the buttons inside it lie above its frame.
    m_options.setTitle(u" &Options: "_qs);
    DialogLayout::PlaceControl(this, &m_options, -1, QRect(7, 69, 266, 64));
    m_schemaOnly.setText(u"Import &Schema only"_qs);
    DialogLayout::PlaceControl(this, &m_schemaOnly, IdSchemaOnly, QRect(15, 81, 200, 10));
    m_contents.setText(u"Import &property sets with contents"_qs);
    DialogLayout::PlaceControl(this, &m_contents, IdContents, QRect(15, 93, 200, 10));
    m_mappingLabel.setText(u"&Image File Mapping: "_qs);
    m_mappingLabel.setBuddy(&m_byCRC);
    DialogLayout::PlaceControl(this, &m_mappingLabel, -1, QRect(15, 107, 200, 8));
    m_byCRC.setText(u"Map image files via CRC checksum"_qs);
    DialogLayout::PlaceControl(this, &m_byCRC, IdMapByCRC, QRect(15, 118, 125, 10));
    m_byURI.setText(u"Map image files via URI"_qs);
    DialogLayout::PlaceControl(this, &m_byURI, IdMapByURI, QRect(145, 118, 120, 10));
}

void CDlgImpExpXMLPropDBImport::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // An index outside the list falls back to the first format. The list has one entry, so a
    // preset of 3 or -1 shows entry 0.
    m_format.setCurrentIndex(m_nFormat >= 0 && m_nFormat < m_format.count() ? m_nFormat : 0);
    // The preset name is only shown, not read: the list is filled by LoadSchemaFile alone.
    m_fileName.setText(m_strFileName);
    (m_nImportMode == ImportContents ? m_contents : m_schemaOnly).setChecked(true);
    (m_nImageMapping == MapByURI ? m_byURI : m_byCRC).setChecked(true);
    // No set is listed yet, so OK starts disabled; OnCmdMsg enables it once a set is checked.
    m_ok.setEnabled(false);
}

// Rows do not match schema positions, because FillSets moves image sets to the top, so the index
// stored in the entry is used. The pointer is good only until m_schema is next replaced or
// changed.
const STQXMLSchema::SPropertySet* CDlgImpExpXMLPropDBImport::SetOf(const QListWidgetItem* item) const {
    if (!item)
        return nullptr;
    const size_t index = item->data(SetIndexRole).toULongLong();
    return index < m_schema.Sets.size() ? &m_schema.Sets[index] : nullptr;
}

// With imageSetOnly, a checked entry counts only if its set is an image set. An empty list gives
// false.
bool CDlgImpExpXMLPropDBImport::AnyChecked(bool imageSetOnly) const {
    for (int row = 0; row < m_sets.count(); ++row) {
        const QListWidgetItem* item = m_sets.item(row);
        const STQXMLSchema::SPropertySet* set = SetOf(item);
        if (item->checkState() == Qt::Checked && set && (!imageSetOnly || set->IsImageSet))
            return true;
    }
    return false;
}

bool CDlgImpExpXMLPropDBImport::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CDialogBase::OnCmdMsg(id, code, ui);
    switch (id) {
    case IdOk:
    case IdSchemaOnly:
    case IdContents:
        // The import mode, like OK, has no meaning until at least one set is checked.
        ui->Enable(AnyChecked(false));
        return true;
    case IdMapByCRC:
    case IdMapByURI:
        // The mapping concerns image files, so it is offered only while an image set is checked.
        ui->Enable(AnyChecked(true));
        return true;
    default:
        return CDialogBase::OnCmdMsg(id, code, ui);
    }
}

void CDlgImpExpXMLPropDBImport::OnBrowse() {
    const QString path = XMLSchemaFileChooser::Choose(XMLSchemaFileChooser::OpenAny, SchemaFilter);
    if (!path.isEmpty())
        LoadSchemaFile(path);
}

void CDlgImpExpXMLPropDBImport::LoadSchemaFile(const QString& path) {
    m_sets.clear();
    // Emptied after the list, since clearing the list can change the current row and run
    // ShowDescription.
    m_description.clear();
    // A second file's sets replace the first's: the entries point into this schema.
    m_schema = STQXMLSchema();
    const CWaitCursor wait;
    m_fileName.setText(path);
    // Exceptions from the reader have to end here, because Qt does not support throwing out of a
    // slot. Each is shown and, if there is a log file, logged.
    try {
        ReadSchema(path);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, SourceName);
        TQMessageBox::ShowException(e);
    } catch (...) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(TQErr::Unknown), MB_ICONERROR, ErrorHelpId);
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(TQErr::Unknown, __LINE__, SourceName);
    }
}

void CDlgImpExpXMLPropDBImport::ReadSchema(const QString& path) {
    QString error;
    const SchemaReader& reader = CurrentReader();
    // Without an installed reader the load fails as TQErr::Unknown and takes the same path as a
    // reader's own error.
    const uint32_t code = reader ? reader(path, m_schema, error) : TQErr::Unknown;
    if (code == TQErr::Ok) {
        FillSets();
        return;
    }
    // A failing reader may have filled part of the schema. It is dropped, and the name cleared,
    // before the message box opens, so that the dialog behind it shows no half-loaded file.
    m_schema = STQXMLSchema();
    m_fileName.clear();
    TQMessageBox::Show(ErrorText(code, error), MB_ICONERROR, ErrorHelpId);
}

void CDlgImpExpXMLPropDBImport::FillSets() {
    // The image property set at the top, the others after it in the file's order.
    for (const bool imageSets : {true, false}) {
        // Two passes over the same sets: for A, Image, B the rows become Image, A, B with the
        // stored indexes 1, 0, 2.
        for (size_t index = 0; index < m_schema.Sets.size(); ++index) {
            const STQXMLSchema::SPropertySet& set = m_schema.Sets[index];
            if (set.IsImageSet != imageSets)
                continue;
            auto item = std::make_unique<QListWidgetItem>(set.Name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An entry shows a check box only once it has a check state. All sets start checked,
            // so a file with at least one set makes OK available at the next update.
            item->setCheckState(Qt::Checked);
            item->setData(SetIndexRole, qulonglong(index));
            // The list owns its items.
            m_sets.addItem(item.release());
        }
    }
}

void CDlgImpExpXMLPropDBImport::ShowDescription() {
    const STQXMLSchema::SPropertySet* set = SetOf(m_sets.currentItem());
    m_description.setText(set ? set->Description : QString());
}

// The members are set first because WriteOptions reads them, and the base class ends the dialog
// last. Without an options object the members still carry the format, file, mapping and mode, but
// not the chosen sets.
void CDlgImpExpXMLPropDBImport::accept() {
    m_nFormat = m_format.currentIndex();
    m_strFileName = m_fileName.text();
    m_nImageMapping = m_byURI.isChecked() ? MapByURI : MapByCRC;
    m_nImportMode = m_contents.isChecked() ? ImportContents : ImportSchemaOnly;
    if (m_pOptions)
        WriteOptions(*m_pOptions);
    CDialogBase::accept();
}

// Unchecked entries are skipped and the rest keep the list order. With rows Image, A, B and A
// unchecked, the names are Image, B and the image flag is true; with Image unchecked instead, they
// are A, B and the flag is false.
void CDlgImpExpXMLPropDBImport::WriteOptions(IXMLImportOptions& options) const {
    options.SetFormat(m_nFormat);
    options.SetFileName(m_strFileName);
    options.SetImageMapping(m_nImageMapping);
    options.SetImportMode(m_nImportMode);
    QStringList names;
    bool imageSet = false;
    for (int row = 0; row < m_sets.count(); ++row) {
        const QListWidgetItem* item = m_sets.item(row);
        const STQXMLSchema::SPropertySet* set = SetOf(item);
        if (item->checkState() != Qt::Checked || !set)
            continue;
        names << set->Name;
        imageSet = imageSet || set->IsImageSet;
    }
    options.SetChosenSets(names);
    options.SetImageSetChosen(imageSet);
}
