/*
 * Sizes a dialog and places its controls from dialog units, scaled by the dialog's own font.
 */
#include "DialogLayout.h"

#include "DialogBase.h"

#include <QVariant>
#include <QWidget>

namespace DialogLayout {

void SizeDialog(QWidget* dialog, int width, int height) {
    dialog->setFixedSize(CDialogBase::MapDialogRect(QRect(0, 0, width, height), dialog->font()).size());
}

void PlaceControl(QWidget* dialog, QWidget* control, int32_t id, const QRect& units) {
    control->setParent(dialog);
    control->setGeometry(CDialogBase::MapDialogRect(units, dialog->font()));
    // An id of -1 leaves the control without the property.
    if (id != -1)
        control->setProperty("TQCtrlId", uint32_t(id));
}

} // namespace DialogLayout
