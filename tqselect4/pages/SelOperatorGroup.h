#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <memory>

class QBoxLayout;

// The operator of a further condition: "Off", "Or", "And", "Not" radio buttons, whose
// indexes in the group are the stored operators. The buttons a page does not offer exist
// hidden and stay disabled whatever enables the page's controls.
class CSelOperatorGroup {
public:
    enum EOperator { Off = 0, Or = 1, And = 2, Not = 3 };

    // ids in template order: Off, Or, And, Not.
    CSelOperatorGroup(QWidget* page, const std::array<uint32_t, 4>& ids, bool offersNot);
    ~CSelOperatorGroup();

    void AddTo(QBoxLayout& layout);
    QButtonGroup& Group() { return m_group; }
    QRadioButton& Button(EOperator op) { return *m_buttons[size_t(op)]; }
    bool IsOff() const { return m_buttons[Off]->isChecked(); }
    // Disables the buttons the page does not offer again.
    void KeepHiddenDisabled();

private:
    std::array<std::unique_ptr<QRadioButton>, 4> m_buttons;
    std::array<bool, 4> m_offered{};
    QButtonGroup m_group;
};
