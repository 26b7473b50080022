#pragma once

#include "dialogs/FindListDialog.h"

#include <QCheckBox>
#include <QString>
#include <cstdint>
#include <unordered_set>
#include <vector>

class CTQWinEngine;

// "Find Category": lists the categories whose name (or, when asked, description) contains
// the typed text, 500 ms after the last keystroke; "Goto" returns the chosen one, which
// the caller selects in its tree. Each category is listed once.
class CDlgFindGroup : public CFindListDialog {
public:
    static constexpr uint32_t TemplateId = 6363;
    enum EGroupControl : uint32_t { IdDescriptions = 8216 };

    CDlgFindGroup(CTQWinEngine* engine, const QString& text, QWidget* parent = nullptr);
    ~CDlgFindGroup() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The chosen category; 0 until "Goto" with a selected entry.
    uint32_t GetFoundGroup() const { return Chosen(); }

    QCheckBox& DescriptionsBox() { return m_descriptions; }

protected:
    void Fill(const QString& text) override;

private:
    // One pass over the categories; ends at the first that cannot be read.
    void SearchPass(const std::vector<uint32_t>& ids, const QString& text, bool lastPart);
    void AddEntry(uint32_t id);

    std::unordered_set<uint32_t> m_listed;
    QCheckBox m_descriptions;
};
