/*
 * Builds the button row shared by the variable dialogs and wires Cancel and Help, while OK stays
 * unconnected for the dialog to handle.
 */
#include "variables/VarDialogButtons.h"

#include "DialogBase.h"
#include "shell/TavoraApp.h"

#include <QBoxLayout>

namespace {
constexpr uint32_t IdOk = 1;
constexpr uint32_t IdCancel = 2;
constexpr uint32_t IdHelp = 57670;
} // namespace

// The buttons are members and also children of the dialog, so this object must be destroyed before
// the dialog's own QObject part, which deletes the children it still has.
CVarDialogButtons::CVarDialogButtons(CDialogBase& dialog, const QString& okText)
    : m_ok(okText, &dialog), m_cancel(QStringLiteral("Cancel"), &dialog),
      m_help(QStringLiteral("&Help"), &dialog) {
    SetId(m_ok, IdOk);
    SetId(m_cancel, IdCancel);
    SetId(m_help, IdHelp);
    m_ok.setDefault(true);
    QObject::connect(&m_cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(&m_help, &QPushButton::clicked, &dialog, [&dialog] {
        // The application is looked up at each click, and without one the button does nothing.
        if (CTavoraApp* app = TavoraApp())
            app->WinHelp(CDialogBase::HelpIdBase + dialog.GetTemplateId(), CDialogBase::HelpContext);
    });
}

void CVarDialogButtons::AddTo(QBoxLayout& row) {
    row.addStretch();
    row.addWidget(&m_ok);
    row.addWidget(&m_cancel);
    row.addWidget(&m_help);
}

void CVarDialogButtons::SetId(QWidget& widget, uint32_t id) {
    widget.setProperty("TQCtrlId", id);
}

void CVarDialogButtons::SizeFromTemplate(CDialogBase& dialog, int width, int height) {
    dialog.resize(dialog.MapDialogRect(QRect(0, 0, width, height)).size());
}
