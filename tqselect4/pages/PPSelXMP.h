#pragma once

#include "MRUComboBox.h"
#include "SelXMP.h"
#include "builder/PPSelBase.h"
#include "controls/DropDownCombo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

// The XMP data criterion: a pattern searched in every XMP field or in the fields whose
// names contain a field pattern, optionally a regular expression, optionally inverted. The
// last search patterns are offered again from the user's profile.
class CPPSelXMP : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 14305;
    static constexpr uint32_t InteractiveId = 15034;
    static constexpr uint32_t AllFieldsId = 15035;
    static constexpr uint32_t FieldModeId = 15036;
    static constexpr uint32_t FieldId = 14046;
    static constexpr uint32_t PatternId = 15044;
    static constexpr uint32_t RegExpId = 15040;
    static constexpr uint32_t InvertId = 15043;
    static constexpr uint32_t HelpId = 15033;
    static constexpr uint32_t FieldRefusal = 151;
    static constexpr uint32_t PatternRefusal = 152;
    static constexpr int DropWidth = 500;

    explicit CPPSelXMP(QWidget* parent);
    ~CPPSelXMP() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    // What the field list does when the user opens it.
    void OnFieldDropDown();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    enum EMode { AllFields = 0, FieldMode = 1 };

    void PlaceControls();
    void OnRegExpHelp();
    // An empty pattern: the warning, the placeholder in its list, the list as the failing
    // control.
    [[noreturn]] void Refuse(CDataExchange& dx, QComboBox& list, uint32_t stringId, const QString& placeholder);

    SSelXMP m_record;
    QCheckBox m_interactive;
    QRadioButton m_allFields;
    QRadioButton m_fieldMode;
    QButtonGroup m_modeGroup;
    CDropDownCombo m_field;
    QLabel m_prompt;
    CMRUComboBox m_pattern;
    QCheckBox m_regExp;
    QCheckBox m_invert;
    QLabel m_hint;
    QLabel m_examples;
    QPushButton m_help;
    int m_interactiveCheck = 0;
    int m_mode = 0;
    int m_invertCheck = 0;
};
