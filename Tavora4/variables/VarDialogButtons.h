#pragma once

#include <QPushButton>
#include <QString>
#include <cstdint>

class CDialogBase;
class QBoxLayout;

// The row of OK (1, the default button), Cancel (2) and "&Help" (57670) of the variable
// dialogs, with what they share in building their templates: control ids and the size in
// dialog units. Cancel rejects the dialog and Help opens the help at the dialog's topic;
// the dialog connects OK itself.
class CVarDialogButtons {
public:
    CVarDialogButtons(CDialogBase& dialog, const QString& okText);

    // Appends the buttons to row, pushed to its end.
    void AddTo(QBoxLayout& row);

    // Gives the widget its template id, by which the update handlers, tips and tests find it.
    static void SetId(QWidget& widget, uint32_t id);
    // The dialog's size from its template's width and height in dialog units.
    static void SizeFromTemplate(CDialogBase& dialog, int width, int height);

    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};
