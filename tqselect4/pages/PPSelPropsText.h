/*
 * Declares a page whose widgets are mirrored by three plain members, which the record hooks fill
 * and read and DoDataExchange synchronises. The accessors hand out the live widgets, so a change
 * made through them reaches the members only with the next saving exchange.
 */
#pragma once

#include "pages/PPSelPropsBase.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

// The criterion of a text or hyperlink column: the property contains a phrase, matches a
// search expression, or is empty; the outcome may be inverted.
class CPPSelPropsText : public CPPSelPropsBase {
public:
    static constexpr uint32_t TemplateId = 150;
    static constexpr uint32_t InteractiveId = 15023;
    static constexpr uint32_t PhraseId = 2000;
    static constexpr uint32_t ExpressionId = 2001;
    static constexpr uint32_t PatternId = 2002;
    static constexpr uint32_t EmptyId = 2003;
    static constexpr uint32_t InvertId = 15042;
    static constexpr uint32_t HelpId = 15033;
    // The help on search patterns.
    static constexpr uint32_t HelpTextId = 14304;

    explicit CPPSelPropsText(QWidget* parent);
    ~CPPSelPropsText() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The index is not checked and must be 0 to 2.
    QRadioButton& MethodButton(int index) { return *m_methods[size_t(index)]; }
    QPlainTextEdit& PatternEdit() { return m_pattern; }
    QCheckBox& InvertBox() { return m_invert; }
    QPushButton& HelpButton() { return m_help; }

protected:
    void ResetControls() override;
    void RecordToControls() override;
    void ControlsToRecord() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The page is also the buttons' Qt parent; these pointers delete them first, and each then
    // leaves the parent's child list.
    std::array<std::unique_ptr<QRadioButton>, 3> m_methods;
    QButtonGroup m_methodGroup;
    QPlainTextEdit m_pattern;
    QCheckBox m_invert;
    QPushButton m_help;
    // The radio index, not the stored mode.
    int m_method = 0;
    QString m_text;
    int m_inverted = 0;
};
