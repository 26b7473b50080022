#pragma once

#include "DialogBase.h"
#include "ExtentListWidget.h"

#include <QPushButton>
#include <cstdint>
#include <vector>

class CTQWinEngine;

// "History": the recently visited folders or categories, each by its path, the current
// one selected; "Go to" (or a double click) returns the chosen one. Entries whose record
// cannot be read are logged and left out.
class CDlgFolderGroupHistory : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6329;
    enum EControl : uint32_t { IdGoto = 1, IdCancel = 2, IdEntries = 8049 };

    CDlgFolderGroupHistory(CTQWinEngine* engine, const std::vector<uint32_t>& history, bool categories,
                           uint32_t current, QWidget* parent = nullptr);
    ~CDlgFolderGroupHistory() override;

    void OnInitDialog() override;
    void accept() override;

    // The current entry on entry; the chosen one after "Go to", 0 when none was chosen.
    uint32_t GetOid() const { return m_nOid; }

    CExtentListWidget& Entries() { return m_list; }
    QPushButton& GotoButton() { return m_goto; }

    // Runs the dialog modally: true for "Go to" with a chosen entry, which goes to chosen.
    static bool Run(CTQWinEngine& engine, const std::vector<uint32_t>& history, bool categories,
                    uint32_t current, uint32_t& chosen, QWidget* parent);

private:
    void AddEntry(uint32_t oid);
    // The entry's text, empty when its record cannot be read (logged).
    QString EntryText(uint32_t oid) const;
    void LogFailure(uint32_t code, int line) const;
    void UpdateGoto();

    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_history;
    bool m_bCategories;
    uint32_t m_nOid;
    CExtentListWidget m_list;
    QPushButton m_goto;
    QPushButton m_cancel;
};
