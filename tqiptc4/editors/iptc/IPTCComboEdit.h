#pragma once

#include <QLineEdit>

namespace tqeditors {

// The typing field of an entry combo: after each typed character, except backspace,
// Return, Escape and ".", the text completes to the first of the combo's items that begins
// with it (letter case counts), the completed part selected so that typing on replaces it.
class CIPTCComboEdit : public QLineEdit {
public:
    explicit CIPTCComboEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Complete();
};

} // namespace tqeditors
