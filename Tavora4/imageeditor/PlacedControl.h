#pragma once

#include "DialogLayout.h"

#include <QRect>
#include <cstdint>
#include <memory>

// Places a control made by a dialog at dialog units and hands it to the dialog, which
// owns it from then on (the control's parent).
template <typename T>
T* PlacedControl(QWidget* dialog, std::unique_ptr<T> control, int32_t id, const QRect& units) {
    DialogLayout::PlaceControl(dialog, control.get(), id, units);
    return control.release();
}
