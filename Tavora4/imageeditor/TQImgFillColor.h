#pragma once

class CColorButton;
class QWidget;

// The fill colour button of the rotate and shear dialogs: a click opens the colour
// chooser at the button's colour; OK there puts the chosen colour on the button.
namespace TQImgFillColor {

void Choose(CColorButton& button, QWidget* parent);

} // namespace TQImgFillColor
