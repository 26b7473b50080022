/*
 * Runs an HTML editor that switches between the raw text with its variable references and a
 * preview with the values filled in. The raw text lives in the caller's record: it is taken from
 * the window on leaving edit mode and on OK, and each preview is expanded from it. The values come
 * from an image table that the dialog lends to the application's parser while it is open, so the
 * destructor has to take it out again.
 */
#include "variables/DlgHTMLConfigure.h"

#include "TQMessageBox.h"
#include "document/DatabaseDocuments.h"
#include "document/TQDatabaseDocument.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "variables/AppVarParser.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"
#include "variables/VarReferenceRequest.h"

namespace {

constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t Success = 10001;

} // namespace

CDlgHTMLConfigure::CDlgHTMLConfigure(SHTMLConfigureParams* params, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_layout(this),
      m_editPreview(QStringLiteral("&Edit/Preview"), this),
      m_modeText(QStringLiteral("Use this button to switch between edit mode and preview mode."), this),
      m_placeholder(this),
      m_imageHint(QStringLiteral("This window uses the currently selected image to render information and "
                                 "variable contents.\nThis allows you to actually see what you get later."),
                  this),
      m_noImageHint(QStringLiteral("There is currently no 'active' image that can be used for previewing "
                                   "variable values.\nTavora will hence display the variable names only."),
                    this),
      m_defaults(QStringLiteral("&Defaults"), this), m_buttons(*this, QStringLiteral("OK")),
      m_params(params) {
    m_bAutoToolTips = false;
    m_bUpdateControls = true;
    setWindowTitle(QStringLiteral("Tavora HTML Editor"));
    CVarDialogButtons::SetId(m_editPreview, IdEditPreview);
    CVarDialogButtons::SetId(m_placeholder, IdPlaceholder);
    CVarDialogButtons::SetId(m_imageHint, IdImageHint);
    CVarDialogButtons::SetId(m_noImageHint, IdNoImageHint);
    CVarDialogButtons::SetId(m_defaults, IdDefaults);
    m_editPreview.setCheckable(true);
    m_placeholder.hide();
    // Both hints stay hidden until OnInitDialog knows whether there is an image to preview with.
    m_imageHint.hide();
    m_noImageHint.hide();

    m_layout.addLayout(&m_modeRow);
    m_modeRow.addWidget(&m_editPreview);
    m_modeRow.addWidget(&m_modeText, 1);
    m_layout.addWidget(&m_placeholder);
    m_layout.addWidget(&m_imageHint);
    m_layout.addWidget(&m_noImageHint);
    m_layout.addLayout(&m_buttonRow);
    m_buttonRow.addWidget(&m_defaults);
    m_buttons.AddTo(m_buttonRow);
    CVarDialogButtons::SizeFromTemplate(*this, 344, 212);

    connect(&m_editPreview, &QPushButton::clicked, this, &CDlgHTMLConfigure::OnEditPreview);
    connect(&m_defaults, &QPushButton::clicked, this, &CDlgHTMLConfigure::OnDefaults);
    connect(&m_buttons.m_ok, &QPushButton::clicked, this, &CDlgHTMLConfigure::OnOK);
}

// The body runs before the members are destroyed, so the parser lets go of the table while
// m_imgTable still owns a live object.
CDlgHTMLConfigure::~CDlgHTMLConfigure() {
    if (m_tableAdded)
        if (CTQVarParser* parser = AppVarParser())
            parser->RemoveTable(m_imgTable->GetName());
}

void CDlgHTMLConfigure::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_html.ShowVarButton(true);
    m_html.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect::FromQRect(m_placeholder.geometry()), this,
                  IdHTMLWnd);
    // The window takes the placeholder's place in the layout.
    m_layout.insertWidget(m_layout.indexOf(&m_placeholder), &m_html, 1);
    CTavoraApp* app = TavoraApp();
    m_html.SetLogFile(CTavoraApp::GetLogFile());
    m_html.SetNotifierWindow(this, NotifierId);
    // A folder named in the record wins; the preset folder of the settings stands in only for an
    // empty one.
    QString folder = m_params->folder;
    if (folder.isEmpty() && app && app->GetSettings())
        folder = app->GetSettings()->Data.PresetFolder;
    m_html.SetSaveLoadDir(folder);
    if (!m_params->fileMask.isEmpty() && !m_params->defaultExtension.isEmpty())
        m_html.SetFileMasks(m_params->fileMask, m_params->defaultExtension);
    // Has to come before the preview and the hints below: it creates the table and may fill in the
    // record's file.
    SetUpImageTable();
    m_html.SetEditMode(false);
    if (m_imgTable)
        ShowPreview(m_params->text);
    else
        TQMessageBox::Show(QStringLiteral("There is currently no database open.\r\nYou will not be able to use "
                                          "all features while no database is open."),
                           MB_ICONWARNING);
    const bool hasDefault = m_params->defaultText != nullptr;
    m_defaults.setVisible(hasDefault);
    m_defaults.setEnabled(hasDefault);
    // The file may still be 0 here when no document is open or none of its files has the focus.
    m_imageHint.setVisible(m_params->file != 0);
    m_noImageHint.setVisible(m_params->file == 0);
}

void CDlgHTMLConfigure::SetUpImageTable() {
    if (!m_params->document)
        m_params->document = FirstDatabaseDocument();
    if (!m_params->document)
        return;
    // A file given by the caller is kept; only 0 is replaced by the focused file.
    if (m_params->file == 0)
        m_params->file = m_params->document->GetFocusedFileOID();
    m_imgTable = std::make_unique<CTQImgVarTable>(m_params->document);
    CTQVarParser* parser = AppVarParser();
    // m_tableAdded is set only when the parser really holds the table, as Expand and the
    // destructor rely on it. If defining the variables fails, m_imgTable still exists and the
    // preview is shown without its variables.
    if (parser && m_imgTable->DefineVariables() == Success) {
        parser->AddTable(m_imgTable.get());
        m_tableAdded = true;
    }
}

QString CDlgHTMLConfigure::Expand(const QString& text) {
    // The image is set before every parse, since the table delivers the values of the image it was
    // last given.
    if (m_tableAdded)
        m_imgTable->SetImage(m_params->file, false);
    CTQVarParser* parser = AppVarParser();
    // Starts as the unexpanded text, which is what the caller gets back when there is no parser.
    QString result = text;
    if (parser)
        parser->Parse(text, result, false, CTQVarParser::EBudget::Document);
    return result;
}

void CDlgHTMLConfigure::ShowPreview(const QString& text) {
    m_html.SetText(Expand(text), true);
}

void CDlgHTMLConfigure::OnEditPreview() {
    if (!m_html.GetEditMode()) {
        m_html.SetEditMode(true);
        m_html.SetText(m_params->text, true);
    } else {
        // The text is read before ShowPreview overwrites the window. Read afterwards, it would
        // hold the filled-in values, and the variable references would be lost from the record.
        m_params->text = m_html.GetText();
        ShowPreview(m_params->text);
        m_html.SetEditMode(false);
    }
    // A checkable button flips itself on each click; setting it from the window's mode keeps the
    // two in step.
    m_editPreview.setChecked(m_html.GetEditMode());
}

void CDlgHTMLConfigure::OnDefaults() {
    if (!m_params->defaultText)
        return;
    // Edits not yet taken into the record are dropped, as the default text replaces them.
    m_html.SetEditMode(false);
    m_params->text = QString::fromUtf16(m_params->defaultText);
    ShowPreview(m_params->text);
    m_editPreview.setChecked(false);
}

void CDlgHTMLConfigure::OnOK() {
    // In preview the window shows expanded values, so its text must not be taken; the record
    // already holds the raw text then.
    if (m_html.GetEditMode())
        m_params->text = m_html.GetText();
    accept();
}

intptr_t CDlgHTMLConfigure::OnHTMLWndNotify(int code, CTQGUIHTMLWnd::SMsg* record) {
    return VarReferenceRequest::Answer(this, code, record);
}

bool CDlgHTMLConfigure::event(QEvent* event) {
    // A request for a variable arrives as an event and is passed to OnHTMLWndNotify with its code
    // and record; events that Handle does not take go on to the base class.
    if (VarReferenceRequest::Handle(event, [this](int code, CTQGUIHTMLWnd::SMsg* record) {
            return OnHTMLWndNotify(code, record);
        }))
        return true;
    return CDialogBase::event(event);
}
