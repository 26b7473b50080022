#pragma once

#include "MRUComboBox.h"
#include "TQTable.h"
#include "dialogs/DlgQuickSearch.h"

#include <QListWidget>

class CTQWinEngine;

// "Search Image Property Set": a text searched in every text property of the image
// property set, or in the ones the user checks; one match in any of them selects a file.
class CDlgSearchProps : public CDlgQuickSearch {
public:
    static constexpr uint32_t TemplateId = 6324;
    enum EControl : uint32_t {
        IdAll = 1059, IdSelected = 1060, IdUseRegExp = 8034, IdProperties = 8036, IdText = 8045, IdInvert = 8183,
    };
    static constexpr uint32_t ImageSet = 1000;
    static constexpr uint32_t NoPropertiesString = 11900;
    // The text conditions of the property record: the selection engine's pattern, or "contains".
    static constexpr int32_t PatternMode = 0;
    static constexpr int32_t ContainsMode = 1;

    CDlgSearchProps(CTQWinEngine* engine, QWidget* parent = nullptr);
    ~CDlgSearchProps() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    QListWidget& Properties() { return m_properties; }

protected:
    bool BuildSelector() override;
    // Reads the image property set; tests put failures in here.
    virtual uint32_t ReadImageSet(CTQTable& set);

private:
    bool AnyChecked() const;
    void AddProperties(const CTQTable& set);
    bool Takes(const STQTableColumn& column) const;
    void LogError(uint32_t code, int line) const;

    CTQWinEngine* m_engine;
    QListWidget m_properties;
    CMRUComboBox m_text;
    QCheckBox m_useRegExp;
};
