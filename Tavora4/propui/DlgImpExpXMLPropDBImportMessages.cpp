#include "propui/DlgImpExpXMLPropDBImportMessages.h"

#include "DialogBase.h"
#include "DialogLayout.h"

CDlgImpExpXMLPropDBImportMessages::CDlgImpExpXMLPropDBImportMessages(const QStringList& messages, QWidget* parent)
    : QDialog(parent), m_list(messages) {
    setWindowTitle(u"Property Schema Import Messages"_qs);
    DialogLayout::SizeDialog(this, 332, 145);
    m_text.setWordWrap(true);
    m_text.setText(u"The property schema import module has reported some warnings and/or messages.\n"
                   u"See below for the details and check your property database."_qs);
    DialogLayout::PlaceControl(this, &m_text, -1, QRect(7, 7, 318, 18));
    m_messages.setReadOnly(true);
    m_messages.setLineWrapMode(QPlainTextEdit::NoWrap);
    DialogLayout::PlaceControl(this, &m_messages, IdMessages, QRect(7, 29, 318, 90));
    m_close.setText(u"Close"_qs);
    m_close.setDefault(true);
    DialogLayout::PlaceControl(this, &m_close, IdClose, QRect(221, 124, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(275, 124, 50, 14));
    connect(&m_close, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_help, &QPushButton::clicked, this,
            [] { CDialogBase::CallHelpHook(CDialogBase::HelpIdBase + TemplateId, CDialogBase::HelpContext); });
}

CDlgImpExpXMLPropDBImportMessages::~CDlgImpExpXMLPropDBImportMessages() = default;

void CDlgImpExpXMLPropDBImportMessages::OnInitDialog() {
    m_initialised = true;
    // The edit breaks lines at its own line separator.
    m_messages.setPlainText(m_list.join(u'\n'));
}

void CDlgImpExpXMLPropDBImportMessages::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}
