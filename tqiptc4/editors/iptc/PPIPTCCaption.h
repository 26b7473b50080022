/*
 * Declares a page whose ten text fields are driven by one table: each SField row names a field's
 * edit control, label, dataset, limit and thesaurus button, and the arrays of edits, buttons and
 * labels have one slot per row. Outside code reaches a field by dataset through Edit and
 * ThesaurusButton. The controls are members held by value, so the accessors lend pointers that end
 * with the page and must not be deleted.
 */
#pragma once

#include "IPTCEdit.h"
#include "PPIPTCBase.h"
#include "editors/common/BitmapControl.h"
#include "editors/common/QLButton.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>

// A forward declaration is enough here because this header only passes the engine by pointer.
class CTQWinEngine;

namespace tqeditors {

// "Description": the ten free-text datasets, each with its thesaurus, the current image
// with its path, named presets of the record and the batch keyword tools.
class CPPIPTCCaption : public CPPIPTCBase {
public:
    static constexpr uint32_t TemplateId = 129;
    enum EControl : uint32_t {
        IdPreset = 1042, IdDelete = 1047, IdStore = 1001, IdLoad = 1012, IdTool = 20040, IdRun = 20041,
        IdFile = 20001, IdImage = 20000,
    };
    enum ETool { ToolDeleteKeywords = 0, ToolAddKeywords = 1, ToolImportKeywords = 2 };
    static constexpr uint32_t ThesaurusBitmap = 130;
    static constexpr uint32_t ThesaurusBitmapDisabled = 134;
    // "File: %s"
    static constexpr uint32_t FileText = 204;
    static constexpr uint32_t QuestionStore = 104;
    static constexpr uint32_t QuestionDelete = 102;
    static constexpr uint32_t CoachImport = 5005;
    static constexpr uint32_t CoachImported = 5006;
    // 2: the page's own limits; any other value: the descriptors' lengths.
    static constexpr int OwnLimits = 2;

    struct SField {
        uint32_t editId;
        // Not owned by the row: the text must outlive the table, as a string literal does.
        const char16_t* label;
        uint32_t dataset;
        int limit;
        uint32_t buttonId;
    };
    // Sizes the table and the three control arrays together. When a field is added, the count and
    // the table must change together: a std::array given too few rows fills the rest with zeros
    // without a compile error.
    static constexpr int FieldCount = 10;
    static const std::array<SField, FieldCount>& Fields();

    explicit CPPIPTCCaption(CTQWinEngine* engine);
    ~CPPIPTCCaption() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // Carries out a command of the page's buttons.
    void OnCommand(uint32_t id);

    CIPTCEdit* Edit(uint32_t dataset);
    CQLButton* ThesaurusButton(uint32_t dataset);
    QComboBox* PresetCombo() { return &m_preset; }
    QComboBox* ToolCombo() { return &m_tool; }
    QLabel* FileLabel() { return &m_file; }
    CBitmapControl* Image() { return &m_image; }
    QPushButton* Button(uint32_t id);

private:
    void BuildControls();
    void AddTips();
    void OnEditThesaurus(size_t field);
    void OnStorePreset();
    void OnDeletePreset();
    void OnLoadPreset();
    void OnRunTool();
    void RunTool(int tool);
    int FindPreset(const QString& name) const;
    void AddPreset(const QString& name);

    std::array<CIPTCEdit, FieldCount> m_edits;
    std::array<CQLButton, FieldCount> m_thesaurus;
    std::array<QLabel, FieldCount> m_labels;
    bool m_bFieldsBound = false;
    QLabel m_presetLabel;
    QComboBox m_preset;
    QPushButton m_delete;
    QPushButton m_store;
    QPushButton m_load;
    QComboBox m_tool;
    QPushButton m_run;
    QLabel m_file;
    CBitmapControl m_image;
};

} // namespace tqeditors
