/*
 * Asks for a language and a text and keeps both once the dialog is accepted. The language is
 * picked from the XMPLanguages list or typed in; accept reduces either to a bare code, which
 * GetLanguageParts splits. The list position last used is kept in the profile, read by
 * OnInitDialog and written back by the destructor.
 */
#include "editors/xmp/DlgAddLang.h"

#include "DialogLayout.h"
#include "TQProfile.h"
#include "editors/xmp/XMPLanguages.h"

namespace tqeditors {

namespace {

const QString& Section() {
    static const QString section = QStringLiteral("Settings\\XMPDlg");
    return section;
}

const QString& LastLanguage() {
    static const QString name = QStringLiteral("LastLang");
    return name;
}

} // namespace

CDlgAddLang::CDlgAddLang(const QString& namespaceText, const QString& propertyPath, CTQXMP* xmp,
                         QWidget* parent)
    : CDialogBase(TemplateId, parent), m_namespaceText(namespaceText),
      m_propertyPath(propertyPath), m_xmp(xmp) {
    setWindowTitle(QStringLiteral("Add Language Alternative"));
    BuildControls();
}

CDlgAddLang::~CDlgAddLang() {
    // This runs after Cancel too; the index is then still the one OnInitDialog read.
    CTQProfile::WriteInt(Section(), LastLanguage(), m_languageIndex);
}

void CDlgAddLang::BuildControls() {
    DialogLayout::SizeDialog(this, 312, 79);
    m_languageLabel.setText(QStringLiteral("&Language: "));
    m_languageLabel.setBuddy(&m_language);
    DialogLayout::PlaceControl(this, &m_languageLabel, -1, QRect(8, 10, 54, 8));
    m_language.setEditable(true);
    // A typed tag is taken as it is, never added to the list.
    m_language.setInsertPolicy(QComboBox::NoInsert);
    m_language.setMaxVisibleItems(20);
    for (const SXMPLanguage& language : XMPLanguages())
        m_language.addItem(XMPLanguageItem(language));
    DialogLayout::PlaceControl(this, &m_language, IdLanguage, QRect(64, 8, 240, 12));
    m_valueLabel.setText(QStringLiteral("&Value:"));
    m_valueLabel.setBuddy(&m_valueEdit);
    DialogLayout::PlaceControl(this, &m_valueLabel, -1, QRect(8, 30, 54, 8));
    DialogLayout::PlaceControl(this, &m_valueEdit, IdValue, QRect(64, 28, 240, 12));
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, 1, QRect(200, 58, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, 2, QRect(254, 58, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgAddLang::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_languageIndex = CTQProfile::GetInt(Section(), LastLanguage(), 0);
    // A stored index beyond the end of the list, or the -1 left by a typed tag, selects nothing.
    m_language.setCurrentIndex(m_languageIndex < m_language.count() ? m_languageIndex : -1);
    m_valueEdit.setText(m_value);
}

void CDlgAddLang::accept() {
    m_value = m_valueEdit.text();
    // An edit text that is not the chosen item's is a typed tag.
    const int chosen = m_language.currentIndex();
    // Typing over item 3 can leave the current index at 3, so the texts decide: one that differs
    // counts as typed and stores -1.
    const bool typed = chosen < 0 || m_language.currentText() != m_language.itemText(chosen);
    m_languageIndex = typed ? -1 : chosen;
    QString code = typed ? m_language.currentText() : m_language.itemText(chosen);
    const qsizetype blank = code.indexOf(u' ');
    // Only the part before the first blank is kept: "en-US English" gives "en-US", and a text
    // without a blank stays whole.
    if (blank > 0)
        code.truncate(blank);
    m_languageCode = code;
    CDialogBase::accept();
}

void CDlgAddLang::GetLanguageParts(QString& generic, QString& specific) const {
    generic.clear();
    specific.clear();
    if (m_languageCode.isEmpty())
        return;
    specific = m_languageCode;
    // The code en-US gives generic en and specific en-US; de has no dash, so generic stays empty
    // and specific is de.
    const qsizetype dash = m_languageCode.indexOf(u'-');
    if (dash > 0)
        generic = m_languageCode.left(dash);
}

} // namespace tqeditors
