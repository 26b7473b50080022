#pragma once

#include "DialogBase.h"
#include "TQGroup.h"
#include "foundation/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QStringListModel>
#include <cstdint>
#include <memory>
#include <vector>

class CSettings;
class CTQToolBar;
class CTQWinEngine;

// "Properties for '%s'": edits one category (description, formula, the data-driven
// definition, no-recursion, colour coding, seal, shortcode and the action on assignment),
// writes it and recomputes it. Every OK works on the record as read at opening until a
// write succeeds, so a refused OK leaves nothing behind for the next one.
class CDlgCategoryProps : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 163;
    enum EControl : int32_t {
        IdOk = 1, IdCancel = 2, IdHelp = 57670, IdDescription = 991, IdFormula = 1069,
        IdPlaceholder = 1075, IdAutoGroup = 8148, IdField = 8149, IdSubstring = 8153, IdStart = 6393,
        IdLength = 6394, IdNumeric = 8154, IdNoRecursion = 3469, IdColorCoding = 14430,
        IdColor = 3468, IdSeal = 14431, IdShortcode = 1144, IdAction = 8105, IdAutoUpdate = 8150,
        IdRebar = 117, IdBand = 183,
    };
    enum ECommand : uint32_t {
        CmdOr = 32808, CmdAnd = 32809, CmdNot = 32810, CmdParentheses = 32811, CmdCategory = 32805,
        CmdFolder = 32806, CmdPersSel = 32807, CmdFormulaHelp = 35424,
    };
    static constexpr uint32_t ToolBarResource = 183;
    static constexpr int ButtonWidth = 24;
    static constexpr int ButtonHeight = 15;
    static constexpr int PickerSide = 200;
    static constexpr uint32_t FlagColorCoding = 0x01;
    static constexpr uint32_t FlagAutoUpdate = 0x200;
    static constexpr uint32_t ColorCodingString = 790;
    static constexpr uint32_t InvalidShortcodeString = 791;
    static constexpr uint32_t UsedShortcodeString = 792;
    static constexpr uint32_t CalculateChildrenString = 10005;
    static constexpr uint32_t EngineMessageHelp = 19;
    static constexpr uint32_t NumberLimit = 9999;

    CDlgCategoryProps(uint32_t category, CTQWinEngine* engine, QWidget* parent = nullptr);
    ~CDlgCategoryProps() override;

    // Opening: IDCANCEL at once, with nothing shown, when the category cannot be read or
    // the formula tool bar cannot be made.
    int exec() override;
    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;

    // Whether the opening steps ended the dialog before it was shown.
    bool IsEndedAtOpening() const { return m_bEndedAtOpening; }
    // The record as the dialog holds it: as read at opening, then as last written.
    const CTQGroup& Group() const { return m_stored; }
    CTQToolBar* ToolBar() const { return m_toolBar.get(); }
    QFrame* Rebar() const { return m_rebar.get(); }
    // Runs a formula tool bar command as its button does.
    void OnCommand(uint32_t id);
    // Evaluates the enabling rules now, as the dialog does after each of its events.
    void UpdateControls();

    // A text of the program's own string table.
    static QString DialogString(uint32_t id);
    // The colour-coding question is asked once per program run; tests start a new one.
    static void ForgetColorCodingQuestion();

protected:
    bool event(QEvent* event) override;

    // The engine calls whose failures the tests inject.
    virtual uint32_t ReadGroups(std::vector<uint32_t>& ids);
    virtual uint32_t WriteGroup(const CTQGroup& group);
    // The pickers, each in a rectangle of screen coordinates; false when nothing was chosen.
    virtual bool PickGroup(const QRect& rect, uint32_t& group);
    // No folder picker exists yet, so nothing is chosen and its button stays disabled.
    virtual bool PickFolder(const QRect& rect, uint32_t& folder, bool& subFolders);
    virtual bool PickPersSel(const QRect& rect, uint32_t& selection);
    virtual bool PickColor(QColor& color);
    virtual bool HasFolderPicker() const { return false; }
    // The program's options; null without an application.
    virtual CSettings* Settings() const;
    // The tool bar, null when it cannot be made.
    virtual std::unique_ptr<CTQToolBar> MakeToolBar(QFrame* rebar);

private:
    void BuildControls();
    void BuildDefinitionControls();
    void BuildOptionControls();
    bool Open();
    bool CreateFormulaToolBar();
    void PlaceRebar();
    void ShowRecord();
    void FillFieldList();
    // The data-exchange values between the controls and the members; false (with the
    // message shown and the control focused) when a value is refused.
    bool Exchange(bool save);
    bool ReadNumber(QLineEdit& edit, const QString& field, uint32_t& value);
    void ApplyColorCodingRule();
    void OnColorCodingClicked();
    void OnColorClicked();

    // The formula tool bar.
    void InsertFragment(const QString& fragment);
    void InsertCategory();
    void InsertFolder();
    void InsertPersSel();
    QRect PickerRect() const;
    void ShowStringOfCode(uint32_t code);

    // OK, in its steps; false where the dialog stays open.
    bool ParseFormula(CTQGroup& group);
    void ReadFlags(CTQGroup& group) const;
    void ReadDefinition(CTQGroup& group, bool wasRoot);
    bool ReadShortcode(CTQGroup& group);
    void CheckSeal(const CTQGroup& group);
    void ClearGenerated(CTQGroup* group);
    bool Recompute(const CTQGroup& group, bool wasRoot, const CTQGroup& kept);
    bool RecomputeSteps(const CTQGroup& group, bool wasRoot);
    void ShowEngineError(uint32_t code, uint32_t help = 0);
    void LogError(uint32_t code, int line);

    uint32_t m_category;
    CTQWinEngine* m_engine;
    // The record as read at opening, replaced only by a successful write.
    CTQGroup m_stored;
    bool m_bDefinitionChanged = false;
    bool m_bEndedAtOpening = false;
    bool m_bOpened = false;
    // The opening steps have run; the change handlers wait for them.
    bool m_bReady = false;
    bool m_bUpdating = false;

    // The data-exchange values.
    int m_nAction = 0;
    int m_nNoRecursion = 0;
    QString m_strShortcode;
    uint32_t m_nStart = 0;
    uint32_t m_nLength = 0;

    QLabel m_descriptionLabel;
    QPlainTextEdit m_description;
    QLabel m_formulaLabel;
    QPlainTextEdit m_formula;
    QLabel m_placeholder;
    QCheckBox m_autoGroup;
    // The XMP field list's names, sorted; it outlives the combo box that shows it.
    QStringListModel m_fieldList;
    QComboBox m_field;
    QCheckBox m_substring;
    QLabel m_startLabel;
    QLineEdit m_start;
    QLabel m_lengthLabel;
    QLineEdit m_length;
    QCheckBox m_numeric;
    QCheckBox m_noRecursion;
    QCheckBox m_colorCoding;
    CColorButton m_color;
    QCheckBox m_seal;
    QLabel m_shortcodeLabel;
    QLineEdit m_shortcode;
    QLabel m_actionLabel;
    QComboBox m_action;
    QCheckBox m_autoUpdate;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
    std::unique_ptr<QFrame> m_rebar;
    std::unique_ptr<CTQToolBar> m_toolBar;
};
