#pragma once

#include "MRUComboBox.h"
#include "dialogs/DlgQuickSearch.h"

#include <QComboBox>

class TQDatabaseDocument;

// "Search for XMP(tm) Data": a pattern searched in every XMP field of the full-text index,
// or only in the fields a tag pattern names.
class CDlgSearchXMP : public CDlgQuickSearch {
public:
    static constexpr uint32_t TemplateId = 6387;
    enum EControl : uint32_t {
        IdAllFields = 15035, IdSomeFields = 15036, IdTag = 14046, IdPattern = 8189, IdUseRegExp = 8151,
        IdInvert = 8152,
    };
    static constexpr int PatternListWidth = 500;

    CDlgSearchXMP(TQDatabaseDocument* document, QWidget* parent = nullptr);
    ~CDlgSearchXMP() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    QComboBox& TagCombo() { return m_tag; }
    QComboBox& PatternCombo() { return m_pattern; }

protected:
    bool BuildSelector() override;
    void Exchange(CDataExchange& dx) override;

private:
    void FillTags();

    TQDatabaseDocument* m_document;
    int m_nRegExp = 0;
    QComboBox m_tag;
    CMRUComboBox m_pattern;
    QCheckBox m_useRegExp;
};
