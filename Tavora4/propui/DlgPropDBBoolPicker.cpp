#include "propui/DlgPropDBBoolPicker.h"

#include "DialogBase.h"
#include "TQMessageBox.h"

namespace {

constexpr QRect DialogSize(0, 0, 128, 41);
constexpr QRect TruePlace(7, 7, 64, 10);
constexpr QRect FalsePlace(7, 22, 64, 10);
constexpr QRect OkPlace(76, 5, 45, 14);
constexpr QRect CancelPlace(76, 22, 45, 14);

} // namespace

CDlgPropDBBoolPicker::CDlgPropDBBoolPicker(QWidget* parent)
    : QDialog(parent), m_true(this), m_false(this), m_group(this), m_ok(this), m_cancel(this) {
    const auto place = [this](QWidget& control, const QRect& rect) {
        control.setGeometry(CDialogBase::MapDialogRect(rect, font()));
    };
    setFixedSize(CDialogBase::MapDialogRect(DialogSize, font()).size());
    m_true.setText(u"&True (Yes, 1)"_qs);
    m_false.setText(u"&False (No, 0)"_qs);
    m_ok.setText(u"OK"_qs);
    m_cancel.setText(u"Cancel"_qs);
    place(m_true, TruePlace);
    place(m_false, FalsePlace);
    place(m_ok, OkPlace);
    place(m_cancel, CancelPlace);
    m_group.addButton(&m_true, 0);
    m_group.addButton(&m_false, 1);
    m_ok.setDefault(true);
    connect(&m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgPropDBBoolPicker::~CDlgPropDBBoolPicker() = default;

// The choice goes into the group when the dialog is shown, like a dialog's data exchange.
void CDlgPropDBBoolPicker::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (QAbstractButton* button = m_group.button(m_nChoice))
            button->setChecked(true);
        else if (QAbstractButton* checked = m_group.checkedButton()) {
            // A choice outside the group leaves no button ticked.
            m_group.setExclusive(false);
            checked->setChecked(false);
            m_group.setExclusive(true);
        }
    }
    QDialog::setVisible(visible);
}

void CDlgPropDBBoolPicker::accept() {
    m_nChoice = m_group.checkedId();
    done(IDOK);
}

void CDlgPropDBBoolPicker::reject() {
    done(IDCANCEL);
}
