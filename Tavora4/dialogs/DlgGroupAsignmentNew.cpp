#include "dialogs/DlgGroupAsignmentNew.h"

#include "DialogLayout.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

CDlgGroupAsignmentNew::CDlgGroupAsignmentNew(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"Add Category"_qs);
    DialogLayout::SizeDialog(this, 186, 62);
    m_label.setText(u"Enter the name for the new category: "_qs);
    DialogLayout::PlaceControl(this, &m_label, -1, QRect(7, 7, 172, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdName, QRect(7, 18, 172, 14));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(75, 41, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(129, 41, 50, 14));
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { OnNameChanged(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgGroupAsignmentNew::~CDlgGroupAsignmentNew() = default;

void CDlgGroupAsignmentNew::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_edit.setText(m_strName);
    // An unchanged text sends no change: the rule runs for the proposed name all the same.
    OnNameChanged();
    m_edit.setFocus();
}

void CDlgGroupAsignmentNew::OnNameChanged() {
    const QString text = m_edit.text();
    m_ok.setEnabled(!text.isEmpty() && m_pEngine &&
                    m_pEngine->IsValidGroupName(text, m_nParent) == TQErr::Ok);
}

void CDlgGroupAsignmentNew::accept() {
    if (!m_ok.isEnabled())
        return;
    m_strName = m_edit.text();
    QDialog::accept();
}
