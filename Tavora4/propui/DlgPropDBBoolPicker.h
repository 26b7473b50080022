#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

// Asks for true or false: two radio buttons, the choice by their position (0 true,
// 1 false). The caller presets the choice and reads it back after IDOK.
class CDlgPropDBBoolPicker : public QDialog {
public:
    static constexpr uint32_t TemplateId = 5067;
    enum EControl : uint32_t { IdTrue = 1059, IdFalse = 1060 };

    explicit CDlgPropDBBoolPicker(QWidget* parent = nullptr);
    ~CDlgPropDBBoolPicker() override;

    void setVisible(bool visible) override;
    void accept() override;
    // Cancel, Escape and closing the window end with IDCANCEL.
    void reject() override;

    QRadioButton& TrueButton() { return m_true; }
    QRadioButton& FalseButton() { return m_false; }
    QPushButton& OkButton() { return m_ok; }

    // 0 for true, 1 for false.
    int32_t m_nChoice = 0;

private:
    QRadioButton m_true;
    QRadioButton m_false;
    QButtonGroup m_group;
    QPushButton m_ok;
    QPushButton m_cancel;
};
