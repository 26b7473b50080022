#pragma once

#include "MRUComboBox.h"
#include "dialogs/DlgQuickSearch.h"

#include <QString>

// "Search for File Names": a part of the name (a word pattern: "+" words must appear, "-"
// words must not), or a regular expression over the name.
class CDlgSearchFileName : public CDlgQuickSearch {
public:
    static constexpr uint32_t TemplateId = 6323;
    enum EControl : uint32_t {
        IdSimple = 1059, IdRegExp = 1060, IdSimpleText = 8044, IdRegExpText = 8045, IdInvert = 8184,
    };
    // The match modes of the name record.
    static constexpr int32_t WordPattern = 3;
    static constexpr int32_t RegularExpression = 2;

    explicit CDlgSearchFileName(QWidget* parent = nullptr);
    ~CDlgSearchFileName() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The text of a simple search without its extension: the last "." and what follows,
    // unless the "." is the last character.
    static QString WithoutExtension(const QString& text);

protected:
    bool BuildSelector() override;

private:
    CMRUComboBox m_simple;
    CMRUComboBox m_regExp;
};
