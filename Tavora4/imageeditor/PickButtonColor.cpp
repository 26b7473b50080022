/*
 * Runs the colour chooser, which reports Cancel as an invalid colour; the button is then left
 * unchanged and not repainted.
 */
#include "imageeditor/PickButtonColor.h"

#include "TQGUIWinDefs.h"
#include "foundation/ColorButton.h"

#include <QColorDialog>

bool PickButtonColor(CColorButton& button, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(QColorOf(button.m_clrColor), parent);
    if (!chosen.isValid())
        return false;
    button.m_clrColor = ColorRefOf(chosen);
    button.update();
    return true;
}
