#pragma once

class CSliderBtn;
class CSpinButtonCtrl;
class QLineEdit;

// Keeps a number edit and the value bar under it in step: a change of the edit's text
// moves the bar to its number, a move of the bar writes its value into the edit and gives
// the edit the focus.
namespace SliderLink {

void Link(CSpinButtonCtrl& spin, CSliderBtn& bar);
void Link(QLineEdit& edit, CSliderBtn& bar);

} // namespace SliderLink
