#pragma once

#include "DialogBase.h"

#include <cstdint>

class CRAWParameters;
class QCheckBox;
class QComboBox;
class QPushButton;

// "Canon CRW": how the raw data of a camera raw file is developed. Edits the document's
// raw parameters in place and stores them on OK.
class CDlgCRWOptions : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6354;
    enum : int32_t {
        IdOk = 1, IdCancel = 2, IdAutoLevels = 8081, IdLinear = 8082, IdSuppressFalseColor = 8077,
        IdContrast = 8079, IdNoiseRemoval = 8078, IdSaturation = 8076, IdSharpness = 8080,
        IdWhiteBalance = 8075,
    };

    // The parameters are not owned; null edits nothing.
    explicit CDlgCRWOptions(CRAWParameters* parameters, QWidget* parent = nullptr);
    ~CDlgCRWOptions() override;

    void OnInitDialog() override;
    // The controls' values into the parameters (the field after linear cleared), then the
    // parameters stored.
    void accept() override;

private:
    void CreateControls();
    // Loading: the parameters into the values and the controls; saving: the controls into
    // the values and the parameters.
    void DoDataExchange(bool save);
    void ParametersToValues();
    void ValuesToControls();
    void ControlsToValues();
    void ValuesToParameters();

    QPushButton* m_ok;
    QPushButton* m_cancel;
    QCheckBox* m_linearCheck;
    QCheckBox* m_autoLevelsCheck;
    QCheckBox* m_suppressCheck;
    QComboBox* m_contrastList;
    QComboBox* m_noiseList;
    QComboBox* m_saturationList;
    QComboBox* m_sharpnessList;
    QComboBox* m_whiteBalanceList;
    int32_t m_autoLevels = 0;
    int32_t m_linear = 0;
    int32_t m_suppressFalseColor = 0;
    int32_t m_contrast = 0;
    int32_t m_noiseRemoval = 0;
    int32_t m_saturation = 0;
    int32_t m_sharpness = 0;
    int32_t m_whiteBalance = 0;
    CRAWParameters* m_parameters;
};
