/*
 * Asks for a name in one line edit and keeps OK disabled while it is empty. m_strName carries the
 * value both ways: OnInitDialog copies it into the field, so a preset must be in place by then,
 * and accept copies the text back, while a cancel leaves it as it was.
 */
#include "dialogs/DlgCreatePersSel.h"

#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "WidgetCmdUI.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgCreatePersSel::CDlgCreatePersSel(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_edit(new QLineEdit), m_ok(new QPushButton(QStringLiteral("OK"))) {
    using namespace DialogLayout;
    setWindowTitle(QStringLiteral("Create Persistant Selection"));
    SizeDialog(this, 220, 62);
    auto* label = new QLabel(QStringLiteral("Enter a &name for the persistant selection: "));
    label->setBuddy(m_edit);
    PlaceControl(this, label, -1, QRect(7, 7, 206, 8));
    PlaceControl(this, m_edit, IdName, QRect(7, 18, 206, 14));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    m_ok->setDefault(true);
    PlaceControl(this, m_ok, IdOk, QRect(109, 41, 50, 14));
    PlaceControl(this, cancel, IdCancel, QRect(163, 41, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, &CDlgCreatePersSel::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK follows the text before every input event, and at once after each change of it.
    m_bUpdateControls = true;
    connect(m_edit, &QLineEdit::textChanged, this, [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); });
}

bool CDlgCreatePersSel::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // Only the update request for OK is answered here. A name of blanks alone counts as not empty.
    if (id != IdOk || code != CN_UPDATE_COMMAND_UI)
        return CDialogBase::OnCmdMsg(id, code, ui);
    ui->Enable(!m_edit->text().isEmpty());
    return true;
}

CDlgCreatePersSel::~CDlgCreatePersSel() = default;

void CDlgCreatePersSel::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_edit->setText(m_strName);
    // Needed for an empty preset: setText then changes nothing, textChanged is not emitted and OK
    // would not be updated.
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
    // The caret at the end keeps the end of a long name in view, the whole of it selected.
    m_edit->setSelection(0, int(m_strName.size()));
    m_edit->setFocus();
}

void CDlgCreatePersSel::accept() {
    m_strName = m_edit->text();
    CDialogBase::accept();
}
