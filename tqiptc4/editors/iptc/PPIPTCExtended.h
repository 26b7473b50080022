#pragma once

#include "GridCtrl.h"
#include "PPIPTCBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <cstdint>

namespace tqeditors {

// "Other Fields and Options": the datasets the descriptor files declare beyond the
// standard set, one grid row each with its value, and how a save over several files
// combines the editor's data with each file's.
class CPPIPTCExtended : public CPPIPTCBase {
public:
    static constexpr uint32_t TemplateId = 131;
    enum EControl : uint32_t {
        IdGrid = 1000, IdPlaceholder = 1026, IdIntro = 20007, IdWarning = 20008, IdReplace = 20019,
        IdUpdateModified = 20020, IdKeepExisting = 20021, IdCombine = 20022,
    };
    static constexpr int MaxDisplayHeight = 20;

    CPPIPTCExtended();
    ~CPPIPTCExtended() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The grid's end of an edit: the record takes the text; fixed cells and edits whose
    // editor is gone are rejected. Every end marks the record modified.
    int OnEndEdit(int row, int column, const QString* text);

    CGridCtrl* Grid() { return &m_grid; }
    QRadioButton* WriteModeButton(int mode) { return &m_modes[size_t(mode)]; }
    QComboBox* CombineList() { return &m_combine; }

    // The exchange variables of the radio group and the list.
    int m_nWriteMode = 0;
    int m_nCombineMode = 0;

private:
    void BuildControls();
    void SetUpGrid();
    void FillGrid();
    void OnWriteMode(int mode);

    QLabel m_intro;
    QLabel m_warning;
    QLabel m_placeholder;
    CGridCtrl m_grid;
    QLabel m_options;
    QGroupBox m_modeBox;
    std::array<QRadioButton, 3> m_modes;
    QButtonGroup m_modeGroup;
    std::array<QLabel, 4> m_explanations;
    QLabel m_combineLabel;
    QComboBox m_combine;
};

} // namespace tqeditors
