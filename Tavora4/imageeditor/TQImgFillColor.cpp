/*
 * Runs the colour dialog modally and stores its answer in the button, converting the colour on the
 * way in and out.
 */
#include "imageeditor/TQImgFillColor.h"

#include "TQGUIWinDefs.h"
#include "foundation/ColorButton.h"

#include <QColorDialog>

void TQImgFillColor::Choose(CColorButton& button, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(QColorOf(button.m_clrColor), parent);
    // Cancelling yields an invalid colour; the button then keeps its own.
    if (!chosen.isValid())
        return;
    button.m_clrColor = ColorRefOf(chosen);
    button.update();
}
