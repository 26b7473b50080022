/*
 * Edits a panel template in one HTML window that shows either its source or its expansion for a
 * sample image, and checks the panel's size on OK. The constructor lays out the controls;
 * OnInitDialog then creates the HTML window, registers the image's variables with the
 * application's parser and opens in preview. m_panel.text holds the template throughout: the
 * window's text replaces it only in edit mode, since in preview the window holds expanded values.
 */
#include "thumbs/DlgThumbViewCustomize.h"

#include "DialogLayout.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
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
// What DefineVariables and SetImage return on success; their results are compared with it, not
// with zero.
constexpr uint32_t Success = 10001;

} // namespace

// The dialog keeps a reference to the record, so the caller's panel must outlive it. At most nine
// digits can be typed, and even 999999999 fits the 32-bit conversion in TakeSize.
CDlgThumbViewCustomize::CDlgThumbViewCustomize(SThumbPanelDef& panel, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_panel(panel), m_digits(QRegularExpression(u"[0-9]{0,9}"_qs)),
      m_editPreview(u"&Edit/Preview"_qs),
      m_widthLabel(u"Width: "_qs), m_widthSpin(m_width, nullptr), m_heightLabel(u"Height: "_qs),
      m_heightSpin(m_height, nullptr),
      m_hint(u"Use the Edit/Preview button to switch between editing the panel template and a preview "
             u"for the current image. Variables like {Image.Name} are replaced by the image's values."_qs),
      m_ok(u"OK"_qs), m_cancel(u"Cancel"_qs), m_help(u"&Help"_qs) {
    setWindowTitle(u"Customize Thumbnail Panel"_qs);
    CreateControls();
}

// Defaulted here because the header only forward-declares CTQImgVarTable, and the unique_ptr needs
// the complete type to delete it.
CDlgThumbViewCustomize::~CDlgThumbViewCustomize() = default;

void CDlgThumbViewCustomize::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 330, 230);
    PlaceControl(this, &m_editPreview, IdEditPreview, QRect(7, 7, 60, 14));
    m_editPreview.setCheckable(true);
    PlaceControl(this, &m_frame, IdFrame, QRect(7, 25, 316, 130));
    // Only marks a place: OnInitDialog creates the HTML window with this geometry.
    m_frame.hide();
    m_hint.setWordWrap(true);
    PlaceControl(this, &m_hint, -1, QRect(7, 159, 250, 32));
    PlaceControl(this, &m_bitmap, IdBitmap, QRect(290, 159, 33, 32));
    PlaceControl(this, &m_widthLabel, -1, QRect(7, 197, 30, 8));
    PlaceControl(this, &m_width, IdWidth, QRect(40, 195, 30, 12));
    PlaceControl(this, &m_widthSpin, IdWidthSpin, QRect(70, 195, 10, 12));
    PlaceControl(this, &m_heightLabel, -1, QRect(90, 197, 30, 8));
    PlaceControl(this, &m_height, IdHeight, QRect(123, 195, 30, 12));
    PlaceControl(this, &m_heightSpin, IdHeightSpin, QRect(153, 195, 10, 12));
    m_widthLabel.setBuddy(&m_width);
    m_heightLabel.setBuddy(&m_height);
    for (QLineEdit* edit : {&m_width, &m_height}) {
        // Restricts typing to digits, not to the range: 0 or 5000 can still be entered, so
        // TakeSize checks again.
        edit->setValidator(&m_digits);
        edit->setAlignment(Qt::AlignRight);
    }
    PlaceControl(this, &m_ok, IdOk, QRect(161, 212, 50, 14));
    PlaceControl(this, &m_cancel, IdCancel, QRect(217, 212, 50, 14));
    PlaceControl(this, &m_help, IdHelp, QRect(273, 212, 50, 14));
    m_ok.setDefault(true);
    connect(&m_editPreview, &QPushButton::clicked, this, &CDlgThumbViewCustomize::OnEditPreview);
    connect(&m_ok, &QPushButton::clicked, this, &CDlgThumbViewCustomize::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgThumbViewCustomize::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_html.ShowVarButton(true);
    m_html.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect::FromQRect(m_frame.geometry()), this, IdHTMLWnd);
    m_html.SetLogFile(CTavoraApp::GetLogFile());
    m_html.SetNotifierWindow(this, NotifierId);
    m_html.SetFileMasks(QString::fromUtf16(FileFilter), QString::fromUtf16(DefaultExtension));
    const CTavoraApp* app = TavoraApp();
    if (app && app->GetSettings())
        m_html.SetSaveLoadDir(app->GetSettings()->Data.PresetFolder);
    SetUpImageTable();
    for (CUpDownButtons* spin : {&m_widthSpin, &m_heightSpin})
        spin->SetRange(MinSize, MaxSize);
    m_heightSpin.SetPos(m_panel.height);
    m_widthSpin.SetPos(m_panel.width);
    m_html.SetEditMode(false);
    m_editPreview.setChecked(false);
    ShowPreview();
}

// Fills in a document and sample file the caller left out, in the caller's own record. Without a
// document or a parser it stops early, and the preview does without the image's variables.
void CDlgThumbViewCustomize::SetUpImageTable() {
    if (!m_panel.document)
        m_panel.document = FirstDatabaseDocument();
    if (!m_panel.document)
        return;
    if (m_panel.sampleFile == 0)
        m_panel.sampleFile = m_panel.document->GetFocusedFileOID();
    CTQVarParser* parser = AppVarParser();
    if (!parser)
        return;
    m_table = std::make_unique<CTQImgVarTable>(m_panel.document);
    // SetImage runs only after the variables are defined, and a failure of either leaves
    // m_registration empty.
    if (m_table->DefineVariables() == Success && m_table->SetImage(m_panel.sampleFile, false) == Success)
        m_registration.emplace(*parser, *m_table);
}

void CDlgThumbViewCustomize::ShowPreview() {
    // Expanded as the cells expand their panels, so the preview shows what they will.
    QString expanded = m_panel.text;
    // Without a parser the preview shows the template unexpanded.
    if (CTQVarParser* parser = AppVarParser())
        parser->Parse(m_panel.text, expanded, false);
    m_html.SetText(expanded, true);
}

void CDlgThumbViewCustomize::OnEditPreview() {
    if (!m_html.GetEditMode()) {
        m_html.SetEditMode(true);
        // The window still holds the expanded preview; without the source put back, one image's
        // values would be edited and stored as the template.
        m_html.SetText(m_panel.text, true);
    } else {
        // Read before ShowPreview replaces the window's text, and stored first because ShowPreview
        // expands m_panel.text.
        const QString text = m_html.GetText();
        if (text != m_panel.text)
            m_panel.text = text;
        ShowPreview();
        m_html.SetEditMode(false);
    }
    // A click has already toggled the button; setting it from the window's mode keeps both in step
    // for direct calls too.
    m_editPreview.setChecked(m_html.GetEditMode());
}

std::optional<int32_t> CDlgThumbViewCustomize::TakeSize(QLineEdit& edit) {
    bool ok = false;
    const uint32_t value = edit.text().trimmed().toUInt(&ok);
    // An empty edit fails the conversion, 0 and 1000 fail the range, 1 and 999 pass.
    if (ok && value >= uint32_t(MinSize) && value <= uint32_t(MaxSize))
        return int32_t(value);
    TQMessageBox::Show(TQFormat(u"Please enter an integer between %d and %d.", MinSize, MaxSize), MB_ICONWARNING);
    edit.setFocus();
    edit.selectAll();
    return std::nullopt;
}

void CDlgThumbViewCustomize::accept() {
    if (m_html.GetEditMode())
        m_panel.text = m_html.GetText();
    const std::optional<int32_t> width = TakeSize(m_width);
    if (!width)
        return;
    const std::optional<int32_t> height = TakeSize(m_height);
    if (!height)
        return;
    // Stored only after both checks: 200 by 0 stops at the height and leaves the record's width
    // unchanged.
    m_panel.width = *width;
    m_panel.height = *height;
    CDialogBase::accept();
}

intptr_t CDlgThumbViewCustomize::OnHTMLWndNotify(int code, CTQGUIHTMLWnd::SMsg* record) {
    return VarReferenceRequest::Answer(this, code, record);
}

bool CDlgThumbViewCustomize::event(QEvent* event) {
    // Handle sees every event first; those it does not take go on to the base class.
    if (VarReferenceRequest::Handle(event, [this](int code, CTQGUIHTMLWnd::SMsg* record) {
            return OnHTMLWndNotify(code, record);
        }))
        return true;
    return CDialogBase::event(event);
}

// Null for an id other than the four buttons; the pointers are to members and end with the dialog.
QPushButton* CDlgThumbViewCustomize::Button(int32_t id) {
    switch (id) {
    case IdOk: return &m_ok;
    case IdCancel: return &m_cancel;
    case IdHelp: return &m_help;
    case IdEditPreview: return &m_editPreview;
    default: return nullptr;
    }
}
