/*
 * Asks whether a folder selection includes sub-folders, with m_nRadio holding the choice before
 * and after the dialog is shown.
 */
#include "dialogs/DlgFolderMatchAsk.h"

#include "DialogLayout.h"

#include <QPushButton>
#include <QRadioButton>

CDlgFolderMatchAsk::CDlgFolderMatchAsk(QWidget* parent)
    : QDialog(parent), m_onlyFolder(new QRadioButton(QStringLiteral("Consider &only files in the selected folder"))),
      m_recursive(new QRadioButton(QStringLiteral("&Recursive, including sub-folders"))) {
    using namespace DialogLayout;
    setWindowTitle(QStringLiteral("Run Folder Selection"));
    SizeDialog(this, 210, 70);
    PlaceControl(this, m_onlyFolder, -1, QRect(7, 7, 196, 10));
    PlaceControl(this, m_recursive, -1, QRect(7, 21, 196, 10));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    ok->setDefault(true);
    PlaceControl(this, ok, IdOk, QRect(99, 49, 50, 14));
    PlaceControl(this, cancel, IdCancel, QRect(153, 49, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgFolderMatchAsk::~CDlgFolderMatchAsk() = default;

void CDlgFolderMatchAsk::showEvent(QShowEvent* event) {
    // Setting the buttons on every show drops a change that was cancelled earlier, since only
    // accept writes m_nRadio.
    m_onlyFolder->setChecked(m_nRadio == OnlyThisFolder);
    m_recursive->setChecked(m_nRadio == Recursive);
    QDialog::showEvent(event);
}

void CDlgFolderMatchAsk::accept() {
    // Anything but a checked first button counts as recursive. The choice is stored before the
    // base call, so it is ready when the dialog reports that it has finished.
    m_nRadio = m_onlyFolder->isChecked() ? OnlyThisFolder : Recursive;
    QDialog::accept();
}
