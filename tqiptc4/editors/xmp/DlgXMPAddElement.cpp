/*
 * Runs the Add Property dialog, from building its controls to writing the new property into the
 * caller's XMP object. OnInitDialog fills the namespace into the text that BuildControls laid out;
 * on OK, accept stores the cleaned name and the type index in members, and CreateProperty reads
 * them from there to call the XMP toolkit. An XMP_Error from the toolkit becomes a beep and leaves
 * the dialog open for another try.
 */
#include "editors/xmp/DlgXMPAddElement.h"

#include "DialogLayout.h"
#include "TQXMP.h"
#include "XMP_Error.h"

#include <QApplication>

namespace tqeditors {

namespace {

// The function-local static is shared by all these dialogs and starts empty, so Beep uses the
// system sound until SetBeeper stores a function.
CDlgXMPAddElement::Beeper& CurrentBeeper() {
    static CDlgXMPAddElement::Beeper beeper;
    return beeper;
}

void Beep() {
    if (CurrentBeeper())
        CurrentBeeper()();
    else
        QApplication::beep();
}

// The placeholder value of every new property.
constexpr char kPlaceholder[] = "Value";

} // namespace

CDlgXMPAddElement::CDlgXMPAddElement(const std::string& namespaceURI,
                                     const std::string& propertyPath, CTQXMP* xmp, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_namespaceURI(namespaceURI), m_propertyPath(propertyPath),
      m_xmp(xmp) {
    setWindowTitle(QStringLiteral("Add Property"));
    BuildControls();
}

void CDlgXMPAddElement::SetBeeper(Beeper beeper) {
    CurrentBeeper() = std::move(beeper);
}

void CDlgXMPAddElement::BuildControls() {
    DialogLayout::SizeDialog(this, 312, 119);
    m_namespaceText.setText(QStringLiteral("The property will be added to the namespace\n'%s'."));
    m_namespaceText.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_namespaceText, IdNamespace, QRect(8, 8, 296, 20));
    m_typeLabel.setText(QStringLiteral("Property &Type: "));
    m_typeLabel.setBuddy(&m_type);
    DialogLayout::PlaceControl(this, &m_typeLabel, -1, QRect(8, 34, 54, 8));
    m_type.addItems({QStringLiteral("Normal property"), QStringLiteral("alt container (for languages)"),
                     QStringLiteral("bag container (unordered container)"),
                     QStringLiteral("set container (ordered container)")});
    DialogLayout::PlaceControl(this, &m_type, IdType, QRect(64, 32, 240, 12));
    m_nameLabel.setText(QStringLiteral("&Name:"));
    m_nameLabel.setBuddy(&m_nameEdit);
    DialogLayout::PlaceControl(this, &m_nameLabel, -1, QRect(8, 50, 54, 8));
    DialogLayout::PlaceControl(this, &m_nameEdit, IdName, QRect(64, 48, 240, 12));
    m_note.setText(QStringLiteral("See the XMP specification for the syntax of property names and "
                                  "for the rules of extending schemas."));
    m_note.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_note, -1, QRect(8, 68, 296, 20));
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, 1, QRect(200, 98, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, 2, QRect(254, 98, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CDlgXMPAddElement::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // The text is a format with the namespace as its one argument.
    QString text = m_namespaceText.text();
    // The namespace arrives as UTF-8 and is converted before it takes the place of "%s" in the
    // label set by BuildControls.
    text.replace(QStringLiteral("%s"), CTQXMP::UTF82Unicode(m_namespaceURI));
    m_namespaceText.setText(text);
    m_type.setCurrentIndex(m_typeIndex);
}

// Trims the ends first, so only inner blanks become underscores: " my prop/a " turns into
// "my_prop_a". A blank name ends up empty and is left for the toolkit to judge.
QString CDlgXMPAddElement::CleanName(const QString& typed) {
    QString name = typed.trimmed();
    for (const QChar c : {QChar(u' '), QChar(u'/'), QChar(u'\\')})
        name.replace(c, u'_');
    return name;
}

void CDlgXMPAddElement::accept() {
    // CreateProperty works from these members, so both are set before the call; after a refusal
    // they hold the failed try until the next OK.
    m_name = CleanName(m_nameEdit.text());
    m_typeIndex = m_type.currentIndex();
    try {
        CreateProperty();
    } catch (const XMP_Error&) {
        Beep();
        return;
    }
    CDialogBase::accept();
}

void CDlgXMPAddElement::CreateProperty() const {
    const std::string name = CTQXMP::ToUTF8(m_name);
    const char* ns = m_namespaceURI.c_str();
    SXMPMeta& meta = m_xmp->XMPMeta();
    switch (m_typeIndex) {
    case TypeAlt:
        meta.SetLocalizedText(ns, name.c_str(), nullptr, "x-default", kPlaceholder);
        break;
    case TypeBag:
        // The array flag alone means an unordered bag; the toolkit creates the array if the name
        // is new and adds the placeholder as an item.
        meta.AppendArrayItem(ns, name.c_str(), kXMP_PropValueIsArray, kPlaceholder);
        break;
    case TypeSeq:
        meta.AppendArrayItem(ns, name.c_str(), kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered,
                             kPlaceholder);
        break;
    // TypeNormal comes here, and so does -1 from a list without a selection.
    default:
        meta.SetProperty(ns, name.c_str(), kPlaceholder);
        break;
    }
}

} // namespace tqeditors
