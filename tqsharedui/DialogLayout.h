#pragma once

#include <QRect>
#include <cstdint>

class QWidget;

// Dialogs laid out like their templates: sizes and places in dialog units of the dialog's
// font, control ids as "TQCtrlId" so that the window plumbing finds the controls by id.
namespace DialogLayout {

// Gives dialog the size of a template of width x height dialog units.
void SizeDialog(QWidget* dialog, int width, int height);
// Places control, a child of dialog, at a rectangle of dialog units and gives it its id;
// a label without an id (-1) gets none.
void PlaceControl(QWidget* dialog, QWidget* control, int32_t id, const QRect& units);

} // namespace DialogLayout
