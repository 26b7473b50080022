/*
 * Builds and lays out the About box's controls in the constructor, then fills in link targets,
 * version numbers and credits in OnInitDialog. The version label carries its format string from
 * the first stage to the second. Link targets and credits come from the string table, which is
 * registered before each lookup. Control ids are stored as a widget property, which GetDlgItem
 * searches. The OK and update buttons end the dialog with different results, and that is how the
 * caller tells them apart.
 */
#include "shell/AboutDlg.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQStringTable.h"
#include "TQVersionInfo.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

#include <QIcon>

namespace {

constexpr uint32_t CreditsId = 2622;
constexpr COLORREF LinkBlue = RGB(0, 0, 255);
// The pointing hand stands for the program's link cursor.
constexpr Qt::CursorShape LinkCursor = Qt::PointingHandCursor;

// The first two placeholders and the next two take the same numbers, so major and minor appear on
// both lines.
const QString VersionFormat = QStringLiteral("Tavora Version %d.%d\nProduct Version %d.%d.%d.%d");

// An id missing from the table gives an empty string, so callers that must notice a missing text
// look it up themselves.
QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

void SetId(QWidget& widget, uint32_t id) {
    widget.setProperty("TQCtrlId", id);
}

// Black text on white, for the dialog and the texts that are not links.
void PaintBlackOnWhite(QWidget& widget) {
    QPalette palette = widget.palette();
    // Labels draw with Window and WindowText, text edits with Base and Text; setting both pairs
    // lets one helper serve either kind of widget.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, Qt::black);
    widget.setPalette(palette);
    // A child widget does not fill its own background by default, so the white would otherwise not
    // be painted for a label.
    widget.setAutoFillBackground(true);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_layout(this), m_picture(this), m_linkHome(this),
      m_linkForum(this), m_linkSupport(this), m_linkSales(this),
      m_version(VersionFormat, this), m_checkForUpdates(QStringLiteral("Check for &Updates now..."), this),
      m_credits(this), m_ok(QStringLiteral("OK"), this) {
    setWindowTitle(QStringLiteral("About Tavora"));
    PaintBlackOnWhite(*this);
    PaintBlackOnWhite(m_version);
    PaintBlackOnWhite(m_credits);
    RegisterTavora4Pictures();
    m_picture.setPixmap(CTQResources::Icon(IdAboutPicture).pixmap(AboutPictureSize));
    m_linkHome.setText(QStringLiteral("Visit the Tavora home page on the World Wide Web..."));
    m_linkForum.setText(QStringLiteral("Visit the Tavora user forums..."));
    m_linkSupport.setText(QStringLiteral("Support: support@kestrane.com"));
    m_linkSales.setText(QStringLiteral("Distributors and press: sales@kestrane.com"));
    m_credits.setReadOnly(true);
    m_credits.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The picture is left out of this table, so it has no id to be found by.
    const std::pair<QWidget*, uint32_t> ids[] = {
        {&m_linkHome, IdLinkHome},   {&m_linkForum, IdLinkForum},   {&m_linkSupport, IdLinkSupport},
        {&m_linkSales, IdLinkSales}, {&m_version, IdVersion},       {&m_checkForUpdates, IdCheckForUpdates},
        {&m_credits, IdCredits},     {&m_ok, IdOK}};
    for (const auto& [widget, id] : ids)
        SetId(*widget, id);

    m_layout.addWidget(&m_picture);
    for (QWidget* widget : {static_cast<QWidget*>(&m_linkHome), static_cast<QWidget*>(&m_linkForum),
                            static_cast<QWidget*>(&m_linkSupport), static_cast<QWidget*>(&m_linkSales),
                            static_cast<QWidget*>(&m_version)})
        m_layout.addWidget(widget);
    m_layout.addWidget(&m_checkForUpdates, 0, Qt::AlignLeft);
    // The stretch factor of 1 gives the credits the extra height when the dialog grows.
    m_layout.addWidget(&m_credits, 1);
    m_layout.addLayout(&m_buttonRow);
    m_buttonRow.addStretch();
    m_buttonRow.addWidget(&m_ok);
    m_ok.setDefault(true);
    resize(MapDialogRect(QRect(0, 0, 300, 316)).size());

    connect(&m_checkForUpdates, &QPushButton::clicked, this, &CAboutDlg::OnCheckForUpdates);
    connect(&m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    InitLinks();
    InitVersion();
    InitCredits();
}

void CAboutDlg::OnCheckForUpdates() {
    // The value differs from QDialog's Accepted (1) and Rejected (0), so it cannot be mistaken for
    // OK or Escape.
    done(ResultCheckForUpdates);
}

QWidget* CAboutDlg::GetDlgItem(uint32_t id) {
    // The search covers nested children too, and the first widget with the id wins.
    for (QWidget* widget : findChildren<QWidget*>())
        if (widget->property("TQCtrlId").toUInt() == id)
            return widget;
    return nullptr;
}

void CAboutDlg::InitLinks() {
    // Each number is the string id of that link's target, not a control id.
    const std::pair<CHyperLink*, uint32_t> links[] = {
        {&m_linkHome, 9920}, {&m_linkForum, 9924}, {&m_linkSupport, 9921}, {&m_linkSales, 9923}};
    for (const auto& [link, target] : links) {
        link->SetColours(LinkBlue, LinkBlue);
        link->SetURL(String(target));
        link->SetUnderline(true);
        link->SetLinkCursor(QCursor(LinkCursor));
    }
}

void CAboutDlg::InitVersion() {
    SFileVersionInfo info;
    if (!GetFileVersionInfoRecord(CTavoraApp::GetProgramFile(), info)) {
        // Without version data the label is emptied, since it would otherwise show the raw
        // placeholders.
        m_version.clear();
        return;
    }
    const uint32_t high = info.fixedInfo.productVersionMS;
    const uint32_t low = info.fixedInfo.productVersionLS;
    m_version.setText(TQFormat(m_version.text(), int32_t(high >> 16), int32_t(high & 0xFFFF),
                               int32_t(high >> 16), int32_t(high & 0xFFFF), int32_t(low >> 16),
                               int32_t(low & 0xFFFF)));
}

void CAboutDlg::InitCredits() {
    RegisterTavora4Strings();
    // The optional is kept here because a missing entry has to be logged, while an entry that is
    // present but empty is simply shown.
    const std::optional<QString> credits = TQStringTable::Lookup(CreditsId);
    if (credits) {
        m_credits.setPlainText(*credits);
        return;
    }
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(u"TCDATA access failed!", __LINE__, u"about");
}
