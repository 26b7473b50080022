#pragma once

#include "SelFileName.h"
#include "builder/PPSelBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The file name criterion: a smart or substring match with the original image's name,
// or a pattern the user types (a regular expression, checked before the page is left,
// or search-engine-like words), optionally inverted.
class CPPSelFileName : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 137;
    static constexpr uint32_t InteractiveId = 15017;
    static constexpr uint32_t TypeId = 14046;
    static constexpr uint32_t PatternId = 1012;
    static constexpr uint32_t InvertId = 15041;
    static constexpr uint32_t HelpId = 15033;
    static constexpr uint32_t EmptyRefusal = 14003;
    static constexpr uint32_t PatternRefusal = 14017;
    // The help texts of the regular expression and the word types.
    static constexpr uint32_t RegExpHelpText = 14303;
    static constexpr uint32_t WordsHelpText = 14302;
    // What a store writes while the page refuses its pattern.
    static constexpr const char16_t* RefusedPattern = u"[a-z]*";

    explicit CPPSelFileName(QWidget* parent);
    ~CPPSelFileName() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);
    // Whether the page, loaded from the feature, would store exactly its bytes again:
    // a type the drop-down lists, an invert of 0 or 1, a pattern the edit shows as it is
    // and, while active, the originals' flag of the type and an expression the page
    // accepts (a refused one would be shown, warned about and replaced).
    static bool StoresUnchanged(CTQMemFile& feature, SSelCoreData& common);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    // The help text the button opens for the chosen type; 0 for none.
    uint32_t HelpTextId() const;
    bool Refused() const { return m_refused; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    enum EType { Smart = 0, Substring = 1, RegExp = 2, Words = 3 };

    void PlaceControls();
    // The help button is there for the pattern types only.
    void OnTypeChanged();
    void OnHelp();
    // Refuses an empty expression once, and one that does not compile every time.
    void CheckRegExp(CDataExchange& dx);
    [[noreturn]] void Refuse(CDataExchange& dx, const QString& text, uint32_t helpId);
    // Whether a freshly loaded page lets the expression pass.
    static bool AcceptsRegExp(const QString& pattern, bool interActive);

    SSelFileName m_record;
    QCheckBox m_interactive;
    QLabel m_prompt;
    QComboBox m_type;
    QLineEdit m_pattern;
    QCheckBox m_invert;
    QPushButton m_help;
    int m_typeIndex = 0;
    int m_interactiveCheck = 0;
    int m_invertCheck = 0;
    // A validation was refused; the next one skips the empty test.
    bool m_refused = false;
    // An empty expression passed once the user was warned.
    bool m_emptyAccepted = false;
};
