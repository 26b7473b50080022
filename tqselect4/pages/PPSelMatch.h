#pragma once

#include "SelMatch.h"
#include "builder/PPSelBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <memory>

// The general matching criterion: which built-in similarity method compares candidates
// with the original images (duplicate finder, colour similarity, or colour and shape
// with its precision and weights), and whether mirrored images count.
class CPPSelMatch : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 140;
    static constexpr uint32_t DuplicateFinderId = 14201;
    static constexpr uint32_t ColorSimilarityId = 14200;
    static constexpr uint32_t ColorAndShapeId = 14202;
    static constexpr uint32_t QuickMatchId = 14204;
    static constexpr uint32_t FuzzyMatchId = 14206;
    static constexpr uint32_t ShapeLabelId = 14207;
    static constexpr uint32_t ShapeSliderId = 14048;
    static constexpr uint32_t ColorLabelId = 14208;
    static constexpr uint32_t ColorSliderId = 14050;
    static constexpr uint32_t CenterId = 14210;
    static constexpr uint32_t MirroredId = 14300;
    static constexpr uint32_t ShortcutId = 14301;

    explicit CPPSelMatch(QWidget* parent);
    ~CPPSelMatch() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, Duplicate Finder checked, the sliders' range, then the defaults.
    void OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void PlaceControls();
    // The record's method, precision, weights and boxes in the controls.
    void ShowRecord();
    void CheckMethod(QRadioButton* method);

    SSelMatch m_record;
    QRadioButton m_duplicateFinder;
    QLabel m_duplicateText;
    QRadioButton m_colorSimilarity;
    QLabel m_colorText;
    QRadioButton m_colorAndShape;
    QLabel m_shapeText;
    QRadioButton m_quickMatch;
    QRadioButton m_fuzzyMatch;
    QLabel m_shapeLabel;
    QSlider m_shapeSlider;
    QLabel m_colorLabel;
    QSlider m_colorSlider;
    QCheckBox m_center;
    QCheckBox m_mirrored;
    QCheckBox m_shortcut;
    // The methods exclude each other but are read one by one, never as an exchange index.
    QButtonGroup m_methodGroup;
    QButtonGroup m_precisionGroup;
    int m_precision = 0;
    int m_emphasizeCenter = 0;
    int m_checkMirrored = 0;
    int m_shortcutEvaluation = 0;
};
