/*
 * Collects the options of an XML export and hands them over through public members. The caller's
 * values go into the controls in OnInitDialog and come back in accept; in between, the controls
 * alone hold the state. Which controls are usable is not tracked by signals: OnCmdMsg answers each
 * update request by working it out afresh from the check boxes and text fields. The browse buttons
 * share one path that puts a chosen file name into the matching field.
 */
#include "propui/DlgImpExpXMLPropDB.h"

#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQXPSupport.h"
#include "propui/XMLSchemaFileChooser.h"
#include "shell/TavoraApp.h"

namespace {

constexpr uint32_t DTDFilter = 115;
constexpr uint32_t SchemaFilter = 116;
constexpr uint32_t StylesheetFilter = 117;

// Uses the application's shared support object where there is one; without an application or its
// support object, a temporary one does the same job.
void Complete(QLineEdit& edit) {
    if (CTQXPSupport* support = TavoraApp() ? TavoraApp()->GetXPSupport() : nullptr)
        support->SetAutoComplete(&edit, CTQXPSupport::AutoCompleteFileSystem);
    else
        CTQXPSupport().SetAutoComplete(&edit, CTQXPSupport::AutoCompleteFileSystem);
}

} // namespace

CDlgImpExpXMLPropDB::CDlgImpExpXMLPropDB(QWidget* parent) : CDialogBase(TemplateId, parent) {
    m_bUpdateControls = true;
    m_bAutoToolTips = false;
    setWindowTitle(u"Export Property Database to XML"_qs);
    DialogLayout::SizeDialog(this, 280, 178);
    PlaceControls();
    // The group makes the two modes exclusive and gives each button its EExportMode value as id.
    m_mode.addButton(&m_schemaOnly, ExportSchemaOnly);
    m_mode.addButton(&m_contents, ExportContents);
    connect(&m_browseFile, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
    connect(&m_browseDTD, &QPushButton::clicked, this, [this] { OnBrowseDTD(); });
    connect(&m_browseStylesheet, &QPushButton::clicked, this, [this] { OnBrowseStylesheet(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgImpExpXMLPropDB::~CDlgImpExpXMLPropDB() = default;

void CDlgImpExpXMLPropDB::PlaceControls() {
    // The group box first, so that the buttons inside it lie above its frame.
    m_options.setTitle(u" &Options: "_qs);
    DialogLayout::PlaceControl(this, &m_options, -1, QRect(7, 102, 266, 50));
    m_fileLabel.setText(u"&Filename:"_qs);
    m_fileLabel.setBuddy(&m_fileName);
    DialogLayout::PlaceControl(this, &m_fileLabel, -1, QRect(7, 7, 100, 8));
    PlaceFileRow(&m_fileLabel, m_fileName, m_browseFile, IdFileName, IdBrowseFile, 18);
    m_useDTD.setText(u"Use external &DTD:"_qs);
    DialogLayout::PlaceControl(this, &m_useDTD, IdUseDTD, QRect(7, 37, 120, 10));
    PlaceFileRow(&m_useDTD, m_dtdFile, m_browseDTD, IdDTDFile, IdBrowseDTD, 49);
    m_useStylesheet.setText(u"Link with &Stylesheet:"_qs);
    DialogLayout::PlaceControl(this, &m_useStylesheet, IdUseStylesheet, QRect(7, 69, 120, 10));
    PlaceFileRow(&m_useStylesheet, m_stylesheetFile, m_browseStylesheet, IdStylesheetFile, IdBrowseStylesheet, 81);
    m_schemaOnly.setText(u"Export &Schema only"_qs);
    DialogLayout::PlaceControl(this, &m_schemaOnly, IdExportSchemaOnly, QRect(15, 113, 200, 10));
    m_contents.setText(u"Export &property sets with contents"_qs);
    DialogLayout::PlaceControl(this, &m_contents, IdExportContents, QRect(15, 125, 200, 10));
    m_exportImageSet.setText(u"Export &Image property set"_qs);
    DialogLayout::PlaceControl(this, &m_exportImageSet, IdExportImageSet, QRect(15, 137, 200, 10));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(113, 157, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(167, 157, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(221, 157, 50, 14));
}

// Lays out one row: the field spans 7 to 251 dialog units and the button 255 to 273, so a gap of 4
// stays between them.
void CDlgImpExpXMLPropDB::PlaceFileRow(QWidget* label, QLineEdit& edit, QPushButton& browse, int32_t editId,
                                       int32_t browseId, int y) {
    DialogLayout::PlaceControl(this, &edit, editId, QRect(7, y, 244, 14));
    browse.setText(u"..."_qs);
    DialogLayout::PlaceControl(this, &browse, browseId, QRect(255, y, 18, 14));
    // Only a plain label needs a buddy to pass its shortcut on to the field. A check box keeps its
    // shortcut for toggling itself, so the cast fails for it and nothing is set.
    if (auto* text = qobject_cast<QLabel*>(label))
        text->setBuddy(&edit);
}

void CDlgImpExpXMLPropDB::OnInitDialog() {
    CDialogBase::OnInitDialog();
    Complete(m_fileName);
    m_fileName.setText(m_strFileName);
    m_useDTD.setChecked(m_bUseDTD);
    m_dtdFile.setText(m_strDTDFile);
    m_useStylesheet.setChecked(m_bUseStylesheet);
    m_stylesheetFile.setText(m_strStylesheetFile);
    (m_nExportMode == ExportContents ? m_contents : m_schemaOnly).setChecked(true);
    m_exportImageSet.setChecked(m_bExportImageSet);
}

// The fields and browse buttons follow their own check box, and the image set is offered only when
// contents are exported. The default case answers for OK, the one other id OnCmdMsg passes here:
// it needs a file name, and a path for each reference that is checked. With "a.xml" entered and
// the DTD box checked over an empty DTD field, OK is disabled; unchecking the box enables it.
bool CDlgImpExpXMLPropDB::IsControlEnabled(uint32_t id) const {
    switch (id) {
    case IdDTDFile:
    case IdBrowseDTD:
        return m_useDTD.isChecked();
    case IdStylesheetFile:
    case IdBrowseStylesheet:
        return m_useStylesheet.isChecked();
    case IdExportImageSet:
        return !m_schemaOnly.isChecked();
    default:
        return !m_fileName.text().isEmpty() && (!m_useDTD.isChecked() || !m_dtdFile.text().isEmpty()) &&
               (!m_useStylesheet.isChecked() || !m_stylesheetFile.text().isEmpty());
    }
}

bool CDlgImpExpXMLPropDB::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    switch (id) {
    case IdDTDFile:
    case IdBrowseDTD:
    case IdStylesheetFile:
    case IdBrowseStylesheet:
    case IdExportImageSet:
    case IdOk:
        // A real command, such as a click, or a request without a CCmdUI is left to the base
        // class; only update requests are answered here.
        if (code != CN_UPDATE_COMMAND_UI || !ui)
            break;
        ui->Enable(IsControlEnabled(id));
        return true;
    default:
        break;
    }
    return CDialogBase::OnCmdMsg(id, code, ui);
}

void CDlgImpExpXMLPropDB::OnBrowseFile() {
    ChooseInto(XMLSchemaFileChooser::SaveSchema, SchemaFilter, m_fileName);
}

void CDlgImpExpXMLPropDB::OnBrowseDTD() {
    ChooseInto(XMLSchemaFileChooser::OpenExisting, DTDFilter, m_dtdFile);
}

void CDlgImpExpXMLPropDB::OnBrowseStylesheet() {
    ChooseInto(XMLSchemaFileChooser::OpenExisting, StylesheetFilter, m_stylesheetFile);
}

// The three browse handlers differ only in the kind of file dialog, the filter and the target
// field.
void CDlgImpExpXMLPropDB::ChooseInto(XMLSchemaFileChooser::EKind kind, uint32_t filter, QLineEdit& edit) {
    const QString path = XMLSchemaFileChooser::Choose(kind, filter);
    if (!path.isEmpty())
        edit.setText(path);
}

void CDlgImpExpXMLPropDB::accept() {
    // The members are filled before the base class ends the dialog, so they are ready when the
    // caller regains control.
    m_strFileName = m_fileName.text();
    m_bUseDTD = m_useDTD.isChecked();
    // Paths are stored even when their box is unchecked; a reader has to look at m_bUseDTD or
    // m_bUseStylesheet first.
    m_strDTDFile = m_dtdFile.text();
    m_bUseStylesheet = m_useStylesheet.isChecked();
    m_strStylesheetFile = m_stylesheetFile.text();
    m_nExportMode = m_contents.isChecked() ? ExportContents : ExportSchemaOnly;
    // The box keeps its check mark while schema-only mode disables it, so true can arrive together
    // with ExportSchemaOnly.
    m_bExportImageSet = m_exportImageSet.isChecked();
    CDialogBase::accept();
}
