#pragma once

#include "DialogBase.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

// "Category Operation": what a category dropped on another becomes (a copy, a reference,
// moved, or reordered above or below the target). The caller allows options by a mask of
// their bits and carries the chosen one out; the last confirmed option is kept.
class CDlgGroupMoveCopy : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2507;
    enum EControl : uint32_t {
        IdOk = 1,
        IdCancel = 2,
        IdCopy = 1059,
        IdReference = 1060,
        IdMove = 1061,
        IdAbove = 1062,
        IdBelow = 1063,
    };
    enum EOperation : uint32_t { OpCopy = 0x01, OpReference = 0x02, OpMove = 0x04, OpAbove = 0x08, OpBelow = 0x10 };
    static constexpr int OptionCount = 5;

    CDlgGroupMoveCopy(uint32_t allowed, QWidget* parent = nullptr);
    ~CDlgGroupMoveCopy() override;

    void OnInitDialog() override;
    void accept() override;

    // The bit of the chosen option; 0 when the index is outside the options.
    uint32_t GetOperation() const;
    int GetOptionIndex() const { return m_nOption; }
    QRadioButton& Option(int index) { return m_options[size_t(index)]; }

private:
    uint32_t m_allowed;
    int m_nOption = 0;
    QLabel m_reorder;
    std::array<QRadioButton, OptionCount> m_options;
    QButtonGroup m_group;
    QPushButton m_ok;
    QPushButton m_cancel;
};
