#pragma once

#include <QComboBox>

class QLineEdit;

// The smart rename dialog's mask: an editable combo box whose list holds the remembered
// masks and whose line edit the variables button writes into.
class CSRMaskCombo : public QComboBox {
public:
    explicit CSRMaskCombo(QWidget* parent = nullptr);
    ~CSRMaskCombo() override;

    // The combo box's own edit, where the variables go.
    QLineEdit* Edit() const { return lineEdit(); }
};
