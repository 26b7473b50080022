#pragma once

class CColorButton;
class QWidget;

// Opens the colour chooser with the button's colour; on OK the button takes the chosen
// colour and repaints. False when the chooser was cancelled.
bool PickButtonColor(CColorButton& button, QWidget* parent);
